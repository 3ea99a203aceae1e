// The fixture of the game's tests: a fresh engine stepped at 0.02 s with a seeded random source
// (testing_support::EngineTest), templates made in code, a flat walkable floor, and the shared
// counts reset between tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "game/wave_spawner2.h"
#include "game/waypoints.h"
#include "tests/support/engine_fixture.h"

namespace game_test {

constexpr double DT = 0.02;

class GameTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        WaveSpawner2::ResetCount();
        Waypoints::points.clear();
    }

    // A template as a level file would give it: kept in the engine's template store, never
    // active nor found by tag itself.
    engine::GameObject* Template(const std::string& name, const std::string& tag = "Enemy") {
        engine::GameObject* go = engine::GameObject::CreateIn(engine.templateScene(), name, true);
        go->SetTag(tag);
        return go;
    }

    static engine::GameObject* Object(const std::string& name, engine::Vector3 at = {},
                                      const std::string& tag = "Untagged") {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->SetTag(tag);
        return go;
    }

    // Live copies of a template, found by their "(Clone)" name.
    static std::vector<engine::GameObject*> Copies(const std::string& templateName) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* go : engine::FindObjectsOfType<engine::GameObject>())
            if (go->name == templateName + "(Clone)") out.push_back(go);
        return out;
    }

    // A 200 x 200 floor with its top at y = 0 in the active scene, built coarse: the tests
    // walk open ground, where finer voxels only cost time.
    void BuildFloor() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        if (!scene) scene = Object("Ground")->scene();
        engine::NavMeshBuildSettings settings = engine::NavMesh::GetSettings();
        settings.cellSize = 0.5f;
        settings.cellHeight = 0.2f;
        ASSERT_TRUE(engine::NavMesh::BuildForScene(
            scene, {engine::NavMeshBuildSource::Box(engine::Matrix4x4::Translate({0, -0.1f, 0}), {200, 0.2f, 200})},
            settings));
    }
};

}  // namespace game_test
