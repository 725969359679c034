#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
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

// Items added and removed in a shuffled order, in lists small and large (so index entries
// collide and runs wrap around the end of the table): the list always holds exactly what a
// plain vector says, in its order when the list keeps order.
TEST(ComponentList, AgreesWithAPlainListThroughManyAddsAndRemoves) {
  auto check = [&]<ListOrder Order>(ComponentList<Item, Order>& list, std::vector<Item>& items) {
    std::mt19937 rng(5);
    std::vector<Item*> expected;
    for (int step = 0; step < 20000; ++step) {
      Item* item = &items[rng() % items.size()];
      auto at = std::find(expected.begin(), expected.end(), item);
      if (rng() % 2) {
        ASSERT_EQ(list.Add(item), at == expected.end()) << step;
        if (at == expected.end()) expected.push_back(item);
      } else {
        ASSERT_EQ(list.Remove(item), at != expected.end()) << step;
        if (at != expected.end()) expected.erase(at);
      }
      ASSERT_EQ(list.size(), expected.size()) << step;
    }
    std::vector<Item*> listed;
    for (Item* i : list) listed.push_back(i);
    if (Order == ListOrder::Any) {
      std::sort(listed.begin(), listed.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(listed, expected);
    for (Item& i : items)
      EXPECT_EQ(list.Contains(&i),
                std::find(expected.begin(), expected.end(), &i) != expected.end());
  };
  for (int n : {12, 300}) {
    SCOPED_TRACE(n);
    std::vector<Item> items(n);
    ComponentList<Item> any;
    check(any, items);
    ComponentList<Item, ListOrder::Kept> kept;
    check(kept, items);
  }
}

// Components enabled and disabled mid-fight (rounds, effects) cost no allocation once the list
// has held that many items.
TEST(ComponentList, AddAndRemoveAllocateNothingOnceWarm) {
  if (!test::kCountsAllocations) GTEST_SKIP() << "allocations are counted in the normal build";
  std::vector<Item> items(64);
  auto cycle = [&](auto& list) {
    for (Item& i : items) list.Add(&i);
    for (size_t k = 0; k < items.size(); k += 2) list.Remove(&items[k]);
    for (Item* i : list)
      if (i->id % 3 == 0) list.Remove(i);  // removal during a walk, gaps closed at its end
    for (Item& i : items) list.Remove(&i);
  };
  ComponentList<Item> any;
  ComponentList<Item, ListOrder::Kept> kept;
  for (int k = 0; k < 64; ++k) items[k].id = k;
  cycle(any);
  cycle(kept);
  test::AllocationCount count;
  for (int round = 0; round < 50; ++round) {
    cycle(any);
    cycle(kept);
  }
  EXPECT_EQ(count.stop(), 0);
}

}  // namespace
}  // namespace sw
