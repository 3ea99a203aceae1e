// What the event system hands to handlers: the base event data (selection, "used"), pointer
// event data kept per pointer id (-1 left mouse button, -2 right, -3 middle, touches by finger
// id), and the raycast results that say what lies under a pointer.
#pragma once

#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/core/math/vector3.h"
#include "engine/core/object.h"

namespace engine {

class BaseRaycaster;
class BaseInputModule;
class Camera;
class EventSystem;
class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    bool fromUI = false;  // a graphic raycaster (UI) made the hit
    float distance = 0;  // along the ray from the camera (0 for overlays)
    int index = 0;  // order within the raycast
    int depth = 0;  // drawing order of a UI graphic
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int displayIndex = 0;

    bool isValid() const;
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    bool used() const noexcept { return used_; }
    void Use() noexcept { used_ = true; }
    void Reset() noexcept { used_ = false; }

    EventSystem* eventSystem() const noexcept { return eventSystem_; }
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    void SetSelectedObject(GameObject* go);

private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton : int { Left = 0, Right = 1, Middle = 2 };
    enum class FramePressState { Pressed, Released, PressedAndReleased, NotChanged };

    using BaseEventData::BaseEventData;

    int pointerId = -1;
    Vector2 position;
    Vector2 delta;  // since the previous frame
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    float clickTime = 0;  // unscaled clock of the last press
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    bool dragging = false;

    Ref<GameObject> pointerEnter;  // the object the pointer is over
    Ref<GameObject> pointerPress;  // what took the press (the down handler or click handler)
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;  // the object under the pointer when it went down
    Ref<GameObject> pointerDrag;  // the drag handler found at the press
    Ref<GameObject> pointerClick;  // the click handler found at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // every object the pointer has entered

    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
