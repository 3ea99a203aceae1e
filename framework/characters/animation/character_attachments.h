// Objects carried on a humanoid model's bones (a weapon in the hand, a hat on the head),
// announced as they are attached and taken off.
#pragma once

#include <map>
#include <vector>

#include "engine/animation/avatar.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Orvane::Characters {

class CharacterAttachments : public engine::Behaviour {
    ENGINE_OBJECT(CharacterAttachments, engine::Behaviour)
public:
    struct Attachment {
        engine::Ref<engine::GameObject> prefab;
        engine::Ref<engine::GameObject> instance;
        engine::Vector3 locPosition;
        engine::Quaternion locRotation;
    };
    struct EventData {
        engine::Ref<engine::GameObject> attachment;
        engine::HumanBodyBones bone = engine::HumanBodyBones::LastBone;
        bool isDestroy = false;
    };

    std::map<engine::HumanBodyBones, std::vector<Attachment>> attachments;
    engine::Event<EventData> onAttach;
    engine::Event<EventData> onDetach;
    engine::Ref<engine::Animator> animator;

    void Setup(engine::Animator* modelAnimator) { animator = modelAnimator; }

    // A template is copied, a scene object is used as it is; placed at the pose given (local to
    // the bone in Self space, world otherwise). None when the model has no such bone.
    engine::GameObject* Attach(engine::HumanBodyBones bone, engine::GameObject* object,
                               engine::Vector3 position = engine::Vector3::zero,
                               engine::Quaternion rotation = engine::Quaternion::identity,
                               engine::Space space = engine::Space::Self);
    // Unparented, kept in the scene.
    std::vector<engine::GameObject*> Detach(engine::HumanBodyBones bone);
    bool Detach(engine::GameObject* instance);
    // Destroyed.
    void Remove(engine::HumanBodyBones bone);
    bool Remove(engine::GameObject* instance);

private:
    std::vector<engine::GameObject*> DetachOrDestroy(engine::HumanBodyBones bone, bool destroy);
    bool DetachOrDestroy(engine::GameObject* instance, bool destroy);
    void Release(engine::HumanBodyBones bone, const Attachment& a, bool destroy);
};

}  // namespace Orvane::Characters
