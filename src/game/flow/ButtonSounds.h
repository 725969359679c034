// The click of the menus: every button of the scene when it starts (the inactive panels' ones
// too) plays this component's clip when clicked. Flat and through the global pause, so the
// paused game's panels click as well; the level's end-of-mission silence does not mute it.
// One per scene, on any object.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw {
class AudioSource;
}

namespace sw::game {

class ButtonSounds : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  float volume = 0.8f;  // [0, 1]

  int buttons() const { return buttons_; }  // buttons that click
  int clicks() const { return clicks_; }
  AudioSource* source() const;  // shared by the scenes of a run

  void Start() override;
  static void Describe(TypeInfo<ButtonSounds>& t);

 private:
  void Click();
  Ref<AudioSource> source_;
  int buttons_ = 0, clicks_ = 0;
};

}  // namespace sw::game
