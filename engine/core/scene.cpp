/*
 * Keeps the object and root lists of a scene, and finds, creates and queues scenes for the current
 * engine. Both lists are indexed by numbers stored in the objects themselves; a removal leaves a
 * null hole, and compaction later closes the holes and rewrites the indices. Loading and unloading
 * only check the request and append it to the engine's sceneRequests_, returning an AsyncOperation
 * that the queued request shares. Names resolve through the main source, then through builders
 * registered in memory; these sources and the scene events live in one static state, apart from
 * any engine.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (GameObject* go : roots_)
        if (go) out.push_back(go);
    return out;
}

// Returns a snapshot, so the caller can add or remove objects while walking it. Besides holes it
// skips objects already marked destroyed that still occupy a slot.
std::vector<GameObject*> Scene::GetAllGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& go : objects_)
        if (go && !go->IsDestroyed()) out.push_back(go.get());
    return out;
}

void Scene::AddObject(GameObject* go) {
    go->scene_ = this;
    // The size before the append is the new slot: with three slots, holes included, the object
    // gets index 3. Holes are not reused.
    go->sceneIndex_ = static_cast<int>(objects_.size());
    objects_.emplace_back(go);
}

void Scene::RemoveObject(GameObject* go) {
    int i = go->sceneIndex_;
    // The slot must still hold this very object, so a second removal, or one asked of the wrong
    // scene, does nothing.
    if (i < 0 || i >= static_cast<int>(objects_.size()) || objects_[i].get() != go) return;
    // This local keeps the object alive while its slot is cleared and its fields are reset below,
    // until Bury has been given its own pointer.
    ObjectPtr<GameObject> owned = std::move(objects_[i]);
    // Nulling rather than erasing keeps the sceneIndex_ of all later objects right and avoids
    // shifting the list.
    objects_[i] = nullptr;
    ++holes_;
    go->sceneIndex_ = -1;
    go->scene_ = nullptr;
    // Memory stays valid until the end of the frame, so raw pointers held in this call are safe.
    if (Engine* e = Engine::Current()) e->Bury(ObjectPtr<Object>(owned.get()));
}

void Scene::CompactRoots() {
    if (rootHoles_ == 0) return;
    // Erasing keeps the order of the remaining roots but shifts them: [A, null, C] becomes [A, C],
    // and C's index drops from 2 to 1. Hence the renumbering.
    std::erase(roots_, nullptr);
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = static_cast<int>(i);
    rootHoles_ = 0;
}

void Scene::Compact() {
    // Roots go first and keep their own hole count, since a root can leave the root list while its
    // object stays in the scene.
    CompactRoots();
    if (holes_ == 0) return;
    std::erase_if(objects_, [](const auto& p) { return !p; });
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = static_cast<int>(i);
    holes_ = 0;
}

void Scene::AddRoot(GameObject* go, int index) {
    // An index out of range, such as -1, means append; that needs no compaction because existing
    // positions do not move.
    if (index < 0 || index >= rootCount()) {
        go->rootIndex_ = static_cast<int>(roots_.size());
        roots_.push_back(go);
        return;
    }
    // Holes must go before inserting, or index would count them as roots. Inserting D at 1 into
    // [A, null, B] compacts to [A, B] and gives [A, D, B]; only entries from 1 onward then need
    // new indices.
    CompactRoots();
    roots_.insert(roots_.begin() + index, go);
    for (size_t i = static_cast<size_t>(index); i < roots_.size(); ++i) roots_[i]->rootIndex_ = static_cast<int>(i);
}

void Scene::RemoveRoot(GameObject* go) {
    int i = go->rootIndex_;
    if (i >= 0 && i < static_cast<int>(roots_.size()) && roots_[static_cast<size_t>(i)] == go) {
        roots_[static_cast<size_t>(i)] = nullptr;
        ++rootHoles_;
    }
    go->rootIndex_ = -1;
}

// ---- SceneManager -------------------------------------------------------------------------

namespace {

// Builders registered in memory, looked up when the main source does not know a name.
class MemorySource : public SceneSource {
public:
    std::vector<std::pair<std::string, std::function<void(Scene&)>>> builders;

    const std::function<void(Scene&)>* FindBuilder(std::string_view name) const {
        for (auto& [n, b] : builders)
            if (n == name) return &b;
        return nullptr;
    }
    bool Has(std::string_view name) const override { return FindBuilder(name) != nullptr; }
    // Registered builders have no build index; GetSceneByBuildIndex rejects negative numbers, so
    // -1 can never match there.
    int BuildIndexOf(std::string_view) const override { return -1; }
    std::string NameAt(int) const override { return {}; }
    bool Build(std::string_view name, Scene& scene, std::string& error) override {
        auto* b = FindBuilder(name);
        if (!b) {
            error = "no scene named \"" + std::string(name) + "\"";
            return false;
        }
        (*b)(scene);
        return true;
    }
};

struct ManagerState {
    std::shared_ptr<SceneSource> source;
    MemorySource memory;
    Event<Scene*, LoadSceneMode> loaded;
    Event<Scene*> unloaded;
    Event<Scene*, Scene*> activeChanged;
};

// Built on first use, so scenes can be registered and listeners added before an engine exists.
ManagerState& Manager() {
    static ManagerState state;
    return state;
}

// For operations that cannot work without an engine: logs and returns null. Plain queries use
// Engine::Current() directly and return an empty result silently.
Engine* RequireEngine(const char* what) {
    Engine* e = Engine::Current();
    if (!e) Debug::LogError(std::string(what) + " needs a running engine");
    return e;
}

}  // namespace

// Resolves a scene name to the source that has it (main source first).
SceneSource* ResolveSceneSource(std::string_view name) {
    ManagerState& m = Manager();
    if (m.source && m.source->Has(name)) return m.source.get();
    if (m.memory.Has(name)) return &m.memory;
    return nullptr;
}

Scene* SceneManager::CreateScene(std::string_view name) {
    Engine* e = RequireEngine("CreateScene");
    if (!e) return nullptr;
    if (GetSceneByName(name)) {
        Debug::LogError("CreateScene: a scene named \"" + std::string(name) + "\" is already loaded");
        return nullptr;
    }
    Scene* s = e->NewScene(name);
    // Marked loaded at once, with no request queued, so SetActiveScene accepts the new scene
    // immediately.
    s->loaded_ = true;
    return s;
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->active_ : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine* e = Engine::Current();
    if (!e || !scene || !scene->loaded_ || scene->persistent_) return false;
    // Choosing the scene that is already active succeeds without raising the event.
    if (e->active_ == scene) return true;
    Scene* old = e->active_;
    // Switched before the event is raised, so listeners calling GetActiveScene already see the new
    // scene.
    e->active_ = scene;
    Manager().activeChanged.Invoke(old, scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Scene* s : e->LoadedScenes(false))
        if (s->name_ == name) return s;
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    Engine* e = Engine::Current();
    if (!e || buildIndex < 0) return nullptr;
    for (Scene* s : e->LoadedScenes(false))
        if (s->buildIndex_ == buildIndex) return s;
    return nullptr;
}

int SceneManager::sceneCount() {
    Engine* e = Engine::Current();
    return e ? static_cast<int>(e->LoadedScenes(false).size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto scenes = e->LoadedScenes(false);
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index] : nullptr;
}

int SceneManager::sceneCountInBuildSettings() {
    ManagerState& m = Manager();
    if (!m.source) return 0;
    // Counts up to the first empty name, so a source must number its scenes from 0 without gaps
    // and return an empty name past the last.
    int n = 0;
    while (!m.source->NameAt(n).empty()) ++n;
    return n;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Engine* e = RequireEngine("LoadScene");
    if (!e) return nullptr;
    // Checked now so that a wrong name fails at the call with null. The request carries only the
    // name, not the source found here.
    if (!ResolveSceneSource(name)) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build list or the name is wrong");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Engine::SceneRequest req;
    req.name = std::string(name);
    req.mode = mode;
    req.op = op;
    e->sceneRequests_.push_back(std::move(req));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    ManagerState& m = Manager();
    // Only the main source is asked, so scenes registered in memory can be loaded by name but not
    // by index.
    std::string name = m.source ? m.source->NameAt(buildIndex) : std::string();
    if (name.empty()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(name, mode);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Engine* e = RequireEngine("UnloadScene");
    if (!e || !scene || !scene->loaded_ || scene->persistent_) {
        if (e) Debug::LogError("UnloadSceneAsync: the scene is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    Engine::SceneRequest req;
    // Loads and unloads share one queue; this flag tells them apart, and scene names the exact
    // target.
    req.unload = true;
    req.scene = scene;
    req.name = scene->name_;
    req.op = op;
    e->sceneRequests_.push_back(std::move(req));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Debug::LogError("UnloadSceneAsync: no loaded scene named \"" + std::string(name) + "\"");
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

void SceneManager::RegisterScene(std::string_view name, std::function<void(Scene&)> builder) {
    auto& builders = Manager().memory.builders;
    // Registering a name again replaces its builder in place, so names stay unique and
    // FindBuilder's first match is the only one.
    for (auto& [n, b] : builders)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    builders.emplace_back(std::string(name), std::move(builder));
}

void SceneManager::SetSource(std::shared_ptr<SceneSource> source) { Manager().source = std::move(source); }
SceneSource* SceneManager::Source() { return Manager().source.get(); }

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Manager().loaded; }
Event<Scene*>& SceneManager::sceneUnloaded() { return Manager().unloaded; }
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() { return Manager().activeChanged; }

}  // namespace engine
