/*
 * Registers the touch and minimap types the kit relies on, then its own components, each with its
 * base class and the name it is known by.
 */
#include "kits/character/CharacterKitTypes.h"

#include "kits/character/AISensor.h"
#include "kits/character/CharacterHUD.h"
#include "kits/character/CharacterPoses.h"
#include "kits/character/EnemyAI.h"
#include "kits/character/HitFeedback.h"
#include "kits/character/KitGameController.h"
#include "kits/character/PlayerController.h"
#include "kits/character/ThirdPersonCamera.h"
#include "kits/minimap/MinimapTypes.h"
#include "kits/touch/TouchTypes.h"

namespace sw::kits {

void RegisterCharacterKitTypes() {
  RegisterTouchTypes();
  RegisterMinimapTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<CharacterHUD, Behaviour>("CharacterHUD");
  r.Register<ThirdPersonCamera, Behaviour>("ThirdPersonCamera");
  r.Register<PlayerController, Behaviour>("PlayerController");
  r.Register<KitGameController, Behaviour>("KitGameController");
  r.Register<AISensor, Behaviour>("AISensor");
  r.Register<EnemyAI, Behaviour>("EnemyAI");
  // A plain Component, unlike the others here: its work is done in Build(), which writes keyframes
  // into the Animation beside it.
  r.Register<CharacterPoses, Component>("CharacterPoses");
  r.Register<HitFeedback, Behaviour>("HitFeedback");
}

}  // namespace sw::kits
