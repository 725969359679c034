// The run state that scenes hand on to each other: which mission is played, whether it is lost,
// and the jet's health. Memory only; a new run of the app starts it afresh.
#pragma once

#include <memory>
#include <string>

namespace sw::game {

class GameManager {
 public:
  static constexpr const char* kLoose = "Loose";

  static GameManager& Instance();

  int CurrentLevel = 1;               // 1-based mission number
  std::string GameStatus;             // empty while undecided or won; exactly "Loose" once lost
  int SessionStatus = 0;              // 1 once a mission was started from the selection screen
  float playerhealthamount = 100.0f;  // the jet's health [0, 100]

  // Exact and case-sensitive: "loose" is not a loss.
  bool IsLost() const { return GameStatus == kLoose; }

 private:
  friend void StartNewRun();
  static std::unique_ptr<GameManager>& instance();
};

}  // namespace sw::game
