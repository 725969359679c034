/*
 * Turns the calls on a sound emitter into voice operations of the world's audio system. The source
 * keeps just the index of its own clip's voice, while the clock, pause state and device handle
 * live in that voice. Enabling registers the source and may start the clip; disabling ends its
 * voices, one-shots included. In between, the system sets voice_ on start and puts it back to -1
 * when the clip ends.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace sw {

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
      .Field("category", &AudioSource::category)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("SetVolume", &AudioSource::SetVolume);
}

void AudioSource::OnEnable() {
  system_ = &world().Get<AudioSystem>();
  system_->AddSource(this);
  if (playOnAwake && clip) Play();
}

// Reached again from OnDestroy and the destructor, so a null system_ ends it early. The system
// also nulls it when it is destroyed first.
void AudioSource::OnDisable() {
  if (!system_) return;
  system_->RemoveSource(this);
  system_ = nullptr;
  voice_ = -1;
  stoppedTime_ = 0;
}

void AudioSource::OnDestroy() {
  OnDisable();
}

AudioSource::~AudioSource() {
  OnDisable();
}

void AudioSource::Play() {
  // Like a switched-off speaker, a disabled source ignores Play.
  if (!system_ || !clip) return;
  // Ending the old voice first keeps a restart from layering the clip over itself; one-shots play
  // on.
  if (voice_ >= 0) system_->StopVoice(voice_);
  // A seek made while stopped counts once: SetTime(2) on a 5 s clip makes the next Play start at 2
  // s and the one after at 0.
  system_->StartVoice(this, clip, true, stoppedTime_, 1);
  stoppedTime_ = 0;
}

void AudioSource::Stop() {
  if (system_) system_->StopVoicesOf(this);
  stoppedTime_ = 0;
}

void AudioSource::Pause() {
  if (system_ && voice_ >= 0) system_->SetVoicePaused(voice_, true);
}

void AudioSource::UnPause() {
  if (system_ && voice_ >= 0) system_->SetVoicePaused(voice_, false);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  if (system_ && oneShot) system_->StartVoice(this, oneShot, false, 0, std::max(volumeScale, 0.0f));
}

bool AudioSource::isPlaying() const {
  return system_ && system_->VoiceRunning(voice_);
}

float AudioSource::time() const {
  return system_ && voice_ >= 0 ? system_->VoiceTime(voice_) : stoppedTime_;
}

void AudioSource::SetTime(float seconds) {
  // Without a clip the range is [0, 0], so any seek becomes 0.
  seconds = std::clamp(seconds, 0.0f, clip ? clip->length() : 0.0f);
  if (system_ && voice_ >= 0)
    system_->SetVoiceTime(voice_, seconds);
  else
    stoppedTime_ = seconds;
}

void AudioSource::PlayClipAtPoint(const AssetRef<AudioClip>& clip, const Vector3& position,
                                  float volume) {
  if (World* w = World::current(); w && clip)
    w->Get<AudioSystem>().PlayAtPoint(clip, position, volume);
}

}  // namespace sw
