// The crosshair on the player's jet: drawn in the GUI pass a little above the middle of the
// screen, and `focus`, the screen point under it, which the jet's launchers aim their shots at.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace sw::game {

class Indicator : public Behaviour {
 public:
  AssetRef<Texture> Crosshair;
  Vector2 focus{0, 0};  // [px] from the bottom-left corner

  void Start() override;
  void OnGUI() override;
  static void Describe(TypeInfo<Indicator>& t);

 private:
  void Place(bool draw);
};

}  // namespace sw::game
