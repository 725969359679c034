// A small world for the hostile guns and vehicles: targets and templates built in code, and a
// probe on every spawned round that notes when it appeared and where it looked.
#pragma once

#include <vector>

#include "engine/physics/Physics.h"
#include "game/WorldFixture.h"

namespace sw::game::testing {

class RoundProbe : public Behaviour {
 public:
  struct Shot {
    float time;
    Vector3 from, forward;
    Ref<GameObject> round;
  };
  inline static std::vector<Shot> shots;
  void Awake() override {
    shots.push_back({Time::time(), transform()->position(), transform()->forward(), gameObject()});
  }
  static void Describe(TypeInfo<RoundProbe>&) {}
};

class HostilesFixture : public WorldFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  HostilesFixture() : WorldFixture(kFrame) {}

  // A fresh world, its clock at 0 (the guns' timers count from the start of play).
  void NewWorld() override {
    TypeRegistry::Get().Register<RoundProbe, Behaviour>("RoundProbe");
    RoundProbe::shots.clear();
    WorldFixture::NewWorld();
    round_ = world_->CreateTemplate("round");
    round_->AddComponent<RoundProbe>();
  }

  GameObject* Object(const char* name, Vector3 at) {
    GameObject* go = world_->CreateObject(name);
    go->transform()->SetPosition(at);
    return go;
  }

  GameObject* round_ = nullptr;
};

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
  if (Distance(a, b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace sw::game::testing
