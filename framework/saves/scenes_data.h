// The scenes currently loaded (the single-mode main scene and the additive ones in load order):
// saved under "scenes-data" and loaded back first, one scene per frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "framework/saves/save_record.h"

namespace Orvane::Core {

class ScenesData : public Serializable<ScenesData>, public std::enable_shared_from_this<ScenesData> {
public:
    static constexpr const char* UNIQUE_NAME = "scenes-data";

    std::string mainScene;
    std::vector<std::string> additiveScenes;

    template <class V> void Reflect(V& v) {
        v("mainScene", mainScene);
        v("additiveScenes", additiveScenes);
    }

    ScenesData() = default;
    explicit ScenesData(std::string mainSceneName) : mainScene(std::move(mainSceneName)) {}

    // A single-mode load replaces the main scene and clears the additive ones; an additive
    // load is appended.
    void Add(const std::string& name, engine::LoadSceneMode mode);
    // Forgets the first additive scene of that name.
    void Remove(const std::string& name);

    // The participant's side (the manager saves this object itself).
    std::string GetUniqueName() const { return UNIQUE_NAME; }
    const SaveRecordType& GetSaveDataType() const { return GetRecordType(); }
    // This object itself, when it is held by a shared_ptr (as the manager holds it); else a copy.
    std::shared_ptr<SaveRecord> GetSaveData();
    // The active scene as main scene, no additive scenes.
    void ResetData();

    // Loads the record's main scene in single mode and waits a frame, then each additive scene
    // in order, a frame each; then takes the record's lists. Empty names are skipped.
    engine::Routine OnLoad(ScenesData record);

    // The active scene's name ("" when there is none).
    static std::string ActiveSceneName();
};

}  // namespace Orvane::Core
