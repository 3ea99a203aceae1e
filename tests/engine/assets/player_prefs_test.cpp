// Tests of the preference store (typed keys, commit points, crash atomicity, damaged files) and of
// the data folder resolution.
#include "engine/assets/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/data_folder.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testing_support::TempFolder;

// Tests a preference store kept in an SQLite file and the choice of the folder it lives in. The
// store is reached through static functions, so tests share it and must open and close it around
// their own temporary folder. RawDb reads the same file over a separate connection and thereby
// sees only what has been committed. The crash tests run the writer in a forked child, kill it at
// a chosen moment and reopen the file in the parent. The damage tests put a broken file in place
// before Open and look for the copy set aside.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content: TruncatedDatabase writes back only the first 100 bytes, and nothing
// of the old tail may remain.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A second connection to the store's file, as another process or the sqlite3 tool would have.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // The create flag lets MakeDatabase start without a file. It also means that reading a
        // store that was not written yields an empty database, where a query on prefs fails for
        // want of the table.
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << file;
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    // The handle has one owner; a copy would close it a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Hands back the SQLite result code and drops any rows. sqlite3_exec runs several statements
    // separated by semicolons, which MakeDatabase relies on.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

    // Columns of the first row as text ("NULL" for null); nullopt when there is no row.
    std::optional<std::vector<std::string>> Row(const std::string& sql, std::string_view parameter = {}) {
        // Stays null when preparing fails, so the early return has nothing to finalize.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return std::nullopt;
        }
        // Queries without a placeholder skip the binding and may leave the parameter out. The
        // length is passed because a string_view need not end in a NUL, and SQLITE_TRANSIENT makes
        // SQLite take its own copy.
        if (sqlite3_bind_parameter_count(statement) > 0)
            sqlite3_bind_text(statement, 1, parameter.data(), static_cast<int>(parameter.size()), SQLITE_TRANSIENT);
        std::optional<std::vector<std::string>> row;
        int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            row.emplace();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite answers a null pointer for an SQL NULL, and building a string from that
                // would be undefined behaviour.
                const unsigned char* text = sqlite3_column_text(statement, i);
                row->push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
        } else if (rc != SQLITE_DONE) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        }
        // Finalizing ends the statement's read transaction. Left open, it could hold this
        // connection on an old snapshot, and later queries in the commit tests would miss new
        // commits.
        sqlite3_finalize(statement);
        return row;
    }

    // The default condition "1" is true for every row. A failed query gives -1, which no real
    // count can equal, so it cannot pass for an empty table.
    long long Count(const std::string& where = "1") {
        auto row = Row("SELECT count(*) FROM prefs WHERE " + where);
        return row ? std::stoll(row->at(0)) : -1;
    }

private:
    sqlite3* db_ = nullptr;
};

fs::path PrefsFile(const fs::path& folder) { return folder / PlayerPrefs::FILE_NAME; }

// Finds the files set aside by their name. The whole name has to match, so the store itself and
// SQLite's side files are not counted. Directory order is unspecified, so a caller expecting
// several copies must sort.
std::vector<fs::path> DamagedCopies(const fs::path& folder) {
    static const std::regex NAME(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (std::regex_match(entry.path().filename().string(), NAME)) found.push_back(entry.path());
    return found;
}

// Opens the store on a fresh folder for each test. The folder is a member, so it outlives TearDown
// and is destroyed only after the store has been closed.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlayerPrefs::Open(folder.path())); }
    // Also runs after tests that closed the store themselves, so Close has to accept a second
    // call.
    void TearDown() override { PlayerPrefs::Close(); }
    fs::path File() const { return PrefsFile(folder.path()); }

    TempFolder folder;
};

TEST_F(PlayerPrefsTest, MissingKeysAnswerTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "fallback"), "fallback");
    // Checked last to show that asking with a default does not create the key.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

