// The base of every drawn, hit-tested UI component (Image, Text, Button, Slider, Toggle). It
// carries the pointer events that any widget can wire: onPointerDown and onPointerUp.
//
// Pointer rules: the topmost raycast target under the pointer is hit (later siblings above
// earlier ones, children above parents, canvases by sortingOrder). The event then goes to the
// nearest object from the hit one up its parents that handles pointers (a Button, Slider or
// Toggle, a widget with pointer handlers, a PointerHandler component). A click is a press and a
// release on the same object; the release always goes to the object that got the press.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UIEvent.h"

namespace sw {

class UIPainter;

class Widget : public Behaviour {
 public:
  bool raycastTarget = true;  // false lets the pointer through to what lies below
  std::vector<UICall> onPointerDown;
  std::vector<UICall> onPointerUp;

  void AddPointerDownListener(std::function<void()> fn) { pointerDown_.Add(std::move(fn)); }
  void AddPointerUpListener(std::function<void()> fn) { pointerUp_.Add(std::move(fn)); }
  bool handlesPointer() const;

  // Drawing, back to front within one object: layer 0 (button faces), 1 (images), 2 (texts).
  virtual int paintLayer() const { return 1; }
  // rect: screen pixels, origin bottom-left; alpha multiplies every colour drawn.
  virtual void Paint(UIPainter&, const Rect&, float /*alpha*/) {}

  // Event entry points used by the UI system.
  virtual void PointerDown(const PointerEvent&);
  virtual void PointerUp(const PointerEvent&);
  virtual void PointerClick(const PointerEvent&) {}
  virtual void PointerDrag(const PointerEvent&, const Rect& /*rect*/) {}

  static void Describe(TypeInfo<Widget>& t);

 private:
  UIListeners<> pointerDown_, pointerUp_;
};

}  // namespace sw
