#include "game/ambience/ThunderControl.h"

#include "engine/core/World.h"

namespace sw::game {

void ThunderControl::Start() {
  lastThunderTime = Time::time();
  idx = 0;
}

void ThunderControl::Update() {
  const float now = Time::time();
  if (now - lastThunderTime <= thunderInterval) return;
  if (thunderPoses.empty()) return;
  // Set from outside (a timeline's "set"), idx may be anywhere: past the list it starts over.
  idx = idx >= 0 && idx < int(thunderPoses.size()) - 1 ? idx + 1 : 0;
  if (Transform* place = thunderPoses[size_t(idx)].get())
    transform()->SetPosition(place->position());
  lastThunderTime = now;
}

void ThunderControl::Describe(TypeInfo<ThunderControl>& t) {
  t.Field("thunderPoses", &ThunderControl::thunderPoses).Field("idx", &ThunderControl::idx);
}

}  // namespace sw::game
