// The one place that saves and loads the game: participants register with a priority, a save
// writes every participant's record (and the loaded scenes) into the data provider under keys
// that carry the profile number, a load restores the scenes first and then feeds every
// participant in priority order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/core/data_provider.h"
#include "framework/core/singleton.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/keys_data.h"
#include "framework/saves/save_record.h"
#include "framework/saves/saves_data.h"
#include "framework/saves/scenes_data.h"

namespace Orvane::Core {

// Records by unique name, in the order the names were first set (the order keys are written).
class SaveRecords {
public:
    using Entry = std::pair<std::string, std::shared_ptr<SaveRecord>>;

    void Set(const std::string& name, std::shared_ptr<SaveRecord> record);
    // None when the name has no record.
    std::shared_ptr<SaveRecord> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return index_.count(std::string(name)) != 0; }
    void Erase(std::string_view name);
    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

class SaveLoadManager : public Singleton<SaveLoadManager> {
    ENGINE_OBJECT(SaveLoadManager, Singleton<SaveLoadManager>)
public:
    using NonSerializableException = Orvane::Core::NonSerializableException;

    static constexpr const char* STORE_KEYFMT = "gamedata:{0:D2}:{1}";

    // Lower numbers load first.
    enum Priority : int { High = 0, Normal = 50, Low = 100 };

    // What a load does with a stored text that is not a valid record.
    enum class OnBadRecord {
        Propagate,  // throw RecordParseException to the caller (or out of the load's routine)
        LogAndSkip,  // log an error naming the key; the participant keeps its reset state
    };

    // A registered participant.
    struct Storage {
        IGameSave* target = nullptr;
        int priority = Normal;

        // The unique name the target had when it registered.
        std::string name;

        Storage(IGameSave* target, int priority);
        Storage(IGameSave* target, int priority, std::string name);
        // The target is none, was destroyed (engine objects) or deleted.
        bool IsGone() const;

    private:
        engine::Ref<engine::Object> object_;
        bool isObject_ = false;
        std::weak_ptr<const void> lifetime_;
    };

    using LoadCallback = std::function<void()>;

    // ---- static state, shared by the whole framework ---------------------------------------
    static bool IsLoading() noexcept { return isLoading_; }
    static bool IsProfileLoaded() noexcept { return isProfileLoaded_; }
    static int ActiveProfile() noexcept { return activeProfile_; }
    static int LoadedProfile() noexcept { return loadedProfile_; }
    // Counts the times every registration was dropped (deleting the active profile): a
    // participant used in the same frame can register again at once when it sees a change.
    static int RegistrationEpoch() noexcept { return registrationEpoch_; }
    // Back to the state of a fresh start (no load yet, profile 0): a new game session or a test.
    static void ResetStaticState() noexcept;

    // ---- instance state -----------------------------------------------------------------------
    std::unique_ptr<SavesData> savesData;
    std::shared_ptr<ScenesData> scenesData;
    std::unique_ptr<KeysData> keysData;
    // Registered participants; absent until the first registration, save or load.
    std::optional<std::vector<Storage>> storage;
    // The last known record of each unique name, kept across saves; absent until then too.
    std::optional<SaveRecords> data;
    // Called with the profile at the start of every save (the profile list stamps its date
    // first) and at the end of every load.
    engine::Event<int> onSave;
    engine::Event<int> onLoad;
    // (previous profile, new profile), when the active profile changes. Authorable on a
    // manager placed in a scene.
    engine::Event<int, int> eventOnChangeProfile;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("eventOnChangeProfile", eventOnChangeProfile);
    }

    // Makes the manager exist before any scene object registers. The program calls it once at
    // start-up, after opening the preference store.
    static void InitializeOnLoad();