// Each kind is written in turn over the same key; only the reader of that kind answers the
// value, the others their default.
TEST_F(PlayerPrefsTest, ReadsAreTypedAndASetOfAnotherKindReplacesTheKind) {
    // The values index the writers array below, so both must keep the same order.
    enum Kind { INT, FLOAT, STRING };
    const std::function<void()> writers[] = {
        [] { PlayerPrefs::SetInt("k", 42); },
        [] { PlayerPrefs::SetFloat("k", 2.5f); },
        [] { PlayerPrefs::SetString("k", "hello"); },
    };
    // The sequence changes kind in both directions between INT and STRING and between FLOAT and
    // STRING, so leftovers of the earlier kind would show.
    for (Kind written : {INT, FLOAT, STRING, INT, STRING, FLOAT}) {
        SCOPED_TRACE("written kind " + std::to_string(written));
        writers[written]();
        for (int frame = 0; frame < 2; ++frame) {  // pending, then committed
            EXPECT_TRUE(PlayerPrefs::HasKey("k"));
            EXPECT_EQ(PlayerPrefs::GetInt("k", -1), written == INT ? 42 : -1);
            EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), written == FLOAT ? 2.5f : -1.0f);
            EXPECT_EQ(PlayerPrefs::GetString("k", "default"), written == STRING ? "hello" : "default");
            PlayerPrefs::EndFrame();
        }
    }
}

TEST_F(PlayerPrefsTest, TheTableReadsNaturallyWithSqlite) {
    PlayerPrefs::SetInt("lives", 3);
    PlayerPrefs::SetFloat("volume", 0.1f);
    PlayerPrefs::SetString("name", "Ana");
    // Without a commit the second connection would find an empty table.
    PlayerPrefs::Save();
    RawDb raw(File());
    // typeof shows the type SQLite really stored, next to the kind the store wrote down. The text
    // 0.1 for the float proves that it was not simply widened: 0.1f as a double would read
    // 0.100000001490116.
    const std::string sql = "SELECT kind, typeof(value), CAST(value AS TEXT) FROM prefs WHERE key = ?1";
    EXPECT_EQ(raw.Row(sql, "lives"), (std::vector<std::string>{"int", "integer", "3"}));
    EXPECT_EQ(raw.Row(sql, "volume"), (std::vector<std::string>{"float", "real", "0.1"}));
    EXPECT_EQ(raw.Row(sql, "name"), (std::vector<std::string>{"string", "text", "Ana"}));
    EXPECT_EQ(raw.Count(), 3);
}

