/*
 * Drives the static Application state and the two kinds of services behind it: a recording one
 * that stores URLs and quit requests, and a desktop one that starts an external opener. The state
 * is shared by the whole process, so the fixture resets it after each test. The desktop test puts
 * its own xdg-open on PATH, waits for the file that script writes and compares it with the URL
 * that went in.
 */
#include "engine/base/Application.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/Log.h"

namespace sw {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  void TearDown() override { Application::Reset(); }
};

TEST_F(ApplicationTest, RecordingServicesKeepCallsVerbatim) {
  auto& rec = dynamic_cast<RecordingServices&>(Application::Services());
  const std::string url = "https://x.test/?a=1&b=$(touch /tmp/pwned);echo 'hi' | cat `id` \"q\"";
  Application::OpenURL(url);
  ASSERT_EQ(rec.openedUrls.size(), 1u);
  EXPECT_EQ(rec.openedUrls[0], url);
  EXPECT_FALSE(Application::isQuitting());
  Application::Quit();
  EXPECT_TRUE(rec.quitRequested);
  EXPECT_TRUE(Application::isQuitting());
}

TEST_F(ApplicationTest, Defaults) {
  EXPECT_EQ(Application::identifier(), "com.stormwing.game");
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Application::SetIdentifier("org.example.other");
  Application::SetTargetFrameRate(30);
  // Null falls back to the recording services, so Services() still has an object to return.
  Application::SetServices(nullptr);
  EXPECT_NE(dynamic_cast<RecordingServices*>(&Application::Services()), nullptr);
  Application::Reset();
  EXPECT_EQ(Application::identifier(), "com.stormwing.game");
  EXPECT_EQ(Application::targetFrameRate(), -1);
}

// A stand-in xdg-open on PATH writes the argument it was given, so the test sees exactly what
// a browser would have received, and whether anything went through a shell.
TEST_F(ApplicationTest, DesktopOpenURLPassesOneArgumentWithoutShell) {
  const auto dir = std::filesystem::temp_directory_path() / ("sw-xdg-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto out = dir / "arg.txt", marker = dir / "pwned";
  {
    std::ofstream script(dir / "xdg-open");
    // Writing under a .tmp name and then renaming makes arg.txt appear only once complete, so the
    // wait below cannot read half of it. Its content is the argument count, a bar and the first
    // argument.
    script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\nmv \""
           << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  chmod((dir / "xdg-open").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The new directory goes first so that its xdg-open is found before an installed one.
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  auto desktop = MakeDesktopServices();
  Log::Capture log;
  const std::string url = "https://x.test/?q=a b&c=$(touch " + marker.string() + ");ls `id`";
  desktop->OpenURL(url);
  desktop->OpenURL("-h");
  desktop->OpenURL("file:///etc/passwd");
  // Only the last two calls are refused: one starts with a dash, as an option would, the other has
  // the file scheme.
  EXPECT_EQ(log.Count("refused"), 2u);

  // The script may still be running when OpenURL returns, so poll for at most 500 * 10 ms = 5 s.
  for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  setenv("PATH", oldPath.c_str(), 1);
  std::stringstream got;
  got << std::ifstream(out).rdbuf();
  EXPECT_EQ(got.str(), "1|" + url);
  // The marker would exist if a shell had expanded the $(touch ...) part of the URL.
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sw
