// Mouse, touch and key input into UI events.
#include "engine/ui/standalone_input_module.h"

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace engine {

// Each call of Process turns one frame of device state into UI events in a fixed order: the
// selected object's update, then touches or else the mouse, then submit and cancel. Fingers and
// mouse buttons each have a PointerEventData kept between frames under an id, so the new position
// can be compared with the stored one to get the delta. Pressing, releasing, moving and dragging
// are left to the inherited Process methods, which work from the hit under the pointer held in
// that data.
ENGINE_DEFINE_TYPE(StandaloneInputModule, "StandaloneInputModule") {}

namespace {

// Both edges can fall in one frame when a click is shorter than the frame, so that case is tested
// first; testing down alone would lose the release.
PointerEventData::FramePressState StateOfButton(int button) {
    bool down = Input::GetMouseButtonDown(button);
    bool up = Input::GetMouseButtonUp(button);
    if (down && up) return PointerEventData::FramePressState::PressedAndReleased;
    if (down) return PointerEventData::FramePressState::Pressed;
    if (up) return PointerEventData::FramePressState::Released;
    return PointerEventData::FramePressState::NotChanged;
}

bool AnyKeyDown(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys)
        if (Input::GetKeyDown(k)) return true;
    return false;
}

}  // namespace

void StandaloneInputModule::Process() {
    // The answer is kept until the end of the frame: a selected object that uses its update event
    // also keeps submit and cancel from being sent.
    bool used = SendUpdateEventToSelectedObject();
    if (!ProcessTouchEvents() && Input::mousePresent) ProcessMouseEvent();
    EventSystem* es = eventSystem();
    if (es && es->sendNavigationEvents && !used) SendSubmitEventToSelectedObject();
}

bool StandaloneInputModule::SendUpdateEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData& data = GetBaseEventData();
    ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    return data.used();
}

bool StandaloneInputModule::SendSubmitEventToSelectedObject() {
    EventSystem* es = eventSystem();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return false;
    BaseEventData& data = GetBaseEventData();
    if (AnyKeyDown(submitKeys)) ExecuteEvents::Execute(selected, data, &ISubmitHandler::OnSubmit);
    // The submit handler may have changed or cleared the selection, so it is read again and cancel
    // goes to the object selected now.
    selected = es->currentSelectedGameObject();
    if (selected && AnyKeyDown(cancelKeys)) ExecuteEvents::Execute(selected, data, &ICancelHandler::OnCancel);
    return data.used();
}

bool StandaloneInputModule::ProcessTouchEvents() {
    int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        Touch touch = Input::GetTouch(i);
        bool created = false;
        PointerEventData& data = GetPointerData(touch.fingerId, created);
        data.Reset();
        bool pressed = created || touch.phase == TouchPhase::Began;
        bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (created) data.position = touch.position;
        // Taken before the stored position is overwritten: from (100, 50) to (104, 50) gives (4,
        // 0). A new press has no earlier position to move from.
        data.delta = pressed ? Vector2::zero : touch.position - data.position;
        data.position = touch.position;
        data.scrollDelta = Vector2::zero;
        data.button = PointerEventData::InputButton::Left;
        // A cancelled touch has nothing under it, so its release below does not land on the object
        // it was over.
        if (touch.phase == TouchPhase::Canceled) data.pointerCurrentRaycast.Clear();
        else Raycast(data);

        if (pressed) {
            // Enter is handled before the press, since a finger arrives without having hovered
            // first.
            GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
            if (data.pointerEnter.Get() != over) HandlePointerExitAndEnter(data, over);
            ProcessPress(data);
        }
        if (released) {
            ProcessRelease(data, true);
            // Must come last, as data belongs to the removed entry. The next touch with this
            // finger id then starts as created.
            RemovePointerData(touch.fingerId);
        } else {
            ProcessMove(data);
            ProcessDrag(data);
        }
    }
    return count > 0;
}

void StandaloneInputModule::ProcessMouseEvent() {
    bool created = false;
    PointerEventData& left = GetPointerData(MOUSE_LEFT_ID, created);
    left.Reset();
    Vector3 m = Input::mousePosition();
    Vector2 pos{m.x, m.y};
    if (created) left.position = pos;
    left.delta = pos - left.position;
    left.position = pos;
    left.scrollDelta = Input::mouseScrollDelta();
    left.button = PointerEventData::InputButton::Left;
    Raycast(left);

    struct Button {
        int id;
        int index;
        PointerEventData::InputButton button;
    };
    const Button buttons[] = {{MOUSE_LEFT_ID, 0, PointerEventData::InputButton::Left},
                              {MOUSE_RIGHT_ID, 1, PointerEventData::InputButton::Right},
                              {MOUSE_MIDDLE_ID, 2, PointerEventData::InputButton::Middle}};
    // Left goes first: its ProcessMove updates pointerEnter, which the other two buttons then
    // copy.
    for (const Button& b : buttons) {
        PointerEventData& data = b.id == MOUSE_LEFT_ID ? left : GetPointerData(b.id, created);
        if (b.id != MOUSE_LEFT_ID) {
            // The other buttons share the left one's position and hit.
            data.Reset();
            data.position = left.position;
            data.delta = left.delta;
            data.scrollDelta = left.scrollDelta;
            data.pointerCurrentRaycast = left.pointerCurrentRaycast;
            data.pointerEnter = left.pointerEnter;
            data.button = b.button;
        }
        auto state = StateOfButton(b.index);
        using S = PointerEventData::FramePressState;
        // Press before release, so a click within one frame runs through both in the right order.
        if (state == S::Pressed || state == S::PressedAndReleased) ProcessPress(data);
        if (state == S::Released || state == S::PressedAndReleased) ProcessRelease(data, false);
        // The buttons share one pointer, so moving is handled once; drags are tracked for each
        // button.
        if (b.id == MOUSE_LEFT_ID) ProcessMove(data);
        ProcessDrag(data);
    }

    // Scrolling belongs to the pointer and not to a button, so it is sent once, after the loop.
    if (left.IsScrolling()) {
        GameObject* handler =
            ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast.gameObject.Get());
        ExecuteEvents::ExecuteHierarchy(handler, left, &IScrollHandler::OnScroll);
    }
}

}  // namespace engine
