#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/World.h"

namespace sw {
namespace {

class NeverRegistered : public Behaviour {
 public:
  static void Describe(TypeInfo<NeverRegistered>&) {}
};
class UnlistedBase : public Behaviour {
 public:
  static void Describe(TypeInfo<UnlistedBase>&) {}
};
class OnUnlistedBase : public UnlistedBase {
 public:
  static void Describe(TypeInfo<OnUnlistedBase>&) {}
};

std::string ErrorOf(auto&& fn) {
  try {
    fn();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "(no error)";
}

// The mistake should point at the fix: which type, and that it has to be registered.
TEST(Registry, UnregisteredTypesAreNamedInTheError) {
  World world;
  GameObject* go = world.CreateObject("Holder");
  const std::string added = ErrorOf([&] { go->AddComponent<NeverRegistered>(); });
  EXPECT_NE(added.find("sw::(anonymous namespace)::NeverRegistered"), std::string::npos) << added;
  EXPECT_NE(added.find("not registered"), std::string::npos) << added;
  EXPECT_TRUE(go->components().size() == 1);  // the transform alone

  const std::string based =
      ErrorOf([] { TypeRegistry::Get().Register<OnUnlistedBase, UnlistedBase>("OnUnlistedBase"); });
  EXPECT_NE(based.find("OnUnlistedBase"), std::string::npos) << based;
  EXPECT_NE(based.find("UnlistedBase is not registered"), std::string::npos) << based;
  EXPECT_EQ(TypeRegistry::Get().Find("OnUnlistedBase"), nullptr);
}

struct Item {
  int id;
};

std::vector<int> Ids(ComponentList<Item, ListOrder::Kept>& list) {
  std::vector<int> out;
  for (Item* i : list) out.push_back(i->id);
  return out;
}

// A walk that removes items (the current one, one behind it, one ahead) and adds one still
// visits every other item exactly once, and the list is whole again when the walk ends.
TEST(ComponentList, RemovalWhileWalkingSkipsOnlyTheRemoved) {
  std::vector<Item> items{{0}, {1}, {2}, {3}, {4}, {5}};
  Item late{6};
  ComponentList<Item, ListOrder::Kept> list;
  for (Item& i : items) EXPECT_TRUE(list.Add(&i));
  EXPECT_FALSE(list.Add(&items[0]));

  std::vector<int> seen;
  for (Item* i : list) {
    seen.push_back(i->id);
    if (i->id == 2) {
      EXPECT_TRUE(list.Remove(i));          // the current one
      EXPECT_TRUE(list.Remove(&items[0]));  // one already walked
      EXPECT_TRUE(list.Remove(&items[4]));  // one ahead: not visited
      EXPECT_FALSE(list.Remove(&items[4]));
      list.Add(&late);
      // A nested walk (a callback that walks the list) sees the gaps too and must not close them
      // under the outer walk.
      EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 5, 6}));
    }
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 5, 6}));
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 5, 6}));
  EXPECT_EQ(list.front(), &items[1]);
  // The index stays right after the gaps are closed.
  EXPECT_TRUE(list.Remove(&items[5]));
  EXPECT_TRUE(list.Contains(&late));
  EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 6}));
}

TEST(ComponentList, SwapRemovalKeepsTheIndexRight) {
  std::vector<Item> items{{0}, {1}, {2}, {3}};
  ComponentList<Item> list;
  for (Item& i : items) list.Add(&i);
  EXPECT_TRUE(list.Remove(&items[0]));  // the last one moves into its slot
  EXPECT_TRUE(list.Remove(&items[3]));  // and is found there
  EXPECT_FALSE(list.Contains(&items[3]));
  EXPECT_TRUE(list.Remove(&items[1]));
  EXPECT_TRUE(list.Remove(&items[2]));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.front(), nullptr);
}

}  // namespace
}  // namespace sw
