// Debris of a blast: Num pieces of Prefab scattered around the object when it starts, each
// sized, pushed once and removed after LifeTimeObject seconds. At most kMaxPieces are about at
// once, all blasts together: past that the oldest piece goes to make room, so a sky full of
// blasts costs what a few of them do.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw::game {

class ExplosionObject : public Behaviour {
 public:
  Vector3 Force{0, 0, 0};                   // [N] push range per axis, either way
  Ref<GameObject> Prefab;                   // one piece of debris
  int Num = 0;                              // pieces
  int Scale = 20;                           // piece scale; 0 keeps the template's size
  std::vector<AssetRef<AudioClip>> Sounds;  // not played
  float LifeTimeObject = 2.0f;              // [s] a piece lives
  bool RandomScale = false;                 // each piece 1 to Scale - 1 instead

  static constexpr int kMaxPieces = 120;  // twenty blasts' worth

  void Start() override;
  static void Describe(TypeInfo<ExplosionObject>& t);

 private:
  // Puts a new piece among the live ones, removing the oldest when they are all taken.
  void Keep(GameObject& piece);
};

}  // namespace sw::game
