#include "game/aircraft/ObjectiveMarker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "game/enemies/EnemyScript.h"

namespace sw::game {

namespace {

// An objective still to destroy: a gunner or soldier not yet down.
bool Standing(const GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  const auto* e = go.GetComponent<EnemyScript>();
  return e && !e->isdead;
}

}  // namespace

void ObjectiveMarker::Start() {
  view_ = world().FindWithTag("Jet");
}

Camera* ObjectiveMarker::View() {
  if (!view_) view_ = world().FindWithTag("Jet");
  GameObject* go = view_.get();
  return go ? go->GetComponent<Camera>() : nullptr;
}

GameObject* ObjectiveMarker::Nearest() const {
  const GameObject* group = Objectives.get();
  if (!group) return nullptr;
  const Vector3 me = transform()->position();
  GameObject* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  const Transform& t = *group->transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject* go = t.GetChild(i)->gameObject();
    if (!Standing(*go)) continue;
    const float d = SqrMagnitude(go->transform()->position() - me);
    if (d < bestD) bestD = d, best = go;
  }
  return best;
}

// Worked out after the camera has followed the jet this frame, so the arrow does not lag.
void ObjectiveMarker::LateUpdate() {
  shown_ = false;
  GameObject* target = Nearest();
  Camera* cam = View();
  if (!target || !cam) return;
  const Vector3 at = target->transform()->position();
  const float w = float(Screen::width()), h = float(Screen::height());
  const Vector3 p = cam->WorldToScreenPoint(at);
  const float margin = Margin * h / 480.0f;
  if (p.z > 0 && p.x >= margin && p.x <= w - margin && p.y >= margin && p.y <= h - margin)
    return;  // in view: the player sees it
  // From the middle of the screen toward it (top-left, y down); behind the camera the
  // projection mirrors, so the way is flipped back.
  Vector2 d{p.x - w * 0.5f, (h - p.y) - h * 0.5f};
  if (p.z <= 0) d = -d;
  if (glm::length(d) < 1e-3f) d = {0, h};  // right behind: point down, back the way
  // Along that way to the screen's edge, then kept inside the box clear of the radar on the
  // left, of the fire buttons on the right and of the sticks at the bottom.
  const float sx = (w * 0.5f - margin) / std::max(std::fabs(d.x), 1e-3f);
  const float sy = (h * 0.5f - margin) / std::max(std::fabs(d.y), 1e-3f);
  position_ = Vector2(w * 0.5f, h * 0.5f) + d * std::min(sx, sy);
  position_.x = std::clamp(position_.x, w * Side, w * (1 - Side));
  position_.y = std::clamp(position_.y, margin, h * Floor);
  angle_ = std::atan2(d.x, -d.y) * kRad2Deg;
  distance_ = sw::Distance(at, transform()->position());
  shown_ = true;
}

void ObjectiveMarker::OnGUI() {
  if (!shown_ || !Arrow) return;
  const float h = float(Screen::height());
  const float s = Size * h / 480.0f;
  GUI::SetColor(Tint);
  GUIUtility::RotateAroundPivot(angle_, position_);
  GUI::DrawTexture(Rect(position_.x - s * 0.5f, position_.y - s * 0.5f, s, s), Arrow);
  GUIUtility::RotateAroundPivot(-angle_, position_);
  // The distance sits on the inner side of the arrow, toward the middle of the screen.
  const Vector2 in = glm::normalize(Vector2(float(Screen::width()) * 0.5f, h * 0.5f) - position_);
  const Vector2 c = position_ + in * s * 1.3f;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(distance_)));
  label_.assign(buf);
  const float fw = s * 3, fh = s * 0.8f;
  const float font = 17 * h / 480.0f, shade = std::max(1.0f, h / 480.0f);
  GUI::SetColor({0, 0, 0, 0.7f});  // a shadow, to read over sky and sea alike
  GUI::Label(Rect(c.x - fw * 0.5f + shade, c.y - fh * 0.5f + shade, fw, fh), label_, font,
             TextAnchor::MiddleCenter);
  GUI::SetColor(Tint);
  GUI::Label(Rect(c.x - fw * 0.5f, c.y - fh * 0.5f, fw, fh), label_, font,
             TextAnchor::MiddleCenter);
  GUI::SetColor(Color::white());
}

void ObjectiveMarker::Describe(TypeInfo<ObjectiveMarker>& t) {
  t.Field("Objectives", &ObjectiveMarker::Objectives)
      .Field("Arrow", &ObjectiveMarker::Arrow)
      .Field("Size", &ObjectiveMarker::Size)
      .Field("Margin", &ObjectiveMarker::Margin)
      .Field("Side", &ObjectiveMarker::Side)
      .Field("Floor", &ObjectiveMarker::Floor)
      .Field("Tint", &ObjectiveMarker::Tint)
      .Field("shown", &ObjectiveMarker::shown_)
      .Field("distance", &ObjectiveMarker::distance_);
}

}  // namespace sw::game
