#include "game/hero/HeroCamera.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/hero/SpawnPrefabs.h"

namespace sw::game {

void HeroCamera::LateUpdate() {
  GameObject* hero = SpawnPrefabs::currentPlayer.get();
  if (!hero) return;
  Transform* h = hero->transform();
  const Vector3 want = h->TransformPoint(offset);
  Transform* t = transform();
  // Snap on the first frame (the briefing stands still) and after a jump of the hero.
  const Vector3 d = want - t->position();
  if (!placed_ || glm::dot(d, d) > 400.0f) {
    t->SetPosition(want);
    placed_ = true;
  } else {
    const float k = 1.0f - std::exp(-smoothing * Time::deltaTime());
    t->SetPosition(t->position() + d * k);
  }
  t->LookAt(h->position() + Vector3(0, lookHeight, 0));
}

void HeroCamera::Describe(TypeInfo<HeroCamera>& t) {
  t.Field("offset", &HeroCamera::offset)
      .Field("lookHeight", &HeroCamera::lookHeight)
      .Field("smoothing", &HeroCamera::smoothing);
}

}  // namespace sw::game
