// The event-system service that every pointer-driven piece wakes up: it owns the one event
// system and input module of the game and, after each scene load, hooks the main camera and
// gives it a physics raycaster so that pointer events reach world objects.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "framework/catalogue/event_system/orvane_standalone_input_module.h"
#include "framework/core/singleton.h"

namespace Orvane::Core {

class EventSystemManager : public Singleton<EventSystemManager> {
    ENGINE_OBJECT(EventSystemManager, Singleton<EventSystemManager>)
public:
    engine::Ref<OrvaneStandaloneInputModule> inputModule;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("inputModule", inputModule);
    }

    // Does nothing: EventSystemManager::Instance()->Wakeup() creates the service.
    void Wakeup() {}

    // The object under that pointer (-1: the left mouse button), or none.
    engine::GameObject* GetPointerGameObject(int pointerID = -1) const;
    // True when the object under that pointer is a UI element (it has a rect transform).
    bool IsPointerOverUI(int pointerID = -1) const;

    // Hooks a camera when none is hooked, then makes sure the hooked camera has a physics
    // raycaster. Nothing happens without a camera.
    void RequireInit();
    // Hooks the object tagged "MainCamera", else the first camera found; nothing without one.
    void RequireCamera();

    // Replaces the event systems and input modules found in the scenes with the service's own.
    void OnCreate() override;
    // A service authored in a scene gets no OnCreate: it sets itself up here.
    void Start() override;
    void OnDestroy() override;

private:
    void SetUp();
    bool setUp_ = false;
};

}  // namespace Orvane::Core
