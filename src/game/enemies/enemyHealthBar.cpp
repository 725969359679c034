#include "game/enemies/enemyHealthBar.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace sw::game {

void enemyHealthBar::Awake() {
  myTransform = transform();
  myCamera = Camera::main();
  health = maxHealth = 100;
  myCam = world().Find("Main Camera");
  width = Screen::width();
  height = Screen::height();
}

void enemyHealthBar::InitHealth(float maxVal) {
  health = maxHealth = maxVal;
}

void enemyHealthBar::RecvHealthVal(float hVal) {
  health = std::max(hVal, 0.0f);
}

void enemyHealthBar::FollowCamera() {
  Camera* cam = myCamera.get();
  const bool camLive = cam && cam->isActiveAndEnabled();
  if (camLive && myCam && myCam->activeInHierarchy()) return;
  // The air missions put the level's "Main Camera" away and fly the jet's chase camera
  // instead: project through whichever camera now shows the world, and measure from it too
  // while the named one is gone.
  if (!camLive) myCamera = cam = Camera::main();
  if (!myCam || !myCam->activeInHierarchy()) {
    GameObject* named = world().Find("Main Camera");
    myCam = named ? named : cam ? cam->gameObject() : nullptr;
  }
}

void enemyHealthBar::Update() {
  if (Time::timeScale() == 0) {
    flag = false;
    return;
  }
  if (++interval < kWarmupFrames) return;
  flag = false;
  FollowCamera();
  Camera* cam = myCamera.get();
  Transform* target = myTransform.get();
  if (!cam || !myCam || !target) return;
  worldPosition = target->position();
  const Vector3 camPos = cam->transform()->position();
  if (Distance(myCam->transform()->position(), worldPosition) > kMaxDistance) return;
  // Not normalised on purpose: the target must lie this many metres ahead, not this angle.
  if (Dot(cam->transform()->forward(), worldPosition - camPos) < kMinAhead) return;
  screenPosition = cam->WorldToScreenPoint(worldPosition);
  flag = true;
}

bool enemyHealthBar::BarRects(Rect& background, Rect& fill) const {
  if (!flag) return false;
  // Only near the middle of the screen. The vertical test reads the projected point as it
  // comes (origin bottom-left) against a rectangle laid out from the top; it is centred, so
  // the two agree.
  const Rect middle(float(width / 2 - width / 30), float(height / 2 - height / 20),
                    float(width / 15), float(height / 10));
  if (!middle.Contains({screenPosition.x, screenPosition.y})) return false;
  const float x = screenPosition.x - float(healthBarLeft / 2);
  const float y = float(height) - screenPosition.y - float(barTop);
  background = Rect(x, y, kBarWidth, kBarHeight);
  const float shown = maxHealth != 0 ? health * kBarWidth / maxHealth : 0;
  fill = Rect(x, y, shown, kBarHeight);
  return true;
}

void enemyHealthBar::OnGUI() {
  Rect back, fill;
  if (!BarRects(back, fill)) return;
  GUI::DrawTexture(back, bg);
  GUI::DrawTexture(fill, hat);
}

void enemyHealthBar::Describe(TypeInfo<enemyHealthBar>& t) {
  t.Field("health", &enemyHealthBar::health)
      .Field("maxHealth", &enemyHealthBar::maxHealth)
      .Field("healthBarLeft", &enemyHealthBar::healthBarLeft)
      .Field("barTop", &enemyHealthBar::barTop)
      .Field("bg", &enemyHealthBar::bg)
      .Field("hat", &enemyHealthBar::hat)
      .Field("interval", &enemyHealthBar::interval)
      .Field("flag", &enemyHealthBar::flag)
      .Method("InitHealth", &enemyHealthBar::InitHealth)
      .Method("RecvHealthVal", &enemyHealthBar::RecvHealthVal);
}

}  // namespace sw::game
