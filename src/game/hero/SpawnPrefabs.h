// The level scene's hero spawner. Its creation step clones the hero picked on the selection
// screen and publishes the clone as currentPlayer; it runs before the level controller's, which
// reads it, through the type's execution order (kExecutionOrder, lower runs first: the scene
// loader wakes objects sorted by it). The power buttons' operations are added to this class by
// the powers work.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace sw {
class Button;
class Text;
}  // namespace sw

namespace sw::game {

class SpawnPrefabs : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -100;

  std::vector<Ref<GameObject>> players;  // hero templates, by LevelSelect::selectedCharacter
  static Ref<GameObject> currentPlayer;  // the spawned hero of the loaded level scene
  Ref<Button> nightwardenMagic;          // throw power button
  int webCount = 0;                      // throws left
  Ref<Text> webCountText;

  Transform* magicPoint() const { return magicInstantiationPosition.get(); }

  void Awake() override;
  void Start() override;
  static void Describe(TypeInfo<SpawnPrefabs>& t);

 private:
  Ref<Transform> magicInstantiationPosition;  // first child of the spawned hero
};

}  // namespace sw::game
