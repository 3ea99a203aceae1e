/*
 * Shows a short message over a world object by placing a copy of a prefab under it and running a
 * coroutine that fills, times and destroys the copy. Show gets the shared prefab and the close id
 * ready through RequireInit, then hands the copy to MessageRoutine, which runs on the coroutines
 * manager and not on the copy. The routine looks the copy and its animator up again after each
 * wait, since they can vanish together with the target.
 */
#include "framework/messages/floating_message_manager.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/render/camera.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/core/coroutines_manager.h"
#include "framework/core/databases.h"
#include "framework/core/hooks.h"
#include "framework/messages/look_at_constraint.h"
#include "framework/messages/message_animator.h"

namespace Orvane::Messages {

void FloatingMessageManager::RequireInit() {
    if (auto* events = Orvane::Core::EventSystemManager::Instance()) events->Wakeup();
    // The flag alone is not enough: the prefab can go away while INITIALIZED is still true, and
    // the lookup then has to run again.
    if (INITIALIZED && PREFAB) return;
    engine::GameObject* prefab = nullptr;
    // A prefab named in the general settings wins; the resource at CANVAS_ASSET_PATH is only the
    // fallback.
    if (auto* general = Orvane::Core::DatabaseGeneral::Load()) prefab = general->prefabFloatingMessage.Get();
    if (!prefab) prefab = engine::Resources::Load<engine::GameObject>(CANVAS_ASSET_PATH);
    PREFAB = prefab;
    ANIMATOR_HASH_CLOSE = MessageAnimator::StringToHash("Close");
    // A failed lookup leaves this false, so the next Show searches again and logs the error again.
    INITIALIZED = prefab != nullptr;
    if (!prefab)
        engine::Debug::LogError(std::string("FloatingMessageManager: there is no message template at ") +
                                CANVAS_ASSET_PATH);
}

engine::GameObject* FloatingMessageManager::Show(const std::string& message, engine::Color color,
                                                 engine::Transform* target, engine::Vector3 offset, float duration) {
    RequireInit();
    if (!PREFAB || !target) return nullptr;
    engine::GameObject* instance = engine::Instantiate(PREFAB.Get(), target, false);
    if (!instance) return nullptr;
    // The offset is in the target's local space, so the target's rotation and scale apply to it:
    // (0, 2, 0) under a target scaled by 2 ends up 4 units away.
    instance->transform()->SetLocalPosition(offset);
    auto* host = Orvane::Core::CoroutinesManager::Instance();
    // Without a host nothing would close or destroy the copy later, so it is removed at once.
    if (!host) {
        engine::Object::Destroy(instance);
        return nullptr;
    }
    host->StartCoroutine(MessageRoutine(message, color, instance, duration));
    return instance;
}

namespace {

// The hooked camera, else any camera of the loaded scenes.
engine::Camera* FindCamera() {
    if (auto* hook = Orvane::Core::HookCamera::Instance())
        if (auto* camera = hook->Get<engine::Camera>()) return camera;
    if (engine::Camera* main = engine::Camera::main()) return main;
    return engine::FindObjectOfType<engine::Camera>();
}

}  // namespace

// The message is taken by value because the coroutine goes on after Show has returned, when the
// caller's string may be gone.
engine::Routine FloatingMessageManager::MessageRoutine(std::string message, engine::Color color,
                                                       engine::Ref<engine::GameObject> instance, float duration) {
    engine::Camera* camera = FindCamera();
    engine::Ref<MessageAnimator> animator;
    if (engine::GameObject* go = instance.Get()) {
        if (auto* canvas = go->GetComponent<engine::Canvas>(); canvas && camera) canvas->worldCamera = camera;
        animator = go->GetComponentInChildren<MessageAnimator>(true);
        if (auto* text = go->GetComponentInChildren<engine::Text>(true)) {
            text->text = message;
            text->color = color;
        }
        // Without any camera the text keeps the template's facing.
        if (auto* constraint = go->GetComponent<LookAtConstraint>(); constraint && camera) {
            constraint->SetSources({{camera->transform(), 1.0f}});
            constraint->constraintActive = true;
            // Solved here so that the text faces the camera without waiting for the next
            // LateUpdate.
            constraint->Solve();
        }
    }
    // A duration of 2 waits 1.7 s, closes, and destroys the copy 0.3 s later. A duration of 0.1 is
    // clamped to no wait here, so the message closes at once and still gets its 0.3 s to fade.
    co_yield engine::WaitForSecondsRealtime{std::max(0.0f, duration - TRANSITION_TIME)};
    if (MessageAnimator* closing = animator.Get()) closing->SetTrigger(ANIMATOR_HASH_CLOSE);
    co_yield engine::WaitForSecondsRealtime{TRANSITION_TIME};
    if (engine::GameObject* go = instance.Get()) engine::Object::Destroy(go);
}

}  // namespace Orvane::Messages