TEST_F(PlayerPrefsTest, ExtremeNumbersComeBackExactlyAfterReopening) {
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-7f,
                            3.4028235e38f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            16777215.0f,
                            -123.456f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // Builds keys such as "i2", which here holds the smallest int, and "f0", which holds 0.1f.
    auto key = [](char prefix, size_t i) { return prefix + std::to_string(i); };
    for (size_t i = 0; i < std::size(ints); ++i) PlayerPrefs::SetInt(key('i', i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) PlayerPrefs::SetFloat(key('f', i), floats[i]);
    // NaN stays out of the array because it is checked differently: only that some NaN comes back
    // instead of the default 5, not which bits it has.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // Reopening makes the values come from the file rather than from anything held in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));

    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(PlayerPrefs::GetInt(key('i', i), 5), ints[i]);
    // Bits are compared because -0.0f == 0.0f would hide a lost sign. The default 5 is in neither
    // array, so a key that is missing or has the wrong kind cannot pass by chance.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(key('f', i), 5.0f)), std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 5.0f)));
}

// What the sqlite3 tool may leave behind: a value whose type does not fit its kind.
TEST_F(PlayerPrefsTest, ValuesEditedByHandIntoAnotherTypeAnswerTheDefault) {
    RawDb raw(File());
    // The insert needs SQLite's single write lock, which is free because the store has no pending
    // writes here.
    ASSERT_EQ(raw.Exec("INSERT INTO prefs VALUES ('int as text', 'int', 'abc'), ('int too big', 'int', 1e12),"
                       "('int as real', 'int', 2.5), ('float as int', 'float', 3),"
                       "('string as int', 'string', 9), ('unknown kind', 'bool', 1)"),
              SQLITE_OK);
    EXPECT_EQ(PlayerPrefs::GetInt("int as text", -1), -1);
    // 1e12 is beyond the largest int, 2147483647, and the 2.5 of the next check would lose its
    // fraction. Both give the default rather than a clipped or rounded number.
    EXPECT_EQ(PlayerPrefs::GetInt("int too big", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("int as real", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("float as int", -1.0f), 3.0f);  // a whole number is still a float
    EXPECT_EQ(PlayerPrefs::GetString("string as int", "default"), "default");
    EXPECT_EQ(PlayerPrefs::GetInt("unknown kind", -1), -1);
    // HasKey asks only whether the row exists, not whether a reader understands its kind.
    EXPECT_TRUE(PlayerPrefs::HasKey("unknown kind"));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "two");
    PlayerPrefs::SetFloat("c", 3.0f);
    PlayerPrefs::EndFrame();

    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::DeleteKey("never there");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetString("b", "gone"), "gone");
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::EndFrame();
    // Only a and c remain: deleting the absent key neither failed nor touched another row.
    EXPECT_EQ(RawDb(File()).Count(), 2);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("d", 4);  // the store is still usable after clearing it
    // No frame has ended since DeleteAll, so Close has to commit both the clearing and the new
    // key.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("d"), 4);
}

TEST_F(PlayerPrefsTest, AnyUtf8KeyAndStringValueSurvivesCloseAndOpen) {
    // The length 3 is given explicitly; from the bare literal the string would end at the NUL and
    // be just "a".
    const std::string nul("a\0b", 3);
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", "empty key"},
        {"ключ", "значение"},
        {"鍵/キー", "値"},
        {"bus 🚌 emoji", "🛡️"},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"percent %s %d ?1 :name @p $v", "quote \" and backslash \\"},
        {"with\nnewline\ttab", ""},
        {nul, nul},
        {std::string(10000, 'k'), std::string(100000, 'v')},
    };
    for (const auto& [key, value] : pairs) PlayerPrefs::SetString(key, value);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    for (const auto& [key, value] : pairs) {
        // The failure message is cut to 40 bytes because one of the keys is 10000 long.
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key.substr(0, 40);
        EXPECT_EQ(PlayerPrefs::GetString(key, "missing"), value) << key.substr(0, 40);
    }
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));  // the key with a NUL is not cut at it
    // The exact count shows that no two keys were merged and that the keys and values containing
    // SQL text were stored as plain data.
    EXPECT_EQ(RawDb(File()).Count(), static_cast<long long>(pairs.size()));
}

// A static function that should publish pending writes. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct CommitPoint {
    const char* name;
    void (*commit)();
};

class PlayerPrefsCommitTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CommitPoint> {};

TEST_P(PlayerPrefsCommitTest, OtherConnectionsSeeWritesOnlyAfterTheCommit) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    // Commits a starting state of two rows, so that the pending frame below can change one, delete
    // one and add one.
    PlayerPrefs::EndFrame();

    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::SetFloat("c", 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);  // the writer sees its own pending writes
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    RawDb reader(File());
    EXPECT_EQ(reader.Row("SELECT value FROM prefs WHERE key = 'a'"), std::vector<std::string>{"1"});
    // Still a and b: neither the deletion of b nor the new c has reached the other connection.
    EXPECT_EQ(reader.Count(), 2);

    // For Close this also ends the store's own connection; the reader has its own and goes on
    // working.
    GetParam().commit();
    EXPECT_EQ(reader.Row("SELECT value FROM prefs WHERE key = 'a'"), std::vector<std::string>{"2"});
    EXPECT_EQ(reader.Count("key = 'b'"), 0);
    EXPECT_EQ(reader.Count("key = 'c'"), 1);
}

