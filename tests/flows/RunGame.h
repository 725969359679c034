// Runs the game binary with the given arguments (ads off) and returns what it printed, the
// debug log included.
#pragma once

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

inline std::string RunGame(const std::string& args) {
  std::string cmd = "STORMWING_NO_ADS=1 " SW_BINARY_DIR "/stormwing " + args + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  std::string out;
  char buf[4096];
  while (pipe && fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}

// The JSON lines (the --dump frames) among what the game printed, in order.
inline std::vector<nlohmann::json> DumpLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line.front() == '{') lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The last of them, or null when there is none.
inline nlohmann::json LastLine(const std::string& out) {
  std::vector<nlohmann::json> lines = DumpLines(out);
  return lines.empty() ? nlohmann::json() : std::move(lines.back());
}
