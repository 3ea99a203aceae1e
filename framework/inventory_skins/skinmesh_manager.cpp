// Wearing and taking off garments.
#include "framework/inventory_skins/skinmesh_manager.h"

#include "engine/animation/animator.h"
#include "engine/serialization/instantiate.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"

namespace Orvane::Inventory {

namespace {
// GARMENT_NAME filled by hand: a template name with braces in it is a name, not a format.
std::string GarmentName(const std::string& templateName) {
    std::string name = SkinmeshManager::GARMENT_NAME;
    // For a template named Coat the marker at index 9 is replaced and gives Skinwear-Coat; a
    // pattern without the marker would make replace throw.
    return name.replace(name.find("{0}"), 3, templateName);
}
}  // namespace

SkinmeshManager::Bones::Bones(engine::Transform* root) {
    if (root) GatherBones(root);
}

void SkinmeshManager::Bones::GatherBones(engine::Transform* node) {
    bones_[node->gameObject()->name] = node;
    for (engine::Transform* child : node->children()) GatherBones(child);
}

engine::Transform* SkinmeshManager::Bones::Get(const std::string& name) const {
    auto found = bones_.find(name);
    return found == bones_.end() ? nullptr : found->second.Get();
}

engine::Transform* SkinmeshManager::ModelRoot(Orvane::Characters::Character* character) {
    if (!character) return nullptr;
    Orvane::Characters::CharacterAnimator* animator = character->GetCharacterAnimator();
    engine::Animator* model = animator ? animator->animator.Get() : nullptr;
    return model ? model->transform() : nullptr;
}

engine::GameObject* SkinmeshManager::Wear(engine::GameObject* prefab, Orvane::Characters::Character* character) {
    engine::Transform* root = prefab ? ModelRoot(character) : nullptr;
    if (!root) return nullptr;
    // Gathered before the copy is attached, so the garment's own nodes cannot take the place of
    // the model's bones.
    const Bones bones(root);
    engine::Transform* pose = prefab->transform();
    engine::GameObject* copy = engine::Instantiate(prefab, pose->position(), pose->rotation());
    if (!copy) return nullptr;
    // TakeOff finds the garment again by this name, so both must build it the same way.
    copy->name = GarmentName(prefab->name);

    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> renderers;
    // Collected before AddSkinnedMeshRenderer adds new ones, so the loop below handles only the
    // template's renderers.
    for (engine::SkinnedMeshRenderer* r : copy->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        renderers.emplace_back(r);
    // Its children go at the end of the frame, so the collected renderers stay readable here.
    AddAsChild(copy, root);
    for (const auto& ref : renderers) {
        engine::SkinnedMeshRenderer* source = ref.Get();
        if (!source) continue;
        engine::SkinnedMeshRenderer* worn = AddSkinnedMeshRenderer(source, copy);
        // The source's bone list is translated by name to nodes of the model, which moves the new
        // skin with the character rather than with the copy.
        worn->SetBones(GetTransforms(source->bones(), bones));
        // A skin on the copy's own object stays: it would draw a second, unbound skin.
        if (source->gameObject() == copy) source->SetEnabled(false);
    }
    return copy;
}

engine::GameObject* SkinmeshManager::TakeOff(engine::GameObject* prefab, Orvane::Characters::Character* character) {
    engine::Transform* root = prefab ? ModelRoot(character) : nullptr;
    if (!root) return nullptr;
    const std::string name = GarmentName(prefab->name);
    for (engine::Transform* child : root->children()) {
        // Only direct children are compared, since Wear attaches the garment directly under the
        // model root.
        if (child->gameObject()->name != name) continue;
        engine::Object::Destroy(child->gameObject());
        // One match ends the search: of two garments from one template, one call takes off the
        // first in child order.
        break;
    }
    return nullptr;
}

engine::GameObject* SkinmeshManager::AddAsChild(engine::GameObject* source, engine::Transform* parent) {
    // Local pose kept: the garment sits on the model as it sat in its template.
    source->transform()->SetParent(parent, false);
    const auto& children = source->transform()->children();
    // Walks from the last index down, 2, 1, 0 for three children, so a removal would not shift
    // those still to visit; with no children the body never runs.
    for (size_t i = children.size(); i-- > 0;) engine::Object::Destroy(children[i]->gameObject());
    return source;
}

engine::SkinnedMeshRenderer* SkinmeshManager::AddSkinnedMeshRenderer(engine::SkinnedMeshRenderer* source,
                                                                     engine::GameObject* parent) {
    // Wear calls this after AddAsChild has dealt with the old children, so the new holder is not
    // among those destroyed.
    engine::GameObject* holder = engine::GameObject::Create(source->gameObject()->name);
    holder->transform()->SetParent(parent->transform(), false);
    auto* renderer = holder->AddComponent<engine::SkinnedMeshRenderer>();
    // The bones are not copied here; the caller must set them, as Wear does.
    renderer->model = source->model;
    renderer->boundsMargin = source->boundsMargin;
    renderer->sharedMaterial = source->sharedMaterial;
    renderer->castShadows = source->castShadows;
    renderer->receiveShadows = source->receiveShadows;
    return renderer;
}

std::vector<engine::Ref<engine::Transform>> SkinmeshManager::GetTransforms(
    const std::vector<engine::Ref<engine::Transform>>& sources, const Bones& bones) {
    std::vector<engine::Ref<engine::Transform>> found;
    found.reserve(sources.size());
    for (const auto& source : sources) {
        engine::Transform* bone = source.Get();
        // An unknown or empty bone still takes up its place as null, because a skin refers to
        // bones by index: if the second of three has no match, the third stays at index 2.
        found.emplace_back(bone ? bones.Get(bone->gameObject()->name) : nullptr);
    }
    return found;
}

}  // namespace Orvane::Inventory
