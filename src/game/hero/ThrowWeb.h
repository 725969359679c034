// On a hero: the animation events of its poses call it to throw the power object and to
// switch the hand and kick hit volumes on for a moment (0.7 s), so a punch or a kick only
// hurts while it is being thrown.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace sw::game {

class ThrowWeb : public Behaviour {
 public:
  static constexpr float kHitWindow = 0.7f;  // [s] a hit volume stays on

  Ref<GameObject> shurikenPrefab;  // the thrown object
  Ref<Transform> magicInstantiationPosition;
  Ref<GameObject> rightHand, leftHand, leftKick;  // hit volumes

  GameObject* lastThrown() const { return instantiatedPrefabsTempRef.get(); }

  // Throws the power object from magicInstantiationPosition; it flies on its own from there.
  void SpiderWeb();
  // "rightHand", "leftHand" or "leftKick"; any other name does nothing.
  void EnableCollider(const std::string& name);
  static void Describe(TypeInfo<ThrowWeb>& t);

 private:
  Routine DisableObjects(Ref<GameObject> volume);

  Ref<GameObject> instantiatedPrefabsTempRef;
};

}  // namespace sw::game
