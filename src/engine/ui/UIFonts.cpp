#include "engine/ui/UIFonts.h"

#include <filesystem>

#include <imgui.h>

namespace sw::uifonts {

namespace {

constexpr float kSmall = 20;
constexpr float kLarge = 44;

struct Fonts {
  ImFontAtlas atlas;
  ImFont* regular[2] = {};
  ImFont* bold[2] = {};
  bool trueType = false;

  Fonts() {
    const char* dir = "/usr/share/fonts/truetype/dejavu/";
    const std::string regularPath = std::string(dir) + "DejaVuSans.ttf";
    const std::string boldPath = std::string(dir) + "DejaVuSans-Bold.ttf";
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190,
                                     0x2193, 0x2713, 0x2717, 0};
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 2;
    cfg.PixelSnapH = false;
    std::error_code ec;
    if (std::filesystem::exists(regularPath, ec)) {
      trueType = true;
      const float sizes[2] = {kSmall, kLarge};
      for (int i = 0; i < 2; ++i) {
        regular[i] = atlas.AddFontFromFileTTF(regularPath.c_str(), sizes[i], &cfg, ranges);
        if (std::filesystem::exists(boldPath, ec))
          bold[i] = atlas.AddFontFromFileTTF(boldPath.c_str(), sizes[i], &cfg, ranges);
        if (!bold[i]) bold[i] = regular[i];
      }
    }
    if (!regular[0]) {
      trueType = false;
      ImFont* f = atlas.AddFontDefault();
      regular[0] = regular[1] = bold[0] = bold[1] = f;
    }
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    atlas.Build();
  }
};

Fonts& Get() {
  // Never destroyed: contexts may outlive static destruction order in tests.
  static Fonts* fonts = new Fonts();
  return *fonts;
}

}  // namespace

ImFontAtlas* Atlas() {
  return &Get().atlas;
}

ImFont* Pick(float px, bool bold) {
  Fonts& f = Get();
  const int i = px > (kSmall * 1.3f) ? 1 : 0;
  return bold ? f.bold[i] : f.regular[i];
}

bool HaveTrueType() {
  return Get().trueType;
}

}  // namespace sw::uifonts