INSTANTIATE_TEST_SUITE_P(Points, PlayerPrefsCommitTest,
                         ::testing::Values(CommitPoint{"EndFrame", &PlayerPrefs::EndFrame},
                                           CommitPoint{"Save", &PlayerPrefs::Save},
                                           CommitPoint{"Close", &PlayerPrefs::Close}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whoever hosts an engine, the writes of each of its frames are committed at that frame's end,
// and an engine that never touched the store commits nothing.
TEST_F(PlayerPrefsTest, EveryEngineThatUsesTheStoreCommitsAtItsFrameEnds) {
    RawDb reader(File());
    {
        Engine engine;
        PlayerPrefs::SetInt("a", 1);
        // The write is pending until the engine's step ends the frame.
        EXPECT_EQ(reader.Count(), 0);
        engine.Step(0.02);
        EXPECT_EQ(reader.Count(), 1);
        PlayerPrefs::SetInt("b", 2);
        engine.Step(0.02);
        EXPECT_EQ(reader.Count(), 2);
    }
    {
        // The first engine is gone by now, so the store has to hook itself to the new one when it
        // is used again.
        Engine later;
        PlayerPrefs::SetInt("c", 3);
        later.Step(0.02);
        EXPECT_EQ(reader.Count(), 3);
    }
    PlayerPrefs::SetInt("d", 4);  // with no engine, Save and Close remain the commit points
    {
        // d was written while no engine existed and is still pending. This engine sees no use of
        // the store, so its frame end must leave d alone and the count stays at 3.
        Engine untouched;
        untouched.Step(0.02);
        EXPECT_EQ(reader.Count(), 3);
    }
}

TEST_F(PlayerPrefsTest, AWriteThatSqliteRefusesIsLoggedNotThrown) {
    RawDb other(File());
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. SQLite allows one
    // writer at a time, so the store is refused until the ROLLBACK.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the lock
    {
        LogCapture log;
        EXPECT_NO_THROW(PlayerPrefs::SetInt("blocked", 1));
        EXPECT_NO_THROW(PlayerPrefs::DeleteKey("blocked"));
        // One error for the set and one for the delete: the refusal shows at the call itself and
        // not first at the commit.
        EXPECT_EQ(log.Count(LogType::Error), 2);
        EXPECT_TRUE(log.Contains(LogType::Error, "'blocked'"));
        EXPECT_TRUE(log.Contains(LogType::Error, File().string()));
        // A refused write must not look as if it had worked, not even to the process that made it.
        EXPECT_FALSE(PlayerPrefs::HasKey("blocked"));
    }
    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    LogCapture log;
    // The same open store recovers once the lock is free; no reopening is needed.
    PlayerPrefs::SetInt("blocked", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(other.Count("key = 'blocked'"), 1);
}

TEST(PlayerPrefsInMemory, WithoutAStoreEverythingWorksInMemoryWithOneWarning) {
    // An earlier test may have left the store open, and this one needs it closed.
    PlayerPrefs::Close();
    LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("m", 5), 5);
    PlayerPrefs::SetInt("m", 3);
    PlayerPrefs::SetString("s", "text");
    PlayerPrefs::EndFrame();
    EXPECT_EQ(PlayerPrefs::GetInt("m"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "text");
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    // One warning stands for all the calls above, from the first GetInt to Save.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "in memory"));
    EXPECT_EQ(log.Count(LogType::Error), 0);

    TempFolder folder;
    const fs::path nested = folder.path() / "new" / "folder";  // Open creates it
    ASSERT_TRUE(PlayerPrefs::Open(nested));
    EXPECT_EQ(PlayerPrefs::FilePath(), PrefsFile(nested));
    EXPECT_FALSE(PlayerPrefs::HasKey("m"));  // memory is not carried into the file
    PlayerPrefs::Close();
}

// --- Crashes --------------------------------------------------------------------------------

constexpr int FRAME_KEYS = 1000;
// Not a number of keys. It equals no index of the write loop and not FRAME_KEYS either, so the
// child runs through its last EndFrame and holds there.
constexpr int AFTER_COMMIT = -1;

std::string FrameKey(int i) { return "frame.key." + std::to_string(i); }

// The child's end of the pipes: it tells the parent where it is, and may then wait to be killed.
struct ChildSide {
    // The write end of the pipe to the parent; hold is the read end of the one coming back.
    int ready;
    int hold;

    void Signal() const {
        char c = 'r';
        if (write(ready, &c, 1) != 1) _exit(5);
    }
    [[noreturn]] void SignalAndHold() const {
        Signal();
        char c;
        // An interrupted read gives -1 and is repeated. End of file gives 0 and leaves the loop,
        // so a child whose parent died does not linger.
        while (read(hold, &c, 1) < 0) {  // the parent never writes: this returns when it is gone
        }
        _exit(6);
    }
};

// A forked child that the parent kills. `body` runs in the child; it must only do simple work
// and end with _exit.
class KilledChild {
public:
    // Makes both pipes before the fork so that the two processes share them. The child runs the
    // body inside this constructor and does not return from it.
    explicit KilledChild(const std::function<void(const ChildSide&)>& body) {
        if (pipe(ready_) != 0 || pipe(hold_) != 0) ADD_FAILURE() << "pipe failed";
        pid_ = fork();
        if (pid_ == 0) {
            close(ready_[0]);
            // If the child kept its own copy of this write end, its read in SignalAndHold would
            // not reach end of file when the parent goes.
            close(hold_[1]);
            body(ChildSide{ready_[1], hold_[0]});
            // _exit skips the destructors, exit handlers and buffered output the child copied from
            // the test program; those belong to the parent.
            _exit(0);
        }
        // With this copy left open, WaitForSignal would block for good on a child that died before
        // signalling, instead of seeing end of file.
        close(ready_[1]);
        close(hold_[0]);
    }
    // Does not wait for the child; Kill does that. If a test returns before Kill, closing hold_
    // lets a child in SignalAndHold end by itself.
    ~KilledChild() {
        close(ready_[0]);
        close(hold_[1]);
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    // Blocks until the child's byte arrives. A child that dies first closes its end of the pipe,
    // read gives 0 and the answer is false.
    bool WaitForSignal() {
        char c;
        return read(ready_[0], &c, 1) == 1;
    }

    // SIGKILLs the child; answers how it ended ("killed" or its exit code).
    std::string Kill() {
        // A child that has already ended remains until waitpid collects it, so the signal changes
        // nothing and its exit code is still reported: 3 for a failed Open, 5 for a failed signal,
        // 6 for a lost parent, 0 for a finished body.
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "killed";
        return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int hold_[2] = {-1, -1};
};

// After a crash the store opens without complaint, keeps the frames committed before it, and
// takes new writes.
void ExpectUsableAfterCrash(const fs::path& folder) {
    LogCapture log;
    // The child must have committed base = 7 before it was killed. An ASSERT in this helper leaves
    // only the helper, not the calling test.
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("base"), 7);
    PlayerPrefs::SetInt("after crash", 1);
    PlayerPrefs::Save();
    EXPECT_EQ(RawDb(PrefsFile(folder)).Count("key = 'after crash'"), 1);
    // The callers fork again in their next round, and no connection may be open then.
    PlayerPrefs::Close();
}

TEST(PlayerPrefsCrash, AFrameKilledBeforeItsCommitLeavesNoneOfItsKeys) {
    PlayerPrefs::Close();  // no connection may cross the fork
    // Number of keys written when the child is killed; AFTER_COMMIT kills it after EndFrame.
    for (int killAt : {0, 1, 500, 999, FRAME_KEYS, AFTER_COMMIT}) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            SCOPED_TRACE("killed after " + std::to_string(killAt) + " keys, run " + std::to_string(repeat));
            TempFolder folder;
            KilledChild child([&](const ChildSide& parent) {
                if (!PlayerPrefs::Open(folder.path())) _exit(3);
                PlayerPrefs::SetInt("base", 7);
                // base gets a frame of its own, so it must survive even when the following frame
                // is lost.
                PlayerPrefs::EndFrame();
                for (int i = 0; i < FRAME_KEYS; ++i) {
                    // killAt 0 stops before the first key; killAt 500 stops with keys 0 to 499
                    // written but not committed.
                    if (i == killAt) parent.SignalAndHold();
                    PlayerPrefs::SetInt(FrameKey(i), i);
                }
                // The loop ends at index 999, so the case with all 1000 keys written and none
                // committed has to be caught here.
                if (killAt == FRAME_KEYS) parent.SignalAndHold();
                PlayerPrefs::EndFrame();
                parent.SignalAndHold();
            });
            ASSERT_TRUE(child.WaitForSignal()) << "the child died early";
            EXPECT_EQ(child.Kill(), "killed");

            RawDb reader(PrefsFile(folder.path()));
            // Only the kill after EndFrame may show the frame, and then all 1000 keys; the other
            // five cases must show 0.
            EXPECT_EQ(reader.Count("key LIKE 'frame.key.%'"), killAt == AFTER_COMMIT ? FRAME_KEYS : 0);
            EXPECT_EQ(reader.Count("key = 'base'"), 1);
            ExpectUsableAfterCrash(folder.path());
        }
    }
}

// The child writes frame after frame, each one overwriting all keys with the frame's number,
// and is killed at whatever point it has reached: the reader finds one whole frame or nothing.
TEST(PlayerPrefsCrash, AKillAtAnyPointLeavesOneWholeFrame) {
    PlayerPrefs::Close();
    int wholeFrames = 0;
    for (int delayMs : {0, 1, 2, 3, 5, 8, 13, 21, 34, 100}) {
        SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
        TempFolder folder;
        KilledChild child([&](const ChildSide& parent) {
            if (!PlayerPrefs::Open(folder.path())) _exit(3);
            PlayerPrefs::SetInt("base", 7);
            PlayerPrefs::EndFrame();
            // Signals without holding, so the child keeps writing while the parent sleeps. base is
            // already committed, as ExpectUsableAfterCrash requires.
            parent.Signal();
            // Enough frames to keep the child busy beyond the longest delay; if it finished early,
            // Kill would answer "exit 0" and the test would fail.
            for (int frame = 1; frame <= 20000; ++frame) {
                for (int i = 0; i < FRAME_KEYS; ++i) PlayerPrefs::SetInt(FrameKey(i), frame);
                PlayerPrefs::EndFrame();
            }
            _exit(0);
        });
        ASSERT_TRUE(child.WaitForSignal());
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        EXPECT_EQ(child.Kill(), "killed");

        RawDb reader(PrefsFile(folder.path()));
        auto row = reader.Row("SELECT count(*), min(value), max(value) FROM prefs WHERE key LIKE 'frame.key.%'");
        ASSERT_TRUE(row);
        // The kill came before the first full frame was committed, which is a correct result but
        // proves nothing about whole frames.
        if (row->at(0) == "0") continue;
        EXPECT_EQ(row->at(0), std::to_string(FRAME_KEYS));
        // All keys of a frame hold its number, so a mixture of frames 4 and 5 would give a minimum
        // of 4 and a maximum of 5.
        EXPECT_EQ(row->at(1), row->at(2)) << "keys from two frames";
        ++wholeFrames;
        ExpectUsableAfterCrash(folder.path());
    }
    EXPECT_GT(wholeFrames, 0) << "no kill came after a commit: the test showed nothing";
}

// --- Damaged files --------------------------------------------------------------------------

// A valid SQLite database file (a single file: no WAL) filled by `sql`.
void MakeDatabase(const fs::path& file, const std::string& sql) {
    // The connection closes on return, so callers can then read and rewrite the file's bytes
    // directly.
    RawDb raw(file);
    ASSERT_EQ(raw.Exec("PRAGMA journal_mode=DELETE; " + sql), SQLITE_OK);
}

struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};

const Damage DAMAGES[] = {
    {"Garbage",
     [](const fs::path& file) {
         std::string bytes;
         // A fixed pattern beginning 13, 151, 38, so each run meets the same garbage.
         for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
         WriteBytes(file, bytes);
     }},
    {"FewBytes", [](const fs::path& file) { WriteBytes(file, "hello"); }},
    {"DamagedPage",
     [](const fs::path& file) {
         // 2000 values of 100 characters take at least 200000 bytes, which spreads the table over
         // many pages.
         MakeDatabase(file,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
                      "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                      "INSERT INTO prefs SELECT 'key' || x, 'string', printf('%.100c', 'v') FROM c;");
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 6 * 4096u);
         // Overwrites bytes 20480 to 24575, the sixth page at a page size of 4096. The header and
         // first page stay intact, so the damage shows only to a check that looks further into the
         // file.
         std::fill(bytes.begin() + 5 * 4096, bytes.begin() + 6 * 4096, '\xA5');
         WriteBytes(file, bytes);
     }},
    {"TruncatedDatabase",
     [](const fs::path& file) {
         MakeDatabase(file,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);"
                      "INSERT INTO prefs VALUES ('a', 'int', 1);");
         // The first 100 bytes are the SQLite file header, so the file announces itself as a
         // database whose pages are gone.
         WriteBytes(file, ReadBytes(file).substr(0, 100));
     }},
    {"ForeignPrefsTable",
     [](const fs::path& file) { MakeDatabase(file, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES (1, 2);"); }},
};

class PlayerPrefsDamageTest : public ::testing::TestWithParam<Damage> {
protected:
    // Unlike PlayerPrefsTest this leaves the store closed, because the damaged file has to exist
    // before Open.
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
    TempFolder folder;
};

TEST_P(PlayerPrefsDamageTest, TheFileIsKeptAsideAndANewStoreStarts) {
    const fs::path file = PrefsFile(folder.path());
    GetParam().make(file);
    // Taken before Open, which moves the file away, to compare with the kept copy byte by byte.
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    ASSERT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "'" + file.string() + "' is damaged"));

    std::vector<fs::path> copies = DamagedCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(ReadBytes(copies[0]) == original) << "the kept copy differs from the damaged file";
    EXPECT_TRUE(log.Contains(LogType::Error, copies[0].string()));

    // The truncated database once held a key a; the new store must start without it.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("fresh", 11);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 11);
    // The capture spans both opens, so a count still at 1 means that the replacement file reopened
    // without complaint.
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerPrefsDamageTest, ::testing::ValuesIn(DAMAGES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefsDamage, ASecondDamagedFileDoesNotReplaceTheFirstCopy) {
    PlayerPrefs::Close();
    TempFolder folder;
    const fs::path file = PrefsFile(folder.path());
    WriteBytes(file, "first damaged file");
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::Close();
    // Overwrites the new store that the first Open put in place of the damaged file.
    WriteBytes(file, "second damaged file");
    // Copies made within one second share the same time stamp, so only the optional number at the
    // end of the name can keep them apart.
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));  // most likely within the same second
    PlayerPrefs::Close();

    std::vector<std::string> contents;
    for (const fs::path& copy : DamagedCopies(folder.path())) contents.push_back(ReadBytes(copy));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damaged file", "second damaged file"}));
}

