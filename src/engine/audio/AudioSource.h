// A sound emitter on an object: one clip of its own (Play, Pause, Stop) plus any number of
// one-shots layered over it. The play position advances with unscaled time, also when no sound
// device could be opened, so a non-looping clip ends after its length either way.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace sw {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  AssetRef<AudioClip> clip;
  bool loop = false;
  float volume = 1;                  // [0, 1]
  float pitch = 1;                   // playback speed factor, > 0
  float spatialBlend = 0;            // [0, 1]: 0 plays flat (2D), 1 fully placed at the object (3D)
  float minDistance = 1;             // [m] full volume up to here
  float maxDistance = 500;           // [m] no further attenuation past here
  bool playOnAwake = true;           // plays each time the source is enabled
  bool ignoreListenerPause = false;  // keeps playing through the global pause (menu sounds)
  std::string category = "effects";  // "music" or "effects": volume set by the settings

  static void Describe(TypeInfo<AudioSource>& t);

  void Play();
  void Stop();  // the clip and this source's one-shots
  void Pause();
  void UnPause();
  void SetVolume(float v) { volume = v < 0 ? 0 : v > 1 ? 1 : v; }
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  // True while the source's own clip plays: false once it ended, while paused by Pause or by
  // the global pause.
  bool isPlaying() const;
  float time() const;  // [s] play position in the clip
  void SetTime(float seconds);

  // Plays a clip once at a point of the world, fully 3D, in the "effects" category.
  static void PlayClipAtPoint(const AssetRef<AudioClip>& clip, const Vector3& position,
                              float volume = 1);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~AudioSource() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
  int voice_ = -1;         // the own clip's voice in the system, -1 when stopped
  int voiceCount_ = 0;     // voices of this source, own clip and one-shots
  float stoppedTime_ = 0;  // [s] seek position while stopped
};

}  // namespace sw
