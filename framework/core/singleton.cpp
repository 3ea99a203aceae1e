// The scene search behind Singleton<T>::Instance.
#include "framework/core/singleton.h"

#include "engine/core/scene.h"

namespace Orvane::Core::detail {

// Walks the scene objects of the current engine and gathers plain, non-owning pointers to
// components whose type is or derives from the wanted one. The list is empty without an engine,
// and Singleton takes its first element as the service.
std::vector<engine::Component*> FindLoadedComponents(const engine::TypeInfo& type) {
    std::vector<engine::Component*> out;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return out;
    for (engine::Scene* scene : engine->LoadedScenes(true))
        for (engine::GameObject* go : scene->GetAllGameObjects()) {
            if (go->IsDestroyed() || !go->activeInHierarchy()) continue;
            for (const auto& c : go->components())
                if (!c->IsDestroyed() && c->GetType().IsA(type)) out.push_back(c.get());
        }
    return out;
}

}  // namespace Orvane::Core::detail
