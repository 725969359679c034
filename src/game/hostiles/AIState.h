// The enemy jet pilot's states, as AIController runs them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace sw::game {

enum class AIState : int32_t { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3, FlyUP = 4 };

}  // namespace sw::game

namespace sw {
template <>
inline const std::vector<EnumName>* EnumNamesOf<game::AIState>() {
  static const std::vector<EnumName> names{
      {"Idle", 0}, {"Patrol", 1}, {"Attacking", 2}, {"TurnPosition", 3}, {"FlyUP", 4}};
  return &names;
}
}  // namespace sw
