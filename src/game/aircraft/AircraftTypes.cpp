/*
 * Enters the flight components in the type registry, each row pairing a class with its base and
 * with a name spelled like the class. RegisterAllTypes calls it behind its run-once flag, after
 * the engine, the kits and the hero and damage types. Rows that name Behaviour as their base can
 * stand in any order among themselves; the others depend on a base that must already be
 * registered.
 */
#include "game/aircraft/AircraftTypes.h"

#include "engine/core/Component.h"
#include "game/WeaponBase.h"
#include "game/aircraft/AirMission.h"
#include "game/aircraft/BulletCS.h"
#include "game/aircraft/BulletUI.h"
#include "game/aircraft/CameraShake.h"
#include "game/aircraft/CameraSmoothFollow.h"
#include "game/aircraft/FlightOnDead.h"
#include "game/aircraft/FlightOnHit.h"
#include "game/aircraft/FlightView.h"
#include "game/aircraft/HittedGUI.h"
#include "game/aircraft/Indicator.h"
#include "game/aircraft/MissileCS.h"
#include "game/aircraft/MissileUI.h"
#include "game/aircraft/MoveForward.h"
#include "game/aircraft/ObjectiveMarker.h"
#include "game/aircraft/PlayerControl.h"
#include "game/aircraft/PlayerHealthManager.h"
#include "game/aircraft/SalvoUI.h"
#include "game/aircraft/SetFlyFlag.h"
#include "game/aircraft/ShipMover.h"
#include "game/aircraft/WeaponLauncher.h"

namespace sw::game {

void RegisterAircraftTypes() {
  [[maybe_unused]] TypeRegistry& r = TypeRegistry::Get();
  // The base comes from outside this function: RegisterAllTypes registers WeaponBase before it
  // calls the game's folders.
  r.Register<WeaponLauncher, WeaponBase>("WeaponLauncher");
  r.Register<Indicator, Behaviour>("Indicator");
  r.Register<ObjectiveMarker, Behaviour>("ObjectiveMarker");
  r.Register<BulletCS, Behaviour>("BulletCS");
  r.Register<MissileCS, Behaviour>("MissileCS");
  r.Register<PlayerHealthManager, Behaviour>("PlayerHealthManager");
  r.Register<HittedGUI, Behaviour>("HittedGUI");
  r.Register<PlayerControl, Behaviour>("PlayerControl");
  r.Register<CameraSmoothFollow, Behaviour>("CameraSmoothFollow");
  r.Register<CameraShake, Behaviour>("CameraShake");
  // Must stay above the next three rows, which name FireButton as their base.
  r.Register<FireButton, Behaviour>("FireButton");
  r.Register<BulletUI, FireButton>("BulletUI");
  r.Register<MissileUI, FireButton>("MissileUI");
  r.Register<SalvoUI, FireButton>("SalvoUI");
  r.Register<AirMission, Behaviour>("AirMission");
  r.Register<SetFlyFlag, Behaviour>("SetFlyFlag");
  r.Register<MoveForward, Behaviour>("MoveForward");
  r.Register<FlightOnHit, Behaviour>("FlightOnHit");
  r.Register<FlightOnDead, Behaviour>("FlightOnDead");
  r.Register<FlightView, Behaviour>("FlightView");
  r.Register<ShipMover, Behaviour>("ShipMover");
}

}  // namespace sw::game
