// The selection screen: first the hero panel, then the mission panel (missions past the saved
// progress locked), then the loading panel with its bar while the level scene loads behind it.
// selectedCharacter is the class-wide choice of hero that the level scene's hero spawner reads.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace sw {
class AsyncOperation;
class Button;
class Slider;
class Text;
}  // namespace sw

namespace sw::game {

class LevelSelect : public Behaviour {
 public:
  static constexpr float kFullAt = 0.9f;  // [0, 1] load progress from which the bar shows full

  Ref<GameObject> levelSelection;         // the mission panel
  Ref<GameObject> characterSelection;     // the hero panel
  Ref<GameObject> Load_Screen;            // the loading panel
  bool Locked = false;                    // lock missions past the saved progress
  std::vector<Ref<Button>> LevelButtons;  // entry i plays mission i + 1
  static int selectedCharacter;           // index into SpawnPrefabs::players; not saved
  Ref<Slider> FillBar;                    // [0, 1] load progress
  Ref<Text> DifficultyText;               // shows the difficulty the missions are played at

  // The running load of the level scene; none until a mission is chosen.
  const std::shared_ptr<AsyncOperation>& loading() const { return async; }

  void Start() override;
  void Update() override;

  void LevelSelection(int i);
  void LevelSelectionBack();
  void PlayLevel(int level);
  void BackBtn();
  void GameQuit();

  static void Describe(TypeInfo<LevelSelect>& t);

 private:
  void LoadingSequence();
  std::shared_ptr<AsyncOperation> async;
};

}  // namespace sw::game
