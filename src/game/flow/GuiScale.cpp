#include "game/flow/GuiScale.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/OverlayText.h"
#include "engine/ui/OverlayTexture.h"

namespace sw::game {

void GuiScale::Start() {
  const float a = float(Screen::width()) / kReferenceWidth;
  const float b = float(Screen::height()) / kReferenceHeight;
  for (OverlayTexture* o : gameObject()->GetComponentsInChildren<OverlayTexture>(true)) {
    const Rect r = o->pixelInset;
    o->pixelInset = Rect(a * r.x, b * r.y, a * r.width, b * r.height);
  }
  for (OverlayText* t : gameObject()->GetComponentsInChildren<OverlayText>(true)) {
    t->pixelOffset = {a * t->pixelOffset.x, b * t->pixelOffset.y};
    // A text left at the default size scales from that size, so it grows with the rest.
    const int size = t->fontSize > 0 ? t->fontSize : OverlayText::kDefaultFontSize;
    fsize = int(std::floor(a * float(size)));
    t->fontSize = fsize;
  }
}

void GuiScale::Describe(TypeInfo<GuiScale>& t) {
  t.Field("fsize", &GuiScale::fsize);
}

}  // namespace sw::game
