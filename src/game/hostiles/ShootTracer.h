// A fixed gun that fires a physics-driven tracer round along its own forward axis: once
// `initShootTime` after it starts with a light push, then every `shootInterval` with ten times
// the push. The pushes are forces for one physics step, so the round's speed is the template's
// mass to choose. It does not aim.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw::game {

class ShootTracer : public Behaviour {
 public:
  static constexpr float kFirstForce = 1000;    // [N] for one physics step
  static constexpr float kRepeatForce = 10000;  // [N] for one physics step

  Ref<GameObject> tracerObj;  // template with a rigid body
  float shootInterval = 30;   // [s] between the repeated shots
  float initShootTime = 5;    // [s] from the start to the first shot

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ShootTracer>& t);

 private:
  Routine InitShoot();
  GameObject* Fire(float force);

  // The first shot sets it; until then now - 10000 stays negative and holds the repeats back.
  float lastShootTime = 10000;  // [s]
  Ref<GameObject> obj;          // the round of the last repeated shot
};

}  // namespace sw::game
