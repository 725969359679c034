#include "engine/storage/KeyValueStore.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace sw {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sw-kv-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    path_ = (dir_ / "nested" / "saved.db").string();
  }
  void TearDown() override {
    SavedData::Close();
    fs::remove_all(dir_);
  }
  static std::string Slurp(const std::string& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }
  std::vector<fs::path> Aside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(fs::path(path_).parent_path()))
      if (e.path().filename().string().starts_with("saved.db.corrupt-")) found.push_back(e.path());
    return found;
  }
  fs::path dir_;
  std::string path_;
};

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST_F(KeyValueStoreTest, ValuesPersistAcrossReopen) {
  {
    KeyValueStore kv(path_);
    EXPECT_TRUE(kv.recoveredFrom().empty());
    kv.SetInt("level", 3);
    kv.SetInt("level", 4);
    kv.SetInt("neg", -17);
    kv.SetInt("min", kMin);
    kv.SetInt("max", kMax);
    kv.SetInt("zero", 0);
  }
  KeyValueStore kv(path_);
  EXPECT_EQ(kv.GetInt("level"), 4);
  EXPECT_EQ(kv.GetInt("neg"), -17);
  EXPECT_EQ(kv.GetInt("min", 1), kMin);
  EXPECT_EQ(kv.GetInt("max"), kMax);
  EXPECT_EQ(kv.GetInt("zero", 99), 0);
  EXPECT_EQ(kv.GetInt("missing", 99), 99);
  EXPECT_EQ(kv.Keys(), (std::vector<std::string>{"level", "max", "min", "neg", "zero"}));
}

TEST_F(KeyValueStoreTest, HasDeleteAndDeleteAll) {
  KeyValueStore kv(path_);
  kv.SetInt("a", 1);
  kv.SetInt("b", 2);
  kv.SetInt("A", 3);
  EXPECT_TRUE(kv.HasKey("a"));
  EXPECT_EQ(kv.GetInt("A"), 3);  // keys are case-sensitive
  kv.DeleteKey("a");
  kv.DeleteKey("never there");
  EXPECT_FALSE(kv.HasKey("a"));
  EXPECT_EQ(kv.GetInt("a", -1), -1);
  EXPECT_TRUE(kv.HasKey("b"));
  kv.DeleteAll();
  EXPECT_FALSE(kv.HasKey("b"));
  EXPECT_TRUE(kv.Keys().empty());
  kv.SetInt("c", 5);
  KeyValueStore again(path_);
  EXPECT_EQ(again.Keys(), std::vector<std::string>{"c"});
}

TEST_F(KeyValueStoreTest, HostileKeysAreStoredVerbatim) {
  const std::string keys[] = {"x'); DROP TABLE kv;--",
                              "\"; DELETE FROM kv; --",
                              "'",
                              "",
                              "100% %s %d ?1 :name @x $y",
                              "line\nbreak\ttab",
                              "caf\xc3\xa9 \xe2\x9c\x93",
                              std::string("nul\0inside", 10),
                              std::string(2000, 'k')};
  {
    KeyValueStore kv(path_);
    int32_t i = 0;
    for (const auto& k : keys) kv.SetInt(k, ++i * -1000);
  }
  KeyValueStore kv(path_);
  int32_t i = 0;
  for (const auto& k : keys) EXPECT_EQ(kv.GetInt(k, 1), ++i * -1000) << k;
  EXPECT_FALSE(kv.HasKey("nul"));
  EXPECT_EQ(kv.Keys().size(), std::size(keys));
}

TEST_F(KeyValueStoreTest, SaveLeavesEverythingInTheMainFile) {
  KeyValueStore kv(path_);
  kv.SetInt("score", 1234);
  kv.Save();
  // A copy of the main file alone, without the write-ahead log, must hold the write.
  const std::string copy = (dir_ / "copy.db").string();
  fs::copy_file(path_, copy);
  KeyValueStore other(copy);
  EXPECT_EQ(other.GetInt("score"), 1234);
}

