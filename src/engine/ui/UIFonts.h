// The interface's fonts, baked once per process into one atlas that every UI context shares:
// DejaVu Sans regular and bold at a small and a large size, so that both labels and titles stay
// crisp. Falls back to the library's built-in font when the TTF files are missing.
#pragma once

struct ImFont;
struct ImFontAtlas;

namespace sw::uifonts {

ImFontAtlas* Atlas();
// The best baked face for text drawn at px screen pixels.
ImFont* Pick(float px, bool bold);
// True when the DejaVu files were found.
bool HaveTrueType();

}  // namespace sw::uifonts
