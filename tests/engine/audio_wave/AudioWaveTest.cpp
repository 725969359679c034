// Renders through OpenAL's wave-file backend and measures what reached the "speaker". This owns
// its process: the backend is chosen when the device first opens.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/World.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

struct WaveBackend {
  fs::path dir = fs::temp_directory_path() / ("sw_wave_" + std::to_string(getpid()));
  fs::path wav = dir / "out.wav";
  fs::path conf = dir / "alsoft.conf";
  WaveBackend() {
    fs::create_directories(dir);
    std::ofstream(conf) << "[general]\nsample-type=int16\nchannels=stereo\nfrequency=44100\n"
                        << "[wave]\nfile=" << wav.string() << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  ~WaveBackend() { fs::remove_all(dir); }
};
const WaveBackend& Backend() {
  static WaveBackend backend;
  return backend;
}
// Before main, so that nothing opens the device with another backend first.
[[maybe_unused]] const WaveBackend& gBackend = Backend();

TEST(AudioWaveTest, PlayedClipReachesTheFile) {
  RegisterAudioTypes();
  std::string error;
  auto clip = AudioClip::Synthesize(
      "beep", nlohmann::json::parse(R"({"rate": 22050, "synth": [{"wave": "sine", "freq": 440,
          "duration": 0.3, "volume": 0.8, "attack": 0.005, "decay": 0.01, "sustain": 1,
          "release": 0.005}]})"),
      error);
  ASSERT_TRUE(clip) << error;
  {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateObject("Speaker");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    go->SetActive(true);
    AudioListener::SetPause(false);
    source->Play();
    ASSERT_TRUE(world.Get<AudioSystem>().hasDevice());
    // Playback runs in real time: step real frames until well past the clip's end.
    auto start = std::chrono::steady_clock::now(), last = start;
    while (last - start < std::chrono::milliseconds(600)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      auto now = std::chrono::steady_clock::now();
      world.Step(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    EXPECT_FALSE(source->isPlaying());
  }  // the last audio system closes the device, which completes the file

  auto written = AudioClip::ReadWav(Backend().wav.string(), error);
  ASSERT_TRUE(written) << error;
  ASSERT_EQ(written->channels(), 2);
  const auto& s = written->samples();
  size_t first = s.size(), last = 0, loud = 0;
  for (size_t i = 0; i < s.size(); i += 2) {
    if (std::abs(s[i]) < 300) continue;
    first = std::min(first, i / 2);
    last = i / 2;
    ++loud;
  }
  ASSERT_GT(loud, 0u) << "the file holds only silence (" << s.size() << " samples)";
  const float heard = static_cast<float>(last - first) / written->frequency();
  EXPECT_NEAR(heard, 0.3f, 0.06f);
  EXPECT_GT(static_cast<float>(loud) / written->frequency(), 0.15f);  // a sine, not clicks
}

}  // namespace
}  // namespace sw
