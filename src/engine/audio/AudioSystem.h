// Mixes the playing sources through OpenAL. The device opens on the first sound; without one
// the system runs silent but keeps every source's state and clock, so game logic that asks
// whether a sound still plays behaves the same headless.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace sw {

class AudioSource;
class AudioListener;

class AudioSystem final : public Subsystem {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;
  int order() const override { return 100; }  // after whatever moved the sources this frame
  void Update(float dt) override;
  void SceneUnloading() override;

  // Volume of a category of sources ("music", "effects") [0, 1], process-wide so that the
  // player's settings outlive scenes. Unknown categories play at full volume.
  static void SetCategoryVolume(std::string_view category, float volume);
  static float CategoryVolume(std::string_view category);

  // False before the first sound and when no device could be opened.
  bool hasDevice() const;
  void PlayAtPoint(const AssetRef<AudioClip>& clip, const Vector3& position, float volume);
  int playingCount() const;  // voices currently sounding (own clips, one-shots, point clips)

  // Used by the components.
  int StartVoice(AudioSource* owner, const AssetRef<AudioClip>& clip, bool main, float time,
                 float volumeScale);
  void StopVoice(int voice);
  void StopVoicesOf(AudioSource* owner);
  void SetVoicePaused(int voice, bool paused);
  bool VoiceRunning(int voice) const;
  float VoiceTime(int voice) const;
  void SetVoiceTime(int voice, float time);
  void AddSource(AudioSource* source);
  void RemoveSource(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  void ApplyPause();  // the global pause changed

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
