// On each jet parked on the carrier. "SetStart" begins its take-off: the flight system flies
// the straight run off the deck for 4 s, the jet then turns for 5 s toward the attitude given
// by `point`, and the pilot takes over; this component then removes itself.
//
// The turn's target attitude is the vector from the jet to `point` read as Euler angles in
// degrees, not a look-at rotation: a point a few metres off a jet gives an attitude a few
// degrees off level. A `point` that moves with the jet (a child of it) keeps the attitude
// steady while the jet flies on.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class SetFlyF16_Carrier : public Behaviour {
 public:
  static constexpr float kRunTime = 4;      // [s] straight run off the deck
  static constexpr float kTurnTime = 5;     // [s] turn before the pilot takes over
  static constexpr float kTurnRate = 0.3f;  // [1/s] slerp fraction of the turn

  Ref<Transform> point;  // the departure point

  // From the message "SetStart": the take-off run begins (again, before the turn).
  void SetStart();

  bool running() const { return setFlag; }
  bool turning() const { return rotFlag; }

  void Start() override;
  void Update() override;
  static void Describe(TypeInfo<SetFlyF16_Carrier>& t);

 private:
  float setTime = 0;  // [s] game time of the last phase change
  bool setFlag = false;
  bool rotFlag = false;
};

}  // namespace sw::game
