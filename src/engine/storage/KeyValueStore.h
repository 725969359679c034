// The saved store: 32-bit integers under case-sensitive string keys, in one SQLite table.
// Every write is committed at once (WAL, synchronous=FULL); SetInts commits several keys as
// one. A file that fails its integrity check is moved aside and replaced by an empty store; one
// that cannot be used at all leaves the store in memory; one that is read-only is read and
// reported at once. Each such problem, a failed write and a stored value of the wrong type or
// range is reported once: in the debug log, as one line to the problem sink (stderr unless
// set) and as notice(), for the menu.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

class KeyValueStore {
 public:
  // Opens (or creates) the store at path. Never throws for a damaged file.
  explicit KeyValueStore(std::string path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A missing key gives defaultValue; so does a value that is not a whole number in [min, max]
  // (text, a blob, a real, out of range), which is reported the first time it is read.
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0,
                 int32_t min = std::numeric_limits<int32_t>::min(),
                 int32_t max = std::numeric_limits<int32_t>::max()) const;
  // The same without a default: nothing for a missing or unusable value (reported as not used).
  std::optional<int32_t> FindInt(const std::string& key,
                                 int32_t min = std::numeric_limits<int32_t>::min(),
                                 int32_t max = std::numeric_limits<int32_t>::max()) const;
  void SetInt(const std::string& key, int32_t value);
  // Writes all pairs in one transaction: after a crash either all of them or none are stored.
  void SetInts(const std::vector<std::pair<std::string, int32_t>>& values);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Save();  // flush to disk now
  std::vector<std::string> Keys() const;

  const std::string& path() const { return path_; }
  // Set when the file on disk was damaged and moved aside at open; the new name.
  const std::string& recoveredFrom() const { return recoveredFrom_; }
  // False when the file could not be used and the values live in memory for this run only.
  bool persistent() const { return persistent_; }
  // A short text for the player when something went wrong ("Progress could not be saved"),
  // else empty.
  const std::string& notice() const { return notice_; }

  // Where problems are told besides the debug log: one line each. Default: stderr.
  using ProblemSink = std::function<void(const std::string& line)>;
  static void SetProblemSink(ProblemSink sink);  // null restores the default

  // Told after every write that reached the file: the key and its new value, or nothing for a
  // deleted key (an empty key: every key deleted). One observer: the web build's write-through
  // to the browser's storage. Null: nobody.
  using WriteObserver = std::function<void(const std::string& key, std::optional<int32_t> value)>;
  static void SetWriteObserver(WriteObserver observer);

 private:
  // Logs and tells the sink the first time a problem of this kind (and key) comes up.
  void Report(const std::string& kind, const std::string& what, const char* notice) const;
  // The stored value, or nothing with the problem reported, saying the fallback used if any.
  std::optional<int32_t> Read(const std::string& key, int32_t min, int32_t max,
                              std::optional<int32_t> fallback) const;
  void Written(const std::vector<std::pair<std::string, int32_t>>& values) const;
  std::string path_;
  std::string recoveredFrom_;
  bool persistent_ = true;
  mutable std::string notice_;
  mutable std::set<std::string> reported_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
};

// The store the game uses: under --data-dir, STORMWING_DATA_DIR, $XDG_DATA_HOME/stormwing or
// ~/.local/share/stormwing, file "saved.db".
namespace SavedData {
std::string DefaultDirectory();
void SetDirectory(std::string dir);  // from --data-dir
const std::string& directory();
KeyValueStore& Store();  // opened on first use
void Close();            // the next Store() reopens (tests, new run)
}  // namespace SavedData

}  // namespace sw
