// The event-system service: replacing authored event systems, the camera hook and raycaster
// after scene loads, and what the pointer is over.
#include "framework/catalogue/event_system/event_system_manager.h"

#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/hooks.h"
#include "framework/core/trigger.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(EventSystemManager, "Orvane.Core.EventSystemManager") {
    type.Method("Wakeup", &EventSystemManager::Wakeup);
    type.Method("RequireInit", &EventSystemManager::RequireInit);
    type.Method("RequireCamera", &EventSystemManager::RequireCamera);
}

namespace {

constexpr const char* SCENE_LOAD_KEY = "OnSceneLoad";

// Pointer igniters receive their events through this service, so every trigger wakes it.
const bool g_wokenByTriggers = (Trigger::AddAwakeService([] { EventSystemManager::Instance(); }), true);

// Components of other objects are taken out of play at once (the destruction itself waits for
// the end of the frame), so that only the service's event system handles this frame's input.
template <class T> void RemoveOthers(const engine::GameObject* keep) {
    for (T* found : engine::FindObjectsOfType<T>(true)) {
        if (found->gameObject() == keep) continue;
        found->SetEnabled(false);
        engine::Object::Destroy(found);
    }
}

}  // namespace

void EventSystemManager::OnCreate() { SetUp(); }

void EventSystemManager::Start() {
    if (!setUp_ && Instance() == this) SetUp();
}

void EventSystemManager::SetUp() {
    setUp_ = true;
    engine::GameObject* own = gameObject();
    RemoveOthers<engine::EventSystem>(own);
    RemoveOthers<engine::StandaloneInputModule>(own);
    if (!own->GetComponent<engine::EventSystem>()) own->AddComponent<engine::EventSystem>();
    OrvaneStandaloneInputModule* module = own->GetComponent<OrvaneStandaloneInputModule>();
    if (!module) module = own->AddComponent<OrvaneStandaloneInputModule>();
    inputModule = module;
    engine::SceneManager::sceneLoaded().RemoveListener(this, SCENE_LOAD_KEY);
    engine::SceneManager::sceneLoaded().AddListener(this, SCENE_LOAD_KEY,
                                                    [this](engine::Scene*, engine::LoadSceneMode) { RequireInit(); });
    // The service may start after the scene it serves was loaded (a trigger made at run time).
    RequireInit();
}

void EventSystemManager::OnDestroy() { engine::SceneManager::sceneLoaded().RemoveListener(this, SCENE_LOAD_KEY); }

void EventSystemManager::RequireInit() {
    if (!HookCamera::Instance()) RequireCamera();
    HookCamera* hook = HookCamera::Instance();
    if (!hook) return;
    engine::GameObject* camera = hook->gameObject();
    if (!camera->GetComponent<engine::PhysicsRaycaster>()) camera->AddComponent<engine::PhysicsRaycaster>();
}

void EventSystemManager::RequireCamera() {
    engine::GameObject* target = engine::GameObject::FindWithTag(engine::Camera::MAIN_CAMERA_TAG);
    if (!target)
        if (engine::Camera* any = engine::FindObjectOfType<engine::Camera>()) target = any->gameObject();
    if (!target || target->GetComponent<HookCamera>()) return;
    target->AddComponent<HookCamera>();
}

engine::GameObject* EventSystemManager::GetPointerGameObject(int pointerID) const {
    const OrvaneStandaloneInputModule* module = inputModule.Get();
    return module ? module->GameObjectUnderPointer(pointerID) : nullptr;
}

bool EventSystemManager::IsPointerOverUI(int pointerID) const {
    engine::GameObject* over = GetPointerGameObject(pointerID);
    return over && over->GetComponent<engine::RectTransform>() != nullptr;
}

}  // namespace Orvane::Core
