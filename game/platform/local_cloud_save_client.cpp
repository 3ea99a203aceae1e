// The local cloud-save client: requests queued until a later frame, the cloud file read and
// written in one transaction per save, and the merge of two devices' saves.
#include "game/platform/local_cloud_save_client.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>

#include "engine/assets/player_prefs.h"
#include "engine/assets/sqlite_file.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace fs = std::filesystem;

namespace {

// Keeps the player's variables in memory and carries them to and from a shared SQLite file. Public
// calls only queue a request stamped with the frame; Tick completes it on a later frame and tells
// the listeners, while CommitFrame may write queued saves earlier. Loads and saves both read the
// whole file through ReadCloud and pass it to Merge, which reconciles it with entries_ using the
// dirty flags, the write times and baseRevision_. A save does this inside one transaction and
// marks the entries as synced only after the commit. Loading and saving need the client
// initialised, activated, signed in and given a folder.
constexpr const char* LOG_PREFIX = "Cloud save: ";

// Write times order writes across devices and save times against the device's own saves, so
// they keep to the real clock: within this process they never go back, but a burst of writes
// (the 168 rows of one copy) shares its millisecond instead of running ahead of the clock.
int64_t WriteClock() {
    static int64_t last = 0;
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // If the system clock is set back, the last time is repeated: after 1000, a reading of 900
    // still gives 1000. Two writes can therefore carry equal times, and Merge lets this device's
    // write stand on a tie.
    last = std::max<int64_t>(now, last);
    return last;
}

// ReadCloud turns these texts back into kinds and treats any other text as damage, so a new kind
// has to be added in both places.
const char* KindText(CloudVariableKind kind) { return kind == CloudVariableKind::LatestValue ? "latest" : "currency"; }

// A failure of the cloud file: damaged (it is not a cloud save we can read) or out of reach
// (locked, unreadable folder...), which a later attempt may overcome.
struct CloudError {
    // CompleteSave moves the file aside when this is set, so it must stay false for a lock or an
    // access problem; otherwise a good save would be replaced by a new one.
    bool damaged = false;
    std::string message;
};

using engine::sqlite::Database;
using engine::sqlite::Statement;

// Without an open database there is no connection to ask for a message, so the text then comes
// from the result code alone.
CloudError SqliteError(const Database& db, int rc) {
    return CloudError{engine::sqlite::IsDamage(rc), db ? db.Error() : sqlite3_errstr(rc)};
}

constexpr int BUSY_TIMEOUT_MS = 2000;

using CloudData = LocalCloudSaveClient::CloudData;

// Reads a whole cloud file. A database without any table is an empty cloud.
bool ReadCloud(Database& db, CloudData& out, CloudError& error) {
    // Starting from a blank result means that a meta table without a revision or saved row reads
    // as 0 for it.
    out = CloudData{};
    {
        Statement tables(db.get(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
        if (!tables.ok() || tables.Step() != SQLITE_ROW) {
            error = SqliteError(db, tables.code());
            return false;
        }
        // SQLite creates a new file without tables, so this is the normal state during a first
        // save. Returning the blank data with revision 0 makes that save write revision 1.
        if (sqlite3_column_int(tables.get(), 0) == 0) {
            // Still the check for damage: an empty-looking file may be garbage.
            engine::sqlite::Check check = db.Examine("meta", {"key", "value"});
            if (check.health == engine::sqlite::Health::Ok) return true;
            error = CloudError{check.health == engine::sqlite::Health::Damaged, check.reason};
            return false;
        }
    }
    // The one rule for damage, for both of the file's tables.
    for (auto check : {db.Examine("meta", {"key", "value"}, true),
                       db.Examine("variables", {"key", "kind", "value", "written"}, true)}) {
        // The first table that fails ends the read. A check that fails for another reason than
        // damage keeps damaged false, so the file stays where it is.
        if (check.health == engine::sqlite::Health::Ok) continue;
        error = CloudError{check.health == engine::sqlite::Health::Damaged, check.reason};
        return false;
    }
    {
        Statement meta(db.get(), "SELECT key, value FROM meta");
        if (!meta.ok()) {
            error = SqliteError(db, meta.code());
            return false;
        }
        std::string format;
        int rc;
        while ((rc = meta.Step()) == SQLITE_ROW) {
            const std::string key = meta.ColumnText(0);
            if (key == "format") {
                format = meta.ColumnText(1);
                continue;
            }
            if (key != "revision" && key != "saved") continue;
            // Our saves write both as integers, the revision from 1 up; it must still be able to grow.
            const int64_t value = sqlite3_column_int64(meta.get(), 1);
            // SQLite converts other types to a number without complaint, so the column type is
            // tested as well as the value. The largest 64-bit revision is refused because
            // CompleteSave adds 1 to it, which would overflow. A negative one is refused because
            // baseRevision_ uses -1 for "never synced".
            if (sqlite3_column_type(meta.get(), 1) != SQLITE_INTEGER ||
                (key == "revision" && (value < 0 || value == std::numeric_limits<int64_t>::max()))) {
                error = CloudError{true, "the meta row \"" + key + "\" does not hold a usable integer"};
                return false;
            }
            (key == "revision" ? out.revision : out.saved) = value;
        }
        // The loop ends on any code other than a row. Only SQLITE_DONE means that all rows were
        // read; without this test an interrupted read would pass for a complete one.
        if (rc != SQLITE_DONE) {
            error = SqliteError(db, rc);
            return false;
        }
        // A missing format row fails here just as a different format does.
        if (format != LocalCloudSaveClient::FORMAT) {
            error = CloudError{true, "not a cloud save (format \"" + format + "\")"};
            return false;
        }
    }
    Statement rows(db.get(), "SELECT key, kind, value, written FROM variables");
    if (!rows.ok()) {
        error = SqliteError(db, rows.code());
        return false;
    }
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        sqlite3_stmt* s = rows.get();
        const std::string key = rows.ColumnText(0);
        const std::string kind = rows.ColumnText(1);
        LocalCloudSaveClient::CloudRow row{};
        if (kind == "currency") row.kind = CloudVariableKind::Currency;
        else if (kind == "latest") row.kind = CloudVariableKind::LatestValue;
        else {
            error = CloudError{true, "variable \"" + key + "\" has the unknown kind \"" + kind + "\""};
            return false;
        }
        const int64_t value = sqlite3_column_int64(s, 2);
        // The value is read as 64 bits first so that one too large for int is noticed: 3000000000
        // is refused here, where the cast below would turn it into another number.
        if (sqlite3_column_type(s, 2) != SQLITE_INTEGER || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            error = CloudError{true, "variable \"" + key + "\" does not hold a 32-bit integer"};
            return false;
        }
        row.value = static_cast<int>(value);
        row.written = sqlite3_column_int64(s, 3);
        out.rows.emplace(key, row);
    }
    if (rc != SQLITE_DONE) {
        error = SqliteError(db, rc);
        return false;
    }
    return true;
}

// Fills error only on failure and returns false then, so that steps can be chained with && and the
// first failure is the one reported.
bool Exec(Database& db, const char* sql, CloudError& error) {
    const int rc = db.Execute(sql);
    if (rc == SQLITE_OK) return true;
    error = SqliteError(db, rc);
    return false;
}

bool OpenCloud(Database& db, const fs::path& file, int flags, CloudError& error) {
    const int rc = db.Open(file.string(), flags, BUSY_TIMEOUT_MS);
    if (rc == SQLITE_OK) return true;
    // Opening does not read the file: a failure here is about reaching it.
    error = CloudError{false, db ? db.Error() : sqlite3_errstr(rc)};
    // The message is taken from the connection above, so closing has to come after it.
    db.Close();
    return false;
}

}  // namespace

LocalCloudSaveClient::LocalCloudSaveClient(std::function<fs::path()> folder) : folder_(std::move(folder)) {}

LocalCloudSaveClient::~LocalCloudSaveClient() = default;

// An empty folder has to give an empty path: joined with the file name it would become a relative
// path, and the save would land in the working directory. Usable refuses to load or save when the
// path is empty.
fs::path LocalCloudSaveClient::FilePath() const {
    const fs::path folder = folder_ ? folder_() : fs::path();
    return folder.empty() ? fs::path() : folder / FILE_NAME;
}

// ---- requests ---------------------------------------------------------------------------

void LocalCloudSaveClient::Initialize(bool activateCloudSave, bool autoSignIn, bool autoCloudLoad) {
    // The settings are only noted here and take effect when Tick completes the request. A second
    // call before that Tick overwrites them for both requests.
    activateRequested_ = activateCloudSave;
    autoSignIn_ = autoSignIn;
    autoCloudLoad_ = autoCloudLoad;
    pending_.push_back({Request::Initialize, engine::Time::frameCount()});
}

void LocalCloudSaveClient::SignIn() { pending_.push_back({Request::SignIn, engine::Time::frameCount()}); }

void LocalCloudSaveClient::Load() { pending_.push_back({Request::Load, engine::Time::frameCount()}); }

void LocalCloudSaveClient::Save() { pending_.push_back({Request::Save, engine::Time::frameCount()}); }

void LocalCloudSaveClient::Tick() {
    const int frame = engine::Time::frameCount();
    std::vector<Pending> due;
    // Requests of the current frame move to the front and stay; older ones end up behind them,
    // each group in its order of asking. With frames 10, 10, 11 pending at frame 11, the two from
    // frame 10 are completed and the one from 11 waits.
    auto keep =
        std::stable_partition(pending_.begin(), pending_.end(), [frame](const Pending& p) { return p.frame >= frame; });
    // The due requests are copied out and erased before any of them runs, because a listener may
    // call Save or Load, which appends to pending_ and could invalidate a loop over it.
    due.assign(keep, pending_.end());
    pending_.erase(keep, pending_.end());
    for (const Pending& p : due) {
        // A listener that throws must not cost the other requests their completion.
        try {
            switch (p.request) {
                case Request::Initialize:
                    initialized_ = true;
                    cloudSaveActive_ = activateRequested_;
                    if (autoSignIn_) signedIn_ = true;
                    // The load carries the current frame, so it completes on a later Tick, after
                    // the initialisation listeners have run. Being queued before they are invoked,
                    // it also comes ahead of any request they make.
                    if (autoCloudLoad_ && cloudSaveActive_ && signedIn_) pending_.push_back({Request::Load, frame});
                    onInitializeComplete.Invoke();
                    break;
                case Request::SignIn:
                    // Requests complete in the order they were made, so a sign-in asked for before
                    // Initialize in the same frame is dropped with a warning and has to be asked
                    // for again.
                    if (initialized_) signedIn_ = true;
                    else
                        engine::Debug::LogWarning(std::string(LOG_PREFIX) +
                                                  "cannot sign in before the client is initialised");
                    break;
                case Request::Load: {
                    const bool ok = CompleteLoad();
                    onCloudLoadComplete.Invoke(ok);
                    break;
                }
                case Request::Save: {
                    // A save already written at the commit point only reports its stored result;
                    // writing it again would raise the revision a second time.
                    const bool ok = p.written ? p.ok : CompleteSave();
                    onCloudSaveComplete.Invoke(ok);
                    break;
                }
            }
        } catch (const std::exception& e) {
            engine::Debug::LogException(e);
        }
    }
}

void LocalCloudSaveClient::CommitFrame() {
    // One write for all the saves asked for this frame; each still gets its notification.
    bool done = false, ok = false;
    for (Pending& p : pending_) {
        // A request still to complete before the save (initialisation, say) keeps its order.
        if (p.request != Request::Save) break;
        // Keeps a second commit point in the same frame from writing a save twice.
        if (p.written) continue;
        if (!done) {
            // The device's writes of this frame land first: after a crash in between, the device
            // save is the newer one, which Continue finds.
            engine::PlayerPrefs::Save();
            ok = CompleteSave();
            done = true;
        }
        p.written = true;
        p.ok = ok;
    }
}

// Logs the first condition that fails, in the order initialised, activated, signed in, folder. The
// caller then reports the request as failed, without touching the file or the variables.
bool LocalCloudSaveClient::Usable(const char* operation) const {
    const char* why = nullptr;
    if (!initialized_) why = "the client is not initialised";
    else if (!cloudSaveActive_) why = "cloud save is not activated";
    else if (!signedIn_) why = "the player is not signed in";
    else if (FilePath().empty()) why = "no cloud folder is set";
    if (!why) return true;
    engine::Debug::LogWarning(std::string(LOG_PREFIX) + "cannot " + operation + ": " + why);
    return false;
}

// ---- storage ----------------------------------------------------------------------------

void LocalCloudSaveClient::Merge(const CloudData& cloud) {
    // With a base of 4 and a cloud at 6, someone else saved in between. The base starts at -1 and
    // a readable revision is at least 0, so a device's first merge counts as a meeting too.
    const bool met = cloud.revision != baseRevision_;  // another device saved since we synced
    for (const auto& [key, row] : cloud.rows) {
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            // A key this device does not know yet is adopted undeclared, with negative values
            // allowed. DeclareInt later keeps the value and applies the real rules to it.
            Entry e;
            e.value = row.value;
            e.kind = row.kind;
            e.written = row.written;
            entries_.emplace(key, e);
            continue;
        }
        Entry& e = it->second;
        // What the file says is outside input: a currency that may not go negative does not.
        const int cloudValue = e.allowNegative ? row.value : std::max(0, row.value);
        // A variable not written here takes the cloud's value whether or not the revision moved. A
        // dirty one is left alone when it did not move, and the next save puts it in the file.
        if (!e.dirty) {
            e.value = cloudValue;
            e.written = row.written;
        } else if (met) {
            if (e.kind == CloudVariableKind::Currency && e.merge == CloudMerge::Largest) {
                // With 12 here and 9 in the cloud, 12 stays, under the later of the two write
                // times. The entry remains dirty, so the result still counts as unsaved.
                e.value = std::max(e.value, cloudValue);
                e.written = std::max(e.written, row.written);
            } else if (row.written > e.written) {
                // Money spent here and then earned elsewhere later: the later write is the truth.
                e.value = cloudValue;
                e.written = row.written;
                // The cloud's value has replaced the local write, so nothing is left here to
                // defend and later loads may overwrite it freely.
                e.dirty = false;
            }
        }
    }
    // Dirty entries that survived have now been weighed against this revision. If nobody else
    // saves before the next save, they replace the cloud's values without being compared again.
    baseRevision_ = cloud.revision;
    savedAt_ = cloud.saved;
}

