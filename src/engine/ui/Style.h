// The one palette and the metrics every menu, panel and widget draws with, so that screens built
// by different scenes still look like one game. Sizes are reference pixels of the 800 x 480
// layout; canvases scale them with the screen.
#pragma once

#include "engine/math/Math.h"

namespace sw::style {

constexpr Color Rgb(int r, int g, int b, float a = 1.0f) {
  return Color(r / 255.0f, g / 255.0f, b / 255.0f, a);
}

// Surfaces
inline constexpr Color kPanel = Rgb(20, 27, 41, 0.94f);
inline constexpr Color kPanelRaised = Rgb(33, 43, 62);
inline constexpr Color kPanelEdge = Rgb(255, 255, 255, 0.07f);
inline constexpr Color kShadow = Rgb(0, 0, 0, 0.45f);
inline constexpr Color kScrim = Rgb(6, 9, 16, 0.6f);  // dims the game behind a dialog

// Buttons: amber primary on the dark panels
inline constexpr Color kButton = Rgb(242, 160, 40);
inline constexpr Color kButtonHighlighted = Rgb(250, 184, 82);
inline constexpr Color kButtonPressed = Rgb(201, 122, 18);
inline constexpr Color kButtonDisabled = Rgb(112, 121, 138);
inline constexpr Color kButtonText = Rgb(28, 22, 14);

// Text
inline constexpr Color kText = Rgb(238, 242, 248);
inline constexpr Color kTextDim = Rgb(150, 161, 180);
inline constexpr Color kAccent = Rgb(76, 201, 240);  // sliders, toggles, progress
inline constexpr Color kDanger = Rgb(235, 87, 87);

// Sliders and toggles
inline constexpr Color kTrack = Rgb(46, 57, 79);
inline constexpr Color kKnob = Rgb(245, 247, 250);

// Metrics [reference px]
inline constexpr float kButtonRadius = 12;
inline constexpr float kPanelRadius = 16;
inline constexpr float kShadowOffset = 4;  // downward
inline constexpr float kShadowSpread = 6;  // soft edge width
inline constexpr float kPressedSink = 2;   // a pressed button moves down by this much
inline constexpr float kTrackHeight = 10;
inline constexpr float kKnobRadius = 13;
inline constexpr float kDefaultFontSize = 24;
inline constexpr float kDisabledContentAlpha = 0.55f;  // labels on a disabled button

}  // namespace sw::style
