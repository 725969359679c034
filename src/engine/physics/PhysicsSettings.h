// Scene-wide physics: gravity, the material of colliders that name none, when bodies fall
// asleep and how hard the solver works. One per scene; without one the world keeps these
// defaults. Changes made while the scene runs apply at the next step.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsMaterial.h"

namespace sw {

class PhysicsSettings : public Behaviour {
 public:
  Vector3 gravity{0, -9.81f, 0};              // [m/s^2]
  AssetRef<PhysicsMaterial> defaultMaterial;  // none: 0.6 friction, no bounce
  bool sleeping = true;                       // resting bodies fall asleep
  float sleepVelocity = 0.8f;                 // below this for a while a body sleeps [m/s]
  float sleepAngularVelocity = kRad2Deg;      // and turning slower than this [deg/s]
  int solverIterations = 10;                  // more: stiffer stacks and joints, slower steps

  void OnEnable() override;
  void OnDisable() override;
  static void Describe(TypeInfo<PhysicsSettings>& t);
};

}  // namespace sw
