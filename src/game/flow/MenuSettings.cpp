/*
 * Keeps one copy of the links in memory and builds the store link from it. Get reads the file on
 * first use, after Reload, or when the data folder differs from the one last read.
 */
#include "game/flow/MenuSettings.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/scene/Assets.h"

namespace sw::game {

namespace {

struct Cache {
  std::string root;  // the data folder it was read from
  std::unique_ptr<MenuSettings> settings;
};

Cache& cache() {
  static Cache c;
  return c;
}

MenuSettings Read(const std::string& path) {
  MenuSettings s;
  std::ifstream in(path);
  if (!in) {
    Log::Error(path + ": cannot open the menu settings");
    return s;
  }
  try {
    // The last two arguments make the parser throw on bad JSON and accept comments in the file.
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    // A missing key gives an empty link; a value of the wrong type throws, and the links read
    // before it are kept.
    s.privacyPolicyUrl = doc.value("privacyPolicyUrl", std::string());
    s.moreGamesUrl = doc.value("moreGamesUrl", std::string());
    s.storeDetailsUrl = doc.value("storeDetailsUrl", std::string());
  } catch (const std::exception& e) {
    Log::Error(path + ": " + e.what());
  }
  return s;
}

}  // namespace

// The reference holds only until Reload or a change of data folder replaces the settings.
const MenuSettings& MenuSettings::Get() {
  Cache& c = cache();
  if (!c.settings || c.root != Assets::dataRoot()) {
    c.root = Assets::dataRoot();
    c.settings = std::make_unique<MenuSettings>(Read(Assets::DataPath("settings.json")));
  }
  return *c.settings;
}

void MenuSettings::Reload() {
  cache().settings.reset();
}

std::string MenuSettings::StoreLink() {
  return Get().storeDetailsUrl + "?id=" + UrlEncode(Application::identifier());
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Bytes are taken as unsigned so that c >> 4 stays within the 16 digits; a space, 32, becomes
  // %20.
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace sw::game
