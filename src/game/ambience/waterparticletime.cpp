#include "game/ambience/waterparticletime.h"

#include "engine/core/World.h"

namespace sw::game {

// Asking again every frame would only queue later removals behind the first, which always
// comes due first; one request keeps the queue from growing while splashes live.
void waterparticletime::Update() {
  if (asked_) return;
  asked_ = true;
  Destroy(gameObject(), kLife);
}

}  // namespace sw::game
