// The files a fuzz target's regression test replays: what it once broke on and its seeds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace sw::fuzz {

inline std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file in the given folders of the source tree (their READMEs aside), sorted.
inline std::vector<std::filesystem::path> KeptCases(std::initializer_list<const char*> folders) {
  std::vector<std::filesystem::path> cases;
  for (const char* folder : folders)
    for (const auto& e : std::filesystem::directory_iterator(std::string(SW_SOURCE_DIR) + folder))
      if (e.is_regular_file() && e.path().filename() != "README.md") cases.push_back(e.path());
  std::sort(cases.begin(), cases.end());
  return cases;
}

}  // namespace sw::fuzz
