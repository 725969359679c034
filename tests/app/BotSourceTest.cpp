// The bot plays from what a player sees: of its sources only the view (BotView.cpp) reads the
// game or the kits; the modes and the pad name none of their types.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(BotSource, OnlyTheViewNamesTheGame) {
  const std::regex game(R"re(#\s*include\s+"(game|kits)/|\b(game|kits)::)re");
  for (const char* name : {"Bot.h", "Bot.cpp", "BotHero.cpp", "BotJet.cpp", "BotView.h"}) {
    std::ifstream in(std::string(SW_SOURCE_DIR "/src/app/") + name);
    ASSERT_TRUE(in) << name;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      EXPECT_FALSE(std::regex_search(line, game)) << name << ":" << lineNo << ": " << line;
    }
  }
}

}  // namespace
