// How an enemy jet's target moved since the previous frame: standing, moving across, or
// changing height.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace sw::game {

enum class TargetBehavior : int32_t { Static = 0, Moving = 1, Flying = 2 };

}  // namespace sw::game

namespace sw {
template <>
inline const std::vector<EnumName>* EnumNamesOf<game::TargetBehavior>() {
  static const std::vector<EnumName> names{{"Static", 0}, {"Moving", 1}, {"Flying", 2}};
  return &names;
}
}  // namespace sw
