/*
 * Update runs a two-phase timer: SetStart arms the run, its end starts the turn, and the turn's
 * end enables AIController. Both phases count from setTime.
 */
#include "game/hostiles/SetFlyF16_Carrier.h"

#include "engine/core/World.h"
#include "game/hostiles/AIController.h"
#include "game/hostiles/FlightSystem.h"

namespace sw::game {

void SetFlyF16_Carrier::Start() {
  rotFlag = false;
  setFlag = false;
}

void SetFlyF16_Carrier::SetStart() {
  if (FlightSystem* f = GetComponent<FlightSystem>()) {
    f->SetEnabled(true);
    f->Sangsung = true;
  }
  setTime = Time::time();
  setFlag = true;
}

void SetFlyF16_Carrier::Update() {
  const float now = Time::time();
  // By default setTime is 0, so without the flag the time test alone would pass with no SetStart.
  if (now - setTime > kRunTime && setFlag) {
    rotFlag = true;
    setFlag = false;
    setTime = now;
  }
  if (!rotFlag) return;
  Transform* me = transform();
  if (const Transform* p = point.get()) {
    // Each step covers a share of the angle left, so with a steady target about a fifth of it
    // (e^-1.5) remains after 5 s.
    const Quaternion to = Euler(p->position() - me->position());
    me->SetRotation(Slerp(me->rotation(), to, Time::deltaTime() * kTurnRate));
  }
  if (now - setTime > kTurnTime) {
    if (AIController* ai = GetComponent<AIController>()) ai->SetEnabled(true);
    world().Destroy(this);
  }
}

void SetFlyF16_Carrier::Describe(TypeInfo<SetFlyF16_Carrier>& t) {
  t.Field("setTime", &SetFlyF16_Carrier::setTime)
      .Field("setFlag", &SetFlyF16_Carrier::setFlag)
      .Field("point", &SetFlyF16_Carrier::point)
      .Field("rotFlag", &SetFlyF16_Carrier::rotFlag)
      .Method("SetStart", &SetFlyF16_Carrier::SetStart);
}

}  // namespace sw::game
