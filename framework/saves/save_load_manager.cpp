// Registration, saving, loading and profiles of the save/load manager.
#include "framework/saves/save_load_manager.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/saves/data_providers.h"

namespace Orvane::Core {

// Keeps a list of registered save participants and the records gathered from them, and moves those
// records to and from the data provider under keys made of profile and name. A save collects
// records from live participants, turns them into text and then writes. A load empties the
// records, restores the scenes, then resets and feeds the participants from the last list entry to
// the first. In between, Initialize and OnDestroyIGameSave pass state through the same records, so
// an object that leaves and returns gets its own state back.
ENGINE_DEFINE_TYPE(SaveLoadManager, "Orvane.Core.SaveLoadManager") {
    type.Method("Save", &SaveLoadManager::Save);
    type.Method("SetCurrentProfile", &SaveLoadManager::SetCurrentProfile);
    type.Method("DeleteProfile", &SaveLoadManager::DeleteProfile);
}

// ---- SaveRecords ------------------------------------------------------------------------------

void SaveRecords::Set(const std::string& name, std::shared_ptr<SaveRecord> record) {
    // A new name gets the position its record is about to take: with two entries present it is 2.
    // A known name keeps its position and only its record is replaced.
    auto [it, added] = index_.try_emplace(name, entries_.size());
    if (added) entries_.emplace_back(name, std::move(record));
    else entries_[it->second].second = std::move(record);
}

void SaveRecords::Erase(std::string_view name) {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return;
    // Copied first, because erasing the index entry invalidates the iterator.
    const size_t at = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    // Later records have moved down by one and their positions must follow: after erasing b from
    // a, b, c at 0, 1, 2, c goes from 2 to 1. The cost grows with the number of records.
    for (auto& [key, position] : index_)
        if (position > at) --position;
}

std::shared_ptr<SaveRecord> SaveRecords::Find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

// ---- Storage ----------------------------------------------------------------------------------

SaveLoadManager::Storage::Storage(IGameSave* target_, int priority_)
    : Storage(target_, priority_, target_ ? target_->GetUniqueName() : std::string()) {}

SaveLoadManager::Storage::Storage(IGameSave* target_, int priority_, std::string name_)
    : target(target_), priority(priority_), name(std::move(name_)) {
    if (!target) return;
    lifetime_ = target->Lifetime();
    // A participant that is also an engine object is watched in two ways, and the end of either
    // counts as gone.
    if (auto* object = dynamic_cast<engine::Object*>(target)) {
        isObject_ = true;
        object_ = object;
    }
}

// object_ is asked only when isObject_ is set: other participants never receive one and would
// otherwise look gone from the start.
bool SaveLoadManager::Storage::IsGone() const { return !target || lifetime_.expired() || (isObject_ && !object_); }

// ---- start-up ---------------------------------------------------------------------------------

void SaveLoadManager::ResetStaticState() noexcept {
    // Back to the state before any load: while isProfileLoaded_ is false, Initialize does not read
    // the store for a participant that has no record in memory.
    isLoading_ = false;
    isProfileLoaded_ = false;
    activeProfile_ = 0;
    loadedProfile_ = 0;
}

void SaveLoadManager::InitializeOnLoad() {
    if (SaveLoadManager* manager = Instance()) {
        manager->Prepare();
        manager->WakeUp();
    }
}

void SaveLoadManager::Awake() { Prepare(); }

void SaveLoadManager::OnCreate() { Prepare(); }

void SaveLoadManager::Prepare() {
    // OnCreate, Awake and many of the other methods lead here, and whichever comes first does the
    // work. A second run would replace scenesData, losing the scenes followed so far.
    if (prepared_) return;
    prepared_ = true;
    savesData = std::make_unique<SavesData>(*this);
    scenesData = std::make_shared<ScenesData>(ScenesData::ActiveSceneName());
    keysData = std::make_unique<KeysData>();
    // scenesData begins with the active scene and follows loads and unloads from here on, so Save
    // can store it without asking the engine which scenes are loaded.
    engine::SceneManager::sceneLoaded().AddListener(this, "SaveLoadManager",
                                                    [this](engine::Scene* scene, engine::LoadSceneMode mode) {
                                                        if (scene) scenesData->Add(scene->name(), mode);
                                                    });
    engine::SceneManager::sceneUnloaded().AddListener(this, "SaveLoadManager", [this](engine::Scene* scene) {
        if (scene) scenesData->Remove(scene->name());
    });
}

// Both listeners capture this, so they have to go with the manager, under the same owner and name
// they were added with.
void SaveLoadManager::OnDestroy() {
    engine::SceneManager::sceneLoaded().RemoveListener(this, "SaveLoadManager");
    engine::SceneManager::sceneUnloaded().RemoveListener(this, "SaveLoadManager");
}

// ---- registration -----------------------------------------------------------------------------

void SaveLoadManager::Initialize(IGameSave* gameSave, int priority, bool limitOnLoad) {
    if (!gameSave) return;
    Prepare();
    if (!storage) storage.emplace();
    if (!data) data.emplace();
    const std::string key = gameSave->GetUniqueName();

    Storage* found = nullptr;
    // The usual path finds an older entry through the name index. renamed_ may already be set
    // here, by a Save that met a participant whose name had changed.
    if (!renamed_) {
        // Sweeping comes first because it moves entries, and the pointer from FindRegistered has
        // to stay valid until it is used below.
        SweepGone();
        found = FindRegistered(key);
        // The entry still goes by the name it registered with; else names changed, and the walk
        // below finds the twins.
        if (found && found->target->GetUniqueName() != key) renamed_ = true;
    }
    // The slow path drops gone entries and gives the others their present names. With A, B (now
    // also called A) and C, registering A replaces the middle entry and erases the first, leaving
    // the new A and C. Walking backwards means an erase shifts only entries already visited.
    if (renamed_) {
        bool replaced = false;
        for (size_t i = storage->size(); i-- > 0;) {
            Storage& entry = (*storage)[i];
            if (entry.IsGone()) {
                storage->erase(storage->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            entry.name = entry.target->GetUniqueName();
            if (entry.name != key) continue;
            if (replaced) {
                // One entry per name: an older twin (a name that changed after registering) goes.
                storage->erase(storage->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            entry = Storage(gameSave, priority, key);
            replaced = true;
        }
        if (!replaced) storage->emplace_back(gameSave, priority, key);
        // Names agree with their targets again, but positions have moved, so the next lookup
        // rebuilds the index.
        renamed_ = false;
        indexValid_ = false;
        liveAtSweep_ = storage->size();
    } else if (found) {
        *found = Storage(gameSave, priority, key);
    } else {
        storage->emplace_back(gameSave, priority, key);
        // The index is extended by hand, and indexedSize_ with it; otherwise each new registration
        // would force a full rebuild at the next lookup. If a gone entry of this name is still in
        // the list, the name now leads to the new one.
        byName_[key] = storage->size() - 1;
        indexedSize_ = storage->size();
    }

    // With limitOnLoad the participant is registered but receives no record here.
    if (limitOnLoad) return;
    // A record in memory goes before the stored one, as it may be newer: an object that was
    // destroyed at x = 5 after a save at x = 2 left 5 here, and its successor of the same name
    // gets 5. The store is read only once a load has completed.
    if (std::shared_ptr<SaveRecord> record = data->Find(key)) gameSave->OnLoad(record);
    else if (isProfileLoaded_) LoadItemAs(DataProviders::Get(), gameSave, activeProfile_, OnBadRecord::LogAndSkip);
}

void SaveLoadManager::OnDestroyIGameSave(IGameSave* gameSave) {
    if (!gameSave || isExiting || !data) return;
    if (engine::Engine* engine = engine::Engine::Current(); engine && engine->isQuitting()) return;
    // Load sets activeProfile_ and loadedProfile_ to the same number. During a load the record is
    // therefore kept only if an earlier load has completed and nobody has switched the profile
    // since: after Load(2), a SetCurrentProfile(3) midway makes it dropped.
    if (isLoading_ && !(isProfileLoaded_ && activeProfile_ == loadedProfile_)) return;
    std::shared_ptr<SaveRecord> record = gameSave->GetSaveData();
    // A participant that leaves nothing to keep leaves nothing behind: enemies and bullets
    // come and go by the thousand.
    if (!record || record->IsEmpty()) data->Erase(gameSave->GetUniqueName());
    else data->Set(gameSave->GetUniqueName(), std::move(record));
}

// ---- saving -----------------------------------------------------------------------------------

void SaveLoadManager::Save(int profile) {
    Prepare();
    // Listeners run before any record is gathered, so what they change in a participant still goes
    // into this save.
    onSave.Invoke(profile);
    if (!storage) storage.emplace();
    if (!data) data.emplace();
    SetCurrentProfile(profile);

    if (DataProviders::SaveScenes()) data->Set(ScenesData::UNIQUE_NAME, scenesData);

    for (size_t i = storage->size(); i-- > 0;) {
        if (i >= storage->size()) continue;  // a participant unregistered others meanwhile
        if ((*storage)[i].IsGone()) {
            storage->erase(storage->begin() + static_cast<std::ptrdiff_t>(i));
            indexValid_ = false;
            continue;
        }
        IGameSave* target = (*storage)[i].target;
        std::shared_ptr<SaveRecord> record = target->GetSaveData();
        if (!record || record->IsEmpty()) continue;
        const SaveRecordType& type = record->GetRecordType();
        // The store is untouched at this point, but records gathered so far stay in data and the
        // current profile has already changed.
        if (!type.IsSerializable()) throw NonSerializableException(type.Name());
        std::string name = target->GetUniqueName();
        // GetSaveData runs the participant's code, which may have altered the list, so the slot is
        // checked again before the names are compared. A changed name sends the next Initialize
        // down the slow path.
        if (i < storage->size() && (*storage)[i].target == target && name != (*storage)[i].name) renamed_ = true;
        data->Set(name, std::move(record));
    }

    // Every text is made before the first record is written, so a record that cannot be
    // written stops the save with none of them written.
    std::vector<std::pair<std::string, std::string>> writes;
    writes.reserve(data->size());
    // data also holds records of participants no longer registered, such as objects destroyed
    // earlier, and these are written along with the live ones.
    for (const auto& [name, record] : *data) {
        if (!record || record->IsEmpty()) continue;
        writes.emplace_back(GetKeyName(profile, name), record->GetRecordType().Write(*record));
    }

    // Nothing here may commit the preference store: the whole save lands with the frame.
    std::vector<std::string> keys;
    if (IDataProvider* provider = DataProviders::Get()) {
        keys.reserve(writes.size());
        for (auto& [key, text] : writes) {
            provider->SetString(key, text);
            // Moved only after SetString has used it.
            keys.push_back(std::move(key));
        }
    }
    // DeleteProfile later passes only the profile number, so the keys belonging to it have to be
    // noted here.
    keysData->Update(profile, keys);
}

// ---- loading ----------------------------------------------------------------------------------

void SaveLoadManager::SortStorage() {
    // Descending, so that the walk from the last entry meets High first. Stable, so equal
    // priorities keep a repeatable order.
    std::stable_sort(storage->begin(), storage->end(),
                     [](const Storage& a, const Storage& b) { return a.priority > b.priority; });
    indexValid_ = false;
}

SaveLoadManager::Storage* SaveLoadManager::FindRegistered(const std::string& name) {
    // A differing size reveals entries added or removed without the index being told; changes that
    // keep the size are caught by the name check below.
    if (!indexValid_ || indexedSize_ != storage->size()) RebuildIndex();
    auto it = byName_.find(name);
    if (it != byName_.end() && (it->second >= storage->size() || (*storage)[it->second].name != name)) {
        // `storage` was changed from outside since the index was made.
        RebuildIndex();
        it = byName_.find(name);
    }
    if (it == byName_.end()) return nullptr;
    Storage& entry = (*storage)[it->second];
    // An entry may have gone since the index was made. It then counts as not registered, and
    // Initialize appends a new one.
    return entry.IsGone() ? nullptr : &entry;
}

void SaveLoadManager::RebuildIndex() {
    byName_.clear();
    // The last entry of a name wins, as the walk from the last entry meets it first.
    for (size_t i = 0; i < storage->size(); ++i)
        if (!(*storage)[i].IsGone()) byName_[(*storage)[i].name] = i;
    indexedSize_ = storage->size();
    indexValid_ = true;
}

void SaveLoadManager::SweepGone() {
    // Sweeping waits until the list has about doubled: with 100 entries left after the last sweep
    // it runs at 264, with none at 64. This keeps the average cost of a registration small when
    // many participants come and go.
    if (storage->size() < 2 * liveAtSweep_ + 64) return;
    std::erase_if(*storage, [](const Storage& entry) { return entry.IsGone(); });
    liveAtSweep_ = storage->size();
    indexValid_ = false;
}

void SaveLoadManager::Load(int profile, LoadCallback callback, OnBadRecord onBadRecord) {
    Prepare();
    SetCurrentProfile(profile);
    isLoading_ = true;
    loadedProfile_ = profile;
    if (!storage) storage.emplace();
    // The records in memory belong to the state being left; Initialize would otherwise hand them
    // to participants of the newly loaded scenes in place of the stored ones.
    data.emplace();
    SortStorage();

    // The first step runs here, so that a load with nothing to wait for completes (or fails,
    // to this caller) inside this call; the rest runs as a frame routine on the manager.
    auto routine = std::make_shared<engine::Routine>(LoadRoutine(profile, std::move(callback), onBadRecord));
    if (routine->MoveNext()) StartCoroutine(Continue(std::move(routine)));
}

engine::Routine SaveLoadManager::Continue(std::shared_ptr<engine::Routine> routine) {
    // Load has already advanced the routine once, so its pending wait is yielded before the next
    // MoveNext; advancing first would skip that wait.
    do {
        co_yield routine->Current();
    } while (routine->MoveNext());
}

engine::Routine SaveLoadManager::LoadRoutine(int profile, LoadCallback callback, OnBadRecord onBadRecord) {
    // A load that fails or is stopped does not leave the manager loading for ever.
    struct LoadingFlag {
        // Once set, the destructor leaves isLoading_ alone: a listener or the callback may have
        // started another load by then, and its flag must survive the end of this routine.
        bool finished = false;
        ~LoadingFlag() {
            if (!finished) isLoading_ = false;
        }
    } loading;

    if (DataProviders::SaveScenes()) {
        std::optional<ScenesData> scenes;
        if (IDataProvider* provider = DataProviders::Get()) {
            const std::string key = GetKeyName(profile, ScenesData::UNIQUE_NAME);
            const std::string text = provider->GetString(key, "");
            if (!text.empty()) {
                try {
                    scenes = ReadStoredValue<ScenesData>(key, text);
                } catch (const RecordParseException& e) {
                    // This is still part of the first step, so the exception reaches the caller of
                    // Load.
                    if (onBadRecord == OnBadRecord::Propagate) throw;
                    engine::Debug::LogError(std::string(e.what()) + "; the scenes are left as they are");
                }
            }
        }
        // The only wait in this routine: without stored scenes it is passed over and the whole
        // load ends inside Load.
        if (scenes) co_yield scenesData->OnLoad(std::move(*scenes));
    }

    // Participants of the loaded scenes registered while the scenes loaded: sorted again so
    // that they too load in priority order.
    SortStorage();
    std::erase_if(*storage, [](const Storage& entry) { return entry.IsGone(); });
    liveAtSweep_ = storage->size();
    // A copy, because ResetData and OnLoad run participants' code that may register others and so
    // change the list under the walk.
    const std::vector<Storage> walk = *storage;
    IDataProvider* provider = DataProviders::Get();
    for (size_t i = walk.size(); i-- > 0;) {
        if (walk[i].IsGone()) continue;
        // Reset comes before feeding, so a participant with no record in this profile does not
        // carry over state from before the load.
        walk[i].target->ResetData();
        // The reset may have destroyed the participant, so it is asked again before its pointer is
        // used.
        if (walk[i].IsGone()) continue;
        LoadItemAs(provider, walk[i].target, profile, onBadRecord);
    }

    // All flags are settled before listeners and callback run, so they see a finished load and may
    // start the next one.
    loading.finished = true;
    isLoading_ = false;
    isProfileLoaded_ = true;
    onLoad.Invoke(profile);
    if (callback) callback();
}

void SaveLoadManager::LoadLast(LoadCallback callback, OnBadRecord onBadRecord) {
    Prepare();
    int profile = savesData->GetLastSave();
    if (profile >= 0) Load(profile, std::move(callback), onBadRecord);
}

void SaveLoadManager::LoadItem(IGameSave* gameSave, int profile) {
    LoadItemFrom(DataProviders::Get(), gameSave, profile);
}

void SaveLoadManager::LoadItemFrom(IDataProvider* provider, IGameSave* gameSave, int profile) {
    if (!gameSave || !provider) return;
    const std::string key = GetKeyName(profile, gameSave->GetUniqueName());
    const std::string text = provider->GetString(key, "");
    // Empty text means the profile has no record under this name; OnLoad is not called.
    if (text.empty()) return;
    gameSave->OnLoad(ReadStoredRecord(gameSave->GetSaveDataType(), key, text));
}

void SaveLoadManager::LoadItemAs(IDataProvider* provider, IGameSave* gameSave, int profile, OnBadRecord onBadRecord) {
    // With LogAndSkip a bad record costs only its own participant and the walk goes on. Exceptions
    // of other types pass through in both modes.
    try {
        LoadItemFrom(provider, gameSave, profile);
    } catch (const RecordParseException& e) {
        if (onBadRecord == OnBadRecord::Propagate) throw;
        engine::Debug::LogError(std::string(e.what()) + "; its participant keeps its reset state");
    } catch (const NonSerializableException& e) {
        if (onBadRecord == OnBadRecord::Propagate) throw;
        engine::Debug::LogError(e.what());
    }
}

// ---- profiles ---------------------------------------------------------------------------------

void SaveLoadManager::SetCurrentProfile(int profile) {
    // The new number is in place before listeners hear of it, and setting the same profile again
    // tells them nothing.
    int previous = activeProfile_;
    activeProfile_ = profile;
    if (previous != profile) eventOnChangeProfile.Invoke(previous, profile);
}

namespace {
// Participants kept across scene loads (services on the persistent scene: the global variables,
// audio volumes, localization) never start again, so nothing would register them again.
bool LivesForTheRun(IGameSave* target) {
    // A participant that is no component, or has no object or scene, counts as not persistent and
    // is dropped with the rest.
    auto* component = dynamic_cast<engine::Component*>(target);
    engine::GameObject* go = component ? component->gameObject() : nullptr;
    return go && go->scene() && go->scene()->isPersistent();
}
}  // namespace

void SaveLoadManager::DeleteProfile(int profile) {
    Prepare();
    keysData->Delete(profile);
    // Deleting another profile touches only the store. For the active one the records in memory
    // must go too, or the next save would write them back.
    if (profile == activeProfile_) {
        std::vector<Storage> runLong;
        if (storage)
            for (const Storage& entry : *storage)
                if (!entry.IsGone() && LivesForTheRun(entry.target)) runLong.push_back(entry);
        data.emplace();
        storage.emplace();
        indexValid_ = false;
        liveAtSweep_ = 0;
        ++registrationEpoch_;
        // They register again on the next frame: the rest of this frame (a save right after the
        // delete, say) sees every registration dropped.
        if (!runLong.empty() && isActiveAndEnabled()) StartCoroutine(RegisterAgain(std::move(runLong)));
    }
}

engine::Routine SaveLoadManager::RegisterAgain(std::vector<Storage> entries) {
    co_yield nullptr;
    // An entry may have gone during the frame in between. The others register under the name they
    // have now, with their old priority.
    for (const Storage& entry : entries)
        if (!entry.IsGone()) Initialize(entry.target, entry.priority, false);
}

int SaveLoadManager::GetSavesCount() {
    Prepare();
    return savesData->GetSavesCount();
}

std::optional<SavesData::Profile> SaveLoadManager::GetProfileInfo(int profile) {
    Prepare();
    return savesData->GetProfileInfo(profile);
}

std::string SaveLoadManager::GetKeyName(int profile, std::string_view key) {
    // Save, the scene lookup and LoadItemFrom all build their keys here; a different format would
    // leave existing saves unfound.
    return engine::Format(STORE_KEYFMT, profile, key);
}

}  // namespace Orvane::Core
