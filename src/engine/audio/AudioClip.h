// A sound as 16-bit PCM samples in memory: read from a WAV file or synthesised from a short
// description of notes (data/sounds/<name>.wav or <name>.json).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/TypeInfo.h"

namespace sw {

class AudioClip : public Asset {
 public:
  static constexpr const char* kAssetKind = "AudioClip";

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }  // [Hz]
  size_t frameCount() const { return channels_ ? samples_.size() / channels_ : 0; }
  float length() const { return length_; }                          // [s]
  const std::vector<int16_t>& samples() const { return samples_; }  // interleaved

  static std::shared_ptr<AudioClip> FromSamples(std::string name, int channels, int frequency,
                                                std::vector<int16_t> samples);
  // 8- or 16-bit PCM, mono or stereo.
  static std::shared_ptr<AudioClip> ReadWav(const std::string& path, std::string& error);
  static std::shared_ptr<AudioClip> ParseWav(std::string name, const uint8_t* data, size_t size,
                                             std::string& error);
  // {"rate": 22050, "seed": 1, "volume": 1, "length": [s, optional],
  //  "synth": [{"wave": "sine|square|saw|triangle|noise", "freq": 440, "freqEnd": 880,
  //             "start": [s, optional], "duration": 0.3, "volume": 0.8,
  //             "attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.1}, ...]}
  // A note without "start" begins where the previous one ended, so a list is a melody; notes
  // with a start overlap into chords. freqEnd sweeps the pitch over the note; for noise, freq is
  // a low-pass cutoff (0 = white). The clip lasts until the last note ends unless "length" says.
  static std::shared_ptr<AudioClip> Synthesize(std::string name, const nlohmann::json& desc,
                                               std::string& error);
  // data/sounds/<name>.wav, else data/sounds/<name>.json.
  static std::shared_ptr<AudioClip> LoadNamed(std::string_view name, std::string& error);

 private:
  friend class AudioSystem;
  int channels_ = 1;
  int frequency_ = 22050;
  float length_ = 0;
  std::vector<int16_t> samples_;
  // The device's copy; rebuilt when the device was reopened since.
  mutable uint32_t alBuffer_ = 0;
  mutable uint32_t alGeneration_ = 0;
};

}  // namespace sw
