/*
 * Keeps one in-memory copy of the player's settings in front of the saved store. Getters go
 * through Loaded(), which fills the copy on first use, and convert its whole numbers to factors,
 * enums or g. Setters change the copy, write it to the store and, for audio, shadows and touch
 * controls, pass the value on to the running system. Reload marks the copy stale, so the next
 * access reads the store again.
 */
#include "game/flow/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "kits/touch/TouchController.h"

namespace sw::game {

namespace {

// Held in the store's own units, so a volume of 0.8 is 80 here and a tilt of -1 g is -1000.
struct Values {
  bool loaded = false;
  int music = 100, effects = 100, sensitivity = 100, invertY = 0;
  int tiltX = 0, tiltY = 0, tiltZ = -1000;
  bool calibrated = false;
  int shadows = 1;
  int difficulty = 1;
};

// The function-local static is built on the first call, so it does not depend on the
// initialization order of other files.
Values& values() {
  static Values v;
  return v;
}

constexpr int kMaxTilt = 4000;  // [milli-g] more than any phone reports while held

// Read lazily so that accessors called every frame cost a load and a compare.
Values& Loaded() {
  Values& v = values();
  if (v.loaded) return v;
  KeyValueStore& s = SavedData::Store();
  v.music = s.GetInt(GameSettings::kMusicKey, 100, 0, 100);
  v.effects = s.GetInt(GameSettings::kEffectsKey, 100, 0, 100);
  // The bounds come out as 25 and 200 percent, the same limits SetSensitivity clamps to.
  v.sensitivity = s.GetInt(GameSettings::kSensitivityKey, 100,
                           static_cast<int>(GameSettings::kMinSensitivity * 100),
                           static_cast<int>(GameSettings::kMaxSensitivity * 100));
  v.invertY = s.GetInt(GameSettings::kInvertYKey, 0, 0, 1);
  v.shadows = s.GetInt(GameSettings::kShadowsKey, 1, 0, 2);
  // Asked for within 0 to 2 because the value directly indexes the three-entry factor tables
  // below.
  v.difficulty = s.GetInt(GameSettings::kDifficultyKey, 1, 0, 2);
  // A calibration is one reading: any part of it unusable drops all three.
  const auto x = s.FindInt(GameSettings::kTiltXKey, -kMaxTilt, kMaxTilt);
  const auto y = s.FindInt(GameSettings::kTiltYKey, -kMaxTilt, kMaxTilt);
  const auto z = s.FindInt(GameSettings::kTiltZKey, -kMaxTilt, kMaxTilt);
  if (x && y && z) {
    v.tiltX = *x;
    v.tiltY = *y;
    v.tiltZ = *z;
    v.calibrated = true;
  }
  v.loaded = true;
  return v;
}

// The touch controls keep their own copy under their keys; the settings screen is what the
// player sees, so it writes through to them and to any controller already running.
void ApplyControls(const Values& s) {
  SavedData::Store().SetInts({{GameSettings::kSensitivityKey, s.sensitivity},
                              {GameSettings::kInvertYKey, s.invertY},
                              {kits::TouchController::kSensitivityKey, s.sensitivity},
                              {kits::TouchController::kInvertYKey, s.invertY}});
  if (World* w = World::current())
    for (kits::TouchController* tc : w->FindObjectsOfType<kits::TouchController>(true)) {
      tc->sensitivity = static_cast<float>(s.sensitivity) / 100.0f;
      tc->invertY = s.invertY != 0;
    }
}

// Clamps before rounding to the nearest percent: 0.256 becomes 26, where truncation would give 25,
// and 3.0 with an upper limit of 2 becomes 200.
int Percent(float v, float lo, float hi) {
  return static_cast<int>(std::lround(std::clamp(v, lo, hi) * 100.0f));
}

void Store(const char* key, int value) {
  SavedData::Store().SetInt(key, value);
}

void ApplyAudio(const Values& v) {
  AudioSystem::SetCategoryVolume("music", v.music / 100.0f);
  AudioSystem::SetCategoryVolume("effects", v.effects / 100.0f);
}

// Shadow quality belongs to a world's renderer. With no current world nothing is set here, and a
// later Apply() hands the value to the world current then.
void ApplyShadows(const Values& v) {
  if (World* w = World::current()) w->Get<Renderer>().SetShadowQuality(ShadowQuality(v.shadows));
}

}  // namespace

float GameSettings::musicVolume() {
  return Loaded().music / 100.0f;
}
float GameSettings::effectsVolume() {
  return Loaded().effects / 100.0f;
}
float GameSettings::sensitivity() {
  return Loaded().sensitivity / 100.0f;
}
bool GameSettings::invertY() {
  return Loaded().invertY != 0;
}
ShadowQuality GameSettings::shadows() {
  return ShadowQuality(Loaded().shadows);
}
Difficulty GameSettings::difficulty() {
  return Difficulty(Loaded().difficulty);
}

// Normal leaves the switch for the shared return, so a value outside the enum is also named
// "NORMAL".
const char* GameSettings::DifficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Easy:
      return "EASY";
    case Difficulty::Hard:
      return "HARD";
    case Difficulty::Normal:
      break;
  }
  return "NORMAL";
}

