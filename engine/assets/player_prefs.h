// The preference store: typed keys (int, float, string) kept in an SQLite database in the
// player's data folder, written in one transaction per frame so that a frame's writes land
// together or not at all.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// File: `folder/prefs.sqlite3`, one table `prefs(key TEXT PRIMARY KEY, kind TEXT, value)` where
// kind is 'int', 'float' or 'string' and value an INTEGER, REAL or TEXT, so
// `sqlite3 prefs.sqlite3 "select * from prefs"` reads naturally. A float stored as NaN has a NULL
// value.
//
// Reads are typed: a key stored with another kind answers the default (SetFloat("k", 1) then
// GetInt("k", 5) answers 5), as does a missing key or a value edited by hand into another type.
// A Set of another kind replaces the key's kind.
//
// Writes go into a transaction opened by the first write after a commit; it commits at
// EndFrame() (called at the end of every frame of each engine that has used the store, with no
// help from its host), Save(), Close() and when the program ends normally. Reads see the pending writes; a frame's reads share one snapshot, so a
// change made meanwhile by another program shows from the next frame on. SQLite errors are
// logged, never thrown.
//
// Before Open(), and when the file cannot be used, the store lives in memory: everything works
// but nothing is kept (a warning is logged once). Main-thread use is expected; calls are
// serialised all the same.
class PlayerPrefs {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite3";

    // Opens or creates folder/prefs.sqlite3 (creating the folder), closing any store already
    // open. A damaged file is logged, renamed aside to `prefs.sqlite3.damaged-YYYYMMDD-HHMMSS`
    // (with `-N` added when that exists) and replaced by a fresh store. Returns false, with an
    // error logged, when the store could not be opened on disk and lives in memory instead.
    static bool Open(const std::filesystem::path& folder);
    // Commits and closes. Later calls use a fresh in-memory store until the next Open().
    static void Close();
    // The database file in use; empty when the store is in memory.
    static std::filesystem::path FilePath();

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    // True for a key of any kind.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits the pending writes now.
    static void Save();
    // The engine's end-of-frame commit point.
    static void EndFrame();
};

}  // namespace engine