bool LocalCloudSaveClient::CompleteLoad() {
    if (!Usable("load")) return false;
    const fs::path file = FilePath();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // Merging empty data changes no variable but sets the base revision to 0, which is what
        // ReadCloud reports for a file without tables.
        Merge(CloudData{});  // nothing saved yet: the variables keep their values
        return true;
    }
    Database db;
    CloudError error;
    CloudData cloud;
    if (!OpenCloud(db, file, SQLITE_OPEN_READONLY, error) || !ReadCloud(db, cloud, error)) {
        if (error.damaged)
            engine::Debug::LogError(std::string(LOG_PREFIX) + file.string() + " is damaged (" + error.message +
                                    "); it is left as it is and the next save keeps it aside");
        else
            engine::Debug::LogError(std::string(LOG_PREFIX) + "could not read " + file.string() + ": " + error.message);
        return false;
    }
    // Reached only when the whole file was read, so a failed load leaves the variables and the
    // base revision untouched.
    Merge(cloud);
    return true;
}

bool LocalCloudSaveClient::CompleteSave() {
    if (!Usable("save")) return false;
    const fs::path file = FilePath();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        engine::Debug::LogError(std::string(LOG_PREFIX) + "could not create " + file.parent_path().string() + ": " +
                                ec.message());
        return false;
    }

    // The second pass exists for one case: the damaged file was moved aside and a new one is to be
    // written. Damage met again on that pass is reported as a failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Database db;
        CloudError error;
        CloudData cloud;
        // The whole read-merge-write is one write transaction: two devices saving at once take
        // turns, and a crash leaves the previous save whole.
        bool ok = OpenCloud(db, file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error) &&
                  Exec(db, "BEGIN IMMEDIATE", error) && ReadCloud(db, cloud, error);
        if (!ok && error.damaged && attempt == 0) {
            // The connection has to let go of the file before it is moved; on Windows an open
            // database file generally cannot be renamed.
            db.Close();
            std::string moveError;
            const std::optional<fs::path> keptAs = engine::sqlite::SetAside(file, moveError);
            if (!keptAs) {
                engine::Debug::LogError(std::string(LOG_PREFIX) + file.string() + " is damaged (" + error.message +
                                        ") and could not be moved aside (" + moveError + "); nothing was saved");
                return false;
            }
            engine::Debug::LogWarning(std::string(LOG_PREFIX) + file.string() + " was damaged (" + error.message +
                                      "); it is kept as " + keptAs->string() + " and a new cloud save is written");
            continue;
        }
        if (!ok) {
            engine::Debug::LogError(std::string(LOG_PREFIX) + "could not save to " + file.string() + ": " +
                                    error.message);
            return false;
        }

        // Merged into a copy: a failed write must leave this device's state as it was.
        const auto entriesBefore = entries_;
        const int64_t baseBefore = baseRevision_;
        Merge(cloud);
        // Counts on from the file's revision, not from this device's base: with a base of 3 and a
        // cloud at 5 it writes 6. Other devices still at 5 or lower then see that someone saved.
        const int64_t revision = cloud.revision + 1;
        const int64_t savedAt = WriteClock();
        ok = Exec(
            db,
            "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value);"
            "CREATE TABLE IF NOT EXISTS variables(key TEXT PRIMARY KEY, kind TEXT, value INTEGER, written INTEGER);",
            error);
        if (ok) {
            Statement meta(
                db.get(),
                "INSERT OR REPLACE INTO meta(key, value) VALUES ('format', ?1), ('revision', ?2), ('saved', ?3)");
            meta.BindText(1, FORMAT);
            sqlite3_bind_int64(meta.get(), 2, revision);
            sqlite3_bind_int64(meta.get(), 3, savedAt);
            ok = meta.ok() && meta.Step() == SQLITE_DONE;
            if (!ok) error = SqliteError(db, meta.code());
        }
        if (ok) {
            Statement row(db.get(),
                          "INSERT OR REPLACE INTO variables(key, kind, value, written) VALUES (?1, ?2, ?3, ?4)");
            ok = row.ok();
            if (!ok) error = SqliteError(db, row.code());
            // Every entry is written, dirty or not. Merge has already brought in all the cloud's
            // rows, so the file ends up holding the variables of both sides, and unchanged ones
            // keep their own write time.
            for (auto it = entries_.begin(); ok && it != entries_.end(); ++it) {
                // SQLite refuses new bindings on a statement that has been stepped and not reset.
                row.Reset();
                row.BindText(1, it->first);
                row.BindText(2, KindText(it->second.kind));
                sqlite3_bind_int(row.get(), 3, it->second.value);
                sqlite3_bind_int64(row.get(), 4, it->second.written);
                ok = row.Step() == SQLITE_DONE;
                if (!ok) error = SqliteError(db, row.code());
            }
        }
        if (ok) ok = Exec(db, "COMMIT", error);
        if (!ok) {
            // The rollback gets an error of its own so that the log below still names the failure
            // that stopped the save.
            CloudError ignored;
            Exec(db, "ROLLBACK", ignored);
            entries_ = entriesBefore;
            baseRevision_ = baseBefore;
            engine::Debug::LogError(std::string(LOG_PREFIX) + "could not save to " + file.string() + ": " +
                                    error.message);
            return false;
        }
        // Without this the device would take its own save for another device's at the next merge.
        baseRevision_ = revision;
        savedAt_ = savedAt;
        // Cleared only after the commit: had the write failed, the entries would still have to
        // count as unsaved.
        for (auto& [key, e] : entries_) e.dirty = false;
        return true;
    }
    return false;
}

