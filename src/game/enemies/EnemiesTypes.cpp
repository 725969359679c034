#include "game/enemies/EnemiesTypes.h"

#include "engine/core/Component.h"
#include "game/enemies/EnemyScript.h"
#include "game/enemies/FaceCamera.h"
#include "game/enemies/SoldierBullet.h"
#include "game/enemies/enemyHealthBar.h"
#include "game/enemies/wwenemydead.h"
#include "game/hero/HeroTypes.h"

namespace sw::game {

void RegisterEnemiesTypes() {
  RegisterHeroTypes();
  TypeRegistry& r = TypeRegistry::Get();
  r.Register<EnemyScript, Behaviour>("EnemyScript");
  r.Register<enemyHealthBar, Behaviour>("enemyHealthBar");
  r.Register<wwenemydead, Behaviour>("wwenemydead");
  r.Register<SoldierBullet, Behaviour>("SoldierBullet");
  r.Register<FaceCamera, Behaviour>("FaceCamera");
}

}  // namespace sw::game
