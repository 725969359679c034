#include "engine/ui/UIFonts.h"

#include <filesystem>

#include <imgui.h>

namespace sw::uifonts {

namespace {

// Faces are picked so text is never magnified much: magnified glyphs blur, shrunk ones stay crisp.
constexpr int kFaces = 3;
constexpr float kSizes[kFaces] = {20, 34, 64};

struct Fonts {
  ImFontAtlas atlas;
  ImFont* regular[kFaces] = {};
  ImFont* bold[kFaces] = {};
  bool trueType = false;

  Fonts() {
    const char* dir = "/usr/share/fonts/truetype/dejavu/";
    const std::string regularPath = std::string(dir) + "DejaVuSans.ttf";
    const std::string boldPath = std::string(dir) + "DejaVuSans-Bold.ttf";
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190,
                                     0x2193, 0x2713, 0x2717, 0};
    // Horizontal oversampling keeps small text sharp at fractional positions; large glyphs
    // don't need it, and it would double the atlas.
    ImFontConfig small;
    small.OversampleH = 2;
    small.OversampleV = 1;
    ImFontConfig large = small;
    large.OversampleH = 1;
    std::error_code ec;
    if (std::filesystem::exists(regularPath, ec)) {
      trueType = true;
      for (int i = 0; i < kFaces; ++i) {
        ImFontConfig* cfg = i == 0 ? &small : &large;
        regular[i] = atlas.AddFontFromFileTTF(regularPath.c_str(), kSizes[i], cfg, ranges);
        if (std::filesystem::exists(boldPath, ec))
          bold[i] = atlas.AddFontFromFileTTF(boldPath.c_str(), kSizes[i], cfg, ranges);
        if (!bold[i]) bold[i] = regular[i];
      }
    }
    if (!regular[0]) {
      trueType = false;
      ImFont* f = atlas.AddFontDefault();
      for (int i = 0; i < kFaces; ++i) regular[i] = bold[i] = f;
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
  int i = 0;
  while (i + 1 < kFaces && px > kSizes[i] * 1.15f) ++i;
  return bold ? f.bold[i] : f.regular[i];
}

bool HaveTrueType() {
  return Get().trueType;
}

}  // namespace sw::uifonts
