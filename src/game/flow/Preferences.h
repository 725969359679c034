// The saved progress: unlocked missions, coins and the two rating flags, kept in the saved
// key-value store and read back on first use. Every property write saves all four keys at once.
#pragma once

#include <memory>

namespace sw::game {

class Preferences {
 public:
  Preferences();
  static Preferences& Instance();

  // Keys, in the order Load reads them.
  static constexpr const char* kIsRateKey = "israte";
  static constexpr const char* kLevelKey = "level";
  static constexpr const char* kCoinsKey = "coins";
  static constexpr const char* kRateUsKey = "rateUs";

  void Load();
  void Save();
  // Deletes every key of the store (the menus' and the ad consent too), then loads defaults.
  void Reset();

  int Level() const { return _level < _levelCap ? _level : _levelCap; }
  void SetLevel(int v);
  // The screen in use has this many missions: a stored level past the last counts as the last
  // one (reported once by the store; the game never writes more). What is stored stays as it
  // is until the next win writes a level.
  void FitLevelTo(int missions);
  int Coins() const { return _coins; }
  void SetCoins(int v);
  int RateUs() const { return _rateUs; }
  void SetRateUs(int v);
  int isRate() const { return _isRate; }
  void SetIsRate(int v);

 private:
  friend void StartNewRun();
  static std::unique_ptr<Preferences>& instance();

  int _level = 1;              // highest unlocked mission, 1-based
  int _levelCap = 2147483647;  // the missions of the screen in use
  int _coins = 0;
  int _rateUs = 1;
  int _isRate = 0;
};

}  // namespace sw::game
