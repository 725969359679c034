/*
 * Keeps one process-wide set of frame size, display scale and rotation, and turns device-axis
 * readings into picture axes by the rotation last set.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace sw::Screen {

namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpiScale = 1;
ScreenRotation gRotation = ScreenRotation::R0;
}  // namespace

int width() {
  return gWidth;
}
int height() {
  return gHeight;
}
void SetSize(int w, int h) {
  // A 0 x 0 size is stored as 1 x 1, so dividing by either is defined.
  gWidth = std::max(1, w);
  gHeight = std::max(1, h);
}
float dpiScale() {
  return gDpiScale;
}
void SetDpiScale(float s) {
  gDpiScale = s > 0 ? s : 1;
}

ScreenRotation rotation() {
  return gRotation;
}
void SetRotation(ScreenRotation r) {
  gRotation = r;
}
Vector2 DeviceToScreen(Vector2 d) {
  switch (gRotation) {
    case ScreenRotation::R90:
      // For example, (1, 0) becomes (0, -1).
      return {d.y, -d.x};
    case ScreenRotation::R180:
      return {-d.x, -d.y};
    case ScreenRotation::R270:
      return {-d.y, d.x};
    case ScreenRotation::R0:
      break;
  }
  return d;
}

}  // namespace sw::Screen
