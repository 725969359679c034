// The size of the frame being drawn, in pixels. The window keeps it in step with its drawable
// size; headless runs set it themselves. Before any window exists it is 1280 x 720.
#pragma once

#include "engine/math/Math.h"

namespace sw {

// How the picture is turned against the device's own axes (the ones its accelerometer reports
// in), counter-clockwise as the user sees it. Desktops and landscape-native devices stay at 0.
enum class ScreenRotation { R0, R90, R180, R270 };

namespace Screen {
int width();
int height();
void SetSize(int width, int height);
// Pixels per point of the display (2 on a high-density phone screen, 1 on most desktops).
float dpiScale();
void SetDpiScale(float scale);
ScreenRotation rotation();
void SetRotation(ScreenRotation r);
// A device-axes reading (the accelerometer's x, y) in screen axes: x right, y up on the picture.
Vector2 DeviceToScreen(Vector2 device);
}  // namespace Screen

}  // namespace sw
