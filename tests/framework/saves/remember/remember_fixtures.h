// What the remembered-object and save-action tests share: a level scene with remembered
// objects of fixed identities (so a reloaded scene finds its records again) and helpers that
// step the engine through scene reloads and loads.
#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/saves/remember/remember_active.h"
#include "framework/saves/remember/remember_transform.h"
#include "tests/framework/saves/saves_fixtures.h"

namespace remember_fixtures {

inline constexpr const char* CRATE_GID = "0c7e5a1f-2b3d-4e5f-8a9b-0c1d2e3f4a5b";
inline constexpr const char* BARREL_GID = "1d8f6b2a-3c4e-4f6a-9bac-1d2e3f4a5b6c";
inline constexpr const char* BOX_GID = "2e9a7c3b-4d5f-4a7b-8cbd-2e3f4a5b6c7d";
inline constexpr const char* HIDDEN_GID = "3fab8d4c-5e6a-4b8c-9dce-3f4a5b6c7d8e";

class RememberTest : public saves_fixtures::SavesTest {
protected:
    // A registered scene named `name` with two remembered-active objects, "Crate" and
    // "Barrel", and "Box" with a RememberTransform, then whatever `more` adds; loaded at once,
    // then started.
    void LoadLevel(const std::string& name, std::function<void(engine::Scene&)> more = {});
    // An object authored inactive with a RememberActive of identity HIDDEN_GID, for `more`.
    static engine::GameObject* AddHidden(engine::Scene& scene, const std::string& name = "Hidden");
    // A live object of that name in the loaded scenes, active or not; none when there is none.
    static engine::GameObject* FindObject(const std::string& name);
    // Asks for a scene load and steps until its objects have started.
    void ReloadScene(const std::string& name);
    // Starts a load of `profile` in a frame and steps until its callback ran (at most 20
    // frames); false when it never did.
    bool LoadAndWait(int profile);
};

}  // namespace remember_fixtures
