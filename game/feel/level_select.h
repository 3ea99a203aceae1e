// The start screen's level select: each level's button is locked until the progress that unlocks
// it is saved (a global Number at 1 or more, or its cloud row), and Continue goes to the furthest
// unlocked level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

struct LevelChoice {
    std::string scene;  // the scene loaded, as the build lists it ("Level2")
    std::string unlockedBy;  // the global Number that unlocks it; empty: always open
    std::string cloudKey;  // the same progress in the cloud save; empty: none
    engine::Ref<engine::GameObject> button;  // made interactable only once unlocked
    engine::Ref<engine::GameObject> locked;  // shown while locked (a padlock label)

    template <class V> void Reflect(V& v) {
        v("scene", scene);
        v("unlockedBy", unlockedBy);
        v("cloudKey", cloudKey);
        v("button", button);
        v("locked", locked);
    }
};

class LevelSelect : public engine::Behaviour {
    ENGINE_OBJECT(LevelSelect, engine::Behaviour)
public:
    std::vector<LevelChoice> levels;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("levels", levels);
    }

    void Start() override { Refresh(); }
    // The cloud save arrives a few frames after start, and a continue loads the progress: the
    // locks follow every frame (a handful of levels).
    void Update() override { Refresh(); }

    bool Unlocked(size_t index) const;
    // The index of the last unlocked level (0 when there is none).
    size_t Furthest() const;

    // A level button: brings back the saved progress when there is some, then loads the level;
    // a locked level loads nothing.
    void Play(std::string scene);
    // Continue: brings back the saved progress and loads the furthest unlocked level.
    void ContinueFurthest();

private:
    void Refresh();
    void BringBackProgress();
    void Load(const LevelChoice& level);
};
