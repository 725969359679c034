/*
 * Registers the flare's adjustable fields by name; visibility_ is left out, being state from the
 * last drawn frame.
 */
#include "engine/render/LensFlare.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

void LensFlare::Describe(TypeInfo<LensFlare>& t) {
  t.Field("brightness", &LensFlare::brightness)
      .Field("color", &LensFlare::color)
      .Field("fadeSpeed", &LensFlare::fadeSpeed);
}

}  // namespace sw
