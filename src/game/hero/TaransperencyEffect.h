// A hero's fade-out: 10 s after it first appears, the meshes listed in materialsGameobjects
// take the transparent material; 5 s later they get their own materials back, and the cycle
// starts over (see through from 10 s, 25 s, 40 s ... for 5 s each).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

namespace sw::game {

class TaransperencyEffect : public Behaviour {
 public:
  static constexpr int kDelay = 10;        // [s] before each fade
  static constexpr float kSeeThrough = 5;  // [s] the fade lasts

  std::vector<Ref<GameObject>> materialsGameobjects;  // meshes that fade
  AssetRef<Material> transparentMaterial;

  bool seeThrough() const { return seeThrough_; }

  void OnEnable() override;
  static void Describe(TypeInfo<TaransperencyEffect>& t);

 private:
  Routine GoInvisible(int i);
  void Apply(bool transparent);

  int loopCount = 0;
  std::vector<AssetRef<Material>> previousMaterials;  // per entry, what the fade replaced
  bool started_ = false;
  bool seeThrough_ = false;
};

}  // namespace sw::game
