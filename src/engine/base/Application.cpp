/*
 * Forwards the game's quit and link requests to a replaceable services object and keeps the
 * process-wide state around it: identifier, frame rate, quit flag and the last link that failed.
 * On the desktop a link has its scheme checked, then goes to xdg-open, whose exit status a
 * detached thread waits for. Failures come back through ReportLinkFailure into one mutex-guarded
 * slot, which TakeLinkFailure empties. Recording services are in place until SetServices installs
 * others.
 */
#include "engine/base/Application.h"

#include <strings.h>
#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace sw {

namespace {

// A browser has no programs to start: its services are the platform's (platform/web).
#ifndef __EMSCRIPTEN__

class DesktopServices : public ApplicationServices {
 public:
  void Quit() override {}

  void OpenURL(const std::string& url) override {
    if (!Application::AcceptLink(url)) return;
    std::string arg0 = "xdg-open", arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so rc, not errno, goes to strerror.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
      Log::Error("OpenURL: cannot start xdg-open: " + std::string(std::strerror(rc)));
      Application::ReportLinkFailure(url);
      return;
    }
    // Reap it off the main thread: the browser hand-off can take a while.
    std::thread([pid, url] {
      int status = 0;
      // A signal can interrupt waitpid before the child has ended; EINTR therefore waits again.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      // xdg-open says so when it finds no browser (or no desktop to ask).
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Warning("OpenURL: no browser opened '" + url + "'");
        Application::ReportLinkFailure(url);
      }
    }).detach();
  }

  void SetCursorVisible(bool) override {}
  void SetCursorLocked(bool) override {}
};
#endif

struct State {
  std::unique_ptr<ApplicationServices> services = std::make_unique<RecordingServices>();
  std::string identifier = "com.stormwing.game";
  int targetFrameRate = -1;
  bool quitting = false;
  std::mutex linkMutex;  // the browser hand-off reports from its own thread
  std::string failedLink;
};

State& S() {
  // Built on first use, so calls made during static initialisation of other files find it ready.
  static State s;
  return s;
}

}  // namespace

void RecordingServices::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  if (linksFail) Application::ReportLinkFailure(url);
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<ApplicationServices> MakeDesktopServices() {
  return std::make_unique<DesktopServices>();
}
#endif

namespace Application {

bool AcceptLink(const std::string& url) {
  for (const char* scheme : {"http://", "https://", "mailto:"}) {
    const size_t n = std::strlen(scheme);
    if (url.size() > n && strncasecmp(url.c_str(), scheme, n) == 0) return true;
  }
  Log::Warning("OpenURL: refused '" + url + "' (only http, https and mailto are opened)");
  return false;
}

void SetServices(std::unique_ptr<ApplicationServices> services) {
  S().services = services ? std::move(services) : std::make_unique<RecordingServices>();
}

ApplicationServices& Services() {
  return *S().services;
}

void Quit() {
  // Raised here whichever services are installed, so DesktopServices::Quit can stay empty.
  S().quitting = true;
  S().services->Quit();
}

void OpenURL(const std::string& url) {
  S().services->OpenURL(url);
}

void ReportLinkFailure(const std::string& url) {
  std::lock_guard lock(S().linkMutex);
  // There is one slot: a newer failure replaces one not yet taken, and an empty string means none.
  S().failedLink = url;
}

bool TakeLinkFailure(std::string& url) {
  State& s = S();
  std::lock_guard lock(s.linkMutex);
  if (s.failedLink.empty()) return false;
  url = std::move(s.failedLink);
  // A moved-from string has unspecified contents; without the clear, the same failure could be
  // handed out twice.
  s.failedLink.clear();
  return true;
}

const std::string& identifier() {
  return S().identifier;
}
void SetIdentifier(std::string id) {
  S().identifier = std::move(id);
}

RuntimePlatform platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__EMSCRIPTEN__)
  return RuntimePlatform::WebGLPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

int targetFrameRate() {
  return S().targetFrameRate;
}
void SetTargetFrameRate(int fps) {
  S().targetFrameRate = fps;
}
bool isQuitting() {
  return S().quitting;
}

void Reset() {
  State& s = S();
  s.services = std::make_unique<RecordingServices>();
  // Read from a fresh State, so the default identifier is written in one place only.
  s.identifier = State{}.identifier;
  s.targetFrameRate = -1;
  s.quitting = false;
  std::lock_guard lock(s.linkMutex);
  s.failedLink.clear();
}

}  // namespace Application

}  // namespace sw
