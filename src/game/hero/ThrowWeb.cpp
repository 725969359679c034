/*
 * Serves two kinds of call by name: SpiderWeb launches a detached clone, and EnableCollider opens
 * a hit volume that DisableObjects closes after kHitWindow. Both do nothing when the references
 * they need are unset.
 */
#include "game/hero/ThrowWeb.h"

#include "engine/core/World.h"
#include "game/hero/CloneUnder.h"

namespace sw::game {

void ThrowWeb::SpiderWeb() {
  if (!shurikenPrefab || !magicInstantiationPosition) return;
  instantiatedPrefabsTempRef = CloneUnder(world(), *shurikenPrefab, *magicInstantiationPosition);
  if (instantiatedPrefabsTempRef) instantiatedPrefabsTempRef->transform()->SetParent(nullptr, true);
}

void ThrowWeb::EnableCollider(const std::string& name) {
  // Points at the member instead of copying it, so an unknown name (null pointer) and an unset
  // volume (empty reference) can both be rejected in one test. The match is exact, including case.
  const Ref<GameObject>* picked = name == "rightHand"  ? &rightHand
                                  : name == "leftHand" ? &leftHand
                                  : name == "leftKick" ? &leftKick
                                                       : nullptr;
  if (!picked || !*picked) return;
  (*picked)->SetActive(true);
  StartCoroutine(DisableObjects(*picked));
}

// The reference is taken by value so that it lives in the coroutine across the wait; it is
// resolved again afterwards because the volume may be gone by then.
Routine ThrowWeb::DisableObjects(Ref<GameObject> volume) {
  co_await WaitForSeconds(kHitWindow);
  if (GameObject* v = volume.get()) v->SetActive(false);
}

void ThrowWeb::Describe(TypeInfo<ThrowWeb>& t) {
  t.Field("instantiatedPrefabsTempRef", &ThrowWeb::instantiatedPrefabsTempRef)
      .Field("shurikenPrefab", &ThrowWeb::shurikenPrefab)
      .Field("magicInstantiationPosition", &ThrowWeb::magicInstantiationPosition)
      .Field("rightHand", &ThrowWeb::rightHand)
      .Field("leftHand", &ThrowWeb::leftHand)
      .Field("leftKick", &ThrowWeb::leftKick)
      .Method("SpiderWeb", &ThrowWeb::SpiderWeb)
      .Method("EnableCollider", &ThrowWeb::EnableCollider);
}

}  // namespace sw::game
