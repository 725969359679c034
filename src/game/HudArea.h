// A piece of the jet's HUD drawn in the GUI pass (the radar), for the other pieces that move
// about the screen (the objective marker) to keep clear of: a component derives from this next
// to Behaviour and says where it draws.
#pragma once

#include "engine/ui/Rect.h"

namespace sw::game {

class HudArea {
 public:
  virtual ~HudArea() = default;
  // Where it draws this frame [screen px, origin top-left]; empty while it draws nothing.
  virtual Rect hudRect() const = 0;
};

}  // namespace sw::game
