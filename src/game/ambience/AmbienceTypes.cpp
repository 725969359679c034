/*
 * Enters each ambience component in the shared TypeRegistry under a string equal to its class
 * name, with Behaviour as its base. It has to run before those names are looked up. A new
 * component needs both its include and a line here.
 */
#include "game/ambience/AmbienceTypes.h"

#include "engine/core/Component.h"
#include "game/ambience/DronePropellerRotate.h"
#include "game/ambience/LensFlareControl.h"
#include "game/ambience/RainFollow.h"
#include "game/ambience/StormLook.h"
#include "game/ambience/ThunderControl.h"
#include "game/ambience/ThunderFlash.h"
#include "game/ambience/waterparticletime.h"

namespace sw::game {

void RegisterAmbienceTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<RainFollow, Behaviour>("RainFollow");
  r.Register<ThunderControl, Behaviour>("ThunderControl");
  r.Register<ThunderFlash, Behaviour>("ThunderFlash");
  r.Register<StormLook, Behaviour>("StormLook");
  r.Register<LensFlareControl, Behaviour>("LensFlareControl");
  r.Register<waterparticletime, Behaviour>("waterparticletime");
  r.Register<DronePropellerRotate, Behaviour>("DronePropellerRotate");
}

}  // namespace sw::game