TEST(PlayerPrefsDamage, AZeroLengthFileIsAnEmptyStore) {
    PlayerPrefs::Close();
    TempFolder folder;
    // SQLite itself takes an empty file for a new, empty database, so there is nothing to set
    // aside and no error to log.
    WriteBytes(PrefsFile(folder.path()), "");
    LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    PlayerPrefs::SetString("k", "v");
    PlayerPrefs::Close();
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_TRUE(DamagedCopies(folder.path()).empty());
    EXPECT_EQ(RawDb(PrefsFile(folder.path())).Count(), 1);
}

TEST(PlayerPrefsDamage, ADirectoryWhereTheFileShouldBeFallsBackToMemory) {
    PlayerPrefs::Close();
    TempFolder folder;
    const fs::path file = PrefsFile(folder.path());
    fs::create_directory(file);
    // A file inside shows at the end that the directory was neither moved nor emptied.
    WriteBytes(file / "inside", "kept");

    LogCapture log;
    // Open reports the failure, yet the calls below still work, held in memory.
    EXPECT_FALSE(PlayerPrefs::Open(folder.path()));
    EXPECT_TRUE(log.Contains(LogType::Error, "'" + file.string() + "' is a directory"));
    EXPECT_TRUE(PlayerPrefs::FilePath().empty());
    PlayerPrefs::SetInt("k", 2);
    PlayerPrefs::EndFrame();
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
    PlayerPrefs::Close();
    EXPECT_EQ(ReadBytes(file / "inside"), "kept");
    EXPECT_TRUE(DamagedCopies(folder.path()).empty());
}

