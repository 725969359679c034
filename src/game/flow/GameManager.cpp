/*
 * Creates the one run state on first request; StartNewRun resets the pointer, so no reference may
 * be kept across it.
 */
#include "game/flow/GameManager.h"

namespace sw::game {

std::unique_ptr<GameManager>& GameManager::instance() {
  static std::unique_ptr<GameManager> one;
  return one;
}

GameManager& GameManager::Instance() {
  auto& one = instance();
  if (!one) one = std::make_unique<GameManager>();
  return *one;
}

}  // namespace sw::game