    // Creates the profile list, the scene list (the active scene as main scene) and the key
    // references, and follows scene loads and unloads. Runs from Awake already, so that a
    // manager placed in a scene (which gets no OnCreate) has it too, and so that the profile
    // list is the first to hear of every save.
    void Awake() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Registers a participant (replacing one of the same unique name) and, unless
    // `limitOnLoad`, hands it its record: the one kept from this run, else, once a profile has
    // been loaded, the stored one of the active profile. A stored text that is not a valid
    // record is logged, naming the key, and the participant is left as it is.
    void Initialize(IGameSave* gameSave, int priority = Normal, bool limitOnLoad = false);

    // Writes the profile: its date in the profile list, every participant's record and the
    // loaded scenes, then the profile's key references. All of it goes into the preference
    // store's transaction of the current frame, so it reaches the disk whole or not at all.
    // Throws NonSerializableException (before any record is written) for a record whose class
    // is not marked serializable.
    void Save(int profile);

    // Loads the profile: the saved scenes first (a frame each), then every participant, reset
    // and fed in priority order (High first), then onLoad and the callback. Without saved
    // scenes the whole load happens inside this call.
    void Load(int profile, LoadCallback callback = {}, OnBadRecord onBadRecord = OnBadRecord::Propagate);
    // Loads the profile saved last; does nothing (and never calls back) when there is none.
    void LoadLast(LoadCallback callback = {}, OnBadRecord onBadRecord = OnBadRecord::Propagate);
    // Feeds one participant its stored record of `profile`, if there is one. Throws
    // RecordParseException when the stored text is not a valid record.
    void LoadItem(IGameSave* gameSave, int profile);

    // A participant that is being destroyed hands over its last record, which later saves write.
    void OnDestroyIGameSave(IGameSave* gameSave);

    void SetCurrentProfile(int profile);
    int GetCurrentProfile() const noexcept { return activeProfile_; }

    // Deletes every key the profile wrote; deleting the active profile also forgets every
    // record and registration (participants on the persistent scene, which live for the whole
    // run, register again on the next frame). The profile stays in the profile list.
    void DeleteProfile(int profile);

    int GetSavesCount();
    std::optional<SavesData::Profile> GetProfileInfo(int profile);

    // "gamedata:{0:D2}:{1}": GetKeyName(3, "inventory") is "gamedata:03:inventory".
    static std::string GetKeyName(int profile, std::string_view key);

private:
    // The creation step, run once (Awake, OnCreate or any first use, whichever comes first).
    void Prepare();
    engine::Routine LoadRoutine(int profile, LoadCallback callback, OnBadRecord onBadRecord);
    static engine::Routine Continue(std::shared_ptr<engine::Routine> routine);
    // Registers the participants that live for the whole run again, a frame after a delete.
    engine::Routine RegisterAgain(std::vector<Storage> entries);
    void SortStorage();
    // The entry registered under `name` (the last of them), or none. Registering stays constant
    // time with thousands of participants: the index is rebuilt only after `storage` was
    // reordered or swept, or when it no longer matches it.
    Storage* FindRegistered(const std::string& name);
    void RebuildIndex();
    // Drops the entries of participants that are gone, once they make up half of `storage`.
    void SweepGone();
    // The provider is looked up once per operation: the settings lookup touches the file system.
    void LoadItemFrom(IDataProvider* provider, IGameSave* gameSave, int profile);
    void LoadItemAs(IDataProvider* provider, IGameSave* gameSave, int profile, OnBadRecord onBadRecord);

    bool prepared_ = false;
    std::unordered_map<std::string, size_t> byName_;
    size_t indexedSize_ = 0;
    bool indexValid_ = false;
    // A participant's name was seen to change since it registered: registering falls back to
    // the full walk, which drops such twins.
    bool renamed_ = false;
    size_t liveAtSweep_ = 0;

    static inline bool isLoading_ = false;
    static inline bool isProfileLoaded_ = false;
    static inline int activeProfile_ = 0;
    static inline int loadedProfile_ = 0;
    static inline int registrationEpoch_ = 0;
};

}  // namespace Orvane::Core
