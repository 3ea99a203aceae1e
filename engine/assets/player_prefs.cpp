// The preference store on SQLite: one connection with cached statements, a transaction per frame,
// damaged files kept aside, and an in-memory store whenever no file can be used.
#include "engine/assets/player_prefs.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/assets/sqlite_file.h"
#include "engine/core/debug.h"

namespace engine {

namespace assets_detail {
void CommitPrefsAtFrameEnds();  // prefs_frame_commit.cpp
}  // namespace assets_detail

namespace {

namespace fs = std::filesystem;

// A frame must not stall long on a lock held by another process (the sqlite3 tool, say); past
// this the write fails and is logged.
constexpr int BUSY_TIMEOUT_MS = 200;

constexpr std::string_view KIND_INT = "int";
constexpr std::string_view KIND_FLOAT = "float";
constexpr std::string_view KIND_STRING = "string";

enum Statement { UPSERT, SELECT, DELETE_KEY, DELETE_ALL, BEGIN_READ, BEGIN_WRITE, COMMIT, STATEMENT_COUNT };

// Keys and values are always bound, never spliced into SQL text.
constexpr const char* STATEMENT_SQL[STATEMENT_COUNT] = {
    ("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"),
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    // A frame's reads share one snapshot: outside a transaction SQLite takes and drops a lock
    // (two system calls) for every single read.
    "BEGIN",
    // Writes take the write lock up front (waiting for it as long as the busy timeout allows);
    // upgrading a read snapshot would fail at once when another writer holds the lock.
    "BEGIN IMMEDIATE",
    "COMMIT",
};

struct Connection {
    sqlite::Database database;
    sqlite3* db = nullptr;  // database.get(), kept at hand
    sqlite3_stmt* statements[STATEMENT_COUNT] = {};

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
    }

