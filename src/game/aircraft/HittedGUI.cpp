/*
 * Lights hit overlays by setting their alpha and lets Update fade them on game time. A fresh flash
 * at 0.5 lasts 2.5 s, and a new hit restarts it.
 */
#include "game/aircraft/HittedGUI.h"

#include "engine/core/World.h"
#include "engine/ui/OverlayTexture.h"

namespace sw::game {

void HittedGUI::Update() {
  for (const Ref<OverlayTexture>& r : hittedGUI)
    if (OverlayTexture* o = r.get(); o && o->color.a > 0)
      o->color = {0.5f, 0.5f, 0.5f, o->color.a - kFadeRate * Time::deltaTime()};
}

void HittedGUI::Light(size_t i) {
  if (i < hittedGUI.size())
    if (OverlayTexture* o = hittedGUI[i].get()) o->color = {0.5f, 0.5f, 0.5f, kLit};
}

void HittedGUI::HittedBullet() {
  // The two picks are independent, so both can land on one overlay and light just that one.
  for (int n = 0; n < 2; ++n) Light(static_cast<size_t>(world().random().Range(0, kPicks)));
}

void HittedGUI::HittedMissile() {
  for (size_t i = 0; i < hittedGUI.size(); ++i) Light(i);
}

void HittedGUI::Describe(TypeInfo<HittedGUI>& t) {
  t.Field("hittedGUI", &HittedGUI::hittedGUI)
      .Method("HittedBullet", &HittedGUI::HittedBullet)
      .Method("HittedMissile", &HittedGUI::HittedMissile);
}

}  // namespace sw::game
