/*
 * One call puts the soldier, its bullet and health bar and the patrol parts into the shared
 * TypeRegistry, each under a name string and directly under Behaviour.
 */
#include "game/enemies/EnemiesTypes.h"

#include "engine/core/Component.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/FaceCamera.h"
#include "game/enemies/FollowTargetPatrol.h"
#include "game/enemies/PatrolMoveController.h"
#include "game/enemies/PatrolPoint.h"
#include "game/enemies/PatrolRoute.h"
#include "game/enemies/SoldierBullet.h"
#include "game/enemies/WaypointEditor.h"
#include "game/enemies/enemyHealthBar.h"
#include "game/enemies/wwenemydead.h"

namespace sw::game {

void RegisterEnemiesTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<EnemyScript, Behaviour>("EnemyScript");
  // The string repeats the class name letter for letter, small initial included, as it does for
  // every entry here.
  r.Register<enemyHealthBar, Behaviour>("enemyHealthBar");
  r.Register<wwenemydead, Behaviour>("wwenemydead");
  r.Register<SoldierBullet, Behaviour>("SoldierBullet");
  r.Register<FaceCamera, Behaviour>("FaceCamera");
  r.Register<PatrolPoint, Behaviour>("PatrolPoint");
  r.Register<PatrolRoute, Behaviour>("PatrolRoute");
  r.Register<PatrolMoveController, Behaviour>("PatrolMoveController");
  r.Register<FollowTargetPatrol, Behaviour>("FollowTargetPatrol");
  r.Register<WaypointEditor, Behaviour>("WaypointEditor");
}

}  // namespace sw::game
