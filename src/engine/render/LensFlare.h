// Glare drawn over the frame when a light source is in view: a few soft sprites on the line
// from the source's screen position through the screen centre. On an object with a
// directional light it follows the light's direction (the sun); otherwise its position.
// A source hidden behind something solid fades out as one off screen does.
#pragma once

#include "engine/core/ComponentList.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace sw {

class LensFlare : public Listed<LensFlare, Renderer, &Renderer::flares> {
 public:
  float brightness = 1;  // [0, 2] scales size and strength
  Color color = Color::white();
  float fadeSpeed = 3;  // [1/s] how fast it fades in and out at the screen's edge

  // [0, 1] how much of the flare the last drawn frame showed (0 off screen or hidden).
  float visibility() const { return visibility_; }

  static void Describe(TypeInfo<LensFlare>& t);

 private:
  friend class Renderer;
  float visibility_ = 0;  // [0, 1] eased towards 1 while the source is on screen
};

}  // namespace sw
