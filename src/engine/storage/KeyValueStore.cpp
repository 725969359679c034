/*
 * Stores integers by key in SQLite and keeps working when the file cannot be used. The constructor
 * runs a chain of checks on the file, retries once with a fresh file after moving a damaged one
 * aside, then falls back to an in-memory database, and last prepares the statements that reads,
 * writes and deletes reuse. Failures that affect the player go through Report, which speaks once
 * per kind, while successful changes go to one process-wide observer. The SavedData functions at
 * the end own a single lazily opened store and its directory.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <thread>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace sw {

namespace {

// Why an open failed, and whether the file itself is to blame. A busy, unreadable or
// unreachable file is left alone: moving it aside would throw away good progress.
struct OpenError {
  std::string what;
  bool damaged = false;
};

bool IsDamage(int rc) {
  // The low byte is the primary result code, so extended codes match too: SQLITE_CORRUPT_INDEX is
  // 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:
      return true;
    default:
      return false;
  }
}

// The text is copied out of the connection here, so this has to run before the connection is
// closed. Without a connection only the generic text for rc is available.
OpenError Fail(sqlite3* db, int rc, const std::string& step) {
  return {step + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)), IsDamage(rc)};
}

bool CheckSchema(sqlite3* db, OpenError& err) {
  sqlite3_stmt* st = nullptr;
  // table_info gives one row per column and no rows, rather than an error, for a missing table.
  // That is why columns == 0 below means there is no kv table.
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &st, nullptr);
  if (rc != SQLITE_OK) {
    err = Fail(db, rc, "reading the schema");
    return false;
  }
  bool key = false, value = false;
  int columns = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++columns;
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    const bool notNull = sqlite3_column_int(st, 3) != 0;
    // pk is the column's 1-based place in the primary key, or 0 outside it. A composite key over
    // both columns is refused, since value must have 0.
    const int pk = sqlite3_column_int(st, 5);
    // The column has already been counted, so a skipped one still makes the layout check below
    // fail if it is an extra.
    if (!name || !type) continue;
    if (sqlite3_stricmp(name, "key") == 0 && sqlite3_stricmp(type, "TEXT") == 0 && pk == 1)
      key = true;
    if (sqlite3_stricmp(name, "value") == 0 && sqlite3_stricmp(type, "INTEGER") == 0 && notNull &&
        pk == 0)
      value = true;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) {
    err = Fail(db, rc, "reading the schema");
    return false;
  }
  if (columns == 0) {
    // No kv table: fine for a new, empty file; anything else is not our store.
    sqlite3_stmt* count = nullptr;
    int objects = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &count, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW)
      objects = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    if (objects == 0) {
      // Two copies of the game starting on one new file both get here; the second must not
      // take the first one's table for damage.
      rc = sqlite3_exec(
          db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
          nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return true;
      err = Fail(db, rc, "creating the table");
      return false;
    }
    err = {"no kv table (not a saved-data file)", true};
    return false;
  }
  if (columns != 2 || !key || !value) {
    err = {"unexpected kv table layout", true};
    return false;
  }
  return true;
}

// Another copy of the game may be creating the table this very moment: look and create under
// the write lock, so that both reads of the check see the same file.
bool ExpectedSchema(sqlite3* db, OpenError& err) {
  // Without the lock, on a read-only file for instance, the check still runs, but there is no
  // transaction of ours to end afterwards.
  const bool locked = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  const bool ok = CheckSchema(db, err);
  if (locked) sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  return ok;
}

// Opens and checks the database; on failure closes it and leaves db null.
bool OpenChecked(const std::string& path, sqlite3*& db, OpenError& err) {
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Every failure leaves through here. The error arrives by value, already holding its text, so
  // closing the connection cannot spoil the message.
  auto bail = [&](OpenError e) {
    err = std::move(e);
    sqlite3_close_v2(db);
    db = nullptr;
    return false;
  };
  if (rc != SQLITE_OK) {
    OpenError e = Fail(db, rc, "open");
    e.damaged = false;  // sqlite opens lazily; an open failure is about the path, not the data
    return bail(e);
  }
  // From here on rc may carry extended codes, so comparisons with primary codes mask it with 0xff
  // first.
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 2000);

  // A second copy of the game opening the file while the first switches it to WAL sees it
  // locked (the busy handler does not cover the switch) or, for a moment, an I/O error on the
  // shared-memory file: wait a little for it rather than give up saving for the whole run.
  sqlite3_stmt* st = nullptr;
  // Attempts 0 to 40 make 41 tries with 40 pauses of 50 ms, so about 2 s of sleeping at most,
  // besides any time SQLite itself waits.
  for (int attempt = 0;; ++attempt) {
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    // The statement is finalized on every pass, as the next one prepares it anew; after a failed
    // prepare it is null, which finalize ignores.
    sqlite3_finalize(st);
    st = nullptr;
    const int primary = rc & 0xff;
    const bool transient =
        primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_IOERR;
    if (!transient || attempt == 40) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return bail(Fail(db, rc, "journal_mode"));
  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return bail(Fail(db, rc, "synchronous"));

  rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
  if (rc != SQLITE_OK) return bail(Fail(db, rc, "integrity_check"));
  // A sound database yields the single row "ok"; otherwise the rows describe problems, and the
  // first is enough for the report. Newlines become spaces because a report is one line.
  rc = sqlite3_step(st);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    verdict = text ? text : "";
    for (char& ch : verdict)
      if (ch == '\n') ch = ' ';
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_ROW) return bail(Fail(db, rc, "integrity_check"));
  if (verdict != "ok") return bail({"integrity_check: " + verdict, true});

  if (!ExpectedSchema(db, err)) return bail(err);
  return true;
}

// "<path>.corrupt-<unix time>", with a counter if that name is taken.
std::string AsideName(const std::string& path) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string base = path + ".corrupt-" + std::to_string(now);
  std::string name = base;
  std::error_code ec;
  // The -wal name is tested too, because that file is moved along with the database. If
  // "saved.db.corrupt-1000" is taken, the next names tried end in "-1000-2" and "-1000-3".
  for (int i = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++i)
    name = base + "-" + std::to_string(i);
  return name;
}

}  // namespace

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  const fs::path parent = fs::path(path_).parent_path();
  // An error here is not examined: if the directory is still missing, opening the file fails and
  // reports it.
  if (!parent.empty()) fs::create_directories(parent, ec);

  OpenError err;
  // OpenChecked has already closed the connection when it fails, so the file is no longer held by
  // this store when it is renamed.
  if (!OpenChecked(path_, db_, err) && err.damaged) {
    const std::string aside = AsideName(path_);
    fs::rename(path_, aside, ec);
    if (!ec) {
      // SQLite finds these files by the database's name. Left behind, an old -wal would sit beside
      // the new database, and the damaged copy would lose commits held only there.
      for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path_ + suffix, ignored))
          fs::rename(path_ + suffix, aside + suffix, ignored);
      }
      recoveredFrom_ = aside;
      Report("damaged",
             "Saved data '" + path_ + "' was damaged (" + err.what + "); moved it to '" + aside +
                 "' and started empty",
             "Saved progress was damaged and has been reset");
      // The result needs no test: on failure db_ stays null and err is refilled, and the block
      // below takes over.
      OpenChecked(path_, db_, err);
    } else {
      err.what += "; and it could not be moved aside: " + ec.message();
    }
  }
  if (!db_) {
    persistent_ = false;
    Report("unusable",
           "Saved data '" + path_ + "' cannot be used (" + err.what +
               "); progress will not be saved this run",
           "Progress could not be saved");
    // The in-memory database passes through the same checks, which also create its kv table, so
    // the other methods need no special case.
    OpenChecked(":memory:", db_, err);
  }
  if (!db_) return;  // out of memory; every call below then does nothing
  // A file we may read but not write keeps its progress, yet loses every new one: say so now
  // (as the first failed write would, which then says nothing more).
  if (persistent_ && sqlite3_db_readonly(db_, "main") == 1)
    Report("write", "Saved data '" + path_ + "' is read-only; progress will not be saved",
           "Progress could not be saved");

  // A failed prepare leaves the statement null. Run, Read and SetInts test for that, so the
  // operation concerned does nothing instead of stepping a null statement.
  auto prepare = [&](const char* sql, sqlite3_stmt*& st) {
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
      Log::Error(std::string("Saved data: cannot prepare '") + sql + "': " + sqlite3_errmsg(db_));
  };
  // The key is ?1 in all four statements, which lets Run bind it without knowing which one it has;
  // only the insert has a ?2.
  prepare("SELECT value FROM kv WHERE key = ?1", get_);
  prepare(
      "INSERT INTO kv(key, value) VALUES(?1, ?2) "
      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      set_);
  prepare("SELECT 1 FROM kv WHERE key = ?1", has_);
  prepare("DELETE FROM kv WHERE key = ?1", del_);
}

KeyValueStore::~KeyValueStore() {
  // Statements are finalized before the connection, because sqlite3_close_v2 keeps a connection
  // alive while any of its statements remain.
  for (sqlite3_stmt* st : {get_, set_, has_, del_}) sqlite3_finalize(st);
  sqlite3_close_v2(db_);
}

namespace {

// Binds the key, runs the statement and resets it; returns the step's result.
int Run(sqlite3* db, sqlite3_stmt* st, const std::string& key, int64_t* column0 = nullptr) {
  if (!st) return SQLITE_MISUSE;
  // SQLITE_STATIC makes SQLite use the key's bytes in place. They outlive the use because the
  // bindings are cleared before returning.
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW && column0) *column0 = sqlite3_column_int64(st, 0);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error("Saved data: '" + key + "': " + sqlite3_errmsg(db));
  sqlite3_reset(st);
  // This also clears a value bound to ?2, so a caller must bind it again before each run.
  sqlite3_clear_bindings(st);
  return rc;
}

}  // namespace

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue, int32_t min,
                              int32_t max) const {
  // Read uses the default only to word its report; it is applied here, and is not itself checked
  // against min and max.
  return Read(key, min, max, defaultValue).value_or(defaultValue);
}

std::optional<int32_t> KeyValueStore::FindInt(const std::string& key, int32_t min,
                                              int32_t max) const {
  return Read(key, min, max, std::nullopt);
}

std::optional<int32_t> KeyValueStore::Read(const std::string& key, int32_t min, int32_t max,
                                           std::optional<int32_t> fallback) const {
  // The steps are done here rather than through Run, because the column's type has to be examined
  // before the statement is reset.
  if (!get_) return std::nullopt;
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  const int rc = sqlite3_step(get_);
  std::string bad;  // what the stored value is, when it is not usable
  int64_t v = 0;
  if (rc == SQLITE_ROW) {
    // An INTEGER column can still hold text, a blob or a real that does not convert to an integer,
    // so the type is checked for each value.
    const int type = sqlite3_column_type(get_, 0);
    if (type == SQLITE_INTEGER) {
      v = sqlite3_column_int64(get_, 0);
      // The comparison is made in 64 bits: a stored 5000000000 is refused here instead of being
      // cut down to some other 32-bit number.
      if (v < min || v > max) bad = std::to_string(v);
    } else if (type == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_, 0));
      bad = "the text '" + std::string(text ? text : "").substr(0, 40) + "'";
    } else if (type == SQLITE_FLOAT) {
      char real[32];  // 1e300 as that, not its 301 digits
      std::snprintf(real, sizeof real, "%.9g", sqlite3_column_double(get_, 0));
      bad = std::string("the real number ") + real;
    } else {
      bad = type == SQLITE_BLOB ? "a blob" : "null";
    }
  } else if (rc != SQLITE_DONE) {
    Log::Error("Saved data: '" + key + "': " + sqlite3_errmsg(db_));
  }
  // Resetting ends the read and invalidates column pointers; bad holds its own copy of the text
  // for the report below.
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  if (rc != SQLITE_ROW) return std::nullopt;
  if (!bad.empty()) {
    // The key is part of the kind, so each key with an unusable value is reported once, however
    // often it is read.
    Report("value:" + key,
           "Saved data '" + key + "' holds " + bad + ", not a whole number from " +
               std::to_string(min) + " to " + std::to_string(max) + "; " +
               (fallback ? "using " + std::to_string(*fallback) : "not used"),
           "Some saved progress could not be read");
    return std::nullopt;
  }
  return static_cast<int32_t>(v);
}

void KeyValueStore::SetInt(const std::string& key, int32_t value) {
  SetInts({{key, value}});
}

void KeyValueStore::SetInts(const std::vector<std::pair<std::string, int32_t>>& values) {
  if (!set_ || values.empty()) return;
  auto failed = [&](const std::string& what) {
    Report("write",
           "Saved data '" + path_ + "': cannot write " + what + ": " + sqlite3_errmsg(db_) +
               "; progress will not be saved",
           "Progress could not be saved");
  };
  // A single pair needs no explicit transaction, since SQLite commits a lone statement by itself.
  const bool batch = values.size() > 1;
  // IMMEDIATE takes the write lock at the start, so a competing writer is met here, before any
  // pair has been written.
  if (batch && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed("'" + values.front().first + "'");
  for (const auto& [key, value] : values) {
    // The value is bound before Run, which binds the key, steps and then clears both.
    sqlite3_bind_int64(set_, 2, value);
    if (Run(db_, set_, key) != SQLITE_DONE) {
      if (batch) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return failed("'" + key + "'");
    }
  }
  if (batch && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    failed("'" + values.front().first + "' and the keys written with it");
    // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail, so it is
    // ended here.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return;
  }
  // Reached only once everything is committed, so the observer never hears of pairs that were
  // rolled back.
  Written(values);
}

namespace {
// The sink and the observer are function-local statics: shared by all stores, and built on first
// use.
KeyValueStore::ProblemSink& Sink() {
  static KeyValueStore::ProblemSink sink;
  return sink;
}
KeyValueStore::WriteObserver& Observer() {
  static KeyValueStore::WriteObserver observer;
  return observer;
}
}  // namespace

void KeyValueStore::SetWriteObserver(WriteObserver observer) {
  Observer() = std::move(observer);
}

void KeyValueStore::Written(const std::vector<std::pair<std::string, int32_t>>& values) const {
  // A store living in memory stays silent, since its values never reached the file.
  if (!Observer() || !persistent_) return;
  for (const auto& [key, value] : values) Observer()(key, value);
}

void KeyValueStore::SetProblemSink(ProblemSink sink) {
  Sink() = std::move(sink);
}

void KeyValueStore::Report(const std::string& kind, const std::string& what,
                           const char* notice) const {
  // insert reports false for a kind already present. After one "write" failure, later ones are
  // neither logged nor sent to the sink.
  if (!reported_.insert(kind).second) return;
  Log::Error(what);
  if (Sink())
    Sink()(what);
  else
    std::cerr << "warning: " << what << "\n";
  // The first notice is kept, so a later problem does not replace what the menu already shows.
  if (notice_.empty()) notice_ = notice;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  // An error or an unprepared statement counts as absent. The value is not looked at, so a key
  // whose value GetInt would refuse still counts as present.
  return Run(db_, has_, key) == SQLITE_ROW;
}

void KeyValueStore::DeleteKey(const std::string& key) {
  // Deleting a key that does not exist also ends in SQLITE_DONE, so the observer is told in that
  // case too.
  if (Run(db_, del_, key) == SQLITE_DONE && Observer() && persistent_)
    Observer()(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
  if (!db_) return;
  if (sqlite3_exec(db_, "DELETE FROM kv", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error(std::string("Saved data: clearing: ") + sqlite3_errmsg(db_));
    return;
  }
  if (Observer() && persistent_) Observer()("", std::nullopt);
}

void KeyValueStore::Save() {
  if (!db_) return;
  // Commits are already in the WAL; this copies them into the main database file, waiting for
  // other connections up to the busy timeout.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) Log::Error(std::string("Saved data: checkpoint: ") + sqlite3_errmsg(db_));
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  if (!db_) return keys;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key FROM kv ORDER BY key", -1, &st, nullptr) != SQLITE_OK)
    return keys;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The length comes from SQLite rather than a terminator, so a key containing a zero byte comes
    // back whole.
    keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
  }
  sqlite3_finalize(st);
  return keys;
}

namespace SavedData {

namespace {
std::string& Dir() {
  static std::string dir;
  return dir;
}
std::unique_ptr<KeyValueStore>& Open() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}
// An unset variable and an empty one look the same to callers, so both fall through to the next
// choice.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
}  // namespace

std::string DefaultDirectory() {
  if (std::string d = Env("STORMWING_DATA_DIR"); !d.empty()) return d;
  // Relative XDG paths are invalid and to be ignored.
  if (std::string d = Env("XDG_DATA_HOME"); !d.empty() && d.front() == '/') return d + "/stormwing";
  if (std::string d = Env("HOME"); !d.empty()) return d + "/.local/share/stormwing";
  return "stormwing-data";
}

void SetDirectory(std::string dir) {
  // Naming the current directory again keeps the open store, and references to it, valid.
  if (dir == Dir()) return;
  Close();
  Dir() = std::move(dir);
}

const std::string& directory() {
  // The default is looked up once and kept, so later changes to the environment have no effect
  // until the directory is set to empty again.
  if (Dir().empty()) Dir() = DefaultDirectory();
  return Dir();
}

KeyValueStore& Store() {
  // The returned reference lasts until Close, or until SetDirectory changes the directory; either
  // destroys the store.
  if (!Open()) Open() = std::make_unique<KeyValueStore>(directory() + "/saved.db");
  return *Open();
}

void Close() {
  Open().reset();
}

}  // namespace SavedData

}  // namespace sw
