/*
 * Enters the hero components in the TypeRegistry that Get returns, each with Behaviour as its base
 * and its class name as a string.
 */
#include "game/hero/HeroTypes.h"

#include "engine/core/Component.h"
#include "game/hero/DemageEnemy.h"
#include "game/hero/GameTutorial.h"
#include "game/hero/HeroButton.h"
#include "game/hero/InstantDeath.h"
#include "game/hero/KickDamageEnemy.h"
#include "game/hero/RedLine.h"
#include "game/hero/ShurikenHandler.h"
#include "game/hero/SpawnPrefabs.h"
#include "game/hero/TaransperencyEffect.h"
#include "game/hero/ThrowWeb.h"
#include "game/hero/TimeNormal.h"
#include "game/hero/TutorialStep.h"
#include "game/hero/WebGrabAndSlam.h"

namespace sw::game {

// The strings are typed by hand, so renaming a class leaves its registered name unchanged until
// the string is edited too.
void RegisterHeroTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  // Its early wake comes from kExecutionOrder, set in its Describe, not from standing first here.
  r.Register<SpawnPrefabs, Behaviour>("SpawnPrefabs");
  r.Register<ThrowWeb, Behaviour>("ThrowWeb");
  r.Register<DemageEnemy, Behaviour>("DemageEnemy");
  r.Register<KickDamageEnemy, Behaviour>("KickDamageEnemy");
  r.Register<InstantDeath, Behaviour>("InstantDeath");
  r.Register<RedLine, Behaviour>("RedLine");
  r.Register<TimeNormal, Behaviour>("TimeNormal");
  r.Register<ShurikenHandler, Behaviour>("ShurikenHandler");
  r.Register<WebGrabAndSlam, Behaviour>("WebGrabAndSlam");
  r.Register<TaransperencyEffect, Behaviour>("TaransperencyEffect");
  r.Register<HeroButton, Behaviour>("HeroButton");
  // The training's script: it teaches the hero's moves and waits on the foes.
  r.Register<GameTutorial, Behaviour>("GameTutorial");
  // Works with GameTutorial: a step reports its action there through ShowInstruction.
  r.Register<TutorialStep, Behaviour>("TutorialStep");
}

}  // namespace sw::game
