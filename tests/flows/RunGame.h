// Runs the game binary with the given arguments (ads off) and returns what it printed, the
// debug log included.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

inline std::string RunGame(const std::string& args) {
  std::string cmd = "STORMWING_NO_ADS=1 " SW_BINARY_DIR "/stormwing " + args + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[4096];
  while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}