// --- Data folder ----------------------------------------------------------------------------

class DataFolderTest : public ::testing::Test {
protected:
    static constexpr const char* VARIABLES[] = {DataFolder::ENV_VARIABLE, "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            // nullopt records a variable that was not set, which TearDown must unset again rather
            // than set to an empty string.
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(VARIABLES); ++i)
            saved[i] ? setenv(VARIABLES[i], saved[i]->c_str(), 1) : unsetenv(VARIABLES[i]);
    }
    static void Set(const char* name, const std::optional<std::string>& value) {
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }

    // Runs parallel to VARIABLES: entry i holds the former value of variable i.
    std::vector<std::optional<std::string>> saved;
    TempFolder root;
};

TEST_F(DataFolderTest, OverrideThenEnvironmentThenXdgThenHome) {
    const std::string base = root.path().string();
    const fs::path OVERRIDE = root.path() / "override";
    const fs::path ENV = root.path() / "env";
    // The XDG and home choices get a folder of the program's own beneath them, while the override
    // and the program's own variable are used exactly as given.
    const fs::path XDG = root.path() / "xdg" / "busdefense";
    const fs::path HOME = root.path() / "home" / ".local" / "share" / "busdefense";
    using Text = std::optional<std::string>;
    struct Case {
        const char* name;
        std::optional<fs::path> override;
        Text env, xdg, home;
        fs::path expected;  // empty: none can be chosen
    };
    const Case cases[] = {
        {"all set", OVERRIDE, base + "/env", base + "/xdg", base + "/home", OVERRIDE},
        {"no override", std::nullopt, base + "/env", base + "/xdg", base + "/home", ENV},
        {"empty override", fs::path(), base + "/env", base + "/xdg", base + "/home", ENV},
        {"xdg", std::nullopt, std::nullopt, base + "/xdg", base + "/home", XDG},
        {"home", std::nullopt, std::nullopt, std::nullopt, base + "/home", HOME},
        {"empty values are unset", std::nullopt, "", "", base + "/home", HOME},
        {"relative xdg is ignored", std::nullopt, std::nullopt, "relative/xdg", base + "/home", HOME},
        {"trailing slash", std::nullopt, base + "/env/", std::nullopt, std::nullopt, ENV},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, fs::path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(DataFolder::ENV_VARIABLE, c.env);
        Set("XDG_DATA_HOME", c.xdg);
        Set("HOME", c.home);
        LogCapture log;
        fs::path folder = DataFolder::Resolve(c.override);
        // Paths that differ in a trailing slash compare unequal, so the trailing slash case passes
        // only if Resolve drops it.
        EXPECT_EQ(folder, c.expected);
        if (c.expected.empty()) {
            EXPECT_EQ(log.Count(LogType::Error), 1);
        } else {
            // Resolve must also create the folder it chooses, since nothing in the test does.
            EXPECT_TRUE(fs::is_directory(folder));
            EXPECT_EQ(log.Count(LogType::Error), 0);
        }
        // Several cases expect the same folder; removing it makes each of them show the creation
        // anew.
        fs::remove_all(root.path() / "override");
        fs::remove_all(root.path() / "env");
        fs::remove_all(root.path() / "xdg");
        fs::remove_all(root.path() / "home");
    }
}

TEST_F(DataFolderTest, AFileInTheWayIsAnError) {
    const fs::path blocked = root.path() / "blocked";
    WriteBytes(blocked, "not a folder");
    LogCapture log;
    EXPECT_TRUE(DataFolder::Resolve(blocked).empty());
    EXPECT_TRUE(log.Contains(LogType::Error, blocked.string()));
    // No folder can be created below a plain file, so this path fails as well, and the file must
    // keep its content.
    EXPECT_TRUE(DataFolder::Resolve(blocked / "below").empty());
    EXPECT_EQ(ReadBytes(blocked), "not a folder");
}

}  // namespace
}  // namespace engine
