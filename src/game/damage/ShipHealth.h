// The hit points of a ship (a destroyer, a patrol boat). Its DamageControl hands on what its
// hull parts take as "SetDamage"; at 0 the ship stops its engines and guns (stopOnSink), its
// colliders go, fire breaks out on deck and it goes down listing to one side, and once it is
// sinkDepth below where it was hit for the last time it is removed. The floating health bar
// follows its hit points when the ship has one. A sunk ship is not a mission objective.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class ShipHealth : public Behaviour {
 public:
  int HP = 200;
  float sinkSpeed = 1.5f;                  // [m/s]
  float listRate = 5;                      // [deg/s] it rolls over about its keel as it goes
  float sinkDepth = 15;                    // [m] below where it went down: removed
  Ref<GameObject> Effect;                  // fire on deck, spawned as it goes down and riding along
  std::vector<Ref<Behaviour>> stopOnSink;  // its engines and guns

  void SetDamage(int damage);
  bool sinking() const { return sinking_; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<ShipHealth>& t);

 private:
  void GoDown();
  bool sinking_ = false;
  float sinkFrom_ = 0;  // [m] height where it went down
};

}  // namespace sw::game
