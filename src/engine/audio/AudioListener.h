// The ears of the scene, on the main camera: its transform places the listener. The global
// pause and master volume are process-wide, like the device.
#pragma once

#include "engine/core/Component.h"

namespace sw {

class AudioSystem;

class AudioListener : public Behaviour {
 public:
  static void Describe(TypeInfo<AudioListener>& t);

  // Pauses every playing source except those with ignoreListenerPause; false resumes them
  // where they were. Sources started during the pause start paused.
  static void SetPause(bool paused);
  static bool pause();
  static void SetVolume(float volume);  // master volume [0, 1]
  static float volume();

  void OnEnable() override;
  void OnDisable() override;
  ~AudioListener() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace sw
