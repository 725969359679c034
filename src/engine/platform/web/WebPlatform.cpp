#include "engine/platform/web/WebPlatform.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/platform/SdlInput.h"
#include "engine/render/Screen.h"
#include "engine/storage/KeyValueStore.h"

// web_platform.js
extern "C" {
void sw_web_install();
void sw_web_open_url(const char* url);
void sw_web_stopped();
void sw_web_saved(const char* key, int value, int deleted);
void sw_web_persist();
int sw_web_page_visible();
int sw_web_page_held();
}

namespace sw::web {

namespace {

SdlInput* gFeed = nullptr;
bool gApplyingOtherTab = false;  // a change heard from another tab is not told back to it

class BrowserServices : public ApplicationServices {
 public:
  void Quit() override {}
  void OpenURL(const std::string& url) override {
    if (Application::AcceptLink(url)) sw_web_open_url(url.c_str());
  }
  void SetCursorVisible(bool) override {}
  void SetCursorLocked(bool) override {}
};

}  // namespace

void AttachInput(SdlInput& feed) {
  gFeed = &feed;
  sw_web_install();
}
void DetachInput(SdlInput& feed) {
  if (gFeed == &feed) gFeed = nullptr;
}
bool PageVisible() {
  return sw_web_page_visible() != 0;
}
bool PageHeld() {
  return sw_web_page_held() != 0;
}
void Stopped() {
  sw_web_stopped();
}

std::unique_ptr<ApplicationServices> MakeBrowserServices() {
  return std::make_unique<BrowserServices>();
}

void InstallSaveSync() {
  KeyValueStore::SetWriteObserver([](const std::string& key, std::optional<int32_t> value) {
    if (gApplyingOtherTab)
      sw_web_persist();  // still written through, not told back
    else
      sw_web_saved(key.c_str(), value.value_or(0), value ? 0 : 1);
  });
}

}  // namespace sw::web

// Called by web_platform.js.
extern "C" {

// devicemotion's accelerationIncludingGravity: the reaction to gravity in m/s^2, device axes
// (+z out of the screen, so about +9.8 lying flat face up). The game wants the pull in g.
EMSCRIPTEN_KEEPALIVE void sw_web_motion(double x, double y, double z) {
  constexpr double kStandardGravity = 9.80665;
  if (sw::web::gFeed)
    sw::web::gFeed->SetDeviceAcceleration(-sw::Vector3{
        float(x / kStandardGravity), float(y / kStandardGravity), float(z / kStandardGravity)});
}

// The screen's orientation angle, counter-clockwise from the device's natural orientation
// (screen.orientation.angle).
EMSCRIPTEN_KEEPALIVE void sw_web_orientation(int angle) {
  switch (((angle % 360) + 360) % 360) {
    case 90:
      sw::Screen::SetRotation(sw::ScreenRotation::R270);
      break;
    case 180:
      sw::Screen::SetRotation(sw::ScreenRotation::R180);
      break;
    case 270:
      sw::Screen::SetRotation(sw::ScreenRotation::R90);
      break;
    default:
      sw::Screen::SetRotation(sw::ScreenRotation::R0);
      break;
  }
}

EMSCRIPTEN_KEEPALIVE void sw_web_back() {
  if (sw::web::gFeed) sw::web::gFeed->PressBack();
}

// A value saved in another tab of the game: applied to this tab's store.
EMSCRIPTEN_KEEPALIVE void sw_web_saved_elsewhere(const char* key, int value, int deleted) {
  sw::KeyValueStore& store = sw::SavedData::Store();
  sw::web::gApplyingOtherTab = true;
  if (key[0] == '\0' && deleted)
    store.DeleteAll();
  else if (deleted)
    store.DeleteKey(key);
  else
    store.SetInt(key, value);
  sw::web::gApplyingOtherTab = false;
}

}  // extern "C"
