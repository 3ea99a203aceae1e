// Garments: dresses a character with the skinned meshes of a template by rebinding them to the
// character's own skeleton (bones matched by name), and undresses it again.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace Orvane::Characters {
class Character;
}

namespace Orvane::Inventory {

class SkinmeshManager {
public:
    static constexpr const char* GARMENT_NAME = "Skinwear-{0}";

    // The nodes of a model hierarchy by name; of two nodes with one name the later one (depth
    // first, parents before children) wins.
    class Bones {
    public:
        explicit Bones(engine::Transform* root);
        engine::Transform* Get(const std::string& name) const;
        size_t size() const { return bones_.size(); }

    private:
        void GatherBones(engine::Transform* node);
        std::unordered_map<std::string, engine::Ref<engine::Transform>> bones_;
    };

    // The worn garment's object, or none (no template, character or animator).
    static engine::GameObject* Wear(engine::GameObject* prefab, Orvane::Characters::Character* character);
    // Removes one garment made from the template; always none.
    static engine::GameObject* TakeOff(engine::GameObject* prefab, Orvane::Characters::Character* character);

    static engine::GameObject* AddAsChild(engine::GameObject* source, engine::Transform* parent);
    static engine::SkinnedMeshRenderer* AddSkinnedMeshRenderer(engine::SkinnedMeshRenderer* source,
                                                               engine::GameObject* parent);
    static std::vector<engine::Ref<engine::Transform>> GetTransforms(
        const std::vector<engine::Ref<engine::Transform>>& sources, const Bones& bones);

    // The node the character's engine animator sits on, or none.
    static engine::Transform* ModelRoot(Orvane::Characters::Character* character);
};

}  // namespace Orvane::Inventory
