// The trigger sphere ("AI_Sensor") under a kit enemy: tells the enemy when the hero comes into
// or leaves its sensing radius.
#pragma once

#include "engine/core/Component.h"

namespace sw::kits {

class AISensor : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  static void Describe(TypeInfo<AISensor>&) {}
};

}  // namespace sw::kits
