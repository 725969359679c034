// What a player sees and hears when something takes a blow: its body flashes, it is pushed a
// little away from the blow and a hit sound plays where it stands; a kill adds a small burst of
// sparks and its own sound (both from an object of their own, so they outlive the victim). Put it
// on the victim's root object; whoever handles the damage calls Hit (or Killed, once, for the blow
// that ends it) with the point the blow came from. The kit's hero and melee enemy call it, and any
// other fighter can: it needs nothing but its own object (mesh renderers below it flash; a dynamic
// Rigidbody is moved through the body, anything else through its transform, and a wall in the way
// stops the push).
//
// Paced in game time, so a paused game holds a flash and a push where they are. The flash
// works on each renderer's own copy of its material, made when the component starts.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {
class AudioSource;
class MeshRenderer;
}  // namespace sw

namespace sw::kits {

class HitFeedback : public Behaviour {
 public:
  Color flashColor{1, 0.85f, 0.7f, 1};  // added to the surfaces' glow at the start of a flash
  float flashTime = 0.18f;              // [s] the flash fades over this
  float pushDistance = 0.35f;           // [m] a hit moves the victim this far along the ground
  float killPushDistance = 0.9f;        // [m] the blow that ends it, further
  float pushTime = 0.12f;               // [s] the push takes this long
  AssetRef<AudioClip> hitSound;         // none: a silent hit
  AssetRef<AudioClip> killSound;        // none: the hit sound
  float volume = 1;                     // [0, 1]
  float soundBlend = 0.5f;              // [0, 1] how far the sounds are placed at the victim
  float soundRange = 8;                 // [m] full volume up to here
  int burstCount = 26;                  // sparks of the kill burst; 0: none
  Color burstColor{1, 0.78f, 0.3f, 1};
  float burstHeight = 1.1f;  // [m] above the object's origin the sparks start

  // A blow from a point in the world; strength scales the push.
  void Hit(const Vector3& from, float strength = 1);
  // A blow with no known origin pushes the victim backwards.
  void HitFromFront() { Hit(InFront()); }
  // The blow that ends it: flash, a longer push, the kill sound and the burst. Once per life;
  // later calls do nothing.
  void Killed(const Vector3& from);
  void KilledFromFront() { Killed(InFront()); }

  int hits() const { return hits_; }
  bool killed() const { return killed_; }
  float flashLevel() const;  // [0, 1] now
  bool pushing() const { return pushLeft_ > 0; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  static void Describe(TypeInfo<HitFeedback>& t);

 private:
  struct Surface {
    Ref<MeshRenderer> renderer;
    Color baseEmission;
  };
  Vector3 InFront() const;
  void Collect();
  void Flash();
  void Push(const Vector3& from, float distance);
  void ApplyFlash(float level);
  void Burst(const AssetRef<AudioClip>& sound);
  // A source for the sounds: on the victim from the start, and on each burst.
  AudioSource* AddVoice(GameObject& on) const;

  std::vector<Surface> surfaces_;
  bool collected_ = false;
  float flashLeft_ = 0;            // [s]
  float pushLeft_ = 0;             // [s]
  Vector3 pushVelocity_{0, 0, 0};  // [m/s] along the ground
  std::vector<RaycastHit> wallHits_;
  Ref<AudioSource> voice_;
  int hits_ = 0;
  bool killed_ = false;
};

}  // namespace sw::kits