    std::string Error() const { return database.Error(); }
};

enum class OpenStatus { Ok, Damaged, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    std::unique_ptr<Connection> connection;
    std::string reason;
};

OpenResult Failure(OpenResult&& result, int code) {
    result.status = sqlite::IsDamage(code) ? OpenStatus::Damaged : OpenStatus::Failed;
    result.reason = result.connection->Error();
    return std::move(result);
}

OpenResult OpenConnection(const std::string& filename, bool onDisk) {
    OpenResult result;
    result.connection = std::make_unique<Connection>();
    sqlite::Database& database = result.connection->database;
    // Calls are serialised by the store's own mutex.
    int rc = database.Open(filename, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, BUSY_TIMEOUT_MS);
    result.connection->db = database.get();
    if (rc != SQLITE_OK) return Failure(std::move(result), rc);

    // Someone else's prefs table counts as damage too: kept aside rather than written into.
    sqlite::Check check = database.Examine("prefs", {"key", "kind", "value"});
    if (check.health != sqlite::Health::Ok) {
        result.status = check.health == sqlite::Health::Damaged ? OpenStatus::Damaged : OpenStatus::Failed;
        result.reason = check.reason;
        return result;
    }
    // Nothing above wrote to the file, which stays as it was if it is to be kept aside.
    if (onDisk) {
        // WAL with synchronous=NORMAL: a commit is an append to the log without a sync, cheap
        // enough for a commit every frame, and still atomic (a reader or a recovery after a
        // crash sees a transaction whole or not at all). A power cut may lose the last commits,
        // never split one. Readers such as the sqlite3 tool do not block the game either. When
        // the file system cannot do WAL, SQLite keeps its rollback journal, which is atomic too.
        if ((rc = database.Execute("PRAGMA journal_mode=WAL")) != SQLITE_OK) return Failure(std::move(result), rc);
        if ((rc = database.Execute("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Failure(std::move(result), rc);
    }

    // Keyed by the key itself (no rowid): a lookup walks one b-tree instead of an index and then
    // the table, which makes reads about three times faster. The table reads the same.
    rc = database.Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID");
    if (rc != SQLITE_OK) return Failure(std::move(result), rc);

    for (int i = 0; i < STATEMENT_COUNT; ++i) {
        rc = sqlite3_prepare_v3(database.get(), STATEMENT_SQL[i], -1, SQLITE_PREPARE_PERSISTENT,
                                &result.connection->statements[i], nullptr);
        if (rc != SQLITE_OK) return Failure(std::move(result), rc);
    }
    result.status = OpenStatus::Ok;
    return result;
}

// The first decimal that reads back as this float, so that the sqlite3 tool shows 0.1 rather
// than 0.100000001490116; it still converts back to exactly the same float.
double StoredDouble(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    if (ec == std::errc{} && std::from_chars(text, end, shortest).ec == std::errc{} &&
        static_cast<float>(shortest) == value && std::signbit(shortest) == std::signbit(value))
        return shortest;
    return value;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may have no data pointer, and a null pointer would bind SQL NULL.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

struct Store {
    std::recursive_mutex mutex;
    std::unique_ptr<Connection> connection;
    fs::path file;  // empty while in memory
    bool warnedInMemory = false;

    Store() {
        // Touch the log first so that it is built before this store and so outlives it: the
        // commit in the destructor below may still have to report an error.
        Debug::RemoveSink(0);
    }
    // The safety net for programs that end without Close(): commit what the last frame wrote.
    ~Store() { Close(); }

    std::string Name() const {
        if (file.empty()) return "the in-memory store";
        std::string name = "'";
        name += file.string();
        name += '\'';
        return name;
    }

    Connection* Ensure() {
        if (!connection) {
            OpenResult memory = OpenConnection(":memory:", false);
            connection = std::move(memory.connection);
            if (memory.status != OpenStatus::Ok) {
                Debug::LogError("PlayerPrefs: cannot create an in-memory store: " + memory.reason);
                connection.reset();
                return nullptr;
            }
            if (!warnedInMemory) {
                Debug::LogWarning(
                    "PlayerPrefs: no store is open; preferences are kept in memory only "
                    "(call PlayerPrefs::Open with the data folder)");
                warnedInMemory = true;
            }
        }
        return connection.get();
    }

    // "PlayerPrefs: writing key 'k' failed in 'file': message". Built only on failure.
    void LogFailure(std::string_view action, std::string_view key, std::string_view message) const {
        std::string text = "PlayerPrefs: " + std::string(action);
        if (!key.empty() || action.ends_with("key")) text += " '" + std::string(key) + "'";
        Debug::LogError(text + " failed in " + Name() + ": " + std::string(message));
    }

    // Steps a cached statement that returns no rows; logs and answers false on error.
    bool Run(sqlite3_stmt* statement, std::string_view action, std::string_view key = {}) {
        int rc = sqlite3_step(statement);
        std::string message = rc == SQLITE_DONE || rc == SQLITE_ROW ? std::string() : connection->Error();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (message.empty()) return true;
        LogFailure(action, key, message);
        return false;
    }

    // The first read after a commit opens a read transaction that lasts to the commit point.
    Connection* BeginRead(std::string_view key) {
        Connection* c = Ensure();
        if (c && sqlite3_get_autocommit(c->db)) Run(c->statements[BEGIN_READ], "reading key", key);
        return c;
    }

    // The first write after a commit opens the frame's write transaction; a frame that read
    // first trades its read snapshot for it.
    Connection* BeginWrite(std::string_view action, std::string_view key = {}) {
        Connection* c = Ensure();
        if (!c) return nullptr;
        if (!sqlite3_get_autocommit(c->db) && sqlite3_txn_state(c->db, "main") != SQLITE_TXN_WRITE)
            Run(c->statements[COMMIT], action, key);
        if (sqlite3_get_autocommit(c->db) && !Run(c->statements[BEGIN_WRITE], action, key)) return nullptr;
        return c;
    }

    void Commit() {
        if (!connection || sqlite3_get_autocommit(connection->db)) return;
        // On failure SQLite keeps the transaction open when it can (a lock, say); the next
        // commit point retries it.
        Run(connection->statements[COMMIT], "committing the frame's writes");
    }

    void Close() {
        Commit();
        connection.reset();
        file.clear();
        warnedInMemory = false;
    }

    bool FallBack(const std::string& message) {
        Debug::LogError(message + "; preferences are kept in memory only");
        connection.reset();
        file.clear();
        warnedInMemory = true;  // the error said it
        Ensure();
        return false;
    }

    template <class BindValue> void Set(std::string_view key, std::string_view kind, BindValue bindValue) {
        constexpr std::string_view ACTION = "writing key";
        Connection* c = BeginWrite(ACTION, key);
        if (!c) return;
        sqlite3_stmt* statement = c->statements[UPSERT];
        int rc = BindText(statement, 1, key);
        if (rc == SQLITE_OK) rc = BindText(statement, 2, kind);
        if (rc == SQLITE_OK) rc = bindValue(statement, 3);
        if (rc != SQLITE_OK) {
            sqlite3_clear_bindings(statement);
            LogFailure(ACTION, key, sqlite3_errstr(rc));
            return;
        }
        Run(statement, ACTION, key);
    }

    // Calls read(kind, statement) with the key's row, when there is one.
    template <class Read> void Get(std::string_view key, Read read) {
        Connection* c = BeginRead(key);
        if (!c) return;
        sqlite3_stmt* statement = c->statements[SELECT];
        int rc = BindText(statement, 1, key);
        if (rc != SQLITE_OK) {
            LogFailure("reading key", key, sqlite3_errstr(rc));
            return;
        }
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* kind = sqlite3_column_text(statement, 0);
            read(std::string_view(kind ? reinterpret_cast<const char*>(kind) : ""), statement);
        }
        std::string message = rc == SQLITE_ROW || rc == SQLITE_DONE ? std::string() : c->Error();
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (!message.empty()) LogFailure("reading key", key, message);
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

// Every engine that uses the store commits it at the end of each of its frames.
Store& UsedStore() {
    assets_detail::CommitPrefsAtFrameEnds();
    return TheStore();
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& folder) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    store.Close();
    if (folder.empty()) return store.FallBack("PlayerPrefs: no data folder was given");

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        return store.FallBack("PlayerPrefs: cannot use the data folder '" + folder.string() + "'" +
                              (ec ? ": " + ec.message() : std::string()));

    const fs::path file = folder / FILE_NAME;
    fs::file_status status = fs::status(file, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return store.FallBack("PlayerPrefs: '" + file.string() + "' is " +
                              (fs::is_directory(status) ? "a directory" : "not a regular file") +
                              ", not a preference database");

    OpenResult result = OpenConnection(file.string(), true);
    if (result.status == OpenStatus::Damaged) {
        result.connection.reset();  // release the file before renaming it
        std::string moveError;
        std::optional<fs::path> aside = sqlite::SetAside(file, moveError);
        if (!aside)
            return store.FallBack("PlayerPrefs: '" + file.string() + "' is damaged (" + result.reason +
                                  ") and could not be moved aside (" + moveError + "); it was left untouched");
        Debug::LogError("PlayerPrefs: '" + file.string() + "' is damaged (" + result.reason + "); it was kept as '" +
                        aside->string() + "' and a new preference store was started");
        result = OpenConnection(file.string(), true);
    }
    if (result.status != OpenStatus::Ok)
        return store.FallBack("PlayerPrefs: cannot open '" + file.string() + "': " + result.reason);

    store.connection = std::move(result.connection);
    store.file = file;
    return true;
}

void PlayerPrefs::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Close();
}

fs::path PlayerPrefs::FilePath() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.file;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    store.Set(key, KIND_INT, [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int64(s, i, value); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    // SQLite cannot hold a NaN; it would turn one into NULL anyway, so NULL is how NaN reads.
    store.Set(key, KIND_FLOAT, [value](sqlite3_stmt* s, int i) {
        return std::isnan(value) ? sqlite3_bind_null(s, i) : sqlite3_bind_double(s, i, StoredDouble(value));
    });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    store.Set(key, KIND_STRING, [value](sqlite3_stmt* s, int i) { return BindText(s, i, value); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    int result = defaultValue;
    store.Get(key, [&](std::string_view kind, sqlite3_stmt* s) {
        if (kind != KIND_INT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
        std::int64_t value = sqlite3_column_int64(s, 1);
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            result = static_cast<int>(value);
    });
    return result;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    float result = defaultValue;
    store.Get(key, [&](std::string_view kind, sqlite3_stmt* s) {
        if (kind != KIND_FLOAT) return;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_FLOAT: result = static_cast<float>(sqlite3_column_double(s, 1)); break;
            case SQLITE_INTEGER: result = static_cast<float>(sqlite3_column_int64(s, 1)); break;  // edited by hand
            case SQLITE_NULL: result = std::numeric_limits<float>::quiet_NaN(); break;
            default: break;
        }
    });
    return result;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    std::string result(defaultValue);
    store.Get(key, [&](std::string_view kind, sqlite3_stmt* s) {
        int type = sqlite3_column_type(s, 1);
        if (kind != KIND_STRING || (type != SQLITE_TEXT && type != SQLITE_BLOB)) return;
        const char* text = static_cast<const char*>(sqlite3_column_blob(s, 1));
        result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return result;
}

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    bool found = false;
    store.Get(key, [&](std::string_view, sqlite3_stmt*) { found = true; });
    return found;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    Connection* c = store.BeginWrite("deleting key", key);
    if (!c) return;
    int rc = BindText(c->statements[DELETE_KEY], 1, key);
    if (rc == SQLITE_OK) store.Run(c->statements[DELETE_KEY], "deleting key", key);
    else store.LogFailure("deleting key", key, sqlite3_errstr(rc));
}

void PlayerPrefs::DeleteAll() {
    Store& store = UsedStore();
    std::lock_guard lock(store.mutex);
    Connection* c = store.BeginWrite("deleting all keys");
    if (c) store.Run(c->statements[DELETE_ALL], "deleting all keys");
}

void PlayerPrefs::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Commit();
}

void PlayerPrefs::EndFrame() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Commit();
}

}  // namespace engine
