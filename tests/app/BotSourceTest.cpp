// The bot plays from what a player sees: of its sources only the view (BotView.cpp) reads the
// game or the kits; the modes and the pad name none of their types.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(BotSource, OnlyTheViewNamesTheGame) {
  for (const char* name : {"Bot.h", "Bot.cpp", "BotHero.cpp", "BotJet.cpp", "BotView.h"}) {
    std::ifstream in(std::string(SW_SOURCE_DIR "/src/app/") + name);
    ASSERT_TRUE(in) << name;
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      for (const char* mark : {"#include \"game/", "#include \"kits/", "game::", "kits::"})
        EXPECT_EQ(line.find(mark), std::string::npos) << name << ":" << lineNo << ": " << line;
    }
  }
}

}  // namespace
