// On the root of an air mission in the level scene. The level scene is built around the hero on
// foot; when the level controller switches an air mission on, this puts the hero away (so no
// soldier, camera or death hook sees it), switches off what belongs to the hero missions (their
// camera, touch controls, power buttons, minimap and the city they are fought in), and thins the
// fog, which is set for streets, to one for flying. The mission brings its own jet, chase camera
// and ground.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace sw::game {

class AirMission : public Behaviour {
 public:
  Ref<GameObject> jet;                // the player's jet of this mission
  std::vector<Ref<GameObject>> hide;  // the hero missions' camera, controls, HUD and ground
  float fogDensity =
      0;  // [1/m] the scene's fog while the mission runs: thinner, to see far; 0 keeps it

  void OnEnable() override;
  static void Describe(TypeInfo<AirMission>& t);
};

}  // namespace sw::game
