// A mission objective that counts as destroyed when the player taps it or a projectile hits it:
// it lowers the level controller's Objectives, reports through OnLevelCheck, takes its minimap
// marker off and goes away (with a spark burst and its sound when it has a HitFeedback).
// Stands in for the enemies until they exist.
#pragma once

#include "engine/core/Component.h"

namespace sw::game {

class ObjectiveTarget : public Behaviour {
 public:
  float destroyDelay = 0.15f;  // [s] of game time before the object goes

  bool destroyed() const { return destroyed_; }
  // Counts the kill once; later hits do nothing.
  void Hit();

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  static void Describe(TypeInfo<ObjectiveTarget>& t);

 private:
  bool destroyed_ = false;
};

}  // namespace sw::game
