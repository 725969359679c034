// The player's settings: music and effects volume, control sensitivity, inverted pitch, the
// tilt calibration, the shadow quality and the difficulty. Saved in the key-value store under keys
// of their own
// ("settings.*", whole numbers: percent and milli-g) and applied the moment they change. The touch
// controls and the jet read them through the static accessors.
#pragma once

#include "engine/math/Math.h"
#include "engine/render/Renderer.h"

namespace sw::game {

// How hard the enemies fight. Normal is the game as tuned; the others scale what enemies do.
enum class Difficulty { Easy, Normal, Hard };

class GameSettings {
 public:
  static constexpr const char* kMusicKey = "settings.musicVolume";        // [0, 100] percent
  static constexpr const char* kEffectsKey = "settings.effectsVolume";    // [0, 100] percent
  static constexpr const char* kSensitivityKey = "settings.sensitivity";  // percent of normal
  static constexpr const char* kInvertYKey = "settings.invertY";          // 0 or 1
  static constexpr const char* kTiltXKey = "settings.tiltX";              // neutral tilt [milli-g]
  static constexpr const char* kTiltYKey = "settings.tiltY";
  static constexpr const char* kTiltZKey = "settings.tiltZ";
  static constexpr const char* kShadowsKey = "settings.shadows";        // 0 off, 1 low, 2 high
  static constexpr const char* kDifficultyKey = "settings.difficulty";  // 0 easy, 1 normal, 2 hard

  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 2.0f;

  static float musicVolume();    // [0, 1]
  static float effectsVolume();  // [0, 1]
  static float sensitivity();    // [0.25, 2] factor on the touch axes and the tilt, 1 normal
  static bool invertY();         // pulling down pitches down instead of up
  // The accelerometer reading [g] when the device is held as the player plays; tilt controls
  // measure from it. (0, 0, -1) (lying flat) until calibrated.
  static Vector3 tiltNeutral();
  static bool tiltCalibrated();    // the player has set the neutral tilt in the settings
  static ShadowQuality shadows();  // low until the player picks another
  static Difficulty difficulty();  // normal until the player picks another
  static const char* DifficultyName(Difficulty d);  // "EASY", "NORMAL", "HARD"
  // What the difficulty does, each a factor that is 1 at Normal: the health enemies' blows and
  // rounds take; how close their aim comes (a larger factor, a tighter aim); how soon and how
  // often they attack (a larger factor, shorter waits and longer sight).
  static float enemyDamage();
  static float enemyAccuracy();
  static float enemyAggression();

  static void SetMusicVolume(float v);
  static void SetEffectsVolume(float v);
  static void SetSensitivity(float v);
  static void SetInvertY(bool on);
  static void SetTiltNeutral(const Vector3& g);
  static void SetShadows(ShadowQuality q);
  static void SetDifficulty(Difficulty d);
  // Takes the accelerometer's current reading as the neutral tilt.
  static void Calibrate();

  // Reads the store (once; again after Reload) and sets the audio category volumes and the
  // current world's shadow quality.
  static void Apply();
  // Forget what was read: the next use reads the store again (new run, tests).
  static void Reload();
};

}  // namespace sw::game
