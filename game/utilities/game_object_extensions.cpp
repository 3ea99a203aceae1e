// GameObjectExtensions: children and bounds.
#include "game/utilities/game_object_extensions.h"

#include "engine/render/mesh_renderer.h"

namespace Kivo {

void GameObjectExtensions::ClearChildren(engine::Transform* placement) {
    if (!engine::IsAlive(placement)) return;
    // Collected first: destroying detaches, and the list must not change under the loop.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : placement->children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children) engine::Object::Destroy(child);
}

engine::Bounds GameObjectExtensions::GetGlobalBounds(engine::GameObject* object) {
    engine::Bounds bounds(engine::Vector3::zero, engine::Vector3::zero);
    if (!engine::IsAlive(object)) return bounds;
    for (engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>(false))
        bounds.Encapsulate(renderer->bounds());
    return bounds;
}

}  // namespace Kivo
