// Code components that react to the pointer on their widget (a touch button that holds a fire
// flag) derive from this next to Behaviour. The object needs a widget that is a raycast target.
#pragma once

#include "engine/math/Math.h"

namespace sw {

struct PointerEvent {
  int pointerId = -1;  // -1 the mouse, otherwise the touch's finger id
  Vector2 position;    // [screen px, origin bottom-left]
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace sw
