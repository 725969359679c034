#include "game/flow/Preferences.h"

#include <limits>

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
  // A value the game could not have written (a level below 1, say) counts as missing: used,
  // it would lock every mission.
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  KeyValueStore& store = SavedData::Store();
  _isRate = store.GetInt(kIsRateKey, 0, 0, 1);
  _level = store.GetInt(kLevelKey, 1, 1, kMax);
  _coins = store.GetInt(kCoinsKey, 0, 0, kMax);
  _rateUs = store.GetInt(kRateUsKey, 1, 0, 1);
}

void Preferences::Save() {
  KeyValueStore& store = SavedData::Store();
  // One transaction: a crash leaves the four keys all old or all new.
  store.SetInts(
      {{kIsRateKey, _isRate}, {kLevelKey, _level}, {kCoinsKey, _coins}, {kRateUsKey, _rateUs}});
  store.Save();
}

void Preferences::Reset() {
  KeyValueStore& store = SavedData::Store();
  store.DeleteAll();
  store.Save();
  Load();
}

void Preferences::FitLevelTo(int missions) {
  if (missions < 1) return;
  _levelCap = missions;
  if (_level > missions) SavedData::Store().GetInt(kLevelKey, missions, 1, missions);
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
