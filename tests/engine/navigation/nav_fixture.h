// Shared set-up for the navigation tests: a fresh engine, a box shape that the tests' own
// collector turns into build sources (so nothing here needs the physics module), and the
// floor-with-a-wall level.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"

namespace nav_test {

// A box of geometry on a navigation-static object, centred on the object.
class TestBox : public engine::Component {
    ENGINE_OBJECT(TestBox, engine::Component)
public:
    engine::Vector3 size{1, 1, 1};
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("size", size);
    }
};

inline engine::NavMeshBuildSource BoxAt(engine::Vector3 center, engine::Vector3 size) {
    return engine::NavMeshBuildSource::Box(engine::Matrix4x4::Translate(center), size);
}

// The level: a 20 x 20 floor whose top is at y = 0, and a wall across z = 0 from x = -10 to
// x = 6, so the way from z < 0 to z > 0 goes through the gap at 6 < x < 10.
inline std::vector<engine::NavMeshBuildSource> FloorWithWall() {
    return {BoxAt({0, -0.1f, 0}, {20, 0.2f, 20}), BoxAt({-2, 1, 0}, {16, 2, 0.4f})};
}
constexpr float WALL_END_X = 6.0f;

inline engine::GameObject* StaticBox(engine::Scene* scene, const char* name, engine::Vector3 center,
                                     engine::Vector3 size) {
    auto* go = engine::GameObject::CreateIn(scene, name);
    go->transform()->SetPosition(center);
    go->navigationStatic = true;
    go->AddComponent<TestBox>()->size = size;
    return go;
}

class NavTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = engine::SceneManager::CreateScene("NavTest");
        collector_ = engine::NavMeshBuilder::AddCollector(
            [](engine::GameObject& go, std::vector<engine::NavMeshBuildSource>& out) {
                for (auto* box : go.GetComponents<TestBox>()) {
                    auto* t = go.transform();
                    out.push_back(engine::NavMeshBuildSource::Box(
                        engine::Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()), box->size));
                }
            });
    }
    void TearDown() override { engine::NavMeshBuilder::RemoveCollector(collector_); }

    engine::Scene* scene() { return scene_; }
    void BuildFloorWithWall() { ASSERT_TRUE(engine::NavMesh::BuildForScene(scene(), FloorWithWall())); }
    void Step(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }

    engine::Engine engine;
    engine::Scene* scene_ = nullptr;
    int collector_ = 0;
};

}  // namespace nav_test
