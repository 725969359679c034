/*
 * Turns fingers, mouse and keys into named axes and button states, worked out once a frame by
 * Poll. Awake fills in the layout, loads the settings and builds the state; from then on whichever
 * comes first in a frame, Update, a getter or the drawing, runs Poll and the others read its
 * result. Poll ties a finger to the button or zone it lands on until it lifts, sums the zones into
 * the axes and lets keys, mouse and scripted axes win where they are stronger. zoneState_ and
 * buttonState_ match zones and buttons by index, so BuildAxes has to follow a change in their
 * number.
 */
#include "kits/touch/TouchController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"

namespace sw::kits {

namespace {
constexpr const char* kStandardAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};

// The value of larger magnitude wins instead of a sum, so a stick and a key pushed together stay
// within 1: 0.4 merged with -1 gives -1. On a tie the earlier source stays.
void Merge(float& into, float v) {
  if (std::fabs(v) > std::fabs(into)) into = v;
}
}  // namespace

void TouchZone::Describe(RecordBuilder<TouchZone>& r) {
  r.Field("horizontalAxis", &TouchZone::horizontalAxis)
      .Field("verticalAxis", &TouchZone::verticalAxis)
      .Field("area", &TouchZone::area)
      .Field("mode", &TouchZone::mode)
      .Field("restCenter", &TouchZone::restCenter)
      .Field("radius", &TouchZone::radius)
      .Field("lookAxes", &TouchZone::lookAxes)
      .Field("visible", &TouchZone::visible);
}

void TouchButton::Describe(RecordBuilder<TouchButton>& r) {
  r.Field("name", &TouchButton::name)
      .Field("label", &TouchButton::label)
      .Field("center", &TouchButton::center)
      .Field("radius", &TouchButton::radius)
      .Field("key", &TouchButton::key);
}

// Height alone decides: a 960 px high screen gives 2 whatever its width. The floor of 1 px keeps
// the result above 0, because Poll and ZoneValue divide by it.
float TouchController::LayoutScale() {
  return std::max(1, Screen::height()) / kReferenceHeight;
}

void TouchController::UseDefaultLayout() {
  zones.clear();
  // The struct's own defaults already describe the move stick in the lower left.
  TouchZone move;
  zones.push_back(move);
  TouchZone look;
  look.horizontalAxis = "Mouse X";
  look.verticalAxis = "Mouse Y";
  look.area = Rect(0.5f, 0.2f, 0.5f, 0.8f);
  look.mode = TouchZoneMode::Drag;
  look.lookAxes = true;
  look.visible = false;
  zones.push_back(look);
  // All three lie inside the look zone; they still get their fingers because Poll tries buttons
  // before zones.
  buttons = {
      TouchButton{"Punch", "PUNCH", {0.9f, 0.8f}, 38, "j"},
      TouchButton{"Kick", "KICK", {0.78f, 0.88f}, 32, "k"},
      TouchButton{"Jump", "JUMP", {0.92f, 0.6f}, 30, "space"},
  };
}

void TouchController::Awake() {
  // A scene that sets even one zone or button keeps its own layout.
  if (zones.empty() && buttons.empty()) UseDefaultLayout();
  if (loadSettings) LoadSettings();
  circle_ = Texture::Generate("circle");
  BuildAxes();
}

// The standard axes exist even when no zone feeds them, so that keys and mouse have somewhere to
// merge into. Resetting the states drops captured fingers, and Poll does not take them up again
// until they lift and land anew.
void TouchController::BuildAxes() {
  axes_.clear();
  for (const char* n : kStandardAxes) axes_.push_back({n, 0});
  for (const TouchZone& z : zones)
    for (const std::string* n : {&z.horizontalAxis, &z.verticalAxis})
      if (!n->empty() && !FindAxis(*n)) axes_.push_back({*n, 0});
  zoneState_.assign(zones.size(), {});
  buttonState_.assign(buttons.size(), {});
  // Poll compares these two counts with the vectors to decide whether to rebuild.
  builtZones_ = zones.size();
  builtButtons_ = buttons.size();
}

