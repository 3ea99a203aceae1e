// Scene loading (wide and deep), build lists and template copying.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/build_list.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "engine/serialization/scene_file.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class Mover : public Behaviour {
    ENGINE_OBJECT(Mover, Behaviour)
public:
    // The fields cover a plain number, a vector, an object reference and a list, so a load or a
    // copy has to handle each of these kinds.
    float speed = 1;
    Vector3 direction{0, 0, 1};
    Ref<GameObject> target;
    std::vector<int> path;
    // The keys here must match those MakeScene writes for a component. It leaves out "direction".
    template <class V> void Reflect(V& v) {
        v("speed", speed);
        v("direction", direction);
        v("target", target);
        v("path", path);
    }
};
// MakeScene names this type by the same string, so the two must change together.
ENGINE_DEFINE_TYPE(Mover, "Bench.Mover") {}

Json MakeScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i) {
        // Objects take odd ids and their components even ones, so the two never collide. Every
        // tenth object is a root and the next nine are its children: i = 13 gets id 27, parent 21
        // and component id 28.
        Json o = {{"id", i * 2 + 1}, {"name", "Object" + std::to_string(i)}, {"position", {i, 0, -i}}};
        if (i % 10 != 0) o["parent"] = (i - i % 10) * 2 + 1;
        // Each component's target refers to id 1, the first object, so every one of them has a
        // reference to resolve.
        o["components"] = Json::array({{{"type", "Bench.Mover"},
                                        {"id", i * 2 + 2},
                                        {"speed", 2.5},
                                        {"target", {{"ref", 1}}},
                                        {"path", {1, 2, 3}}}});
        list.push_back(o);
    }
    return Json{{"format", SceneFile::FORMAT}, {"objects", list}};
}

// Loads the document once per iteration; only the load is timed, not the clean-up.
void TimeLoads(benchmark::State& state, const Json& doc, int objectCount) {
    Engine engine;
    for (auto _ : state) {
        Scene* scene = SceneManager::CreateScene("bench");
        auto objects = SceneFile::Load(doc, "bench", *scene);
        engine.EndConstruction(objects);
        state.PauseTiming();
        // Both callers pass range(0) as the object count, so a partial load is caught here. The
        // break is needed because SkipWithError does not leave the loop by itself.
        if (objects.size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the scene did not load whole");
            break;
        }
        // Clearing the scene while the clock is stopped keeps one iteration's objects from piling
        // up under the next.
        for (GameObject* go : scene->GetRootGameObjects()) Object::DestroyImmediate(go);
        SceneManager::UnloadSceneAsync(scene);
        engine.Step(0.02);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objectCount);
}

void BM_LoadScene(benchmark::State& state) {
    TimeLoads(state, MakeScene(static_cast<int>(state.range(0))), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadScene)->Arg(2000)->Unit(benchmark::kMillisecond);

// A chain of objects each under the previous one: the time per object stays flat as it deepens.
void BM_LoadDeepHierarchy(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Json list = Json::array();
    for (int i = 1; i <= depth; ++i) {
        Json o = {{"id", i}, {"name", "N" + std::to_string(i)}, {"position", {0, 1, 0}}};
        // Parents come before their children in the list, and only the first object is a root.
        if (i > 1) o["parent"] = i - 1;
        list.push_back(o);
    }
    TimeLoads(state, Json{{"format", SceneFile::FORMAT}, {"objects", list}}, depth);
}
BENCHMARK(BM_LoadDeepHierarchy)->Arg(10000)->Arg(40000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Reading a build list and looking every scene up by name.
void BM_BuildList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    fs::path root = fs::temp_directory_path() / ("busdefense-bench-build-" + std::to_string(::getpid()));
    fs::create_directories(root);
    {
        // The inner scope closes the stream, so the file is fully written before the first
        // LoadFile.
        std::ofstream out(root / "build.json");
        out << "{\"scenes\":[";
        for (int i = 0; i < count; ++i) out << (i ? "," : "") << "\"scenes/S" << i << ".scene.json\"";
        out << "]}";
    }
    AssetRegistry::SetRoot(root);
    for (auto _ : state) {
        BuildList list;
        std::string error;
        if (!list.LoadFile("build.json", error)) state.SkipWithError(error.c_str());
        int found = 0;
        // Only every 97th name is looked up, 104 lookups for 10,000 scenes, while the items figure
        // counts all the scenes in the list.
        for (int i = 0; i < count; i += 97) found += list.BuildIndexOf("S" + std::to_string(i)) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
    fs::remove_all(root);
}
BENCHMARK(BM_BuildList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CopyTemplate(benchmark::State& state) {
    Engine engine;
    Scene* store = engine.templateScene();
    Json doc = MakeScene(10);  // a root with nine children, each with a component
    auto objects = SceneFile::Load(doc, "template", *store);
    if (objects.empty()) {
        state.SkipWithError("the template did not load");
        return;
    }
    // MakeScene lists the root first. Its id is 1, so the targets of all ten components point
    // inside the hierarchy being copied.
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
        // Copies are removed in batches of 1000, 10,000 objects, with the clock stopped, which
        // bounds memory without charging the clean-up to Instantiate. The list is cleared so that
        // no pointer to a destroyed copy is used again.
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
