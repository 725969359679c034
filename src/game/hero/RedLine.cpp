/*
 * Detaches the beam when enabled, then steers it each frame to a point shared by all beams, so a
 * new hit also redirects those still flying.
 */
#include "game/hero/RedLine.h"

#include "engine/core/World.h"
#include "game/hero/SpawnPrefabs.h"

namespace sw::game {

void RedLine::OnEnable() {
  transform()->SetParent(nullptr, true);
  world().Destroy(gameObject(), kLife);
}

void RedLine::Update() {
  Transform* t = transform();
  // Closer than 1 mm (0.001 squared is 1e-6) there is no usable direction, so the last heading
  // stays.
  if (SqrMagnitude(SpawnPrefabs::hitPoint - t->position()) > 1e-6f)
    t->LookAt(SpawnPrefabs::hitPoint);
  t->Translate(vec::forward * static_cast<float>(speed), Space::Self);
}

void RedLine::Describe(TypeInfo<RedLine>& t) {
  t.Field("speed", &RedLine::speed);
}

}  // namespace sw::game
