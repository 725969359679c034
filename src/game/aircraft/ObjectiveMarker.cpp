#include "game/aircraft/ObjectiveMarker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"
#include "game/HudArea.h"
#include "game/enemies/EnemyScript.h"

namespace sw::game {

namespace {

// An objective still to destroy: a gunner or soldier not yet down.
bool Standing(const GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  const auto* e = go.GetComponent<EnemyScript>();
  return e && !e->isdead;
}

Rect Grown(const Rect& r, float by) {
  return Rect(r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by);
}

// Every object of a canvas's tree that draws something, as laid out last frame, into out
// [px, origin top-left, on a screen h px high]. A panel and everything in it are left out: a
// dialog covers the whole screen, the HUD and the marker alike.
void AddDrawnWidgets(const GameObject& go, float h, std::vector<Rect>& out) {
  if (!go.activeInHierarchy()) return;
  const UIRect* rect = nullptr;
  bool draws = false;
  for (const auto& up : go.components()) {
    const Component* c = up.get();
    if (auto* p = dynamic_cast<const Panel*>(c); p && p->isActiveAndEnabled()) return;
    if (!rect) rect = dynamic_cast<const UIRect*>(c);
    if (auto* w = dynamic_cast<const Widget*>(c); w && w->isActiveAndEnabled()) draws = true;
  }
  if (rect && draws) {
    const Rect& r = rect->screenRect();  // origin bottom-left
    if (r.width > 0 && r.height > 0) out.emplace_back(r.x, h - r.yMax(), r.width, r.height);
  }
  const Transform* t = go.transform();
  for (size_t i = 0; i < t->childCount(); ++i)
    AddDrawnWidgets(*t->GetChild(i)->gameObject(), h, out);
}

// Spots tried on the way in from the box's edge.
constexpr int kSlideSteps = 48;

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
  // Along that way to the screen's edge, then kept inside the box: in from the sides, where
  // the radar and the fire buttons stand, and above the sticks at the bottom.
  const float sx = (w * 0.5f - margin) / std::max(std::fabs(d.x), 1e-3f);
  const float sy = (h * 0.5f - margin) / std::max(std::fabs(d.y), 1e-3f);
  const Vector2 mid(w * 0.5f, h * 0.5f);
  auto inBox = [&](Vector2 q) {
    return Vector2(std::clamp(q.x, w * Side, w * (1 - Side)), std::clamp(q.y, margin, h * Floor));
  };
  const Vector2 edge = inBox(mid + d * std::min(sx, sy));
  position_ = edge;
  // The radar or a HUD control may lie there (the radar grows with a long screen's width, past
  // the box's side): in toward the middle, to the first spot clear of them. Should none be
  // clear, the edge's spot stands.
  FindWhatToKeepClearOf();
  for (int i = 0; i <= kSlideSteps; ++i) {
    const Vector2 q = inBox(mid + (edge - mid) * (1 - float(i) / kSlideSteps));
    if (ClearAt(q)) {
      position_ = q;
      break;
    }
  }
  angle_ = std::atan2(d.x, -d.y) * kRad2Deg;
  distance_ = sw::Distance(at, transform()->position());
  shown_ = true;
}

float ObjectiveMarker::ArrowSize() const {
  return Size * float(Screen::height()) / 480.0f;
}

Rect ObjectiveMarker::ArrowAt(Vector2 at) const {
  const float s = ArrowSize();
  return Rect(at.x - s * 0.5f, at.y - s * 0.5f, s, s);
}

Rect ObjectiveMarker::LabelAt(Vector2 at) const {
  const float s = ArrowSize();
  const Vector2 toMid = Vector2(float(Screen::width()), float(Screen::height())) * 0.5f - at;
  const float length = glm::length(toMid);
  const Vector2 in = length > 1e-3f ? toMid / length : Vector2(0, 1);
  const Vector2 c = at + in * s * 1.3f;
  const float fw = s * 3, fh = s * 0.8f;
  return Rect(c.x - fw * 0.5f, c.y - fh * 0.5f, fw, fh);
}

void ObjectiveMarker::FindWhatToKeepClearOf() {
  keepClear_.clear();
  for (const auto& up : gameObject()->components())
    if (auto* area = dynamic_cast<const HudArea*>(up.get()); area && up->isActiveAndEnabled())
      if (const Rect r = area->hudRect(); r.width > 0 && r.height > 0) keepClear_.push_back(r);
  UISystem* ui = world().FindSubsystem<UISystem>();
  if (!ui) return;
  const float h = float(Screen::height());
  for (Canvas* c : ui->canvases()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    // A canvas inside another is walked with the outer one.
    const Transform* parent = c->transform()->parent();
    if (parent && parent->gameObject()->GetComponentInParent<Canvas>()) continue;
    const Transform* root = c->transform();
    for (size_t i = 0; i < root->childCount(); ++i)
      AddDrawnWidgets(*root->GetChild(i)->gameObject(), h, keepClear_);
  }
}

// A little air between the marker and what it keeps clear of, so that they do not touch.
bool ObjectiveMarker::ClearAt(Vector2 at) const {
  const float gap = ArrowSize() * 0.2f;
  const Rect arrow = Grown(ArrowAt(at), gap), label = Grown(LabelAt(at), gap);
  for (const Rect& r : keepClear_)
    if (arrow.Overlaps(r) || label.Overlaps(r)) return false;
  return true;
}

void ObjectiveMarker::OnGUI() {
  if (!shown_ || !Arrow) return;
  const float h = float(Screen::height());
  GUI::SetColor(Tint);
  GUIUtility::RotateAroundPivot(angle_, position_);
  GUI::DrawTexture(ArrowAt(position_), Arrow);
  GUIUtility::RotateAroundPivot(-angle_, position_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d m", static_cast<int>(std::lround(distance_)));
  label_.assign(buf);
  const Rect box = LabelAt(position_);
  const float font = 17 * h / 480.0f, shade = std::max(1.0f, h / 480.0f);
  GUI::SetColor({0, 0, 0, 0.7f});  // a shadow, to read over sky and sea alike
  GUI::Label(Rect(box.x + shade, box.y + shade, box.width, box.height), label_, font,
             TextAnchor::MiddleCenter);
  GUI::SetColor(Tint);
  GUI::Label(box, label_, font, TextAnchor::MiddleCenter);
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
