/*
 * Keeps a clock for each playing clip (a voice) and lends the voices a limited pool of OpenAL
 * sources. Starting a sound fills a voice slot and opens the device if needed; each Update then
 * moves the listener, reclaims finished sources, advances the clocks and sends changed settings to
 * the device. The clocks, not the device, decide when a clip ends, so timing holds without a sound
 * card. Device, source pool and category volumes are shared by the process, while voices belong to
 * one system.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"

namespace sw {

namespace {

constexpr int kMaxDeviceSources = 48;  // voices beyond this stay silent but keep their clocks

// One device and context per process, shared by every world that plays sound. It closes when
// the last audio system goes, which also finishes files written by the wave backend.
struct Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  uint32_t generation = 0;  // bumped on each open, so clips know their buffers are stale
  int users = 0;
  bool failed = false;
  std::vector<ALuint> buffers;
  std::vector<ALuint> sources;
  std::vector<ALuint> freeSources;
};
Device gDevice;

// Adds one user on success, to be paired with one ReleaseDevice. A failure is remembered, so later
// calls return false at once instead of trying and logging again.
bool AcquireDevice() {
  if (gDevice.device) {
    ++gDevice.users;
    return true;
  }
  if (gDevice.failed) return false;
  gDevice.device = alcOpenDevice(nullptr);
  if (gDevice.device) {
    gDevice.context = alcCreateContext(gDevice.device, nullptr);
    if (!gDevice.context || !alcMakeContextCurrent(gDevice.context)) {
      if (gDevice.context) alcDestroyContext(gDevice.context);
      alcCloseDevice(gDevice.device);
      gDevice.device = nullptr;
      gDevice.context = nullptr;
    }
  }
  if (!gDevice.device) {
    gDevice.failed = true;
    Log::Warning("audio: no sound device could be opened; playing silently");
    return false;
  }
  // Clips start at generation 0 and the first open makes this 1, so a clip never uploaded cannot
  // match.
  ++gDevice.generation;
  // A clip uploads its sound on first play, mid-game: keep that from growing the list.
  gDevice.buffers.reserve(256);
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  alDopplerFactor(0);
  gDevice.sources.assign(kMaxDeviceSources, 0);
  alGenSources(kMaxDeviceSources, gDevice.sources.data());
  if (alGetError() != AL_NO_ERROR) {
    // Some drivers offer fewer sources; take them one by one until refused.
    gDevice.sources.clear();
    for (int i = 0; i < kMaxDeviceSources; ++i) {
      ALuint s = 0;
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) break;
      gDevice.sources.push_back(s);
    }
  }
  gDevice.freeSources = gDevice.sources;
  gDevice.users = 1;
  return true;
}

// Order matters: a buffer still attached to a source cannot be deleted, so sources are stopped and
// detached first. The AL calls need the context, so it goes after them.
void ReleaseDevice() {
  if (!gDevice.device || --gDevice.users > 0) return;
  for (ALuint s : gDevice.sources) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
  }
  if (!gDevice.sources.empty())
    alDeleteSources(static_cast<ALsizei>(gDevice.sources.size()), gDevice.sources.data());
  if (!gDevice.buffers.empty())
    alDeleteBuffers(static_cast<ALsizei>(gDevice.buffers.size()), gDevice.buffers.data());
  gDevice.sources.clear();
  gDevice.freeSources.clear();
  gDevice.buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(gDevice.context);
  alcCloseDevice(gDevice.device);
  gDevice.context = nullptr;
  gDevice.device = nullptr;
}

// The world is left-handed (+z forward), OpenAL right-handed: this is the one place that flips.
void ToAL(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

struct Category {
  std::string name;
  float volume = 1;
};
std::vector<Category>& Categories() {
  static std::vector<Category> list{{"music", 1}, {"effects", 1}};
  return list;
}

}  // namespace

struct AudioSystem::Impl {
  struct Voice {
    bool active = false;
    AudioSource* owner = nullptr;  // null for clips played at a point
    bool main = false;             // the owner's own clip (not a one-shot)
    AssetRef<AudioClip> clip;
    float time = 0;  // [s]
    float volumeScale = 1;
    bool paused = false;
    Vector3 position{0, 0, 0};  // point clips
    ALuint al = 0;
    bool alRunning = false;
    // What the device source was last told: a setter is called only for a change (in a browser
    // each one reworks the sound graph).
    std::array<ALfloat, 7> alSent{};  // position, gain, pitch, reference and max distance
    int alLooping = -1;               // -1: not told yet
  };

  World& world;
  bool usingDevice = false;
  std::vector<Voice> voices;
  // Slots are reused, never erased: an AudioSource keeps the index of its voice in voice_, which
  // must stay valid.
  std::vector<int> freeVoices;
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;
  std::vector<ALuint> draining;  // device sources finishing a clip that ran out
  Vector3 listenerPosition{0, 0, 0};
  Vector3 listenerForward{0, 0, 1};
  std::array<ALfloat, 10> listenerSent{};  // position, orientation, gain as the device has them
  bool listenerTold = false;

  explicit Impl(World& w) : world(w) {
    voices.reserve(64);
    freeVoices.reserve(64);
    draining.reserve(kMaxDeviceSources);
  }

  // Returns sources that have stopped to the shared pool; with all set, their state is not asked
  // and each is cut off. Removal swaps in the last element, so i advances only past sources still
  // playing.
  void CollectDrained(bool all) {
    for (size_t i = 0; i < draining.size();) {
      ALint state = AL_STOPPED;
      if (!all) alGetSourcei(draining[i], AL_SOURCE_STATE, &state);
      if (state == AL_PLAYING) {
        ++i;
        continue;
      }
      alSourceStop(draining[i]);
      alSourcei(draining[i], AL_BUFFER, 0);
      gDevice.freeSources.push_back(draining[i]);
      draining[i] = draining.back();
      draining.pop_back();
    }
  }

  // The device opens with the first sound, not at construction. usingDevice records this system's
  // single share in the user count, however many sounds it plays.
  bool EnsureDevice() {
    if (!usingDevice) {
      usingDevice = AcquireDevice();
      listenerTold = false;
    }
    return usingDevice;
  }

  bool Running(const Voice& v) const {
    if (!v.active || v.paused) return false;
    return !AudioListener::pause() || (v.owner && v.owner->ignoreListenerPause);
  }

  // Uploads the samples once per opened device and caches the id in the clip, so voices playing
  // the same clip share one buffer.
  static ALuint BufferOf(const AudioClip& clip) {
    if (clip.alGeneration_ != gDevice.generation || clip.alBuffer_ == 0) {
      ALuint b = 0;
      alGenBuffers(1, &b);
      alBufferData(b, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                   clip.samples().data(),
                   static_cast<ALsizei>(clip.samples().size() * sizeof(int16_t)), clip.frequency());
      gDevice.buffers.push_back(b);
      clip.alBuffer_ = b;
      clip.alGeneration_ = gDevice.generation;
    }
    return clip.alBuffer_;
  }

  bool Loops(const Voice& v) const { return v.main && v.owner && v.owner->loop; }

  // Brings the device source in line with the voice, taking one from the pool if it has none. When
  // none is free it gives up until Update calls again, so a waiting voice joins later at its
  // current time, not at the beginning.
  void Sync(Voice& v) {
    if (!EnsureDevice()) return;
    const bool running = Running(v);
    if (!v.al) {
      if (gDevice.freeSources.empty()) return;
      v.al = gDevice.freeSources.back();
      gDevice.freeSources.pop_back();
      alSourcei(v.al, AL_BUFFER, static_cast<ALint>(BufferOf(*v.clip)));
      alSourcef(v.al, AL_SEC_OFFSET, v.time);
      v.alRunning = false;
      v.alLooping = -1;
    }
    float gain = v.volumeScale, pitch = 1, blend = 1, minD = 1, maxD = 500;
    Vector3 pos = v.position;
    if (v.owner) {
      const AudioSource& s = *v.owner;
      gain *= std::clamp(s.volume, 0.0f, 1.0f) * CategoryVolume(s.category);
      // The same floor as in Update, so clock and device run at the same rate.
      pitch = std::max(s.pitch, 0.01f);
      blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
      minD = std::max(s.minDistance, 0.01f);
      maxD = std::max(s.maxDistance, minD);
      pos = s.transform()->position();
    } else {
      gain *= CategoryVolume("effects");
    }
    // Partly 2D sources sit on the line to the listener: nearer means louder and more central.
    // One right at the listener has no direction to pan by, so it goes a hair in front.
    Vector3 offset = (pos - listenerPosition) * blend;
    // The length is squared, so the limit is 1 mm. A flat sound (blend 0) has a zero offset and
    // lands 1 mm ahead, inside the smallest minD of 10 mm, so distance does not weaken it.
    if (SqrMagnitude(offset) < 1e-6f) offset = listenerForward * 1e-3f;
    std::array<ALfloat, 7> now;
    ToAL(listenerPosition + offset, now.data());
    now[3] = gain;
    now[4] = pitch;
    now[5] = minD;
    now[6] = maxD;
    const bool fresh = v.alLooping < 0;
    if (fresh || !std::equal(now.begin(), now.begin() + 3, v.alSent.begin()))
      alSourcefv(v.al, AL_POSITION, now.data());
    const ALenum params[] = {AL_GAIN, AL_PITCH, AL_REFERENCE_DISTANCE, AL_MAX_DISTANCE};
    for (int k = 0; k < 4; ++k)
      if (fresh || now[3 + k] != v.alSent[3 + k]) alSourcef(v.al, params[k], now[3 + k]);
    v.alSent = now;
    const int looping = Loops(v) ? 1 : 0;
    if (looping != v.alLooping) alSourcei(v.al, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    v.alLooping = looping;
    // Only on a change: alSourcePlay on a source already playing would restart it from the
    // beginning.
    if (running != v.alRunning) {
      if (running)
        alSourcePlay(v.al);
      else
        alSourcePause(v.al);
      v.alRunning = running;
    }
  }

  // A clip that ran out lets the device play its last samples (its clock may lag ours by a
  // few milliseconds); a stopped one falls silent at once.
  void End(int index, bool ranOut = false) {
    Voice& v = voices[index];
    // Keeps an index from entering freeVoices twice, which would hand one slot to two sounds.
    if (!v.active) return;
    if (v.al) {
      if (ranOut && v.alRunning) {
        // The owner may have switched loop off since the last Sync; a source still looping would
        // never stop and never leave draining.
        alSourcei(v.al, AL_LOOPING, AL_FALSE);
        draining.push_back(v.al);
      } else {
        alSourceStop(v.al);
        alSourcei(v.al, AL_BUFFER, 0);
        gDevice.freeSources.push_back(v.al);
      }
      v.al = 0;
    }
    if (v.owner) {
      --v.owner->voiceCount_;
      // A newer main voice may have replaced this one in voice_, so only its own index is cleared.
      if (v.main && v.owner->voice_ == index) v.owner->voice_ = -1;
    }
    v = Voice{};
    freeVoices.push_back(index);
  }

  // The first enabled listener in order of registration wins; with none, the ears sit at the
  // origin facing forward. The position is kept even before a device is open, because the first
  // Sync places its source relative to it.
  void UpdateListener() {
    const AudioListener* active = nullptr;
    for (const AudioListener* l : listeners)
      if (l->isActiveAndEnabled()) {
        active = l;
        break;
      }
    listenerPosition = active ? active->transform()->position() : Vector3{0, 0, 0};
    listenerForward = active ? active->transform()->forward() : vec::forward;
    if (!usingDevice) return;
    std::array<ALfloat, 10> now;
    ToAL(listenerPosition, now.data());
    ToAL(listenerForward, now.data() + 3);
    ToAL(active ? active->transform()->up() : vec::up, now.data() + 6);
    now[9] = AudioListener::volume();
    if (!listenerTold || !std::equal(now.begin(), now.begin() + 3, listenerSent.begin()))
      alListenerfv(AL_POSITION, now.data());
    if (!listenerTold || !std::equal(now.begin() + 3, now.begin() + 9, listenerSent.begin() + 3))
      alListenerfv(AL_ORIENTATION, now.data() + 3);
    if (!listenerTold || now[9] != listenerSent[9]) alListenerf(AL_GAIN, now[9]);
    listenerSent = now;
    listenerTold = true;
  }
};

AudioSystem::AudioSystem(World& world) : impl_(std::make_unique<Impl>(world)) {}

// Ending the voices hands their sources back to the pool other worlds may still use. Back pointers
// are cleared so components that outlive the system do not reach it. The device share goes last,
// since the steps before it make AL calls.
AudioSystem::~AudioSystem() {
  for (size_t i = 0; i < impl_->voices.size(); ++i) impl_->End(static_cast<int>(i));
  impl_->CollectDrained(true);
  for (AudioSource* s : impl_->sources) s->system_ = nullptr;
  for (AudioListener* l : impl_->listeners) l->system_ = nullptr;
  if (impl_->usingDevice) ReleaseDevice();
}

// Ignores the step passed in and reads unscaled time, so sounds keep their pace in slow motion.
// The listener comes first because Sync places sources relative to it; drained sources are
// collected before the loop so waiting voices can take them this frame.
void AudioSystem::Update(float) {
  Impl& m = *impl_;
  const float dt = m.world.time().unscaledDeltaTime;
  m.UpdateListener();
  if (!m.draining.empty()) m.CollectDrained(false);
  for (size_t i = 0; i < m.voices.size(); ++i) {
    Impl::Voice& v = m.voices[i];
    if (!v.active) continue;
    if (m.Running(v)) {
      v.time += dt * (v.owner ? std::max(v.owner->pitch, 0.01f) : 1.0f);
      const float length = v.clip->length();
      if (v.time >= length) {
        // A length of zero ends even a looping voice: fmod by zero would give NaN.
        if (!m.Loops(v) || length <= 0) {
          m.End(static_cast<int>(i), true);
          continue;
        }
        // Keeps the overshoot: a 2 s loop at 2.01 s goes on at 0.01 s. The device wraps by itself,
        // so no offset is sent.
        v.time = std::fmod(v.time, length);
      }
    }
    // Paused voices are synced too: changes to the source's public fields reach the device here.
    m.Sync(v);
  }
}

// Cuts only clips played at a point, which have no owner to stop them.
void AudioSystem::SceneUnloading() {
  for (size_t i = 0; i < impl_->voices.size(); ++i)
    if (impl_->voices[i].active && !impl_->voices[i].owner) impl_->End(static_cast<int>(i));
}

void AudioSystem::SetCategoryVolume(std::string_view category, float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  for (Category& c : Categories())
    if (c.name == category) {
      c.volume = volume;
      return;
    }
  Categories().push_back({std::string(category), volume});
}

float AudioSystem::CategoryVolume(std::string_view category) {
  for (const Category& c : Categories())
    if (c.name == category) return c.volume;
  return 1;
}

bool AudioSystem::hasDevice() const {
  // False until a first sound has been started, as the device opens on demand.
  return impl_->usingDevice;
}

int AudioSystem::playingCount() const {
  int n = 0;
  for (const Impl::Voice& v : impl_->voices) n += impl_->Running(v) ? 1 : 0;
  return n;
}

// Returns the slot index, or -1 without a clip or samples. A main voice takes over owner->voice_,
// but the owner's earlier voice is not ended here.
int AudioSystem::StartVoice(AudioSource* owner, const AssetRef<AudioClip>& clip, bool main,
                            float time, float volumeScale) {
  if (!clip || clip->frameCount() == 0) return -1;
  Impl& m = *impl_;
  int index;
  if (!m.freeVoices.empty()) {
    index = m.freeVoices.back();
    m.freeVoices.pop_back();
  } else {
    index = static_cast<int>(m.voices.size());
    m.voices.emplace_back();
  }
  Impl::Voice& v = m.voices[index];
  v.active = true;
  v.owner = owner;
  v.main = main;
  v.clip = clip;
  v.time = std::clamp(time, 0.0f, clip->length());
  v.volumeScale = volumeScale;
  if (owner) {
    ++owner->voiceCount_;
    if (main) owner->voice_ = index;
  }
  m.Sync(v);
  return index;
}

void AudioSystem::PlayAtPoint(const AssetRef<AudioClip>& clip, const Vector3& position,
                              float volume) {
  int index = StartVoice(nullptr, clip, false, 0, volume);
  if (index < 0) return;
  impl_->voices[index].position = position;
  impl_->Sync(impl_->voices[index]);
}

void AudioSystem::StopVoice(int voice) {
  if (voice >= 0 && voice < static_cast<int>(impl_->voices.size())) impl_->End(voice);
}

void AudioSystem::StopVoicesOf(AudioSource* owner) {
  if (owner->voiceCount_ == 0) return;
  for (size_t i = 0; i < impl_->voices.size(); ++i)
    if (impl_->voices[i].owner == owner) impl_->End(static_cast<int>(i));
}

void AudioSystem::SetVoicePaused(int voice, bool paused) {
  if (voice < 0 || voice >= static_cast<int>(impl_->voices.size())) return;
  Impl::Voice& v = impl_->voices[voice];
  if (!v.active) return;
  // A paused voice keeps its device source, and its clock stands still because Running turns
  // false.
  v.paused = paused;
  impl_->Sync(v);
}

bool AudioSystem::VoiceRunning(int voice) const {
  return voice >= 0 && voice < static_cast<int>(impl_->voices.size()) &&
         impl_->Running(impl_->voices[voice]);
}

float AudioSystem::VoiceTime(int voice) const {
  if (voice < 0 || voice >= static_cast<int>(impl_->voices.size())) return 0;
  return impl_->voices[voice].time;
}

void AudioSystem::SetVoiceTime(int voice, float time) {
  if (voice < 0 || voice >= static_cast<int>(impl_->voices.size())) return;
  Impl::Voice& v = impl_->voices[voice];
  if (!v.active) return;
  // A running, non-looping voice set to the full length ends at the next Update.
  v.time = std::clamp(time, 0.0f, v.clip->length());
  if (v.al) alSourcef(v.al, AL_SEC_OFFSET, v.time);
}

void AudioSystem::AddSource(AudioSource* source) {
  if (std::find(impl_->sources.begin(), impl_->sources.end(), source) == impl_->sources.end())
    impl_->sources.push_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
  // Voices hold a raw owner pointer that Sync and End dereference, so none may outlast the
  // source's registration.
  StopVoicesOf(source);
  std::erase(impl_->sources, source);
}

void AudioSystem::AddListener(AudioListener* listener) {
  if (std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) ==
      impl_->listeners.end())
    impl_->listeners.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
  std::erase(impl_->listeners, listener);
}

// Makes a change of the global pause heard at once, not at the next Update. Voices without a
// device source have nothing to pause, and their clocks follow Running anyway.
void AudioSystem::ApplyPause() {
  for (Impl::Voice& v : impl_->voices)
    if (v.active && v.al) impl_->Sync(v);
}

}  // namespace sw
