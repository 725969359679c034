#include "game/aircraft/Indicator.h"

#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"

namespace sw::game {

void Indicator::Start() {
  // Shots fired before the first GUI pass already aim under the crosshair.
  Place(false);
}

void Indicator::OnGUI() {
  Place(true);
}

void Indicator::Place(bool draw) {
  const int W = Screen::width(), H = Screen::height();
  const Texture* tex = Crosshair.get();
  const int tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
  const float side = H / 15.0f;
  // The square's corner is set by the texture's own size, its side by the screen's height.
  const float left = static_cast<float>(W / 2 - tw / 2);
  if (draw) GUI::DrawTexture(Rect(left, static_cast<float>(H / 2 - th), side, side), tex);
  focus = Vector2(left + H / 30.0f, static_cast<float>(th + H / 2) - H / 30.0f);
}

void Indicator::Describe(TypeInfo<Indicator>& t) {
  t.Field("Crosshair", &Indicator::Crosshair).Field("focus", &Indicator::focus);
}

}  // namespace sw::game
