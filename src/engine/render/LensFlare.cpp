#include "engine/render/LensFlare.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace sw {

void LensFlare::Describe(TypeInfo<LensFlare>& t) {
  t.Field("brightness", &LensFlare::brightness)
      .Field("color", &LensFlare::color)
      .Field("fadeSpeed", &LensFlare::fadeSpeed);
}

void LensFlare::OnEnable() {
  world().Get<Renderer>().Add(this);
}
void LensFlare::OnDisable() {
  if (Renderer* r = world().Find<Renderer>()) r->Remove(this);
}

}  // namespace sw
