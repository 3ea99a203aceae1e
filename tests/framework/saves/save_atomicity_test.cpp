// A save of many participants is one commit of the preference store: a process killed in the
// middle of it leaves the previous complete save, and one killed after the frame's commit leaves
// the new one whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/assets/player_prefs.h"
#include "engine/core/engine.h"
#include "framework/core/data_provider.h"
#include "framework/core/databases.h"
#include "framework/saves/save_load_manager.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace {

using namespace saves_fixtures;
using Orvane::Core::IGameSave;
using Orvane::Core::SaveLoadManager;
using Orvane::Core::SaveRecord;
using Orvane::Core::SaveRecordType;

constexpr int PARTICIPANTS = 200;

struct SaveNumber : Orvane::Core::Serializable<SaveNumber> {
    int save = 0;

    template <class V> void Reflect(V& v) { v("save", save); }
};

// The default provider, with a place to stop before any one write.
class WatchedProvider : public Orvane::Core::DataProviderDefault {
public:
    std::function<void(int writesSoFar)> beforeWrite;
    void SetString(std::string_view key, std::string_view value) override {
        if (beforeWrite) beforeWrite(writes_);
        ++writes_;
        DataProviderDefault::SetString(key, value);
    }

private:
    int writes_ = 0;
};

// A plain participant (not a scene object) whose record says which save wrote it.
class Slot : public IGameSave {
public:
    explicit Slot(std::string name) : name_(std::move(name)) {}
    int save = 0;
    std::string GetUniqueName() override { return name_; }
    const SaveRecordType& GetSaveDataType() override { return SaveRecordType::Of<SaveNumber>(); }
    std::shared_ptr<SaveRecord> GetSaveData() override {
        auto record = std::make_shared<SaveNumber>();
        record->save = save;
        return record;
    }
    void ResetData() override { save = 0; }
    void OnLoad(const std::shared_ptr<SaveRecord>&) override {}

private:
    std::string name_;
};

// The child tells the parent it has reached the chosen point, then waits to be killed.
class KilledChild {
public:
    explicit KilledChild(const std::function<void(const std::function<void()>& signalAndHold)>& body) {
        if (pipe(ready_) != 0 || pipe(hold_) != 0) ADD_FAILURE() << "pipe failed";
        pid_ = fork();
        if (pid_ == 0) {
            close(ready_[0]);
            close(hold_[1]);
            body([this] {
                char c = 'r';
                if (write(ready_[1], &c, 1) != 1) _exit(5);
                while (read(hold_[0], &c, 1) < 0) {}
                _exit(6);
            });
            _exit(7);  // the body never reached its stopping point
        }
        close(ready_[1]);
        close(hold_[0]);
    }
    ~KilledChild() {
        close(ready_[0]);
        close(hold_[1]);
    }
    KilledChild(const KilledChild&) = delete;
    KilledChild& operator=(const KilledChild&) = delete;

