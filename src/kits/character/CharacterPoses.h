// Procedural poses for characters built from blocks: fills the Animation component's states
// ("Idle", "Walk", "Run", "FastRun", "Punch", "Kick", "Throw", "FlyMagic", "GetHit", "Jump",
// "die_knees", "FallBack") with keys for the character's parts, found by name among its children
// (ArmL/R, LegL/R with BootL/R, Head with Mask, everything else rides on the torso). Limbs swing
// about their shoulder and hip rather than their middle. States the character already keys are left
// alone; states it names without keys (to bind events) get keys and keep their events.
// "Shoot" raises both arms forward, aiming. Aliases add a pose again under a character's own
// state name ("walk" from "Walk").
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sw::kits {

struct PoseAlias {
  std::string state;  // the name the character plays
  std::string pose;   // one of the poses above
  static void Describe(RecordBuilder<PoseAlias>& r);
};

class CharacterPoses : public Component {
 public:
  float swing = 1;  // [0, 2] scale of the limb swing
  std::vector<PoseAlias> aliases;

  // Adds or fills the states now; runs on Awake.
  void Build();
  void Awake() override { Build(); }
  static void Describe(TypeInfo<CharacterPoses>& t);
};

}  // namespace sw::kits
