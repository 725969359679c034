/*
 * Holds the process-wide pause flag and master volume, and registers enabled listeners with their
 * world's audio system. A pause change goes straight to the current world's device voices, while a
 * new volume waits for the system's next listener update.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace sw {

namespace {
bool gPaused = false;
float gVolume = 1;
}  // namespace

void AudioListener::Describe(TypeInfo<AudioListener>& t) {
  t.Single();
}

void AudioListener::SetPause(bool paused) {
  if (gPaused == paused) return;
  gPaused = paused;
  // Right away rather than at the next frame: pausing usually comes with time scale 0.
  if (World* w = World::current())
    if (AudioSystem* s = w->FindSubsystem<AudioSystem>()) s->ApplyPause();
}

bool AudioListener::pause() {
  return gPaused;
}
void AudioListener::SetVolume(float volume) {
  gVolume = std::clamp(volume, 0.0f, 1.0f);
}
float AudioListener::volume() {
  return gVolume;
}

void AudioListener::OnEnable() {
  system_ = &world().Get<AudioSystem>();
  system_->AddListener(this);
}

void AudioListener::OnDisable() {
  if (system_) system_->RemoveListener(this);
  system_ = nullptr;
}

// Covers destruction while still enabled; system_ is null after a first OnDisable, so a repeat
// does nothing.
AudioListener::~AudioListener() {
  OnDisable();
}

}  // namespace sw
