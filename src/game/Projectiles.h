// The tags of what hurts on contact: bullets, missiles, and the weapons heroes swing or throw.
// Everything that takes hits asks here, so a new kind of projectile is added once.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/GameObject.h"

namespace sw::game {

inline constexpr std::array<std::string_view, 5> kProjectileTags = {"bullet", "Bullet", "missile",
                                                                    "Weapon", "Shuriken"};

inline bool IsProjectile(const GameObject& go) {
  for (std::string_view tag : kProjectileTags)
    if (go.CompareTag(tag)) return true;
  return false;
}

}  // namespace sw::game
