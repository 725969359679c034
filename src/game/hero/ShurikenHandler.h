// On a thrown web or shuriken: a kit enemy it strikes gets the blast stuck to it (on the
// enemy's second child, so the blast rides along) and the thrown object goes a second later
// with its collider off. A soldier it passes shows what is three levels down its hierarchy
// (the web caught on it), on every entry. The hurt itself comes from the object's other
// components.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class ShurikenHandler : public Behaviour {
 public:
  static constexpr float kLinger = 1;  // [s] after a strike

  Ref<GameObject> Blast;  // effect template stuck to the enemy

  GameObject* lastBlast() const { return blastRef.get(); }

  void OnTriggerEnter(Collider& other) override;
  static void Describe(TypeInfo<ShurikenHandler>& t);

 private:
  Ref<GameObject> blastRef;
};

}  // namespace sw::game
