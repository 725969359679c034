/*
 * Builds clips of 16-bit samples from PCM WAV data or from a JSON list of notes that is rendered
 * here. LoadNamed picks the source and hands over to ReadWav or Synthesize, and both paths end in
 * FromSamples. Expected failures return null with a message in error, to which the outer functions
 * add the path. Rendering takes its noise from a seed in the description, so the same description
 * gives the same samples on a given build.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/scene/Assets.h"

namespace sw {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kMaxSynthLength = 60;  // [s] longer descriptions are certainly mistakes

// Assembles little-endian bytes one by one, whatever the host's byte order or the pointer's
// alignment: 44 AC 00 00 in hex gives 44100. The top byte is cast first so that its shift cannot
// run into a sign bit.
uint32_t U32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Defaults for keys a note leaves out. Times are in seconds, and freqEnd = 0 means a steady pitch.
struct Note {
  Wave wave = Wave::Sine;
  double freq = 440, freqEnd = 0;
  double start = 0, duration = 0.2;
  double volume = 0.8;
  double attack = 0.01, decay = 0.05, sustain = 0.7, release = 0.05;
};

// Attack, decay to the sustain level, hold, then release over the note's last seconds. Phases
// that do not fit the note are shrunk in proportion.
double Envelope(const Note& n, double t) {
  double a = n.attack, d = n.decay, r = n.release;
  // Attack 0.1, decay 0.1 and release 0.2 in a note of 0.2 s are halved to 0.05, 0.05 and 0.1.
  if (double sum = a + d + r; sum > n.duration && sum > 0) {
    double k = n.duration / sum;
    a *= k, d *= k, r *= k;
  }
  // A phase of length 0 fails its comparison, so its division is not reached.
  auto held = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1 - (1 - n.sustain) * (u - a) / d;
    return n.sustain;
  };
  double untilEnd = n.duration - t;
  // The release falls from the level held at its start, which avoids a click even when sustain was
  // not reached. With the default values, it starts at 0.15 s from 0.7 and is at 0.35 by 0.175 s.
  double level = untilEnd < r ? held(n.duration - r) * untilEnd / r : held(t);
  return std::clamp(level, 0.0, 1.0);
}

// Adds the note to what is already in mix, so notes may overlap; the part beyond the end of mix is
// cut. Sums may leave [-1, 1] here and are clamped by Synthesize.
void RenderNote(const Note& n, uint32_t seed, int rate, std::vector<float>& mix) {
  const size_t first = static_cast<size_t>(std::llround(n.start * rate));
  const size_t count = static_cast<size_t>(std::llround(n.duration * rate));
  const bool sweep = n.freqEnd > 0 && n.freq > 0 && n.freqEnd != n.freq;
  const double ratio = sweep ? n.freqEnd / n.freq : 1;
  // The shifts of the noise generator turn 0 into 0 for good, so it needs another start value.
  uint32_t rng = seed ? seed : 0x9e3779b9u;
  double phase = 0, lowpass = 0;
  for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Sweeps by equal ratios in equal times, as pitch is heard: 400 to 1600 Hz passes 800 halfway.
    // This is why both ends must be above 0.
    const double f = sweep ? n.freq * std::pow(ratio, t / n.duration) : n.freq;
    double s = 0;
    switch (n.wave) {
      case Wave::Sine:
        s = std::sin(2 * kPi * phase);
        break;
      // A rounded square: the hard-edged one buzzes unpleasantly at this sample rate.
      case Wave::Square:
        s = std::clamp(3 * std::sin(2 * kPi * phase), -1.0, 1.0);
        break;
      case Wave::Saw:
        s = 2 * phase - 1;
        break;
      case Wave::Triangle:
        s = 4 * std::abs(phase - 0.5) - 1;
        break;
      case Wave::Noise: {
        rng ^= rng << 13, rng ^= rng >> 17, rng ^= rng << 5;
        // Maps the 32-bit value to [-1, 1).
        double white = static_cast<double>(rng) / 2147483648.0 - 1;
        if (f <= 0) {
          s = white;
        } else {
          // One-pole low-pass with its cutoff at f. At 1000 Hz and a rate of 22050, alpha is about
          // 0.25 and the gain below about 2; the gain stops growing at 4, when alpha falls to
          // 1/16.
          double alpha = 1 - std::exp(-2 * kPi * f / rate);
          lowpass += alpha * (white - lowpass);
          // Low-passed noise loses level with its bandwidth; give some of it back.
          s = std::clamp(lowpass * std::min(4.0, 1 / std::sqrt(alpha)), -1.0, 1.0);
        }
        break;
      }
    }
    // Phase counts cycles and is summed step by step, so a changing frequency causes no jump. It
    // is wrapped into [0, 1) because the saw and triangle formulas expect that range.
    phase += f / rate;
    phase -= std::floor(phase);
    mix[first + i] += static_cast<float>(s * n.volume * Envelope(n, t));
  }
}

// A missing key is no error and leaves the caller's default in out; false means the value has the
// wrong type.
bool ReadNumber(const nlohmann::json& obj, const char* key, double& out, std::string& error) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) {
    error = std::string("\"") + key + "\" must be a number";
    return false;
  }
  out = it->get<double>();
  return true;
}

// Fills n over its defaults. Unknown keys are refused, so a misspelt one is reported instead of
// silently ignored.
bool ParseNote(const nlohmann::json& j, double previousEnd, Note& n, std::string& error) {
  static const char* const kKeys[] = {"wave",   "freq",   "freqEnd", "start",   "duration",
                                      "volume", "attack", "decay",   "sustain", "release"};
  if (!j.is_object()) {
    error = "a note must be an object";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(std::begin(kKeys), std::end(kKeys),
                     [&](const char* k) { return it.key() == k; })) {
      error = "unknown note key \"" + it.key() + "\"";
      return false;
    }
  std::string wave = j.value("wave", "sine");
  if (wave == "sine")
    n.wave = Wave::Sine;
  else if (wave == "square")
    n.wave = Wave::Square;
  else if (wave == "saw")
    n.wave = Wave::Saw;
  else if (wave == "triangle")
    n.wave = Wave::Triangle;
  else if (wave == "noise")
    n.wave = Wave::Noise;
  else {
    error = "unknown wave \"" + wave + "\"";
    return false;
  }
  // Noise is unfiltered unless the note gives a freq, so its default must be replaced before the
  // keys are read.
  if (n.wave == Wave::Noise) n.freq = 0;
  // Without a start of its own, a note follows the one before it in the list.
  n.start = previousEnd;
  for (auto [key, field] : {std::pair{"freq", &n.freq},
                            {"freqEnd", &n.freqEnd},
                            {"start", &n.start},
                            {"duration", &n.duration},
                            {"volume", &n.volume},
                            {"attack", &n.attack},
                            {"decay", &n.decay},
                            {"sustain", &n.sustain},
                            {"release", &n.release}})
    if (!ReadNumber(j, key, *field, error)) return false;
  // Envelope and the sweep divide by the duration, so 0 is refused as well.
  if (n.duration <= 0 || n.start < 0 || n.attack < 0 || n.decay < 0 || n.release < 0 ||
      n.freq < 0 || n.freqEnd < 0) {
    error = "a note needs a positive duration and no negative times or frequencies";
    return false;
  }
  return true;
}

}  // namespace

// Channels and frequency are raised to at least 1, which keeps the division for the length valid.
// Two seconds at 22050 Hz are 44100 frames.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int channels, int frequency,
                                                  std::vector<int16_t> samples) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->channels_ = std::max(1, channels);
  clip->frequency_ = std::max(1, frequency);
  clip->samples_ = std::move(samples);
  clip->length_ = static_cast<float>(clip->frameCount()) / static_cast<float>(clip->frequency_);
  return clip;
}

// Walks the chunks after the 12-byte header and remembers where the samples lie. They are
// converted after the walk, so the order of the fmt and data chunks does not matter; other chunks
// are skipped.
std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name, const uint8_t* data, size_t size,
                                               std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  int channels = 0, rate = 0, bits = 0;
  const uint8_t* pcm = nullptr;
  size_t pcmSize = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint8_t* chunk = data + at;
    size_t len = U32(chunk + 4);
    // A chunk may claim more bytes than the file holds; what is there gets used.
    size_t avail = std::min(len, size - at - 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
      uint16_t format = U16(chunk + 8);
      // The extensible form keeps the real format code in the first two bytes of its sub-format,
      // 24 bytes into the chunk's body.
      if (format == 0xFFFE && avail >= 26) format = U16(chunk + 8 + 24);  // extensible
      if (format != 1) {
        error = "only uncompressed PCM is supported";
        return nullptr;
      }
      channels = U16(chunk + 10);
      rate = static_cast<int>(U32(chunk + 12));
      bits = U16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = chunk + 8;
      pcmSize = avail;
    }
    // Chunks are padded to an even size: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + len + (len & 1);
  }
  if (!pcm || channels == 0) {
    error = "missing fmt or data chunk";
    return nullptr;
  }
  if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0) {
    error = "unsupported format: " + std::to_string(channels) + " channels, " +
            std::to_string(bits) + " bits";
    return nullptr;
  }
  std::vector<int16_t> samples;
  const size_t frameBytes = static_cast<size_t>(channels * bits / 8);
  // Whole frames count, a partial one at the end is dropped: 10 bytes of 16-bit stereo give 2
  // frames, 4 samples.
  samples.resize(pcmSize / frameBytes * channels);
  // 8-bit WAV samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255 becomes
  // 32512.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = bits == 16 ? static_cast<int16_t>(U16(pcm + 2 * i))
                            : static_cast<int16_t>((pcm[i] - 128) << 8);
  return FromSamples(std::move(name), channels, rate, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::ReadWav(const std::string& path, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto clip =
      ParseWav(std::filesystem::path(path).stem().string(), bytes.data(), bytes.size(), error);
  if (!clip) error = path + ": " + error;
  return clip;
}

// Checks the whole description and parses its notes before rendering, then mixes them into one
// mono buffer.
std::shared_ptr<AudioClip> AudioClip::Synthesize(std::string name, const nlohmann::json& desc,
                                                 std::string& error) {
  auto fail = [&](std::string message) {
    error = "sound \"" + name + "\": " + message;
    return nullptr;
  };
  if (!desc.is_object()) return fail("the description must be an object");
  for (auto it = desc.begin(); it != desc.end(); ++it)
    if (it.key() != "synth" && it.key() != "rate" && it.key() != "seed" && it.key() != "volume" &&
        it.key() != "length" && it.key() != "name")
      return fail("unknown key \"" + it.key() + "\"");
  auto notesIt = desc.find("synth");
  if (notesIt == desc.end() || !notesIt->is_array() || notesIt->empty())
    return fail("\"synth\" must be a non-empty list of notes");
  // A negative length stands for one not given; the end of the latest note replaces it below.
  double rate = 22050, seed = 1, volume = 1, length = -1;
  std::string e;
  if (!ReadNumber(desc, "rate", rate, e) || !ReadNumber(desc, "seed", seed, e) ||
      !ReadNumber(desc, "volume", volume, e) || !ReadNumber(desc, "length", length, e))
    return fail(e);
  if (rate < 4000 || rate > 96000) return fail("\"rate\" must lie in [4000, 96000] Hz");

  std::vector<Note> notes;
  double end = 0, previousEnd = 0;
  for (const auto& j : *notesIt) {
    Note n;
    if (!ParseNote(j, previousEnd, n, e))
      return fail("note " + std::to_string(notes.size()) + ": " + e);
    previousEnd = n.start + n.duration;
    // The last note in the list need not end last. After a 1 s note and a 0.2 s note that both
    // start at 0, the next one starts at 0.2 by default, while end stays 1.
    end = std::max(end, previousEnd);
    notes.push_back(n);
  }
  if (length < 0) length = end;
  if (length <= 0 || length > kMaxSynthLength) return fail("length out of range");

  const int irate = static_cast<int>(rate);
  // A length beyond the notes leaves silence at the end; a shorter one cuts them.
  std::vector<float> mix(static_cast<size_t>(std::llround(length * irate)), 0.0f);
  // The index goes into the seed so that two noise notes in one sound differ.
  for (size_t i = 0; i < notes.size(); ++i)
    RenderNote(notes[i],
               static_cast<uint32_t>(seed) * 2654435761u + static_cast<uint32_t>(i) * 40503u + 1u,
               irate, mix);
  std::vector<int16_t> samples(mix.size());
  // Volume scales the sum before the clamp, so loud overlaps flatten at full scale instead of
  // wrapping round in 16 bits.
  for (size_t i = 0; i < mix.size(); ++i)
    samples[i] = static_cast<int16_t>(
        std::lround(std::clamp(mix[i] * static_cast<float>(volume), -1.0f, 1.0f) * 32767.0f));
  return FromSamples(std::move(name), 1, irate, std::move(samples));
}

// An extension in the name is dropped and does not choose the format: "hit.json" still loads
// hit.wav if that exists. A WAV that fails to parse is an error, without falling back to the JSON.
std::shared_ptr<AudioClip> AudioClip::LoadNamed(std::string_view name, std::string& error) {
  std::string base(name);
  if (base.size() > 4 && (base.ends_with(".wav") || base.ends_with(".json")))
    base.resize(base.rfind('.'));
  std::string wav = Assets::DataPath("sounds/" + base + ".wav");
  if (std::filesystem::exists(wav)) return ReadWav(wav, error);
  std::string json = Assets::DataPath("sounds/" + base + ".json");
  std::ifstream f(json);
  if (!f) {
    error = "no sound named \"" + base + "\" (looked for " + wav + " and " + json + ")";
    return nullptr;
  }
  nlohmann::json desc;
  try {
    desc = nlohmann::json::parse(f, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& ex) {
    error = json + ": " + ex.what();
    return nullptr;
  }
  auto clip = Synthesize(base, desc, error);
  if (!clip) error = json + ": " + error;
  return clip;
}

}  // namespace sw
