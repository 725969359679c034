// The size of the frame being drawn, in pixels. The window keeps it in step with its drawable
// size; headless runs set it themselves. Before any window exists it is 1280 x 720.
#pragma once

namespace sw {

namespace Screen {
int width();
int height();
void SetSize(int width, int height);
// Pixels per point of the display (2 on a high-density phone screen, 1 on most desktops).
float dpiScale();
void SetDpiScale(float scale);
}  // namespace Screen

}  // namespace sw
