#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"

namespace sw {

void RegisterAnimTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Component>("Component");
  r.Register<Behaviour, Component>("Behaviour");
  r.Register<Animation, Behaviour>("Animation");
}

}  // namespace sw
