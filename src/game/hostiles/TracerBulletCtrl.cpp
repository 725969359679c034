/*
 * Turns a tracer's light on after a delay, dims it each frame from then on and removes the round
 * on collision.
 */
#include "game/hostiles/TracerBulletCtrl.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Light.h"

namespace sw::game {

void TracerBulletCtrl::Start() {
  lg = GetComponent<Light>();
  StartCoroutine(TurnOnLight());
}

Routine TracerBulletCtrl::TurnOnLight() {
  co_await WaitForSeconds(kDarkTime);
  if (Light* l = lg.get()) l->SetEnabled(true);
}

void TracerBulletCtrl::Update() {
  Light* l = lg.get();
  if (!l || !l->enabled()) return;
  // Clamped so it never goes negative: an intensity of 1.5 takes 10 s to reach zero.
  l->intensity = std::max(0.0f, l->intensity - kFadeRate * Time::deltaTime());
}

void TracerBulletCtrl::OnCollisionEnter(const Collision&) {
  world().Destroy(gameObject());
}

}  // namespace sw::game
