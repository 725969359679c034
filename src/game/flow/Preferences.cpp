#include "game/flow/Preferences.h"

#include "engine/storage/KeyValueStore.h"

namespace sw::game {

std::unique_ptr<Preferences>& Preferences::instance() {
  static std::unique_ptr<Preferences> one;
  return one;
}

Preferences& Preferences::Instance() {
  auto& one = instance();
  if (!one) one = std::make_unique<Preferences>();
  return *one;
}

Preferences::Preferences() {
  _level = 1;
  _rateUs = 1;
  Load();
}

void Preferences::Load() {
  KeyValueStore& store = SavedData::Store();
  _isRate = store.GetInt(kIsRateKey, 0);
  _level = store.GetInt(kLevelKey, 1);
  _coins = store.GetInt(kCoinsKey, 0);
  _rateUs = store.GetInt(kRateUsKey, 1);
}

void Preferences::Save() {
  KeyValueStore& store = SavedData::Store();
  store.SetInt(kIsRateKey, _isRate);
  store.SetInt(kLevelKey, _level);
  store.SetInt(kCoinsKey, _coins);
  store.SetInt(kRateUsKey, _rateUs);
  store.Save();
}

void Preferences::Reset() {
  KeyValueStore& store = SavedData::Store();
  store.DeleteAll();
  store.Save();
  Load();
}

void Preferences::SetLevel(int v) {
  _level = v;
  Save();
}
void Preferences::SetCoins(int v) {
  _coins = v;
  Save();
}
void Preferences::SetRateUs(int v) {
  _rateUs = v;
  Save();
}
void Preferences::SetIsRate(int v) {
  _isRate = v;
  Save();
}

}  // namespace sw::game
