/*
 * Enters the physics components in the type registry, each with its base class, and hooks up the
 * loader for material assets.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"

namespace sw {

void RegisterPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Rigidbody, Component>("Rigidbody");
  r.Register<Collider, Behaviour>("Collider");
  r.Register<BoxCollider, Collider>("BoxCollider");
  r.Register<SphereCollider, Collider>("SphereCollider");
  r.Register<CapsuleCollider, Collider>("CapsuleCollider");
  r.Register<MeshCollider, Collider>("MeshCollider");
  r.Register<PhysicsSettings, Behaviour>("PhysicsSettings");
  // Each new PhysicsWorld runs this again, so a loader already present for this kind stays in
  // place.
  if (!Assets::HasLoader(PhysicsMaterial::kAssetKind))
    Assets::RegisterLoader(PhysicsMaterial::kAssetKind, PhysicsMaterial::Load);
}

}  // namespace sw
