// The game's folders depend on each other one way only, in the order src/game/README.md lists
// them: a file includes from its own folder and the folders listed before it, never after.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(SW_SOURCE_DIR) / "src/game";

// The numbered list of folders, "src/game" itself first.
std::vector<std::string> ListedOrder() {
  std::ifstream readme(kGame / "README.md");
  std::vector<std::string> order;
  for (std::string line; std::getline(readme, line);) {
    // "1. `flow`: ..."
    const size_t dot = line.find(". `");
    if (dot == 0 || dot == std::string::npos || line.find_first_not_of("0123456789") != dot)
      continue;
    const size_t end = line.find('`', dot + 3);
    if (end == std::string::npos) continue;
    const std::string name = line.substr(dot + 3, end - dot - 3);
    order.push_back(name == "src/game" ? "" : name);
  }
  return order;
}

TEST(FolderOrder, EveryIncludeReachesOnlyAFolderListedBefore) {
  const std::vector<std::string> order = ListedOrder();
  ASSERT_FALSE(order.empty()) << "no folder list in src/game/README.md";
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  for (const auto& entry : fs::directory_iterator(kGame)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(rank.count(entry.path().filename().string()))
        << entry.path().filename() << " is not in the README's folder order";
  }

  // "game/flow/X.h" names the folder flow; "game/X.h" the game's own root.
  const std::string kInclude = "#include \"game/";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kGame)) {
    const fs::path& file = entry.path();
    if (file.extension() != ".h" && file.extension() != ".cpp") continue;
    // The one list of registrars stands above every folder.
    if (file.filename() == "GameTypes.cpp") continue;
    const std::string folder =
        file.parent_path() == kGame ? std::string() : file.parent_path().filename().string();
    ASSERT_TRUE(rank.count(folder)) << file;
    std::ifstream in(file);
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      const size_t at = line.find(kInclude);
      if (at == std::string::npos || line.find_first_not_of(" \t") != at) continue;
      ++checked;
      const std::string target = line.substr(at + kInclude.size());
      const size_t slash = target.find('/'), quote = target.find('"');
      const std::string to = slash < quote ? target.substr(0, slash) : std::string();
      ASSERT_TRUE(rank.count(to)) << file << ":" << lineNo << ": " << line;
      EXPECT_LE(rank[to], rank[folder])
          << file.lexically_relative(SW_SOURCE_DIR) << ":" << lineNo << " reaches up to "
          << (to.empty() ? "src/game" : to) << ": " << line;
    }
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
