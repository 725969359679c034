// The interface of a world: lays out and draws the widget trees under every Canvas, the screen
// overlays and what behaviours record in their OnGUI pass, and turns pointer input into widget
// events. Runs on unscaled time, so menus work while the game is frozen.
//
// Frame: Render() begins the interface frame (after the 3D frame is drawn) so that OnGUI calls
// can record; GUI() then lays out the widgets, delivers pointer events, paints, and submits the
// frame to GL when a context is current (sw::gpu::generation() != 0). Headless, everything but
// the GL submission still runs, so hit-testing and events behave the same.
// Draw order, back to front: overlays, the OnGUI pass, canvases by sortingOrder.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"
#include "engine/ui/Rect.h"

namespace sw {

class Canvas;
class OverlayTexture;
class OverlayText;
class Panel;
class UIPainter;

class UISystem final : public Subsystem {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  int order() const override { return 900; }  // after the renderer's passes
  void Render() override;
  void GUI() override;
  void SceneUnloading() override;

  // Scripted input (the headless runner's clicks by object path). Click runs a Button's
  // onClick (or flips a Toggle, or sends press, release and click to other pointer handlers)
  // as a real click would; false when the object is inactive, not interactable or handles no
  // click. PointerDown/Up send one event; false when nothing on the object takes it.
  bool Click(GameObject& widget);
  bool PointerDown(GameObject& widget);
  bool PointerUp(GameObject& widget);

  // A widget that has just come on screen (or whose panel has just come on top) ignores
  // presses for this long [s of real time]: the second tap of a double tap lands on what the
  // first one opened. Longer than a quick double tap, shorter than a player takes to see the
  // new screen and aim.
  static constexpr double kPressArmDelay = 0.3;

  // The object that a press at this point would reach, from the last frame's layout
  // [screen px, origin bottom-left]; null over empty screen.
  GameObject* HitTest(Vector2 screenPoint) const;

  // The small notice at the bottom of the screen that shows an address no browser opened, so
  // the player can type it elsewhere; empty when none shows.
  static constexpr float kNoticeSeconds = 6;  // [s] of real time it stays up
  const std::string& notice() const { return notice_; }
  // A line or a few drawn at the top-left over everything (the frame figures); the text is the
  // caller's and must live until the next GUI pass. Null hides it.
  void SetCornerText(const char* text) { cornerText_ = text; }

  // Submission to GL can be switched off (tools that only want hit-testing with a window).
  void SetDrawEnabled(bool on) { drawEnabled_ = on; }

  struct FrameStats {
    int widgets = 0;   // objects laid out under canvases
    int vertices = 0;  // in all layers
    int indices = 0;
    bool submitted = false;  // sent to GL
  };
  const FrameStats& lastFrame() const { return stats_; }

  // The enabled canvases and overlays, in the order they were enabled (see Listed).
  ComponentList<Canvas, ListOrder::Kept>& canvases();
  ComponentList<OverlayTexture, ListOrder::Kept>& overlayTextures();
  ComponentList<OverlayText, ListOrder::Kept>& overlayTexts();
  ComponentList<Panel>& panels();

  // Screen strips kept free of panels' cards (the ad banner) [screen px]; the banner's owner
  // sets them each frame.
  void SetReservedStrips(float top, float bottom) {
    reservedTop_ = top;
    reservedBottom_ = bottom;
  }
  float reservedTop() const { return reservedTop_; }  // [screen px]
  // The panel drawn on top last frame; null when none shows.
  const GameObject* topPanel() const;

  struct Impl;  // the frame state, also used by the GUI pass
  Impl& impl() { return *impl_; }
  void BeginFrameIfNeeded();

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
  // The passes of GUI(), in order.
  void PaintOverlays(int width, int height);
  void LayOut(int width, int height, const Rect& screen);
  void DeliverPointers(const Rect& screen);
  void PaintWidgets(int width, int height, const Rect& screen);
  void Submit(int width, int height);
  void PaintNotice(UIPainter& p, int width, int height);

  FrameStats stats_;
  bool drawEnabled_ = true;
  float reservedTop_ = 0, reservedBottom_ = 0;
  std::string notice_;
  float noticeLeft_ = 0;  // [s]
  const char* cornerText_ = nullptr;
};

}  // namespace sw
