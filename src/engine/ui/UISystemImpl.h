// The frame state of the UI system, shared by UISystem.cpp and the GUI pass. Engine-internal:
// only .cpp files of this folder include it (it pulls in the GUI library).
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <imgui.h>

#include "engine/core/Object.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UISystem.h"

namespace sw {

class Canvas;
class OverlayTexture;
class OverlayText;
class Panel;
class Component;

struct UISystem::Impl {
  struct Pointer {
    int id = 0;
    bool active = false;  // pressed and not yet released
    bool seen = false;
    bool down = false, up = false, held = false;
    bool cancelled = false;  // vanished without a release: no click
    Vector2 position;        // [screen px, origin bottom-left]
    Vector2 pressTopLeft;    // where the press began [screen px, origin top-left]
    // A widget lay under the press when it began / lies under the pointer now (last frame's
    // layout): the GUI pass's buttons, drawn below every canvas, leave such a pointer alone.
    bool pressOverWidget = false, overWidget = false;
    Ref<GameObject> pressed;
  };
  struct Hit {
    Ref<GameObject> object;
    Rect rect;  // [screen px, origin bottom-left]
  };
  static constexpr int kMaxPointers = 10;

  ImGuiContext* context = nullptr;
  std::unique_ptr<ImDrawList> overlayList, guiList, widgetList;
  bool frameOpen = false;
  bool backendReady = false;
  uint32_t backendGeneration = 0;
  int screenWidth = 1, screenHeight = 1;

  ComponentList<Canvas, ListOrder::Kept> canvases;
  std::vector<Canvas*> drawOrder;
  ComponentList<OverlayTexture, ListOrder::Kept> overlayTextures;
  ComponentList<OverlayText, ListOrder::Kept> overlayTexts;
  ComponentList<Panel> panels;
  // The panel on top, found before the layout when more than one is open; the others are
  // skipped. Null: no stacking this frame.
  const GameObject* topPanel = nullptr;
  const GameObject* lastTop = nullptr;  // what the frame showed on top, for topPanel()
  Rect safeArea;                        // [screen px, origin bottom-left]
  std::vector<Hit> hits;
  std::array<Pointer, kMaxPointers> pointers;
  Ref<GameObject> hovered;
  bool mouseHover = false;       // the mouse, not a finger, is the pointer this frame
  bool mouseOverWidget = false;  // a widget lies under the mouse (last frame's layout)
  int widgetCount = 0;
  int64_t frame = 0;  // the world frame being laid out
  double now = 0;     // its unscaled time [s]

  // The GUI pass's state.
  Color guiColor = Color::white();
  Matrix4 guiMatrix{1.0f};
  const Component* guiOwner = nullptr;
};

// Makes a UI context current for a scope and restores the previous one.
class UIContextScope {
 public:
  explicit UIContextScope(ImGuiContext* c) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(c);
  }
  ~UIContextScope() { ImGui::SetCurrentContext(previous_); }
  UIContextScope(const UIContextScope&) = delete;
  UIContextScope& operator=(const UIContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

}  // namespace sw
