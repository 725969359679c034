// The saved store: 32-bit integers under case-sensitive string keys, in one SQLite table.
// Every write is committed at once (WAL, synchronous=FULL). A file that cannot be opened or
// fails its integrity check is moved aside, reported, and replaced by an empty store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  void SetInt(const std::string& key, int32_t value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Save();  // flush to disk now
  std::vector<std::string> Keys() const;

  const std::string& path() const { return path_; }
  // Set when the file on disk was damaged and moved aside at open; the new name.
  const std::string& recoveredFrom() const { return recoveredFrom_; }

 private:
  std::string path_;
  std::string recoveredFrom_;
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
