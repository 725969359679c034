#include "game/hero/TaransperencyEffect.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace sw::game {

void TaransperencyEffect::OnEnable() {
  if (started_) return;
  started_ = true;
  previousMaterials.resize(materialsGameobjects.size());
  StartCoroutine(GoInvisible(kDelay));
}

Routine TaransperencyEffect::GoInvisible(int i) {
  // The fade is a moment's cover, not for good: the hero's own look comes back, and after the
  // same wait again the next fade.
  for (;;) {
    co_await WaitForSeconds(static_cast<float>(i));
    Apply(true);
    co_await WaitForSeconds(kSeeThrough);
    Apply(false);
  }
}

void TaransperencyEffect::Apply(bool transparent) {
  seeThrough_ = transparent;
  for (loopCount = 0; loopCount < static_cast<int>(materialsGameobjects.size()); ++loopCount) {
    GameObject* go = materialsGameobjects[loopCount].get();
    auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
    if (!r) continue;
    if (transparent) {
      previousMaterials[loopCount] = r->material;
      r->SetMaterial(transparentMaterial);
    } else {
      r->SetMaterial(previousMaterials[loopCount]);  // none was a plain white: back to it
    }
  }
}

void TaransperencyEffect::Describe(TypeInfo<TaransperencyEffect>& t) {
  t.Field("materialsGameobjects", &TaransperencyEffect::materialsGameobjects)
      .Field("transparentMaterial", &TaransperencyEffect::transparentMaterial);
}

}  // namespace sw::game
