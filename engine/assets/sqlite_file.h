// The SQLite files of the program (the preference store, the local cloud save): a connection and
// a statement that clean up after themselves, one rule for what a damaged file is, and one way of
// keeping a damaged file aside.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine::sqlite {

// SQLite's own verdict on a file that is not a database it can read.
bool IsDamage(int code);

// What a look at a file found.
enum class Health { Ok, Damaged, Failed };

struct Check {
    Health health = Health::Ok;
    std::string reason;  // empty when Ok
};

class Database {
public:
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { Close(); }

    // Extended result codes on, and a busy timeout. Answers SQLite's code; opening reads
    // nothing, so a failure here is about reaching the file, never damage.
    int Open(const std::string& filename, int flags, int busyTimeoutMs);
    void Close();
    sqlite3* get() const noexcept { return db_; }
    explicit operator bool() const noexcept { return db_ != nullptr; }
    // The connection's last error message.
    std::string Error() const;

    // Runs SQL text to the end; `firstValue` receives the first column of the first row.
    int Execute(const char* sql, std::string* firstValue = nullptr);

    // The one rule for a damaged file: SQLite calls it no database or corrupt, the integrity
    // check finds fault, or a table the file must hold lacks one of its columns. `table` may be
    // absent from the file (a new store) unless `tableRequired`.
    Check Examine(std::string_view table, std::initializer_list<std::string_view> columns, bool tableRequired = false);

private:
    sqlite3* db_ = nullptr;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql, unsigned prepareFlags = 0);
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    bool ok() const noexcept {
        return statement_ != nullptr && (rc_ == SQLITE_OK || rc_ == SQLITE_ROW || rc_ == SQLITE_DONE);
    }
    int code() const noexcept { return rc_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step();
    // Ready for the next run, bindings cleared.
    void Reset();
    sqlite3_stmt* get() const noexcept { return statement_; }

    // An empty view binds "" rather than SQL NULL.
    int BindText(int index, std::string_view text);
    std::string ColumnText(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Renames a damaged file, and the journal files beside it, to FILE.damaged-YYYYMMDD-HHMMSS
// (with -N added while that is taken); never replaces anything. Close every connection to the
// file first. Answers the new name, or none with `error` set.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file, std::string& error);

}  // namespace engine::sqlite
