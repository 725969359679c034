/*
 * Exercises the integer key-value store against real SQLite files in a temporary folder, and the
 * saved-data layer that picks where such a file lives. The usual pattern is to write through one
 * store, close it by ending a scope, optionally damage the file, then open a second store on the
 * same path and compare. Where a process must die, drop its privileges or race with others, the
 * test forks and judges the outcome by exit status and by what a later store reads. The problem
 * sink and the saved-data directory outlive a single store, so tests that set a sink clear it
 * again and the fixture closes the shared store.
 */
#include "engine/storage/KeyValueStore.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace sw {
namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart, and a leftover folder from an earlier
  // run with the same id is cleared. The "nested" folder is deliberately not created here, so
  // tests that open path_ directly also rely on the store creating parent folders.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("sw-kv-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    path_ = (dir_ / "nested" / "saved.db").string();
  }
  // The shared store is closed before its folder is deleted, so it does not stay open on a removed
  // file into the next test.
  void TearDown() override {
    SavedData::Close();
    fs::remove_all(dir_);
  }
  // Reads in binary so the bytes compare exactly; a file that cannot be opened gives an empty
  // string.
  static std::string Slurp(const std::string& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
  }
  // Lists the damaged files that were set aside next to path_. The parent folder must exist,
  // because directory_iterator throws otherwise.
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
    // The inner scope destroys this store before the second one opens, so the values below come
    // from the file and not from memory.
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
  // The default of 99 tells a stored zero apart from a missing key.
  EXPECT_EQ(kv.GetInt("zero", 99), 0);
  EXPECT_EQ(kv.GetInt("missing", 99), 99);
  // Keys come back sorted, not in insertion order, and "level" appears once although it was set
  // twice.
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
  // Deleting a key that does not exist must do nothing and leave the other keys alone.
  kv.DeleteKey("never there");
  EXPECT_FALSE(kv.HasKey("a"));
  EXPECT_EQ(kv.GetInt("a", -1), -1);
  EXPECT_TRUE(kv.HasKey("b"));
  kv.DeleteAll();
  EXPECT_FALSE(kv.HasKey("b"));
  EXPECT_TRUE(kv.Keys().empty());
  kv.SetInt("c", 5);
  // The first store is still open here, so its write must be visible to a second connection
  // without a Save or a close.
  KeyValueStore again(path_);
  EXPECT_EQ(again.Keys(), std::vector<std::string>{"c"});
}

TEST_F(KeyValueStoreTest, HostileKeysAreStoredVerbatim) {
  // These keys would break SQL built by pasting strings, printf-style formatting or C-string
  // handling. The explicit length 10 keeps the bytes after the embedded NUL, which the plain
  // constructor would drop.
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
    // Gives the keys distinct values, -1000, -2000 and so on, so two keys that collapsed into one
    // would show up as a wrong value on reading.
    for (const auto& k : keys) kv.SetInt(k, ++i * -1000);
  }
  KeyValueStore kv(path_);
  int32_t i = 0;
  for (const auto& k : keys) EXPECT_EQ(kv.GetInt(k, 1), ++i * -1000) << k;
  // Finding "nul" would mean the key with the embedded NUL had been cut at that byte.
  EXPECT_FALSE(kv.HasKey("nul"));
  EXPECT_EQ(kv.Keys().size(), std::size(keys));
}

