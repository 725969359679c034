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
#include <vector>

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

// Frames of the written file where either side is audible, split into bursts at gaps.
struct Burst {
  size_t first = 0, last = 0;
  double left = 0, right = 0;  // energy per side
};
std::vector<Burst> Bursts(const AudioClip& wav) {
  std::vector<Burst> out;
  const auto& s = wav.samples();
  const size_t gap = static_cast<size_t>(wav.frequency() / 20);
  for (size_t f = 0; f < wav.frameCount(); ++f) {
    const int l = s[2 * f], r = s[2 * f + 1];
    if (std::abs(l) < 300 && std::abs(r) < 300) continue;
    if (out.empty() || f - out.back().last > gap) out.push_back({f, f});
    out.back().last = f;
    out.back().left += double(l) * l;
    out.back().right += double(r) * r;
  }
  return out;
}

TEST(AudioWaveTest, PlayedClipsReachTheFile) {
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
    auto speaker = [&](const char* name, Vector3 at, float blend) {
      GameObject* go = world.CreateObject(name);
      go->SetActive(false);
      go->transform()->SetPosition(at);
      auto* source = go->AddComponent<AudioSource>();
      source->clip = clip;
      source->spatialBlend = blend;
      source->minDistance = 2;
      source->playOnAwake = false;
      go->SetActive(true);
      return source;
    };
    // The listener looks along +x, so +z is on its left (a positive turn about +y is clockwise
    // seen from above).
    GameObject* ears = world.CreateObject("Camera");
    ears->transform()->SetRotation(Euler(0, 90, 0));
    ears->AddComponent<AudioListener>();
    AudioSource* flat = speaker("Flat", {0, 0, 0}, 0);
    AudioSource* placed = speaker("Placed", {0, 0, 5}, 1);
    AudioListener::SetPause(false);
    flat->Play();
    ASSERT_TRUE(world.Get<AudioSystem>().hasDevice());
    // Playback runs in real time: step real frames until well past the clips' ends.
    auto start = std::chrono::steady_clock::now(), last = start;
    bool second = false;
    while (last - start < std::chrono::milliseconds(1000)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      auto now = std::chrono::steady_clock::now();
      world.Step(std::chrono::duration<float>(now - last).count());
      last = now;
      if (!second && now - start > std::chrono::milliseconds(450)) {
        placed->Play();
        second = true;
      }
    }
    EXPECT_FALSE(flat->isPlaying());
    EXPECT_FALSE(placed->isPlaying());
  }  // the last audio system closes the device, which completes the file

  auto written = AudioClip::ReadWav(Backend().wav.string(), error);
  ASSERT_TRUE(written) << error;
  ASSERT_EQ(written->channels(), 2);
  std::vector<Burst> bursts = Bursts(*written);
  ASSERT_EQ(bursts.size(), 2u) << "expected two beeps in " << written->length() << " s";
  const float rate = static_cast<float>(written->frequency());
  for (const Burst& b : bursts) EXPECT_NEAR((b.last - b.first) / rate, 0.3f, 0.06f);
  EXPECT_NEAR((bursts[1].first - bursts[0].first) / rate, 0.45f, 0.06f);
  // The flat source sounds on both sides alike; the placed one mostly on the left.
  EXPECT_NEAR(bursts[0].left / bursts[0].right, 1.0, 0.05);
  EXPECT_GT(bursts[1].left, 4 * bursts[1].right);
  // And further away it is quieter than the flat one.
  EXPECT_LT(bursts[1].left + bursts[1].right, bursts[0].left + bursts[0].right);
}

}  // namespace
}  // namespace sw
