#include "game/flow/ButtonSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace sw::game {

namespace {
constexpr const char* kSourceName = "ButtonClickSound";
}  // namespace

void ButtonSounds::Start() {
  // One source for the whole run, kept across scene loads, so that the click of a button
  // that leaves the scene is not cut off with it.
  GameObject* holder = world().Find(kSourceName);
  if (!holder) {
    holder = world().CreateObject(kSourceName);
    world().DontDestroyOnLoad(holder);
  }
  AudioSource* s = holder->GetComponent<AudioSource>();
  if (!s) {
    s = holder->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->ignoreListenerPause = true;
    s->spatialBlend = 0;
  }
  source_ = s;
  Ref<ButtonSounds> self = this;
  for (Button* b : world().FindObjectsOfType<Button>(true)) {
    // The scene's own buttons only: those that outlive scenes (the ad overlay's) would gather
    // a listener from every scene.
    if (b->transform()->root()->gameObject()->dontDestroyOnLoadFlag()) continue;
    b->AddListener([self] {
      if (ButtonSounds* bs = self.get()) bs->Click();
    });
    ++buttons_;
  }
}

AudioSource* ButtonSounds::source() const {
  return source_.get();
}

void ButtonSounds::Click() {
  ++clicks_;
  AudioSource* s = source_.get();
  if (!s || !clip) return;
  // The level switches every source off when a mission ends; its result panels still click.
  if (!s->enabled()) s->SetEnabled(true);
  s->PlayOneShot(clip, volume);
}

void ButtonSounds::Describe(TypeInfo<ButtonSounds>& t) {
  t.Field("clip", &ButtonSounds::clip).Field("volume", &ButtonSounds::volume);
}

}  // namespace sw::game
