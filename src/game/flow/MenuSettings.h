// The outgoing links of the menus. They are settings of the game, read from data/settings.json
// ({"privacyPolicyUrl": ..., "moreGamesUrl": ..., "storeDetailsUrl": ...}), so that a release
// changes its addresses without a rebuild.
#pragma once

#include <string>
#include <string_view>

namespace sw::game {

struct MenuSettings {
  std::string privacyPolicyUrl;  // the privacy-policy page
  std::string moreGamesUrl;      // the store page listing the maker's games
  std::string storeDetailsUrl;   // the store's app details page, without its query

  // Read once per data folder; a missing or broken file leaves the links empty (logged).
  static const MenuSettings& Get();
  // Forget what was read (tests that switch the data folder).
  static void Reload();

  // The app's own store page: storeDetailsUrl?id=<package identifier, URL-encoded>.
  static std::string StoreLink();
};

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string UrlEncode(std::string_view text);

}  // namespace sw::game
