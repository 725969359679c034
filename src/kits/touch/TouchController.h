// On-screen touch controls with named axes. Sticks and drag zones on the screen, and on desktop
// the keys and the mouse, feed axes such as "Vertical", "Horizontal", "Mouse X" and "Mouse Y";
// every axis is 0 at rest. Round buttons ("Jump", "Punch", "Kick") are read by name. The
// controls are laid out for an 800 x 480 screen and scaled to the real one. Dead zone,
// sensitivity and inverted look are the player's settings, kept in the saved store.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace sw {
class Texture;
}

namespace sw::kits {

enum class TouchZoneMode {
  Stick,  // offset from where the finger went down, over radius: held still, it keeps its value
  Drag,   // how far the finger moved this frame: held still, it reads 0
};

}  // namespace sw::kits

namespace sw {
template <>
inline const std::vector<EnumName>* EnumNamesOf<kits::TouchZoneMode>() {
  static const std::vector<EnumName> names{{"Stick", 0}, {"Drag", 1}};
  return &names;
}
}  // namespace sw

namespace sw::kits {

// A screen area that turns a finger into two axes.
struct TouchZone {
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  Rect area{0, 0.35f, 0.5f, 0.65f};  // [0, 1] of the screen, origin top-left
  TouchZoneMode mode = TouchZoneMode::Stick;
  Vector2 restCenter{0.31f, 0.8f};  // [0, 1] of the screen, origin top-left: the idle stick
  float radius = 64;                // [reference px] stick travel for full deflection
  bool lookAxes = false;            // sensitivity and inverted Y apply to its axes
  bool visible = true;
  static void Describe(RecordBuilder<TouchZone>& r);
};

// A round button read by name.
struct TouchButton {
  std::string name;            // "Jump", "Punch", "Kick"
  std::string label;           // drawn on it
  Vector2 center{0.9f, 0.8f};  // [0, 1] of the screen, origin top-left
  float radius = 36;           // [reference px]
  std::string key;             // desktop key that holds it too ("space"); empty for none
  static void Describe(RecordBuilder<TouchButton>& r);
};

class TouchController : public Behaviour {
 public:
  static constexpr const char* kDeadZoneKey = "touch.deadZone";        // [0, 90] percent
  static constexpr const char* kSensitivityKey = "touch.sensitivity";  // [10, 400] percent
  static constexpr const char* kInvertYKey = "touch.invertY";          // 0 or 1
  static constexpr float kReferenceHeight = 480;                       // [px] layout screen

  std::vector<TouchZone> zones;
  std::vector<TouchButton> buttons;
  float deadZone = 0.12f;    // [0, 0.9] of a stick's travel that still reads 0
  float sensitivity = 1.0f;  // [0.1, 4] factor on the look axes
  bool invertY = false;      // look axis "Mouse Y" flipped
  float dragScale = 0.08f;   // axis units per reference px moved in a frame (drag zones, mouse)
  bool useKeyboard = true;   // WASD and the arrow keys move, buttons' keys hold them
  bool useMouse = true;      // the left button acts as a finger, the right one drags the look
  bool drawControls = true;  // draws itself in the GUI pass without being asked
  bool loadSettings = true;  // the saved settings replace the three above when it wakes

  // The value of a named axis; exists tells whether the controller has that axis (0 if not).
  float GetAxis(std::string_view name, bool& exists);
  float GetAxis(std::string_view name);
  bool GetButton(std::string_view name);
  bool GetButtonDown(std::string_view name);  // went down since the last frame
  // Draws the sticks and buttons now; a second call in the same frame draws nothing.
  void DrawControls();
  // The point lies on one of the on-screen buttons [screen px, origin top-left].
  bool OnButton(Vector2 topLeft) const;

  // Settings, saved at once.
  void SetDeadZone(float v);
  void SetSensitivity(float v);
  void SetInvertY(bool on);
  void LoadSettings();

  // The default layout: move stick on the left, look drag on the right, Jump/Punch/Kick.
  void UseDefaultLayout();

  // Scale of the layout on the current screen [screen px per reference px].
  static float LayoutScale();

  void Awake() override;
  void Update() override;
  void OnGUI() override;
  void OnDisable() override;
  static void Describe(TypeInfo<TouchController>& t);

 private:
  struct Axis {
    std::string name;
    float value = 0;
  };
  struct ZoneState {
    int pointer = kNone;
    Vector2 origin{0, 0}, current{0, 0}, last{0, 0};  // [screen px, top-left]
  };
  struct ButtonState {
    int pointer = kNone;
    bool held = false, down = false;
  };
  struct Pointer {
    int id = 0;
    Vector2 position{0, 0};  // [screen px, top-left]
  };
  static constexpr int kNone = -1000;
  static constexpr int kMouseId = -1;

  void Poll();
  void BuildAxes();
  Axis* FindAxis(std::string_view name);
  void AddToAxis(std::string_view name, float v);
  int FindButton(std::string_view name) const;
  bool PointerWasDown(int id) const;
  bool OverWidget(Vector2 topLeft) const;
  Vector2 ZoneValue(const TouchZone& z, const ZoneState& s, float scale) const;

  std::vector<Axis> axes_;
  std::vector<ZoneState> zoneState_;
  std::vector<ButtonState> buttonState_;
  std::vector<Pointer> pointers_, lastPointers_;
  std::vector<int> ignored_;  // pointers that went down on a widget
  int64_t polledFrame_ = -1;
  int64_t drawnFrame_ = -1;
  size_t builtZones_ = SIZE_MAX, builtButtons_ = SIZE_MAX;
  AssetRef<Texture> circle_;
};

}  // namespace sw::kits