// The result points into axes_, so it is good only until the next BuildAxes.
TouchController::Axis* TouchController::FindAxis(std::string_view name) {
  for (Axis& a : axes_)
    if (a.name == name) return &a;
  return nullptr;
}

// Two zones that name the same axis add up. An empty name finds no axis, which lets a zone drive
// just one direction.
void TouchController::AddToAxis(std::string_view name, float v) {
  if (Axis* a = FindAxis(name)) a->value += v;
}

// The first match wins if two buttons share a name.
int TouchController::FindButton(std::string_view name) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  return -1;
}

bool TouchController::PointerWasDown(int id) const {
  for (const Pointer& p : lastPointers_)
    if (p.id == id) return true;
  return false;
}

bool TouchController::OverWidget(Vector2 topLeft) const {
  const UISystem* ui = world().FindSubsystem<UISystem>();
  if (!ui) return false;
  // HitTest gets y counted from the bottom: on a 480 px high screen, 100 from the top becomes 380.
  return ui->HitTest({topLeft.x, static_cast<float>(Screen::height()) - topLeft.y}) != nullptr;
}

bool TouchController::OnButton(Vector2 topLeft) const {
  if (!isActiveAndEnabled()) return false;
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const float scale = LayoutScale();
  // The same circle test as in Poll, rim included. Centres follow both screen sides but radii only
  // the height, so buttons stay round on any aspect ratio.
  for (const TouchButton& b : buttons)
    if (glm::length(topLeft - b.center * screen) <= b.radius * scale) return true;
  return false;
}

Vector2 TouchController::ZoneValue(const TouchZone& z, const ZoneState& s, float scale) const {
  Vector2 v{0, 0};
  if (z.mode == TouchZoneMode::Stick) {
    const float travel = std::max(1.0f, z.radius * scale);
    Vector2 d = (s.current - s.origin) / travel;
    const float m = glm::length(d);
    // The second test matters when a scene sets deadZone below 0: a finger resting at the origin
    // would otherwise divide by m = 0.
    if (m <= deadZone || m <= 0) return {0, 0};
    // Cuts out the dead zone and stretches the rest back to 0..1, so the value grows from 0 at its
    // edge instead of jumping. With deadZone 0.12, half travel gives (0.5 - 0.12) / 0.88, about
    // 0.43; beyond full travel it stays 1.
    const float shaped = std::min(1.0f, (m - deadZone) / std::max(0.01f, 1 - deadZone));
    d *= shaped / m;
    // Screen y grows downwards, while pushing up has to read positive.
    v = {d.x, -d.y};
  } else {
    // Movement since the last poll, in reference px so that it feels alike on every screen: 20 px
    // at scale 2 is 10, times a dragScale of 0.08 gives 0.8.
    const Vector2 d = (s.current - s.last) / scale * dragScale;
    v = {d.x, -d.y};
  }
  if (z.lookAxes) {
    v *= sensitivity;
    if (invertY) v.y = -v.y;
  }
  return v;
}

