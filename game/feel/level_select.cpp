// LevelSelect: locks from the progress, the level buttons and Continue.
#include "game/feel/level_select.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/scene.h"
#include "engine/ui/selectable.h"
#include "framework/catalogue/platform_services.h"
#include "framework/variables/variables_manager.h"
#include "game/cloud_manager.h"

ENGINE_DEFINE_TYPE(LevelSelect, "LevelSelect") {
    type.Method("Play", &LevelSelect::Play);
    type.Method("ContinueFurthest", &LevelSelect::ContinueFurthest);
}

// An index past the end counts as locked. Otherwise either source is enough: the global variable
// or the cloud row.
bool LevelSelect::Unlocked(size_t index) const {
    if (index >= levels.size()) return false;
    const LevelChoice& level = levels[index];
    if (level.unlockedBy.empty()) return true;
    engine::Value v = Orvane::Variables::VariablesManager::GetGlobal(level.unlockedBy);
    // Only a Float or Int global counts; another kind, such as a string or a bool, reads as 0 and
    // leaves the level to its cloud row.
    const float global = v.Is(engine::Value::Kind::Float) || v.Is(engine::Value::Kind::Int) ? v.AsFloat() : 0.0f;
    const int cloud = level.cloudKey.empty() ? 0 : CloudManager::CloudValue(level.cloudKey.c_str());
    // The larger source decides: a global of 0 with a cloud value of 1 opens the level, while 0.5
    // with 0 keeps it locked.
    return std::max(global, static_cast<float>(cloud)) >= 1.0f;
}

// Scans the whole list instead of stopping at the first lock, so open, locked, open gives 2.
size_t LevelSelect::Furthest() const {
    size_t furthest = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (Unlocked(i)) furthest = i;
    return furthest;
}

void LevelSelect::Refresh() {
    for (size_t i = 0; i < levels.size(); ++i) {
        const bool open = Unlocked(i);
        if (engine::GameObject* button = levels[i].button.Get())
            if (auto* selectable = button->GetComponent<engine::Selectable>();
                selectable && selectable->interactable != open)
                selectable->SetInteractable(open);
        // The mark must be the opposite of `open`, so equal flags mean it is out of date. As with
        // the button, nothing is written when the state already matches, because this runs every
        // frame.
        if (engine::GameObject* mark = levels[i].locked.Get(); mark && mark->activeSelf() == open)
            mark->SetActive(!open);
    }
}

void LevelSelect::BringBackProgress() {
    // A chosen level carries the progress on: the saved money, kills and unlocks come back first.
    if (CloudManager::HasSavedGame())
        if (auto* cloud = engine::FindObjectOfType<CloudManager>()) cloud->LoadNewest();
}

void LevelSelect::Load(const LevelChoice& level) {
    if (!Orvane::Core::PlatformServices::CheckSceneInBuild(level.scene, "LevelSelect")) return;
    engine::Debug::Log("level select: " + level.scene);
    engine::SceneManager::LoadScene(level.scene);
}

void LevelSelect::Play(std::string scene) {
    for (size_t i = 0; i < levels.size(); ++i) {
        // The first entry with this scene name settles the call, even when it is locked; a later
        // duplicate is not tried.
        if (levels[i].scene != scene) continue;
        if (!Unlocked(i)) {
            engine::Debug::Log(engine::Format("level select: {0} is locked", scene));
            return;
        }
        BringBackProgress();
        Load(levels[i]);
        return;
    }
    engine::Debug::LogWarning("LevelSelect: no level named '" + scene + "' in the list", this);
}

void LevelSelect::ContinueFurthest() {
    if (levels.empty()) return;
    BringBackProgress();
    // Furthest() runs after the progress is brought back, so unlocks restored by that load count
    // in the choice.
    Load(levels[Furthest()]);
}
