// One case of the saved store's fuzzing (fuzz_store from tools/fuzz_target.cpp, and the test that
// replays the kept cases in tests/fuzz/crashes-store): the bytes become the rows of a saved.db
// written behind the game's back, then a new run reads its progress and settings and shows the menu
// and the selection screen for a few frames. A value of any type or range must be read as its
// default and reported; a crash, a sanitizer report or an exception is a fault.
//
// Rows are lines: the first byte picks the type of the value (i: whole number, r: real,
// t: text, b: blob, anything else: null), the key runs to the first '=', the value follows.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "SceneFuzz.h"
#include "game/flow/GameRun.h"
#include "game/flow/Preferences.h"

namespace sw::fuzz {

inline void WriteStoreRows(const std::string& path, std::string_view rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  // The column's type is a preference: SQLite keeps text, reals and blobs as they come.
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &st, nullptr);
  while (!rows.empty() && st) {
    const size_t end = std::min(rows.find('\n'), rows.size());
    std::string_view row = rows.substr(0, end);
    rows.remove_prefix(std::min(end + 1, rows.size()));
    if (row.empty()) continue;
    const char type = row.front();
    row.remove_prefix(1);
    const size_t eq = std::min(row.find('='), row.size());
    const std::string_view key = row.substr(0, eq);
    const std::string value(row.substr(std::min(eq + 1, row.size())));
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    switch (type) {
      case 'i':
        sqlite3_bind_int64(st, 2, std::strtoll(value.c_str(), nullptr, 0));
        break;
      case 'r':
        sqlite3_bind_double(st, 2, std::strtod(value.c_str(), nullptr));
        break;
      case 't':
        sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
      case 'b':
        sqlite3_bind_blob(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        break;
      default:
        sqlite3_bind_null(st, 2);  // refused by NOT NULL: the row is left out
        break;
    }
    sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

inline void RunStore(const uint8_t* data, size_t size, int frames = 2) {
  game::StartNewRun();  // closes the store
  const std::string path = SavedData::directory() + "/saved.db";
  std::error_code ec;
  std::filesystem::create_directories(SavedData::directory(), ec);
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
  WriteStoreRows(path, std::string_view(reinterpret_cast<const char*>(data), size));
  game::Preferences::Instance();
  for (int scene : {1, 2}) {
    World world(1);
    world.MakeCurrent();
    world.Get<SceneManager>().LoadNow(scene);
    for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
  }
}

}  // namespace sw::fuzz
