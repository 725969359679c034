// Procedural poses for characters built from blocks: fills the Animation component's states
// ("Idle", "Walk", "Run", "FastRun", "Punch", "Kick", "Throw", "FlyMagic", "GetHit", "Jump",
// "die_knees", "FallBack") with keys for the character's parts, found by name among its children
// (ArmL/R, LegL/R with BootL/R, Head with Mask, everything else rides on the torso). Limbs swing
// about their shoulder and hip rather than their middle. States the character already keys are left
// alone; states it names without keys (to bind events) get keys and keep their events.
#pragma once

#include "engine/core/Component.h"

namespace sw::kits {

class CharacterPoses : public Component {
 public:
  float swing = 1;  // [0, 2] scale of the limb swing

  // Adds or fills the states now; runs on Awake.
  void Build();
  void Awake() override { Build(); }
  static void Describe(TypeInfo<CharacterPoses>& t);
};

}  // namespace sw::kits