// ---- variables --------------------------------------------------------------------------

void LocalCloudSaveClient::DeclareInt(std::string_view key, int defaultValue, CloudVariableKind kind,
                                      bool allowNegative, CloudMerge merge) {
    // An entry that is already there, from a load or an early SetInt, keeps its value; the default
    // serves new entries only. A new entry is not dirty, so a cloud value replaces the default at
    // the next load.
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        e.value = allowNegative ? defaultValue : std::max(0, defaultValue);
        it = entries_.emplace(std::string(key), e).first;
    }
    Entry& e = it->second;
    e.defaultValue = defaultValue;
    e.kind = kind;
    e.allowNegative = allowNegative;
    e.merge = merge;
    e.declared = true;
    // Catches a value that arrived before the declaration: -5 adopted from the cloud becomes 0
    // here.
    if (!allowNegative && e.value < 0) e.value = 0;
}

// Being present is not enough: keys adopted from the cloud or created by SetInt stay undeclared
// until DeclareInt names them.
bool LocalCloudSaveClient::IsDeclared(std::string_view key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.declared;
}

int LocalCloudSaveClient::GetInt(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.value;
}

// Changes memory only; the value reaches the file with the next completed save.
void LocalCloudSaveClient::SetInt(std::string_view key, int value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        engine::Debug::LogWarning(std::string(LOG_PREFIX) + "\"" + std::string(key) +
                                  "\" was never declared; it is kept as a latest value");
        Entry e;
        // Set explicitly because a fresh entry starts as a currency. Negative values stay allowed
        // for it, so the clamp below does not apply.
        e.kind = CloudVariableKind::LatestValue;
        it = entries_.emplace(std::string(key), e).first;
    }
    Entry& e = it->second;
    e.value = e.allowNegative ? value : std::max(0, value);
    // Set even when the value is the same as before, so the call counts as a write and can win
    // over an older one from another device.
    e.dirty = true;
    e.written = WriteClock();
}