void TouchController::Poll() {
  const int64_t frame = world().time().frameCount;
  // A second run in the same frame would lose input: down would be cleared because held is already
  // set, and a drag would read 0 because last would catch up with current.
  if (polledFrame_ == frame) return;
  polledFrame_ = frame;
  // Both vectors are public and may have changed size; the loops below index the states by them.
  if (builtZones_ != zones.size() || builtButtons_ != buttons.size()) BuildAxes();

  const float screenH = static_cast<float>(Screen::height());
  const float scale = LayoutScale();
  const Vector2 screen{static_cast<float>(Screen::width()), screenH};

  // Swapping keeps the storage of both vectors in use from frame to frame.
  std::swap(pointers_, lastPointers_);
  pointers_.clear();
  for (const Touch& t : Input::touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
      pointers_.push_back({t.fingerId, {t.position.x, screenH - t.position.y}});
  // A click that went down and up since the last poll (a slow frame) is a finger for this one.
  if (pointers_.empty() && useMouse && (Input::GetMouseButton(0) || Input::GetMouseButtonDown(0))) {
    // Reached only with no touch down, so touches come before the mouse. Its y is flipped to the
    // top-left origin the zones use.
    const Vector2 m = Input::mousePosition();
    pointers_.push_back({kMouseId, {m.x, screenH - m.y}});
  }
  // An id is forgotten once its pointer is gone; otherwise one click on a widget would block the
  // mouse for good, as its id is the same each time.
  std::erase_if(ignored_, [&](int id) {
    return std::none_of(pointers_.begin(), pointers_.end(),
                        [id](const Pointer& p) { return p.id == id; });
  });

  // Captured fingers follow or let go.
  auto find = [&](int id) -> const Pointer* {
    for (const Pointer& p : pointers_)
      if (p.id == id) return &p;
    return nullptr;
  };
  for (ZoneState& s : zoneState_) {
    if (s.pointer == kNone) continue;
    // Taken before current moves on, so that current - last is the movement of this poll.
    s.last = s.current;
    if (const Pointer* p = find(s.pointer))
      s.current = p->position;
    else
      s = {};
  }
  // A finger that slides off its button goes on holding it until it lifts.
  for (ButtonState& b : buttonState_)
    if (b.pointer != kNone && !find(b.pointer)) b.pointer = kNone;

  // New fingers: a widget under them keeps them; else the first button or zone they land on.
  for (const Pointer& p : pointers_) {
    // Only a finger absent at the last poll may capture something, so one sliding across the
    // screen presses no buttons on its way. The ignored_ test counts after OnDisable, which
    // empties lastPointers_ but not ignored_: a finger still on a widget stays with it.
    if (PointerWasDown(p.id) || std::find(ignored_.begin(), ignored_.end(), p.id) != ignored_.end())
      continue;
    if (OverWidget(p.position)) {
      ignored_.push_back(p.id);
      continue;
    }
    bool taken = false;
    for (size_t i = 0; i < buttons.size() && !taken; ++i) {
      const Vector2 c = buttons[i].center * screen;
      const float r = buttons[i].radius * scale;
      // A button takes one finger; a second one on it falls through to what lies beneath, such as
      // the look zone.
      if (buttonState_[i].pointer == kNone && glm::length(p.position - c) <= r) {
        buttonState_[i].pointer = p.id;
        taken = true;
      }
    }
    for (size_t i = 0; i < zones.size() && !taken; ++i) {
      const Rect& a = zones[i].area;
      const Rect px(a.x * screen.x, a.y * screen.y, a.width * screen.x, a.height * screen.y);
      if (zoneState_[i].pointer == kNone && px.Contains(p.position)) {
        // Origin, current and last all start at the landing point: the stick centres itself under
        // the finger, and a drag reads 0 in its first frame.
        zoneState_[i] = {p.id, p.position, p.position, p.position};
        taken = true;
      }
    }
  }

  // Values are built up from 0 in every poll. The zones add first, since the sources after them
  // are merged against the finished sums.
  for (Axis& a : axes_) a.value = 0;
  for (size_t i = 0; i < zones.size(); ++i) {
    if (zoneState_[i].pointer == kNone) continue;
    const Vector2 v = ZoneValue(zones[i], zoneState_[i], scale);
    AddToAxis(zones[i].horizontalAxis, v.x);
    AddToAxis(zones[i].verticalAxis, v.y);
  }
  if (useKeyboard) {
    // Opposite keys held together cancel to 0, and merging a 0 leaves a stick's value standing.
    const float h = float(Input::GetKey("d") || Input::GetKey("right")) -
                    float(Input::GetKey("a") || Input::GetKey("left"));
    const float v = float(Input::GetKey("w") || Input::GetKey("up")) -
                    float(Input::GetKey("s") || Input::GetKey("down"));
    if (Axis* a = FindAxis("Horizontal")) Merge(a->value, h);
    if (Axis* a = FindAxis("Vertical")) Merge(a->value, v);
  }
  if (useMouse && Input::GetMouseButton(1)) {
    // The same scaling as a drag zone, but mouseDelta is used with its y as it comes, so only
    // invertY flips it.
    const Vector2 d = Input::mouseDelta() / scale * dragScale * sensitivity;
    if (Axis* a = FindAxis("Mouse X")) Merge(a->value, d.x);
    if (Axis* a = FindAxis("Mouse Y")) Merge(a->value, invertY ? -d.y : d.y);
  }
  // Axes set by scripts (the headless runner's input timeline) count like a device. The input
  // layer reads a moving cursor as "Mouse X"/"Mouse Y" too; a cursor that merely passes over
  // the screen must not turn the view, so those two are taken only while the cursor rests.
  const bool cursorMoved = Input::mouseDelta() != Vector2(0, 0);
  for (Axis& a : axes_)
    if (!cursorMoved || (a.name != "Mouse X" && a.name != "Mouse Y"))
      Merge(a.value, Input::GetAxis(a.name));

  Input& input = Input::Get();
  for (size_t i = 0; i < buttons.size(); ++i) {
    ButtonState& b = buttonState_[i];
    const bool held = b.pointer != kNone ||
                      (useKeyboard && !buttons[i].key.empty() && Input::GetKey(buttons[i].key));
    // b.held still has the previous poll's value here, so down is true only in the poll where the
    // hold begins. Swapping these two lines would make it false for good.
    b.down = held && !b.held;
    b.held = held;
    // The named buttons of the input layer see the on-screen ones too.
    input.SetTouchButton(buttons[i].name, held);
  }
}

float TouchController::GetAxis(std::string_view name, bool& exists) {
  if (!isActiveAndEnabled()) {
    // A disabled controller is not polled, so it captures no fingers, but exists still tells a
    // silent axis from an unknown one.
    exists = FindAxis(name) != nullptr;
    return 0;
  }
  Poll();
  const Axis* a = FindAxis(name);
  exists = a != nullptr;
  return a ? a->value : 0;
}

// Reads 0 both for an axis at rest and for an unknown name; the other overload tells them apart.
float TouchController::GetAxis(std::string_view name) {
  bool exists = false;
  return GetAxis(name, exists);
}

bool TouchController::GetButton(std::string_view name) {
  if (!isActiveAndEnabled()) return false;
  Poll();
  const int i = FindButton(name);
  return i >= 0 && buttonState_[static_cast<size_t>(i)].held;
}

// Reading does not use up the press: every caller in the frame sees it, and the next poll clears
// it.
bool TouchController::GetButtonDown(std::string_view name) {
  if (!isActiveAndEnabled()) return false;
  Poll();
  const int i = FindButton(name);
  return i >= 0 && buttonState_[static_cast<size_t>(i)].down;
}

// Polls even when no script asks, so that short presses and the input layer's buttons are kept up
// to date.
void TouchController::Update() {
  Poll();
}

void TouchController::OnGUI() {
  if (drawControls) DrawControls();
}

void TouchController::OnDisable() {
  // Input is shared, so a controller whose world is no longer current leaves the button states
  // alone; the current world may be using the same names.
  if (World::current() == &world())
    for (const TouchButton& b : buttons) Input::Get().SetTouchButton(b.name, false);
  for (Axis& a : axes_) a.value = 0;
  zoneState_.assign(zones.size(), {});
  buttonState_.assign(buttons.size(), {});
  lastPointers_.clear();
  pointers_.clear();
  // Lets a controller enabled again within the same frame poll afresh instead of returning the
  // cleared values.
  polledFrame_ = -1;
}

void TouchController::DrawControls() {
  const int64_t frame = world().time().frameCount;
  if (drawnFrame_ == frame || !isActiveAndEnabled() || !circle_) return;
  // Marked only after the checks, so a call refused while disabled does not use up the frame's one
  // drawing.
  drawnFrame_ = frame;
  Poll();
  const float scale = LayoutScale();
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  auto disc = [&](Vector2 c, float r, const Color& color) {
    GUI::SetColor(color);
    GUI::DrawTexture(Rect(c.x - r, c.y - r, 2 * r, 2 * r), circle_.get());
  };
  for (size_t i = 0; i < zones.size(); ++i) {
    const TouchZone& z = zones[i];
    const ZoneState& s = zoneState_[i];
    if (!z.visible || z.mode != TouchZoneMode::Stick) continue;
    const float travel = z.radius * scale;
    const bool active = s.pointer != kNone;
    // In use, the stick is drawn where the finger landed; idle, it returns to its resting place.
    const Vector2 base = active ? s.origin : z.restCenter * screen;
    Vector2 knob = base;
    if (active) {
      Vector2 d = s.current - s.origin;
      const float m = glm::length(d);
      // The knob stops at full travel, as the value does: with a travel of 64, a finger 100 px
      // away still shows the knob at 64.
      if (m > travel) d *= travel / m;
      knob = base + d;
    }
    // Drawn from back to front: the lighter disc covers all but a dark rim of the first, and the
    // knob goes on top.
    disc(base, travel * 1.3f, Color(0.08f, 0.1f, 0.14f, active ? 0.35f : 0.22f));
    disc(base, travel * 1.15f, Color(1, 1, 1, active ? 0.16f : 0.1f));
    disc(knob, travel * 0.5f, Color(1, 1, 1, active ? 0.75f : 0.45f));
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TouchButton& b = buttons[i];
    const bool held = buttonState_[i].held;
    const Vector2 c = b.center * screen;
    const float r = b.radius * scale;
    disc(c, r, Color(0.08f, 0.1f, 0.14f, held ? 0.55f : 0.35f));
    disc(c, r * 0.86f, Color(1, 1, 1, held ? 0.5f : 0.2f));
    GUI::SetColor(Color(1, 1, 1, 0.95f));
    GUI::Label(Rect(c.x - r, c.y - r, 2 * r, 2 * r), b.label, 14 * scale, TextAnchor::MiddleCenter);
  }
  // The colour set for the last label would otherwise tint whatever the GUI draws next.
  GUI::SetColor(Color::white());
}

void TouchController::LoadSettings() {
  KeyValueStore& store = SavedData::Store();
  // Percent, in the ranges the setters keep; a missing or unusable value keeps the scene's.
  if (const auto v = store.FindInt(kDeadZoneKey, 0, 90)) deadZone = *v / 100.0f;
  if (const auto v = store.FindInt(kSensitivityKey, 10, 400)) sensitivity = *v / 100.0f;
  if (const auto v = store.FindInt(kInvertYKey, 0, 1)) invertY = *v != 0;
}

void TouchController::SetDeadZone(float v) {
  deadZone = Clamp(v, 0.0f, 0.9f);
  // Stored as a rounded whole percent: 0.125 is saved as 13 and loads as 0.13 next time, while
  // this session keeps 0.125.
  SavedData::Store().SetInt(kDeadZoneKey, static_cast<int32_t>(std::lround(deadZone * 100)));
}

void TouchController::SetSensitivity(float v) {
  // These limits equal the 10 to 400 percent that LoadSettings accepts, so a saved value is not
  // turned down on loading. Change both together.
  sensitivity = Clamp(v, 0.1f, 4.0f);
  SavedData::Store().SetInt(kSensitivityKey, static_cast<int32_t>(std::lround(sensitivity * 100)));
}

void TouchController::SetInvertY(bool on) {
  invertY = on;
  SavedData::Store().SetInt(kInvertYKey, on ? 1 : 0);
}

// The setters are listed beside the plain fields because writing a field changes the setting
// without saving it.
void TouchController::Describe(TypeInfo<TouchController>& t) {
  t.Field("zones", &TouchController::zones)
      .Field("buttons", &TouchController::buttons)
      .Field("deadZone", &TouchController::deadZone)
      .Field("sensitivity", &TouchController::sensitivity)
      .Field("invertY", &TouchController::invertY)
      .Field("dragScale", &TouchController::dragScale)
      .Field("useKeyboard", &TouchController::useKeyboard)
      .Field("useMouse", &TouchController::useMouse)
      .Field("drawControls", &TouchController::drawControls)
      .Field("loadSettings", &TouchController::loadSettings)
      .Method("DrawControls", &TouchController::DrawControls)
      .Method("SetDeadZone", &TouchController::SetDeadZone)
      .Method("SetSensitivity", &TouchController::SetSensitivity)
      .Method("SetInvertY", &TouchController::SetInvertY)
      .Order(-50);
}

}  // namespace sw::kits