    bool WaitForSignal() {
        char c;
        return read(ready_[0], &c, 1) == 1;
    }
    std::string Kill() {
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

constexpr int AFTER_COMMIT = -1;

// The child saves profile 1 (save 1, 200 participants) and commits it with a frame, then saves
// again within one frame: profile `secondProfile`, with every record marked save 2 and 50 more
// participants. That save writes 253 keys: the profile list, 251 records (the scenes too) and the
// key references. The child is killed before write number `killAt` of that save, or after the
// frame that commits it.
void RunChild(const fs::path& folder, int secondProfile, int killAt, const std::function<void()>& signalAndHold) {
    if (!engine::PlayerPrefs::Open(folder)) _exit(3);
    {
        engine::Engine engine;
        Orvane::Core::DatabaseGeneral::Load()->saveScenes = true;
        WatchedProvider provider;
        Orvane::Core::DatabaseGeneral::Load()->ChangeDataProvider(&provider);
        SaveLoadManager::InitializeOnLoad();
        SaveLoadManager* manager = SaveLoadManager::Instance();
        std::vector<std::unique_ptr<Slot>> slots;
        for (int i = 0; i < PARTICIPANTS; ++i) {
            slots.push_back(std::make_unique<Slot>("slot:" + std::to_string(i)));
            slots.back()->save = 1;
            manager->Initialize(slots.back().get());
        }
        engine.Step(0.02);
        manager->Save(1);
        engine.Step(0.02);

        for (auto& slot : slots) slot->save = 2;
        for (int i = 0; i < 50; ++i) {
            slots.push_back(std::make_unique<Slot>("extra:" + std::to_string(i)));
            slots.back()->save = 2;
            manager->Initialize(slots.back().get());
        }
        const int firstSaveWrites = 1 + PARTICIPANTS + 1 + 1;
        provider.beforeWrite = [&](int writes) {
            if (killAt >= 0 && writes - firstSaveWrites == killAt) signalAndHold();
        };
        int hook = engine.AddPhaseHook(engine::FramePhase::AfterUpdate, [&] { manager->Save(secondProfile); });
        engine.Step(0.02);
        engine.RemovePhaseHook(hook);
        if (killAt == AFTER_COMMIT) signalAndHold();
    }
    _exit(8);
}

TEST(SaveAtomicity, AProcessKilledDuringASaveLeavesThePreviousCompleteSave) {
    engine::PlayerPrefs::Close();  // no connection may cross the fork
    struct Case {
        int secondProfile;
        int killAt;  // keys of the second save written when the child is killed
    };
    for (Case c : {Case{1, 0}, Case{1, 1}, Case{1, 126}, Case{1, 252}, Case{1, AFTER_COMMIT}, Case{2, 1}, Case{2, 200},
                   Case{2, AFTER_COMMIT}}) {
        SCOPED_TRACE("second save to profile " + std::to_string(c.secondProfile) + ", killed at " +
                     std::to_string(c.killAt));
        TempFolder folder;
        KilledChild child([&](const std::function<void()>& signalAndHold) {
            RunChild(folder.path(), c.secondProfile, c.killAt, signalAndHold);
        });
        ASSERT_TRUE(child.WaitForSignal()) << "the child died early";
        EXPECT_EQ(child.Kill(), "killed");

        const fs::path db = folder.path() / engine::PlayerPrefs::FILE_NAME;
        const bool committed = c.killAt == AFTER_COMMIT;
        const std::string p1 = "gamedata:01:";
        const std::string p2 = "gamedata:02:";
        // Profile 1: the first save whole, or (overwritten and committed) the second one whole.
        const bool profile1New = committed && c.secondProfile == 1;
        EXPECT_EQ(Sqlite(db, "SELECT count(*), min(value), max(value) FROM prefs WHERE key LIKE '" + p1 + "slot:%'"),
                  profile1New ? "200|{\"save\":2}|{\"save\":2}" : "200|{\"save\":1}|{\"save\":1}");
        EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM prefs WHERE key LIKE '" + p1 + "extra:%'"),
                  profile1New ? "50" : "0");
        std::string refs1 = StoredValue(db, p1 + "key-references");
        EXPECT_EQ(refs1.find("extra:") != std::string::npos, profile1New) << refs1;
        EXPECT_NE(refs1.find(p1 + "slot:199\""), std::string::npos) << refs1;
        // Profile 2 exists only once its save has committed, and then whole.
        const bool profile2 = committed && c.secondProfile == 2;
        EXPECT_EQ(Sqlite(db, "SELECT count(*) FROM prefs WHERE key LIKE '" + p2 + "%'"), profile2 ? "252" : "0");
        std::string profiles = StoredValue(db, "gamedata:profiles");
        EXPECT_EQ(profiles.rfind(profile2 ? "{\"keys\":[1,2]," : "{\"keys\":[1],", 0), 0u) << profiles;
    }
}

}  // namespace
