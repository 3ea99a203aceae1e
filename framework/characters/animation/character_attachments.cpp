// Attaching objects to a model's bones and taking them off again.
#include "framework/characters/animation/character_attachments.h"

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/serialization/instantiate.h"

namespace Orvane::Characters {

using engine::GameObject;
using engine::HumanBodyBones;

// Keeps a list per bone of the objects hung on an animator's skeleton. Attach copies or adopts an
// object, parents and poses it, records it and raises onAttach. Detach and Remove both go through
// the DetachOrDestroy overloads, which take the record out of the map before Release unparents or
// destroys the object and raises onDetach.
ENGINE_DEFINE_TYPE(CharacterAttachments, "Orvane.Characters.CharacterAttachments") {}

GameObject* CharacterAttachments::Attach(HumanBodyBones bone, GameObject* object, engine::Vector3 position,
                                         engine::Quaternion rotation, engine::Space space) {
    engine::Animator* a = animator.Get();
    engine::Transform* boneTransform = a ? a->GetBoneTransform(bone) : nullptr;
    if (!object || !boneTransform) {
        engine::Debug::LogWarning(
            std::string("CharacterAttachments: no bone ") + std::string(engine::HumanBoneName(bone)) + " to attach to",
            this);
        return nullptr;
    }
    // An object outside any scene, or in the template store, is copied and stays untouched; any
    // other object is itself moved onto the bone and returned.
    const bool isTemplate = !object->scene() || object->scene()->isTemplateStore();
    GameObject* instance = isTemplate ? engine::Instantiate(object) : object;
    if (!instance) return nullptr;
    // Parenting comes before posing because a Self pose is relative to the new parent.
    instance->transform()->SetParent(boneTransform, true);
    if (space == engine::Space::Self) {
        instance->transform()->SetLocalPosition(position);
        instance->transform()->SetLocalRotation(rotation);
    } else {
        instance->transform()->SetPositionAndRotation(position, rotation);
    }
    Attachment record;
    record.prefab = isTemplate ? object : nullptr;
    record.instance = instance;
    // The pose is read back rather than copied from the arguments, so the record is local to the
    // bone even when the caller gave a world pose.
    record.locPosition = instance->transform()->localPosition();
    record.locRotation = instance->transform()->localRotation();
    attachments[bone].push_back(record);
    onAttach.Invoke(EventData{instance, bone, false});
    return instance;
}

// A record whose object no longer exists is dropped without raising onDetach.
void CharacterAttachments::Release(HumanBodyBones bone, const Attachment& a, bool destroy) {
    GameObject* instance = a.instance.Get();
    if (!instance) return;
    if (destroy) engine::Object::Destroy(instance);
    else instance->transform()->SetParent(nullptr, true);
    onDetach.Invoke(EventData{instance, bone, destroy});
}

std::vector<GameObject*> CharacterAttachments::DetachOrDestroy(HumanBodyBones bone, bool destroy) {
    std::vector<GameObject*> released;
    auto it = attachments.find(bone);
    if (it == attachments.end()) return released;
    // The list is moved out and its entry erased before any event is raised, so an onDetach
    // handler that attaches or detaches cannot disturb the loop below.
    std::vector<Attachment> list = std::move(it->second);
    attachments.erase(it);
    for (const Attachment& a : list) {
        if (GameObject* go = a.instance.Get()) released.push_back(go);
        Release(bone, a, destroy);
    }
    return released;
}

// A null argument matches nothing, not even a record whose own object is gone.
bool CharacterAttachments::DetachOrDestroy(GameObject* instance, bool destroy) {
    for (auto& [bone, list] : attachments)
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->instance.Get() == instance && instance) {
                // Record and bone are copied because the erase invalidates the iterator and a
                // handler may change the map. Returning straight after Release keeps the loops
                // from going on over changed containers.
                const Attachment a = *it;
                const HumanBodyBones b = bone;
                list.erase(it);
                Release(b, a, destroy);
                return true;
            }
    return false;
}

std::vector<GameObject*> CharacterAttachments::Detach(HumanBodyBones bone) { return DetachOrDestroy(bone, false); }
bool CharacterAttachments::Detach(GameObject* instance) { return DetachOrDestroy(instance, false); }
void CharacterAttachments::Remove(HumanBodyBones bone) { DetachOrDestroy(bone, true); }
bool CharacterAttachments::Remove(GameObject* instance) { return DetachOrDestroy(instance, true); }

}  // namespace Orvane::Characters