TEST_F(KeyValueStoreTest, SaveLeavesEverythingInTheMainFile) {
  // This store stays open while the file is copied. Closing the last SQLite connection can itself
  // fold the log into the main file, which would hide a Save that did nothing.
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
  // Makes 9900 bytes of plain text, so the file is rejected for its content and not for being
  // empty or tiny.
  for (int i = 0; i < 300; ++i) garbage += "this is certainly not a database ";
  std::ofstream(path_, std::ios::binary) << garbage;

  Log::Capture log;
  std::string aside;
  {
    KeyValueStore kv(path_);
    aside = kv.recoveredFrom();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(aside.rfind(path_ + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(kv.GetInt("level", 7), 7);
    EXPECT_TRUE(kv.Keys().empty());
    kv.SetInt("level", 2);
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains(path_));
  EXPECT_TRUE(log.Contains("not a database"));
  // The set-aside file must keep the original bytes, so nothing is lost by the replacement.
  EXPECT_EQ(Slurp(aside), garbage);

  KeyValueStore again(path_);
  EXPECT_TRUE(again.recoveredFrom().empty());
  EXPECT_EQ(again.GetInt("level"), 2);
  // The capture is still running, so an unchanged count shows that reopening the replacement
  // reported nothing new.
  EXPECT_EQ(log.lines().size(), 1u);
}

// Changes a database behind the store's back. SQLite creates a missing file but not a missing
// folder, so callers make the folder first. A failed ASSERT returns from this helper only, and the
// calling test carries on.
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
  // Only the first case has broken bytes. The others are valid SQLite databases whose tables do
  // not fit, so recovery has to look at the schema as well as at file integrity.
  const Case cases[] = {
      {"scribbled pages",
       [](const std::string& p) {
         {
           KeyValueStore kv(p);
           for (int i = 0; i < 400; ++i) kv.SetInt("key number " + std::to_string(i), i);
         }
         // Opening with both in and out keeps the existing contents; out alone would truncate the
         // file. The junk then covers bytes 4104 to 6103.
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096 + 8);  // into the table's tree, past the page header
         const std::string junk(2000, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"kv with other columns",
       [](const std::string& p) { Sql(p, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);"); }},
      {"value may be null",
       [](const std::string& p) {
         // The value column lacks NOT NULL, and that difference alone is enough for the file to be
         // set aside.
         Sql(p, "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER)");
       }},
      {"someone else's database", [](const std::string& p) { Sql(p, "CREATE TABLE t(x)"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder lets the check below expect exactly one set-aside file per
    // case.
    fs::remove_all(dir_);
    fs::create_directories(fs::path(path_).parent_path());
    c.damage(path_);
    // Capture starts after the damage is done, so lines logged while preparing the file are not
    // counted.
    Log::Capture log;
    {
      KeyValueStore kv(path_);
      EXPECT_FALSE(kv.recoveredFrom().empty());
      // The first case stored this key, so finding it would mean old rows had leaked into the
      // replacement.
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
  // The rounds follow each other quickly, so a name built from a coarse clock alone would repeat.
  // The set shrinks on a repeated name, and the count on disk shows that no earlier file was
  // overwritten.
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
  // A regular file stands where a folder is needed, so the path below it can be neither created
  // nor opened.
  std::ofstream(dir_ / "a-file") << "x";
  Log::Capture log;
  KeyValueStore kv((dir_ / "a-file" / "saved.db").string());
  EXPECT_TRUE(kv.recoveredFrom().empty());
  EXPECT_TRUE(log.Contains("a-file"));
  EXPECT_EQ(log.lines().at(0).level, LogLevel::Error);
  // The store must keep working for the life of the object, with Save harmless, even though
  // nothing reaches the disk.
  kv.SetInt("k", 9);
  kv.Save();
  EXPECT_EQ(kv.GetInt("k"), 9);
  EXPECT_EQ(Slurp((dir_ / "a-file").string()), "x");
}

// Problems reach the player: one line to the sink per kind (not per read) and a notice.
TEST_F(KeyValueStoreTest, ProblemsAreToldOnceWithANotice) {
  std::vector<std::string> told;
  // The sink is shared by all stores and holds a reference to a local vector, so it must be
  // cleared before this test returns.
  KeyValueStore::SetProblemSink([&](const std::string& line) { told.push_back(line); });
  struct Case {
    const char* what;
    std::function<std::string()> open;  // returns the store's path
    const char* notice;
  };
  const Case cases[] = {
      {"fine", [&] { return path_; }, ""},
      {"damaged",
       [&] {
         fs::create_directories(fs::path(path_).parent_path());
         std::ofstream(path_, std::ios::binary) << std::string(3000, '#');
         return path_;
       },
       "Saved progress was damaged and has been reset"},
      {"unusable",
       [&] {
         fs::create_directories(dir_);
         std::ofstream(dir_ / "a-file") << "x";
         return (dir_ / "a-file" / "saved.db").string();
       },
       "Progress could not be saved"},
      // SQLite takes a device for a file and every write vanishes into it.
      {"unusable: a device",
       [&] {
         fs::create_directories(dir_);
         // Deleting the folder for the next case removes this link and not the device it points
         // to.
         fs::create_symlink("/dev/null", dir_ / "saved.db");
         return (dir_ / "saved.db").string();
       },
       "Progress could not be saved"},
      {"unusable: a folder",
       [&] {
         fs::create_directories(dir_ / "saved.db");
         return (dir_ / "saved.db").string();
       },
       "Progress could not be saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    told.clear();
    Log::Capture quiet;
    KeyValueStore kv(c.open());
    kv.SetInt("level", 2);
    EXPECT_EQ(kv.GetInt("level"), 2);
    EXPECT_EQ(kv.notice(), c.notice);
    // Tests the notice's first character: a case with a notice expects one line, a case without
    // one expects none.
    EXPECT_EQ(told.size(), *c.notice ? 1u : 0u);
    // The label doubles as data: a name starting with "unusable" means the store must not be
    // persistent. A damaged file still counts as persistent, because a fresh one takes its place.
    EXPECT_EQ(kv.persistent(), std::string(c.what).rfind("unusable", 0) != 0);
  }
  KeyValueStore::SetProblemSink(nullptr);
}

// Progress in a file the game may read but not write is kept and read; that nothing new will
// be saved is said when the store opens, not after the first mission is lost.
TEST_F(KeyValueStoreTest, AReadOnlyFileIsReadAndSaidAtOnce) {
  {
    KeyValueStore kv(path_);
    kv.SetInt("level", 3);
  }
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Giving up root cannot be undone, so it happens in a child and the parent keeps its rights.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through _exit codes. A failing ASSERT here would merely return from the test
  // body and leave a second process running the rest of the suite.
  if (child == 0) {
    // Root writes whatever the permissions say: be somebody else.
    const std::string folder = fs::path(path_).parent_path().string();
    // The order matters: ownership and group change first, since after setuid the process no
    // longer has the right to do either. The folder is handed over too, so that the file's own
    // mode is what blocks writing.
    if (geteuid() == 0 &&
        (chown(folder.c_str(), 65534, 65534) != 0 || chown(path_.c_str(), 65534, 65534) != 0 ||
         setgid(65534) != 0 || setuid(65534) != 0))
      _exit(10);
    std::vector<std::string> told;
    KeyValueStore::SetProblemSink([&](const std::string& line) { told.push_back(line); });
    Log::Capture quiet;
    KeyValueStore kv(path_);
    if (kv.notice() != "Progress could not be saved" || told.size() != 1 ||
        told[0].find("read-only") == std::string::npos)
      _exit(1);
    if (kv.GetInt("level") != 3) _exit(2);
    kv.SetInt("level", 4);
    _exit(told.size() == 1 ? 0 : 3);  // the failed write adds nothing
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not said at open, 2: not read, 3: said twice";
  EXPECT_TRUE(Aside().empty());
  fs::permissions(path_, fs::perms::owner_all);
  KeyValueStore kv(path_);
  // Still 3: the child's attempt to store 4 must not have reached the file.
  EXPECT_EQ(kv.GetInt("level"), 3);
}

TEST_F(KeyValueStoreTest, ValuesOfAnotherTypeOrRangeReadAsTheDefault) {
  {
    KeyValueStore kv(path_);
    kv.SetInts(
        {{"text", 1}, {"blob", 1}, {"real", 1}, {"null", 1}, {"big", 1}, {"ok", 1}, {"huge", 1}});
  }
  // Plants values SetInt could never write. 8589934592 is 2 to the power 33, a whole number but
  // too large for int32_t, while 7 is valid and fails only against a narrower range.
  Sql(path_,
      "UPDATE kv SET value = 'abc' WHERE key = 'text'; UPDATE kv SET value = x'01' WHERE key = "
      "'blob'; UPDATE kv SET value = 1.5 WHERE key = 'real'; UPDATE kv SET value = 8589934592 "
      "WHERE key = 'big'; UPDATE kv SET value = 7 WHERE key = 'ok'; UPDATE kv SET value = 1e300 "
      "WHERE key = 'huge';");
  std::vector<std::string> told;
  KeyValueStore::SetProblemSink([&](const std::string& line) { told.push_back(line); });
  Log::Capture quiet;
  KeyValueStore kv(path_);
  // The second round repeats the same reads, so a report per read would double the count checked
  // below.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(kv.GetInt("text", -1), -1);
    EXPECT_EQ(kv.GetInt("blob", -1), -1);
    EXPECT_EQ(kv.GetInt("real", -1), -1);
    EXPECT_EQ(kv.GetInt("big", -1), -1);
    EXPECT_EQ(kv.GetInt("ok", -1), 7);
    EXPECT_EQ(kv.GetInt("ok", -1, 0, 5), -1) << "out of the caller's range";
    // Both bounds are inclusive: 7 passes the range 7 to 7, while the range 0 to 5 above rejects
    // it.
    EXPECT_EQ(kv.GetInt("ok", -1, 7, 7), 7);
    // Without a default: nothing at all, and the report does not name a value used instead.
    EXPECT_EQ(kv.FindInt("huge"), std::nullopt);
    EXPECT_EQ(kv.FindInt("missing"), std::nullopt);
    EXPECT_EQ(kv.FindInt("ok", 0, 9), 7);
  }
  // The six are text, blob, real, big, ok (for the 0 to 5 range) and huge. A missing key is not a
  // problem and adds no line.
  EXPECT_EQ(told.size(), 6u) << "once per key, not per read";
  EXPECT_NE(told.at(0).find("'text' holds the text 'abc'"), std::string::npos) << told.at(0);
  EXPECT_NE(told.at(0).find("; using -1"), std::string::npos) << told.at(0);
  EXPECT_NE(told.back().find("'huge' holds the real number 1e+300, not a whole number from "
                             "-2147483648 to 2147483647; not used"),
            std::string::npos)
      << told.back();
  EXPECT_EQ(kv.notice(), "Some saved progress could not be read");
  KeyValueStore::SetProblemSink(nullptr);
}

// A writer killed at any moment (kill -9, a phone killing the app) must leave a store that
// opens as it is, with every key at its old or its new value and a batch all old or all new.
TEST_F(KeyValueStoreTest, SurvivesTheWriterBeingKilledAtRandomMoments) {
  constexpr int kKills = 300;
  // The fixed seed repeats the same delays on each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 rng(20);
  fs::create_directories(fs::path(path_).parent_path());
  // The first two hold the values seen after the previous kill, so lost commits show as a step
  // backwards; the third counts the kills that followed a new batch.
  int32_t last = 0, lastSolo = 0, advanced = 0;
  const auto started = std::chrono::steady_clock::now();
  int kills = 0;
  for (; kills < kKills; ++kills) {
    // The parent's store from the previous round is already destroyed, so no open SQLite
    // connection is carried across the fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The writer: counts up forever, a batch of three keys and then one on its own.
      KeyValueStore kv(path_);
      for (;;) {
        // Continues from the committed value, so the count grows across writers instead of
        // restarting.
        const int32_t n = kv.GetInt("a") + 1;
        kv.SetInts({{"a", n}, {"b", n}, {"c", n}});
        // A kill just before this line leaves, say, a at 8 and solo at 7. The next writer starts
        // at 9, so solo may jump from 7 to 9.
        kv.SetInt("solo", n);
      }
    }
    // Waits 0 to 40 milliseconds, so kills can land while the store is opening as well as between
    // and during writes.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The writer loops forever, so a normal exit would mean it failed before the kill arrived.
    ASSERT_TRUE(WIFSIGNALED(status));

    Log::Capture log;
    KeyValueStore kv(path_);
    ASSERT_TRUE(kv.recoveredFrom().empty()) << "kill " << kills << ": the store was damaged";
    ASSERT_TRUE(log.lines().empty()) << log.lines().at(0).text;
    const int32_t a = kv.GetInt("a"), b = kv.GetInt("b"), c = kv.GetInt("c");
    const int32_t solo = kv.GetInt("solo");
    ASSERT_EQ(a, b) << "kill " << kills;
    ASSERT_EQ(a, c) << "kill " << kills;
    // solo follows the batch, so it may lag behind (by one per kill between the two writes).
    ASSERT_LE(solo, a) << "kill " << kills;
    ASSERT_GE(solo, lastSolo) << "kill " << kills << ": a committed write was lost";
    ASSERT_GE(a, last) << "kill " << kills << ": a committed write was lost";
    advanced += a > last;
    last = a;
    lastSolo = solo;
    // Limits the run to about 90 seconds on slow machines; the check after the loop still demands
    // at least 100 kills.
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(90)) break;
  }
  std::printf("store: %d kills survived, %d of them after new writes, %d batches committed\n",
              kills, advanced, last);
  EXPECT_GE(kills, 100);
  // Guards against an empty success: with 300 kills, more than 75 must have come after a new
  // batch.
  EXPECT_GT(advanced, kills / 4) << "the kills came before any write";
}

// Two copies of the game started at once on a new save file: neither may take the other's
// fresh table for damage and move the file aside.
TEST_F(KeyValueStoreTest, StoresOpenedTogetherOnANewFileAreNotDamaged) {
  constexpr int kRounds = 20, kCopies = 6;
  for (int round = 0; round < kRounds; ++round) {
    fs::remove_all(dir_);
    fs::create_directories(fs::path(path_).parent_path());
    // The pipe is a starting gate: nothing is ever written to it, and the children wait in read
    // until its write end is closed everywhere.
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < kCopies; ++i) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Without this the child would hold a write end itself and its own read would never see
        // the end of the pipe.
        close(go[1]);
        char c;
        (void)!read(go[0], &c, 1);  // all start together when the pipe closes
        KeyValueStore kv(path_);
        kv.SetInt("copy" + std::to_string(i), 1);
        // Leaves without running the store's destructor, so the row must already be committed by
        // SetInt.
        _exit(kv.recoveredFrom().empty() && kv.persistent() ? 0 : 1);
      }
      children.push_back(child);
    }
    close(go[0]);
    // Closing the last write end releases the waiting children together.
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "round " << round << ": a copy found the new file damaged or unusable";
    }
    ASSERT_TRUE(Aside().empty()) << "round " << round;
    KeyValueStore kv(path_);
    // All six rows must be there, so simultaneous writers may not overwrite or drop each other's
    // keys.
    for (int i = 0; i < kCopies; ++i) EXPECT_EQ(kv.GetInt("copy" + std::to_string(i)), 1);
  }
}

// Puts an environment variable back when the scope ends, including back to unset. The name is kept
// as a bare pointer and must outlive the guard, which string literals do.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    // Copies the text, because the pointer from getenv may become invalid once the variable is
    // changed.
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A null pointer removes the variable, which differs from setting it to an empty value.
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
  // The first variable wins and is used as it stands, while the other two get a subfolder
  // appended. A relative XDG path is passed over in favour of the home folder.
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
  // After closing, the next Store call has to reopen the file in the same directory, so the 3 read
  // below comes from disk.
  SavedData::Close();
  EXPECT_EQ(SavedData::Store().GetInt("progress"), 3);
  // Changing the directory while a store is open must lead to a different store, one without the
  // earlier key.
  SavedData::SetDirectory((dir_ / "other").string());
  EXPECT_FALSE(SavedData::Store().HasKey("progress"));
}

}  // namespace
}  // namespace sw
