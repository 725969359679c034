#include "game/flow/DemoSwitcher.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"

namespace sw::game {

namespace {

// Spherical interpolation of two position vectors: direction and length blend separately.
Vector3 SlerpVector(const Vector3& a, const Vector3& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float la = Magnitude(a), lb = Magnitude(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  const Vector3 da = a / la, db = b / lb;
  const float cosA = std::clamp(Dot(da, db), -1.0f, 1.0f);
  const float angle = std::acos(cosA);
  Vector3 dir;
  if (angle < 1e-4f) {
    dir = Normalized(Lerp(da, db, t));
  } else {
    const float s = std::sin(angle);
    dir = da * (std::sin((1 - t) * angle) / s) + db * (std::sin(t * angle) / s);
  }
  return dir * (la + (lb - la) * t);
}

}  // namespace

void DemoSwitcher::Start() {
  if (camPosTransfroms.empty() || !camPosTransfroms[0]) return;
  transform()->SetPositionAndRotation(camPosTransfroms[0]->position(),
                                      camPosTransfroms[0]->rotation());
  target = camPosTransfroms[0];
}

// An index the scene set outside the list counts as the first viewpoint, where Start puts the
// camera.
void DemoSwitcher::Last() {
  const int n = int(camPosTransfroms.size());
  if (n == 0) return;
  const int at = index >= 0 && index < n ? index : 0;
  index = at == 0 ? n - 1 : at - 1;
  target = camPosTransfroms[size_t(index)];
}

void DemoSwitcher::Next() {
  const int n = int(camPosTransfroms.size());
  if (n == 0) return;
  const int at = index >= 0 && index < n ? index : 0;
  index = (at + 1) % n;
  target = camPosTransfroms[size_t(index)];
}

void DemoSwitcher::OnGUI() {
  // Side by side in the top-right corner, over the backdrop they steer: the menu's title holds
  // the top-left. Below the banner's strip when one shows at the top, where they could be
  // neither seen nor pressed.
  const UISystem* ui = world().FindSubsystem<UISystem>();
  const float y = 10 + (ui ? ui->reservedTop() : 0);
  const float right = float(Screen::width());
  if (GUI::Button(Rect(right - 220, y, 100, 30), "Last")) Last();
  if (GUI::Button(Rect(right - 110, y, 100, 30), "Next")) Next();
}

void DemoSwitcher::Update() {
  if (!target) return;
  const float t = Time::deltaTime() * speed;
  transform()->SetPositionAndRotation(SlerpVector(transform()->position(), target->position(), t),
                                      Slerp(transform()->rotation(), target->rotation(), t));
}

void DemoSwitcher::Describe(TypeInfo<DemoSwitcher>& t) {
  t.Field("camPosTransfroms", &DemoSwitcher::camPosTransfroms)
      .Field("target", &DemoSwitcher::target)
      .Field("speed", &DemoSwitcher::speed)
      .Field("index", &DemoSwitcher::index)
      .Method("Last", &DemoSwitcher::Last)
      .Method("Next", &DemoSwitcher::Next);
}

}  // namespace sw::game
