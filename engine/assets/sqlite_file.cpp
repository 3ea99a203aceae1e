// Connections, statements, the damage rule and the setting aside of damaged SQLite files.
#include "engine/assets/sqlite_file.h"

#include <ctime>
#include <system_error>

namespace engine::sqlite {

namespace fs = std::filesystem;

// Wraps SQLite connections and prepared statements, judges whether a database file is damaged, and
// moves a damaged file out of the way. Examine runs the integrity check through Execute and reads
// the table's columns through a Statement, and it sorts SQLite errors with the damage test below.
// That test looks at the low byte, because extended codes keep the primary code there: 267 & 0xff
// is 11, SQLITE_CORRUPT. SetAside works on file names alone, so connections must be closed before
// it runs.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// ---- Database ---------------------------------------------------------------------------------

int Database::Open(const std::string& filename, int flags, int busyTimeoutMs) {
    Close();
    // SQLite usually hands back a handle even when opening fails. It is kept so that Error() can
    // give the reason, which means a non-null handle does not prove that Open succeeded.
    const int rc = sqlite3_open_v2(filename.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
    }
    return rc;
}

void Database::Close() {
    // The v2 close tolerates statements that are still alive: SQLite frees the connection once the
    // last of them is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::string Database::Error() const { return db_ ? sqlite3_errmsg(db_) : "out of memory"; }

int Database::Execute(const char* sql, std::string* firstValue) {
    // Every statement of the text in turn.
    bool first = true;
    // Prepare compiles one statement and points tail at the rest, so each pass advances through
    // the text. An error ends the run and later statements are not executed.
    while (sql && *sql) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &statement, &tail);
        if (rc != SQLITE_OK) return rc;
        if (!statement) break;  // only blanks or comments left
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // The flag spans the whole text, so only the first row of any statement is captured.
            // With no row at all, firstValue keeps what the caller put there.
            if (first && firstValue) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                *firstValue = text ? reinterpret_cast<const char*>(text) : "";
            }
            first = false;
        }
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) return rc;
        sql = tail;
    }
    return SQLITE_OK;
}

Check Database::Examine(std::string_view table, std::initializer_list<std::string_view> columns, bool tableRequired) {
    // Only damage codes give Damaged; others, such as a locked file, give Failed, so a caller can
    // tell a bad file from one it could not examine.
    auto failure = [this](int rc) { return Check{IsDamage(rc) ? Health::Damaged : Health::Failed, Error()}; };
    // Garbage shows up here as "not a database"; a damaged page as a failed check.
    std::string verdict;
    if (int rc = Execute("PRAGMA integrity_check", &verdict); rc != SQLITE_OK) return failure(rc);
    if (verdict != "ok") return Check{Health::Damaged, "integrity check: " + verdict};

    const std::string sql = "PRAGMA table_info(\"" + std::string(table) + "\")";
    Statement info(db_, sql.c_str());
    size_t found = 0;
    bool exists = false;
    int rc = info.code();
    while (info.ok() && (rc = info.Step()) == SQLITE_ROW) {
        exists = true;
        const std::string name = info.ColumnText(1);
        for (std::string_view column : columns) found += name == column;
    }
    if (rc != SQLITE_DONE) return failure(rc);
    if (!exists && tableRequired) return Check{Health::Damaged, "it has no " + std::string(table) + " table"};
    // Names are compared exactly and extra columns do no harm. If three are wanted and the table
    // has two of them, found is 2 and the file counts as damaged.
    if (exists && found < columns.size()) {
        std::string names;
        for (std::string_view column : columns) names += (names.empty() ? "" : ", ") + std::string(column);
        return Check{Health::Damaged, "its " + std::string(table) + " table lacks the columns " + names};
    }
    return {};
}

// ---- Statement --------------------------------------------------------------------------------

Statement::Statement(sqlite3* db, const char* sql, unsigned prepareFlags) {
    // A null connection is recorded as SQLITE_MISUSE with no statement, so ok() is false and
    // Step() returns that code.
    rc_ = db ? sqlite3_prepare_v3(db, sql, -1, prepareFlags, &statement_, nullptr) : SQLITE_MISUSE;
}

int Statement::Step() {
    if (!statement_) return rc_;
    rc_ = sqlite3_step(statement_);
    return rc_;
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    if (statement_) rc_ = SQLITE_OK;
}

int Statement::BindText(int index, std::string_view text) {
    // An empty view may hold a null pointer, which SQLite would bind as NULL, hence the literal.
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
    return sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

std::string Statement::ColumnText(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// ---- setting aside ----------------------------------------------------------------------------

namespace {

bool Exists(const fs::path& path) {
    std::error_code ec;
    // The link itself is examined, so a dangling symlink still counts as occupying its name.
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

}  // namespace

std::optional<fs::path> SetAside(const fs::path& file, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;

    // A name is free only if its side file names are free too, since the renames below would
    // replace whatever stood there.
    auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* side : SIDE_FILES)
            if (Exists(name + side)) return true;
        return false;
    };
    std::string aside = base;
    // The first clash gives base-2, the next base-3.
    for (int n = 2; taken(aside); ++n) aside = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // A journal left beside the fresh file would be replayed into it.
    for (const char* side : SIDE_FILES) {
        const fs::path from = file.string() + side;
        if (!Exists(from)) continue;
        fs::rename(from, aside + side, ec);
        // A side file that cannot be renamed is deleted instead. If that fails too, the result is
        // none even though the main file has already moved, and the error text names where it
        // went.
        if (ec && !fs::remove(from, ec)) {
            error = "kept aside as '" + aside + "', but '" + from.string() + "' could not be moved: " + ec.message();
            return std::nullopt;
        }
    }
    return fs::path(aside);
}

}  // namespace engine::sqlite
