#include <gtest/gtest.h>

#include "HeliFixture.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/hostiles/HelicopterBehaviour.h"

namespace sw::game::testing {

namespace {

using HeliTemplatesTest = HeliFixture;

// Whether p lies inside the box collider on t's object (its own axes, unscaled).
bool InsideCollider(const Transform& t, const Vector3& p) {
  const auto* box = t.GetComponent<BoxCollider>();
  const Vector3 local = t.InverseTransformPoint(p) - box->center;
  return std::abs(local.x) <= box->size.x / 2 && std::abs(local.y) <= box->size.y / 2 &&
         std::abs(local.z) <= box->size.z / 2;
}

TEST_F(HeliTemplatesTest, HelicoptersComeWiredAndFireFromOutsideTheirOwnCollider) {
  for (const char* name : {"heli_attack", "heli_patrol"}) {
    SCOPED_TRACE(name);
    GameObject& tmpl = LoadTemplate(*world_, name);
    GameObject* h = world_->Instantiate(tmpl, {0, 60, 0}, Identity());
    // Blasts find a helicopter's hit points by the name of the collider's object.
    EXPECT_NE(h->GetComponent<BoxCollider>(), nullptr);
    auto* gun = h->GetComponent<ShootGuideMissile>();
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->shootBulletPos.size(), 2u);
    ASSERT_EQ(gun->muzzles.size(), 2u);
    ASSERT_TRUE(gun->shootPos);
    // Rounds and missiles carry no owner: one born inside the helicopter would hit it.
    EXPECT_FALSE(InsideCollider(*h->transform(), gun->shootPos->position()));
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(gun->shootBulletPos[i] && gun->muzzles[i]);
      EXPECT_FALSE(InsideCollider(*h->transform(), gun->shootBulletPos[i]->position()));
      // Its rays see everything but the helicopter's own layer.
      EXPECT_EQ(h->GetComponent<HelicopterBehaviourF>()->detectLayers,
                ~Physics::LayerMask(h->layer()));
    }
    auto* patrol = h->GetComponent<HelicopterBehaviour>();
    EXPECT_EQ(patrol != nullptr, std::string_view(name) == "heli_patrol");
    EXPECT_EQ(h->GetComponent<HelicopterBehaviourF>()->enabled(), patrol == nullptr);
    Frames(20);
    EXPECT_NE(h->transform()->Find("Model/Rotor")->localRotation(), Identity()) << "rotor spins";
    world_->DestroyImmediate(h);
  }
}

}  // namespace
}  // namespace sw::game::testing
