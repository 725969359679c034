// The browser's side of the platform: what a phone's browser gives the game besides SDL's
// window, keys, touches and pads. The page (site/index.html) and web_platform.js call in here;
// the loop and the app call out.
//   motion sensor   devicemotion's accelerationIncludingGravity (m/s^2, device axes) becomes
//                   the accelerometer in g, as a phone's sensor does on the desktop build;
//                   the screen's orientation angle turns it to the picture
//   page life       a hidden page (another tab, the phone locked) and a held one (a portrait
//                   screen) pause the game as a lost focus does on the desktop
//   back            the phone's back gesture (history back) presses the back key
//   links           open in a new tab
//   saves           the saved store's folder is in IndexedDB: written through after every
//                   change, and a change made in another tab is applied here too
#pragma once

#include <memory>

#include "engine/base/Application.h"

namespace sw {
class SdlInput;
}

namespace sw::web {

// The folder the page mounts on IndexedDB before the game starts.
inline constexpr const char* kSaveDirectory = "/save";

// The loop's input feed receives the sensor and the back key while attached.
void AttachInput(SdlInput& feed);
void DetachInput(SdlInput& feed);
bool PageVisible();
bool PageHeld();
// The loop stopped (a quit, a frame limit): the page is told, for its tests and its notice.
void Stopped();
// Links open in a new tab; nothing quits a page.
std::unique_ptr<ApplicationServices> MakeBrowserServices();
// Every change of the saved store is written to IndexedDB and told to the other tabs.
void InstallSaveSync();

}  // namespace sw::web
