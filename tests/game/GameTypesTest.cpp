#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace sw {
namespace {

// Every registered type, one of each on an inactive holder (so nothing wakes up): the type's
// record must say Behaviour exactly when the C++ class is one, or lookups by base miss it
// (a type registered without its base reports no parent). Iterating the registry covers types
// added later.
TEST(GameTypes, EveryRegisteredBehaviourIsFoundAsABehaviour) {
  game::RegisterAllTypes();
  World world;
  world.MakeCurrent();
  GameObject* holder = world.CreateObject("Holder");
  holder->SetActive(false);
  const TypeRecord* behaviour = TypeRegistry::Of<Behaviour>();
  ASSERT_NE(behaviour, nullptr);

  std::set<const Component*> behaviours;
  int created = 0;
  for (const TypeRecord* type : TypeRegistry::Get().all()) {
    if (!type->create || type->name == "Transform") continue;
    GameObject* go = world.CreateObject(type->name, holder->transform());
    Component* c = go->AddComponent(*type);
    ASSERT_NE(c, nullptr) << type->name;
    ++created;
    const bool isBehaviour = dynamic_cast<Behaviour*>(c) != nullptr;
    EXPECT_EQ(type->IsA(behaviour), isBehaviour) << type->name;
    EXPECT_TRUE(type->IsA(TypeRegistry::Of<Component>())) << type->name;
    if (isBehaviour) behaviours.insert(c);
  }
  EXPECT_GT(created, 50);
  const auto found = world.FindObjectsOfType<Behaviour>(true);
  EXPECT_EQ(std::set<const Component*>(found.begin(), found.end()), behaviours);
}

}  // namespace
}  // namespace sw
