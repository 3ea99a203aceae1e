// The list of loaded scenes and its restoration across frames.
#include "framework/saves/scenes_data.h"

#include <algorithm>

namespace Orvane::Core {

// Tracks the loaded scenes and can load them again from a record. Add and Remove edit the lists,
// GetSaveData hands them out for saving, and OnLoad replays a record as a routine that yields
// after each scene it loads.
void ScenesData::Add(const std::string& name, engine::LoadSceneMode mode) {
    if (mode == engine::LoadSceneMode::Single) {
        mainScene = name;
        additiveScenes.clear();
    } else {
        additiveScenes.push_back(name);
    }
}

void ScenesData::Remove(const std::string& name) {
    auto it = std::find(additiveScenes.begin(), additiveScenes.end(), name);
    if (it != additiveScenes.end()) additiveScenes.erase(it);
}

std::shared_ptr<SaveRecord> ScenesData::GetSaveData() {
    // The shared object is live, not a snapshot: later edits to the lists show in the returned
    // record.
    if (std::shared_ptr<ScenesData> self = weak_from_this().lock()) return self;
    return std::make_shared<ScenesData>(*this);
}

void ScenesData::ResetData() {
    mainScene = ActiveSceneName();
    additiveScenes.clear();
}

engine::Routine ScenesData::OnLoad(ScenesData record) {
    if (!record.mainScene.empty()) {
        // This must precede the additive loads, since a single-mode load replaces the scenes
        // already open.
        engine::SceneManager::LoadScene(record.mainScene, engine::LoadSceneMode::Single);
        co_yield nullptr;
    }
    for (const std::string& name : record.additiveScenes) {
        if (name.empty()) continue;
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        co_yield nullptr;
    }
    // Assigned last, so the record's lists override any edits made while the routine was
    // suspended.
    mainScene = record.mainScene;
    additiveScenes = record.additiveScenes;
}

std::string ScenesData::ActiveSceneName() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    return active ? active->name() : std::string();
}

}  // namespace Orvane::Core
