// The event system: one is current per engine (the first enabled); every frame, in the pointer
// step, its input module turns input into UI events. It keeps the selected object, raycasts
// through every enabled raycaster, and tells world-collider pointer events when the pointer is
// over UI so that they leave the world alone.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_data.h"

namespace engine {

class BaseInputModule;

class EventSystem : public Behaviour {
    ENGINE_OBJECT(EventSystem, Behaviour)
public:
    Ref<GameObject> firstSelectedGameObject;
    bool sendNavigationEvents = true;
    // Pixels a pointer moves after a press before a drag begins.
    int pixelDragThreshold = 10;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("firstSelectedGameObject", firstSelectedGameObject);
        v("sendNavigationEvents", sendNavigationEvents);
        v("pixelDragThreshold", pixelDragThreshold);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    bool alreadySelecting() const noexcept { return selecting_; }
    // Sends deselect to the old object and select to the new one. Refused (with an error) while
    // a select or deselect handler is running.
    void SetSelectedGameObject(GameObject* selected, BaseEventData* pointer);
    void SetSelectedGameObject(GameObject* selected) { SetSelectedGameObject(selected, nullptr); }

    // Every hit under the event's position, sorted front to back.
    void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
    // True when the pointer's last event found UI under it (world colliders do not count).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The first active module on this object that wants to run.
    BaseInputModule* currentInputModule() const;

    // One frame of input processing (the UI frame step calls this for the current system).
    void Process();

private:
    Ref<GameObject> selected_;
    Ref<BaseInputModule> activeModule_;
    bool selecting_ = false;
};

}  // namespace engine
