/*
 * Makes Animation known to the type registry, with Behaviour as its base.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"

namespace sw {

void RegisterAnimTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<Animation, Behaviour>("Animation");
}

}  // namespace sw
