#include "game/hostiles/RotateTurret.h"

#include "engine/core/World.h"

namespace sw::game {

void RotateTurret::Start() {
  if (!player)
    if (GameObject* tank = Find("Tank")) player = tank->transform();
}

void RotateTurret::Update() {
  Transform* tank = player.get();
  if (!tank) return;
  Transform* self = transform();
  const Vector3 here = self->position();
  if (Distance(here, tank->position()) > shootableDistance) return;
  if (tank->gameObject()->activeInHierarchy()) deltaPos = tank->position() - here;
  // The car wins when both are out.
  if (Transform* car = carplayer.get(); car && car->gameObject()->activeInHierarchy())
    deltaPos = car->position() - here;
  deltaPos.y = 0;
  // Nothing to aim at yet (neither target has been out): hold the placed rotation.
  if (deltaPos == vec::zero) return;
  const Quaternion target = LookRotation(deltaPos, self->up());
  self->SetRotation(Slerp(self->rotation(), target, kTurnRate * Time::deltaTime()));
}

void RotateTurret::Describe(TypeInfo<RotateTurret>& t) {
  t.Field("player", &RotateTurret::player).Field("carplayer", &RotateTurret::carplayer);
}

}  // namespace sw::game