namespace {
// Easy, Normal, Hard.
constexpr float kDamage[] = {0.6f, 1, 1.4f};
constexpr float kAccuracy[] = {0.6f, 1, 1.4f};
constexpr float kAggression[] = {0.7f, 1, 1.3f};
}  // namespace

// The enum order is the table index: a blow of 10 scaled by this factor costs 6 on Easy and 14 on
// Hard.
float GameSettings::enemyDamage() {
  return kDamage[Loaded().difficulty];
}
float GameSettings::enemyAccuracy() {
  return kAccuracy[Loaded().difficulty];
}
float GameSettings::enemyAggression() {
  return kAggression[Loaded().difficulty];
}

bool GameSettings::tiltCalibrated() {
  return Loaded().calibrated;
}

Vector3 GameSettings::tiltNeutral() {
  const Values& v = Loaded();
  return Vector3(v.tiltX, v.tiltY, v.tiltZ) / 1000.0f;
}

void GameSettings::SetMusicVolume(float v) {
  Values& s = Loaded();
  s.music = Percent(v, 0, 1);
  Store(kMusicKey, s.music);
  ApplyAudio(s);
}

void GameSettings::SetEffectsVolume(float v) {
  Values& s = Loaded();
  s.effects = Percent(v, 0, 1);
  Store(kEffectsKey, s.effects);
  ApplyAudio(s);
}

// Loaded() has to come first: ApplyControls saves sensitivity and inversion together, so an unread
// copy would overwrite the player's saved inversion with the default.
void GameSettings::SetSensitivity(float v) {
  Values& s = Loaded();
  s.sensitivity = Percent(v, kMinSensitivity, kMaxSensitivity);
  ApplyControls(s);
}

void GameSettings::SetInvertY(bool on) {
  Values& s = Loaded();
  s.invertY = on ? 1 : 0;
  ApplyControls(s);
}

void GameSettings::SetTiltNeutral(const Vector3& g) {
  Values& s = Loaded();
  s.tiltX = static_cast<int>(std::lround(g.x * 1000.0f));
  s.tiltY = static_cast<int>(std::lround(g.y * 1000.0f));
  s.tiltZ = static_cast<int>(std::lround(g.z * 1000.0f));
  s.calibrated = true;
  // One transaction: a crash in between must not leave a calibration of two readings.
  SavedData::Store().SetInts({{kTiltXKey, s.tiltX}, {kTiltYKey, s.tiltY}, {kTiltZKey, s.tiltZ}});
}

void GameSettings::SetShadows(ShadowQuality q) {
  Values& s = Loaded();
  s.shadows = std::clamp(static_cast<int>(q), 0, 2);
  Store(kShadowsKey, s.shadows);
  ApplyShadows(s);
}

// Nothing is pushed to running enemies. The factor getters give the new value on their next call,
// while brutes already scaled by LevelManager keep their numbers until a mission starts again.
void GameSettings::SetDifficulty(Difficulty d) {
  Values& s = Loaded();
  s.difficulty = std::clamp(static_cast<int>(d), 0, 2);
  Store(kDifficultyKey, s.difficulty);
}

void GameSettings::Calibrate() {
  SetTiltNeutral(Input::acceleration());
}

void GameSettings::Apply() {
  ApplyAudio(Loaded());
  ApplyShadows(Loaded());
}

// Reads nothing itself, so StartNewRun can call it right after closing the store.
void GameSettings::Reload() {
  values().loaded = false;
}

}  // namespace sw::game
