// The main menu: makes sure the ad service has a consent choice, puts the banner up, and
// serves the Play, More games and Exit buttons. The back key opens the exit dialog.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class MainMenu : public Behaviour {
 public:
  static constexpr int kFrameRate = 60;  // [frames/s]

  Ref<GameObject> ExitDialog;  // the exit dialog object

  void Awake() override;
  void Start() override;
  void Update() override;

  void PlayBtn();
  void Exit();
  void MoreFunBtn();

  static void Describe(TypeInfo<MainMenu>& t);
};

}  // namespace sw::game
