// Scene loading and template copying.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/serialization/instantiate.h"
#include "engine/serialization/scene_file.h"

using namespace engine;

namespace {

class Mover : public Behaviour {
    ENGINE_OBJECT(Mover, Behaviour)
public:
    float speed = 1;
    Vector3 direction{0, 0, 1};
    Ref<GameObject> target;
    std::vector<int> path;
    template <class V> void Reflect(V& v) {
        v("speed", speed);
        v("direction", direction);
        v("target", target);
        v("path", path);
    }
};
ENGINE_DEFINE_TYPE(Mover, "Bench.Mover") {}

Json MakeScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        Json o = {{"id", i * 2 + 1}, {"name", "Object" + std::to_string(i)}, {"position", {i, 0, -i}}};
        if (i % 10 != 0) o["parent"] = (i - i % 10) * 2 + 1;
        o["components"] = Json::array({{{"type", "Bench.Mover"}, {"id", i * 2 + 2}, {"speed", 2.5},
                                        {"target", {{"ref", 1}}}, {"path", {1, 2, 3}}}});
        list.push_back(o);
    }
    return Json{{"format", SceneFile::FORMAT}, {"objects", list}};
}

void BM_LoadScene(benchmark::State& state) {
    Json doc = MakeScene(static_cast<int>(state.range(0)));
    Engine engine;
    for (auto _ : state) {
        Scene* scene = SceneManager::CreateScene("bench");
        auto objects = SceneFile::Load(doc, "bench", *scene);
        engine.EndConstruction(objects);
        state.PauseTiming();
        if (objects.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the scene did not load whole");
            break;
        }
        for (GameObject* go : scene->GetRootGameObjects()) Object::DestroyImmediate(go);
        SceneManager::UnloadSceneAsync(scene);
        engine.Step(0.02);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CopyTemplate(benchmark::State& state) {
    Engine engine;
    Scene* store = engine.templateScene();
    Json doc = MakeScene(10);  // a root with nine children, each with a component
    auto objects = SceneFile::Load(doc, "template", *store);
    if (objects.empty()) {
        state.SkipWithError("the template did not load");
        return;
    }
    GameObject* root = objects.front();
    // Copies go into the active scene, as in play.
    SceneManager::SetActiveScene(SceneManager::CreateScene("play"));
    std::vector<GameObject*> copies;
    for (auto _ : state) {
        GameObject* copy = Instantiate(root);
        if (!copy) {
            state.SkipWithError("Instantiate made no copy");
            break;
        }
        copies.push_back(copy);
        if (copies.size() == 1000) {
            state.PauseTiming();
            for (GameObject* c : copies) Object::Destroy(c);
            engine.Step(0.02);
            copies.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CopyTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
