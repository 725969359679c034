/*
 * Makes its physics settings available to the world while the component is enabled. It hands over
 * its own address, so disabling must withdraw it before the component goes away.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/physics/PhysicsWorld.h"

namespace sw {

void PhysicsSettings::OnEnable() {
  world().Get<PhysicsWorld>().UseSettings(this);
}

void PhysicsSettings::OnDisable() {
  // Passing this tells the physics world which settings object is leaving.
  if (PhysicsWorld* pw = world().FindSubsystem<PhysicsWorld>()) pw->DropSettings(this);
}

void PhysicsSettings::Describe(TypeInfo<PhysicsSettings>& t) {
  t.Field("gravity", &PhysicsSettings::gravity)
      .Field("defaultMaterial", &PhysicsSettings::defaultMaterial)
      .Field("sleeping", &PhysicsSettings::sleeping)
      .Field("sleepVelocity", &PhysicsSettings::sleepVelocity)
      .Field("sleepAngularVelocity", &PhysicsSettings::sleepAngularVelocity)
      .Field("solverIterations", &PhysicsSettings::solverIterations);
}

}  // namespace sw