TEST_F(KeyValueStoreTest, GarbageFileIsMovedAsideAndReplaced) {
  fs::create_directories(fs::path(path_).parent_path());
  std::string garbage;
  for (int i = 0; i < 300; ++i) garbage += "this is certainly not a database ";
  std::ofstream(path_, std::ios::binary) << garbage;

  Log::Capture log;
  std::string aside;
  {
    KeyValueStore kv(path_);
    aside = kv.recoveredFrom();
    EXPECT_EQ(aside.rfind(path_ + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(kv.GetInt("level", 7), 7);
    EXPECT_TRUE(kv.Keys().empty());
    kv.SetInt("level", 2);
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains(path_));
  EXPECT_TRUE(log.Contains("not a database"));
  EXPECT_EQ(Slurp(aside), garbage);

  KeyValueStore again(path_);
  EXPECT_TRUE(again.recoveredFrom().empty());
  EXPECT_EQ(again.GetInt("level"), 2);
  EXPECT_EQ(log.lines().size(), 1u);
}

void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(KeyValueStoreTest, DamagedOrForeignFilesAreRecovered) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  };
  const Case cases[] = {
      {"scribbled pages",
       [](const std::string& p) {
         {
           KeyValueStore kv(p);
           for (int i = 0; i < 400; ++i) kv.SetInt("key number " + std::to_string(i), i);
         }
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096 + 8);  // into the table's tree, past the page header
         const std::string junk(2000, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"kv with other columns",
       [](const std::string& p) { Sql(p, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"); }},
      {"value may be null",
       [](const std::string& p) {
         Sql(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)");
       }},
      {"someone else's database", [](const std::string& p) { Sql(p, "CREATE TABLE t(x)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(fs::path(path_).parent_path());
    c.damage(path_);
    Log::Capture log;
    {
      KeyValueStore kv(path_);
      EXPECT_FALSE(kv.recoveredFrom().empty());
      EXPECT_FALSE(kv.HasKey("key number 5"));
      kv.SetInt("fresh", 1);
    }
    EXPECT_EQ(log.Count(path_), 1u);
    EXPECT_EQ(Aside().size(), 1u);
    KeyValueStore again(path_);
    EXPECT_EQ(again.Keys(), std::vector<std::string>{"fresh"});
  }
}

TEST_F(KeyValueStoreTest, AsideNamesAreUnique) {
  fs::create_directories(fs::path(path_).parent_path());
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::ofstream(path_, std::ios::binary) << "garbage " << i << std::string(600, '#');
    Log::Capture quiet;
    KeyValueStore kv(path_);
    names.insert(kv.recoveredFrom());
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(Aside().size(), 3u);
}

TEST_F(KeyValueStoreTest, UnusablePathFallsBackToMemory) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "a-file") << "x";
  Log::Capture log;
  KeyValueStore kv((dir_ / "a-file" / "saved.db").string());
  EXPECT_TRUE(kv.recoveredFrom().empty());
  EXPECT_TRUE(log.Contains("a-file"));
  EXPECT_EQ(log.lines().at(0).level, LogLevel::Error);
  kv.SetInt("k", 9);
  kv.Save();
  EXPECT_EQ(kv.GetInt("k"), 9);
  EXPECT_EQ(Slurp((dir_ / "a-file").string()), "x");
}

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const char* v) {
    if (v)
      setenv(name_, v, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(KeyValueStoreTest, SavedDataDirectories) {
  EnvGuard data("STORMWING_DATA_DIR"), xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    const char *data, *xdg, *home, *expected;
  };
  const Case cases[] = {
      {"/d", "/x", "/h", "/d"},
      {nullptr, "/x", "/h", "/x/stormwing"},
      {"", "/x", "/h", "/x/stormwing"},
      {nullptr, "relative", "/h", "/h/.local/share/stormwing"},
      {nullptr, nullptr, "/h", "/h/.local/share/stormwing"},
  };
  for (const Case& c : cases) {
    data.Set(c.data);
    xdg.Set(c.xdg);
    home.Set(c.home);
    EXPECT_EQ(SavedData::DefaultDirectory(), c.expected);
  }

  const std::string dir = (dir_ / "deep" / "er").string();
  SavedData::SetDirectory(dir);
  EXPECT_EQ(SavedData::directory(), dir);
  SavedData::Store().SetInt("progress", 3);
  EXPECT_EQ(SavedData::Store().path(), dir + "/saved.db");
  EXPECT_TRUE(fs::exists(dir + "/saved.db"));
  SavedData::Close();
  EXPECT_EQ(SavedData::Store().GetInt("progress"), 3);
  SavedData::SetDirectory((dir_ / "other").string());
  EXPECT_FALSE(SavedData::Store().HasKey("progress"));
}

}  // namespace
}  // namespace sw
