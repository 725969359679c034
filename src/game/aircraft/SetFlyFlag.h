// The carrier's launch trigger: once the player's jet has come within 700 m of this object,
// the parked jets take off one after another, 4 s apart, each told by the message "SetStart".
// The launches are scheduled once per scene, however often the jet comes and goes.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace sw::game {

class SetFlyFlag : public Behaviour {
 public:
  static constexpr float kTriggerDistance = 700;  // [m]
  static constexpr int kLaunchInterval = 4;       // [s] between two take-offs

  Ref<Transform> mplayer;                    // the player's jet; else the object named "Player"
  std::vector<Ref<GameObject>> f16_carrier;  // the parked jets, in launch order

  // Schedules the take-off of jet idx.
  void Setstarttime(int idx);
  // Waits idx x 4 s of game time, then starts jet idx.
  Routine SetFly(int idx);

  bool triggered() const { return activeFlag; }
  bool scheduled() const { return activeFlag1; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<SetFlyFlag>& t);

 private:
  Ref<Transform> myTransform;
  bool activeFlag = false;   // the jet has been in range (latched)
  bool activeFlag1 = false;  // the launches are scheduled
};

}  // namespace sw::game
