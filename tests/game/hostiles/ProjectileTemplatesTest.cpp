// The projectile templates load, and their clones carry what launchers, gunners and damage
// rules look for: the clone name, a projectile tag, a body, a collider, a mover and the damage.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"
#include "game/Projectiles.h"
#include "game/damage/DamageShoot.h"
#include "game/hostiles/MoverBullet.h"
#include "game/hostiles/MoverGuideMissile.h"
#include "game/hostiles/MoverMYMissile.h"
#include "game/hostiles/MoverMissile.h"

namespace sw::game {
namespace {

TEST(ProjectileTemplates, CloneAsTheGameNamesThemWithMoverAndDamage) {
  RegisterAllTypes();
  Assets::SetDataRoot(std::string(SW_SOURCE_DIR) + "/data");
  struct Case {
    const char* name;
    const char* tag;
    const char* mover;
    bool explosive;
  } cases[] = {
      {"bullet_player", "bullet", "MoverBullet", false},
      {"rocket_player", "missile", "MoverMissile", true},
      {"missile_player", "missile", "MoverMYMissile", true},
      {"missile_guided", "missile", "MoverMYMissile", true},
      {"missile_enemy", "missile", "MoverGuideMissile", true},
      {"bullet_enemy", "bullet", "MoverBullet", false},
      {"bullet_enemy air", "bullet", "MoverBullet", false},
      {"bullet_minirocket", "missile", "MoverBullet", true},
      {"bullet_normal", "bullet", "MoverBullet", false},
  };
  World world(3);
  world.MakeCurrent();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* clone = world.Instantiate(LoadTemplate(world, c.name), {0, 50, 0}, Identity());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), std::string(c.name) + "(Clone)");
    EXPECT_EQ(clone->tag(), c.tag);
    EXPECT_TRUE(IsProjectile(*clone));
    EXPECT_NE(clone->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(clone->GetComponent<Collider>(), nullptr);
    const WeaponBase* mover = clone->GetComponent<WeaponBase>();
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->type()->name, c.mover);
    const DamageShoot* damage = clone->GetComponent<DamageShoot>();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->Explosive, c.explosive);
    if (const auto* m = dynamic_cast<const MissileMover*>(mover)) {
      // Tuned well past the construction values, which crawl at 1.6 m/s.
      EXPECT_GE(m->Speed * 0.02f, 50) << "m/s at launch";
      EXPECT_LE(m->Noise.x, 2) << "m/s of jitter";
      // Past its damage's cap a missile would vanish without the burst that ends its flight.
      EXPECT_LT(m->LifeTime - 0.5f, DamageShoot::kMaxLife);
      EXPECT_EQ(m->Seeker, std::string(c.mover) == "MoverMYMissile")
          << "the player's missiles hunt; the enemy's chases the player only";
    }
  }
}

}  // namespace
}  // namespace sw::game
