/*
 * Checks playback control on audio sources and, separately, how clips are synthesised, parsed and
 * loaded. The source tests attach short generated tones to objects, step the world in 1/60 s
 * frames and compare the reported position and playing state with the time that passed. Pause,
 * listener volume and category volumes are set through static calls, so the fixture puts them back
 * between tests. The clip tests need no world: they compare frame counts, samples and error texts,
 * and the last one walks through the game's own sound folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"

namespace sw {
namespace {

// A clip of the given length at 1 kHz: long enough to play, cheap to build.
AssetRef<AudioClip> Tone(float seconds) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 1000));
  // A square wave with a period of 10 samples, which is 100 Hz at this rate, well below full
  // scale.
  for (size_t i = 0; i < s.size(); ++i) s[i] = (i % 10 < 5) ? 8000 : -8000;
  return AudioClip::FromSamples("tone", 1, 1000, std::move(s));
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAudioTypes();
    world.MakeCurrent();
    // Set through static calls and not on a source, so a value left by another test has to be
    // cleared before this one starts.
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1);
  }
  // Runs after a failed test too, so a pause or a changed music volume does not leak into the next
  // one.
  void TearDown() override {
    AudioListener::SetPause(false);
    AudioSystem::SetCategoryVolume("music", 1);
  }
  // Steps whole frames of 1/60 s for about the given time.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i)
      world.Step(1.0f / 60);
  }
  // Builds the source on an inactive object and activates it last. With playOnAwake set,
  // activation starts the sound, so clip and loop must already be assigned by then.
  AudioSource* MakeSource(AssetRef<AudioClip> clip, bool playOnAwake = false, bool loop = false) {
    GameObject* go = world.CreateObject("Speaker");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = playOnAwake;
    s->loop = loop;
    go->SetActive(true);
    return s;
  }
  World world;
};

TEST_F(AudioTest, GlobalPauseHoldsPositionAndResumes) {
  AudioSource* music = MakeSource(Tone(2));
  AudioSource* menu = MakeSource(Tone(1.2f));
  menu->ignoreListenerPause = true;
  music->Play();
  menu->Play();
  // Under OpenAL Soft's null driver a device can be opened on a machine without sound hardware, so
  // one is required there. Otherwise the machine may have none, and the check is skipped.
  if (const char* d = std::getenv("ALSOFT_DRIVERS"); d && std::string_view(d) == "null") {
    EXPECT_TRUE(world.Get<AudioSystem>().hasDevice());
  }
  Run(0.5f);
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);

  AudioListener::SetPause(true);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(menu->isPlaying());
  AudioSource* late = MakeSource(Tone(2));
  late->Play();  // started during the pause: waits for it to end
  EXPECT_FALSE(late->isPlaying());
  // The menu clip is 1.2 s long and has now run 0.5 + 1 s, while the two paused sources have not
  // moved.
  Run(1);
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  EXPECT_NEAR(late->time(), 0.0f, 0.001f);
  EXPECT_FALSE(menu->isPlaying());  // played on through the pause, to its end

  AudioListener::SetPause(false);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(late->isPlaying());
  // 0.5 s before the pause and 0.5 s after it make 1.0; the second spent paused does not count.
  Run(0.5f);
  EXPECT_NEAR(music->time(), 1.0f, 0.02f);
}

TEST_F(AudioTest, ExplicitPauseHoldsPosition) {
  AudioSource* s = MakeSource(Tone(1));
  s->Play();
  Run(0.25f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Twice the length of the clip, so a source that kept running would have ended by now.
  Run(2);
  EXPECT_NEAR(s->time(), 0.25f, 0.02f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Run(0.5f);
  EXPECT_NEAR(s->time(), 0.75f, 0.02f);
}

TEST_F(AudioTest, ClipEndsAfterItsLengthUnlessLooping) {
  AudioSource* once = MakeSource(Tone(0.5f));
  AudioSource* looped = MakeSource(Tone(0.5f), false, true);
  once->Play();
  looped->Play();
  Run(0.4f);
  EXPECT_TRUE(once->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(once->isPlaying());
  // The position goes back to 0 at the end and does not stay at the clip's length.
  EXPECT_EQ(once->time(), 0);
  // 2.1 s in total: the looping source is in its fifth pass, at about 0.1 s, and is the only one
  // still counted as playing.
  Run(1.5f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_LT(looped->time(), 0.5f);
  EXPECT_EQ(world.Get<AudioSystem>().playingCount(), 1);
}

TEST_F(AudioTest, ClipsPlayOnWhileGameTimeStands) {
  Time::SetTimeScale(0);  // menus and panels sound while the game is frozen
  AudioSource* s = MakeSource(Tone(0.5f));
  s->Play();
  Run(0.3f);
  EXPECT_NEAR(s->time(), 0.3f, 0.02f);
  Run(0.3f);
  EXPECT_FALSE(s->isPlaying());
  // Reached even when a check above fails, since EXPECT does not leave the test.
  Time::SetTimeScale(1);
}

TEST_F(AudioTest, HalfPitchTakesTwiceAsLong) {
  AudioSource* s = MakeSource(Tone(0.5f));
  // At half speed the 0.5 s clip lasts 1 s, so it still plays at 0.9 s and is over at 1.1 s.
  s->pitch = 0.5f;
  s->Play();
  Run(0.9f);
  EXPECT_TRUE(s->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEveryEnable) {
  AudioSource* quiet = MakeSource(Tone(1), false);
  EXPECT_FALSE(quiet->isPlaying());
  AudioSource* s = MakeSource(Tone(1), true);
  // Activation alone starts it: no frame has been stepped yet.
  EXPECT_TRUE(s->isPlaying());
  Run(0.5f);
  // The countdown object: hiding it stops its sound, showing it starts it from the top.
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->gameObject()->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0, 0.001f);
}

TEST_F(AudioTest, DisablingOrDestroyingSilencesEverything) {
  AudioSource* s = MakeSource(Tone(1));
  s->Play();
  s->PlayOneShot(Tone(1), 0.5f);
  AudioSystem& audio = world.Get<AudioSystem>();
  // The source's own clip and its one-shot count separately. Disabling the source must end both.
  EXPECT_EQ(audio.playingCount(), 2);
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.playingCount(), 0);
  s->Play();  // a disabled source ignores Play
  EXPECT_FALSE(s->isPlaying());

  s->SetEnabled(true);
  s->Play();
  s->PlayOneShot(Tone(1));
  Destroy(s->gameObject());
  // Destroy is followed by one frame before the count is read.
  world.Step(1.0f / 60);
  EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioTest, OneShotsAndPointClipsEndOnTheirOwn) {
  AudioSource* s = MakeSource(Tone(2));
  s->PlayOneShot(Tone(0.3f));
  EXPECT_FALSE(s->isPlaying());  // isPlaying is about the source's own clip
  AudioSource::PlayClipAtPoint(Tone(0.5f), {10, 0, 5});
  AudioSystem& audio = world.Get<AudioSystem>();
  EXPECT_EQ(audio.playingCount(), 2);
  // At 0.4 s the 0.3 s one-shot is over and the 0.5 s clip at the point still sounds; by 0.6 s
  // both have ended.
  Run(0.4f);
  EXPECT_EQ(audio.playingCount(), 1);
  Run(0.2f);
  EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioTest, SeekBeforePlayStartsThere) {
  AudioSource* s = MakeSource(Tone(1));
  // The position set before Play is kept as the starting point. 0.8 + 0.25 = 1.05 s then passes
  // the end of the 1 s clip.
  s->SetTime(0.8f);
  s->Play();
  EXPECT_NEAR(s->time(), 0.8f, 1e-4f);
  Run(0.25f);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, CategoryVolumesAreClampedAndKept) {
  AudioSystem::SetCategoryVolume("music", 0.3f);
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("music"), 0.3f);
  // Above the range, so it is kept as 1. Categories that were never set, including unknown names,
  // also read as 1.
  AudioSystem::SetCategoryVolume("music", 4);
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("music"), 1);
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("effects"), 1);
  EXPECT_FLOAT_EQ(AudioSystem::CategoryVolume("unknown"), 1);
}

// --- clips

nlohmann::json Desc(const char* text) {
  return nlohmann::json::parse(text);
}

// The largest distance from zero, or 0 for an empty clip. Working in int matters for -32768, whose
// magnitude does not fit in int16_t.
int Peak(const AudioClip& c) {
  int peak = 0;
  for (int16_t s : c.samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(AudioClipTest, SynthesisedLengthAndSound) {
  struct Case {
    const char* desc;
    size_t frames;
  };
  // Without a start a note follows the one before it: 0.25 + 0.5 s at 8000 Hz is 6000 frames. With
  // "start": 0 the notes overlap and the longer one decides: 0.3 s at 10000 Hz is 3000. An
  // explicit length wins over a shorter note: 1 s at 22050 Hz.
  const Case cases[] = {
      // notes one after another
      {R"({"rate": 8000, "synth": [{"wave": "sine", "freq": 440, "duration": 0.25},
                                    {"wave": "square", "freq": 660, "duration": 0.5}]})",
       6000},
      // a chord: the second note starts with the first
      {R"({"rate": 10000, "synth": [{"wave": "saw", "freq": 220, "duration": 0.3},
                                     {"wave": "triangle", "freq": 330, "start": 0, "duration": 0.2}]})",
       3000},
      // padded to a loop of exactly one second
      {R"({"rate": 22050, "length": 1, "synth": [{"wave": "noise", "freq": 800, "freqEnd": 100,
                                                  "duration": 0.2}]})",
       22050},
  };
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::Synthesize("t", Desc(c.desc), error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frameCount(), c.frames) << c.desc;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / clip->frequency(), 1e-6f);
    EXPECT_GT(Peak(*clip), 3000) << c.desc;
    EXPECT_LT(std::abs(clip->samples().front()), 200) << "the attack starts from silence";
  }
}

TEST(AudioClipTest, SynthesisIsDeterministicAndChecked) {
  // Noise is the wave where repeatability is in doubt, so two clips built from the same
  // description must match sample for sample.
  const char* noise = R"({"seed": 7, "synth": [{"wave": "noise", "duration": 0.1}]})";
  std::string error;
  auto a = AudioClip::Synthesize("a", Desc(noise), error);
  auto b = AudioClip::Synthesize("b", Desc(noise), error);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->samples(), b->samples());

  // In order: no notes, an unknown wave, a zero duration, an unknown key in a note, an unknown key
  // at the top level, and text where a number belongs.
  const char* bad[] = {
      R"({"synth": []})",
      R"({"synth": [{"wave": "organ", "duration": 1}]})",
      R"({"synth": [{"duration": 0}]})",
      R"({"synth": [{"duration": 1, "colour": 3}]})",
      R"({"tempo": 120, "synth": [{"duration": 1}]})",
      R"({"synth": [{"freq": "high", "duration": 1}]})",
  };
  for (const char* d : bad) {
    // Cleared each time, so a message left by the previous case cannot pass for this one.
    error.clear();
    EXPECT_FALSE(AudioClip::Synthesize("bad", Desc(d), error)) << d;
    EXPECT_FALSE(error.empty()) << d;
  }
}

// Builds a WAV file in memory, with numbers written low byte first as the format requires. Samples
// are given as stored: signed for 16 bits, unsigned for 8 bits.
std::vector<uint8_t> Wav(int channels, int bits, int rate, const std::vector<int>& samples) {
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * bits / 8);
  tag("RIFF");
  // The RIFF size counts what follows it: 4 for "WAVE", 8 + 16 for the fmt chunk, 8 + 3 + 1 for
  // LIST with its pad byte, and 8 plus the samples for data.
  u32(4 + 8 + 16 + 8 + 3 + 1 + 8 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  // Format 1 is uncompressed PCM.
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  // Bytes per second: 8000 Hz, 2 channels and 16 bits give 32000.
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  tag("LIST");  // an odd-sized chunk to skip, with its pad byte
  // The size leaves out the pad byte, so a reader that skips exactly 3 bytes lands one byte before
  // "data" and misses it.
  u32(3);
  for (char c : {'a', 'b', 'c', '\0'}) out.push_back(static_cast<uint8_t>(c));
  tag("data");
  u32(dataBytes);
  for (int s : samples) {
    if (bits == 16)
      u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    else
      out.push_back(static_cast<uint8_t>(s));
  }
  return out;
}

TEST(AudioClipTest, ReadsPcmWav) {
  std::string error;
  // Six interleaved samples over two channels make three frames. The extremes of int16_t must come
  // through unchanged.
  auto w16 = Wav(2, 16, 8000, {100, -100, 32767, -32768, 0, 5});
  auto stereo = AudioClip::ParseWav("s", w16.data(), w16.size(), error);
  ASSERT_TRUE(stereo) << error;
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frameCount(), 3u);
  EXPECT_EQ(stereo->frequency(), 8000);
  EXPECT_EQ(stereo->samples(), (std::vector<int16_t>{100, -100, 32767, -32768, 0, 5}));

  // 8-bit samples are unsigned with silence at 128, so they are shifted down by 128 and scaled by
  // 256: 255 becomes 127 * 256 and 0 becomes -128 * 256.
  auto w8 = Wav(1, 8, 11025, {128, 255, 0});
  auto mono = AudioClip::ParseWav("m", w8.data(), w8.size(), error);
  ASSERT_TRUE(mono) << error;
  EXPECT_EQ(mono->samples(), (std::vector<int16_t>{0, 127 << 8, -128 << 8}));

  // A proper RIFF header with another form type: the first tag alone must not be enough to accept
  // a file.
  const uint8_t junk[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
  EXPECT_FALSE(AudioClip::ParseWav("j", junk, sizeof junk, error));
}

// The game's own sounds: each loads by name, sounds, and does not clip.
TEST(AudioClipTest, GameSoundsLoad) {
  RegisterAudioTypes();
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Assets::DataPath("sounds"))) {
    if (entry.path().extension() != ".json") continue;
    ++count;
    std::string name = entry.path().stem().string(), error;
    // Loaded by file name without extension. Load returns a general asset, so the cast also checks
    // that it really is an AudioClip.
    auto clip = std::dynamic_pointer_cast<AudioClip>(Assets::Load("AudioClip", name, &error));
    ASSERT_TRUE(clip) << name << ": " << error;
    EXPECT_GT(clip->length(), 0.05f) << name;
    EXPECT_LT(clip->length(), 20.0f) << name;
    EXPECT_GT(Peak(*clip), 4000) << name;
    // Counts samples at or next to full scale; fewer than one in 200 is tolerated.
    size_t clipped = 0;
    for (int16_t s : clip->samples()) clipped += (s >= 32767 || s <= -32767) ? 1 : 0;
    EXPECT_LT(clipped, clip->samples().size() / 200) << name << " is distorted";
  }
  // Without a minimum, an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(count, 10);
  std::string error;
  EXPECT_FALSE(Assets::Load("AudioClip", "no_such_sound", &error));
  // The message must name the sound that was asked for.
  EXPECT_NE(error.find("no_such_sound"), std::string::npos);
}

}  // namespace
}  // namespace sw
