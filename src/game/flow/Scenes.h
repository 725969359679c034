// The game's scenes by build index, in the order data/build.json lists them.
#pragma once

namespace sw::game::scenes {

inline constexpr int kStart = 0;  // privacy notice, tap to play
inline constexpr int kMainMenu = 1;
inline constexpr int kSelection = 2;  // hero and mission
inline constexpr int kLevel = 3;      // every mission

}  // namespace sw::game::scenes
