#include "engine/render/Screen.h"

#include <algorithm>

namespace sw::Screen {

namespace {
int gWidth = 1280;
int gHeight = 720;
float gDpiScale = 1;
}  // namespace

int width() {
  return gWidth;
}
int height() {
  return gHeight;
}
void SetSize(int w, int h) {
  gWidth = std::max(1, w);
  gHeight = std::max(1, h);
}
float dpiScale() {
  return gDpiScale;
}
void SetDpiScale(float s) {
  gDpiScale = s > 0 ? s : 1;
}

}  // namespace sw::Screen
