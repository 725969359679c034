#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Physics.h"

namespace sw {

void RegisterPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Rigidbody, Component>("Rigidbody");
  r.Register<Collider, Behaviour>("Collider");
  r.Register<BoxCollider, Collider>("BoxCollider");
  r.Register<SphereCollider, Collider>("SphereCollider");
  r.Register<CapsuleCollider, Collider>("CapsuleCollider");
  r.Register<MeshCollider, Collider>("MeshCollider");
}

}  // namespace sw
