// Application services the game calls: quit, open a link, identity, platform, frame rate,
// cursor. Behind an interface so tests record calls instead of opening a browser.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace sw {

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer, WebGLPlayer };

class ApplicationServices {
 public:
  virtual ~ApplicationServices() = default;
  virtual void Quit() = 0;
  // Opens an address in the user's browser; never through a shell. An address that could not
  // be opened is handed to Application::ReportLinkFailure (from any thread).
  virtual void OpenURL(const std::string& url) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual void SetCursorLocked(bool locked) = 0;
};

// Desktop services: xdg-open spawned with an argument vector (the URL is one argument, no
// shell). Only http, https and mailto addresses are opened; others are refused with a warning.
// Quit only raises Application::isQuitting(), which the main loop watches. Not in the web
// build, whose services are the browser's (engine/platform/PlatformServices.h).
std::unique_ptr<ApplicationServices> MakeDesktopServices();

// Records every call; what tests and the headless runner use.
class RecordingServices : public ApplicationServices {
 public:
  void Quit() override { quitRequested = true; }
  void OpenURL(const std::string& url) override;
  void SetCursorVisible(bool v) override { cursorVisible = v; }
  void SetCursorLocked(bool l) override { cursorLocked = l; }
  bool quitRequested = false;
  bool cursorVisible = true;
  bool cursorLocked = false;
  bool linksFail = false;  // every address reports as not opened, like a desktop without browser
  std::vector<std::string> openedUrls;
};

namespace Application {
// Whether a platform's services may open this address: http, https and mailto only (no script
// or data addresses); a refusal is logged.
bool AcceptLink(const std::string& url);
void SetServices(std::unique_ptr<ApplicationServices> services);  // null: recording services
ApplicationServices& Services();
void Quit();
void OpenURL(const std::string& url);
// The app's package identifier (a setting; "com.stormwing.game" unless configured).
const std::string& identifier();
void SetIdentifier(std::string id);
RuntimePlatform platform();
int targetFrameRate();  // -1: as fast as vsync allows
void SetTargetFrameRate(int fps);
bool isQuitting();
// An address the services could not open, kept until the interface takes it to show it.
void ReportLinkFailure(const std::string& url);
bool TakeLinkFailure(std::string& url);
// Back to the defaults: recording services, default identifier and frame rate, not quitting.
void Reset();
}  // namespace Application

}  // namespace sw
