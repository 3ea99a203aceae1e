// The pointer igniters.
#include "framework/catalogue/event_system/pointer_igniters.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/catalogue/igniters/igniter_support.h"
#include "framework/core/hooks.h"
#include "framework/core/trigger.h"

namespace Orvane::Core {

// Runs triggers from pointer activity, along three paths. Collider callbacks either fire at once
// or keep a hover flag that Update combines with a key. The cursor raycast waits for a key and
// casts its own ray from the hooked camera. The UI handlers react to pointer events and wake the
// event-system service in Start. The hold igniters note the time of the press and compare it with
// holdTime, and they clear isPressing before firing so that one press fires at most once.
ENGINE_DEFINE_TYPE(IgniterMouseEnter, "Orvane.Core.IgniterMouseEnter") {}
ENGINE_DEFINE_TYPE(IgniterMouseExit, "Orvane.Core.IgniterMouseExit") {}
ENGINE_DEFINE_TYPE(IgniterHoverPressKey, "Orvane.Core.IgniterHoverPressKey") {}
ENGINE_DEFINE_TYPE(IgniterHoverHoldKey, "Orvane.Core.IgniterHoverHoldKey") {}
ENGINE_DEFINE_TYPE(IgniterCursorRaycast, "Orvane.Core.IgniterCursorRaycast") {}
ENGINE_DEFINE_TYPE(IgniterMouseLeftClick, "Orvane.Core.IgniterMouseLeftClick") {}
ENGINE_DEFINE_TYPE(IgniterMouseMiddleClick, "Orvane.Core.IgniterMouseMiddleClick") {}
ENGINE_DEFINE_TYPE(IgniterMouseRightClick, "Orvane.Core.IgniterMouseRightClick") {}
ENGINE_DEFINE_TYPE(IgniterMouseHold, "Orvane.Core.IgniterMouseHold") {}
ENGINE_DEFINE_TYPE(IgniterMouseHoldLeft, "Orvane.Core.IgniterMouseHoldLeft") {}
ENGINE_DEFINE_TYPE(IgniterMouseHoldMiddle, "Orvane.Core.IgniterMouseHoldMiddle") {}
ENGINE_DEFINE_TYPE(IgniterMouseHoldRight, "Orvane.Core.IgniterMouseHoldRight") {}
ENGINE_DEFINE_TYPE(IgniterOnMouseEnterUI, "Orvane.Core.IgniterOnMouseEnterUI") {}
ENGINE_DEFINE_TYPE(IgniterOnMouseExitUI, "Orvane.Core.IgniterOnMouseExitUI") {}
ENGINE_DEFINE_TYPE(IgniterRaycastMousePosition, "Orvane.Core.IgniterRaycastMousePosition") {}

namespace {

using Button = engine::PointerEventData::InputButton;

// UI pointer events need the service's event system.
void WakeEventSystem() {
    // Getting the instance is the step that matters; when there is none, the igniter simply starts
    // without it.
    if (EventSystemManager* service = EventSystemManager::Instance()) service->Wakeup();
}

// Compares the exact object, so a hovered child does not count as its parent being hovered.
bool IsHovered(const engine::GameObject* go) { return go && engine::PointerEvents::hoveredObject() == go; }

}  // namespace

// ---- pointer over the object's collider ---------------------------------------------------

void IgniterMouseEnter::OnMouseEnter() { ExecuteTrigger(); }

void IgniterMouseExit::OnMouseExit() { ExecuteTrigger(); }

void IgniterHoverPressKey::OnMouseEnter() { isMouseOver = true; }

void IgniterHoverPressKey::OnMouseExit() { isMouseOver = false; }

// The pointer may already rest on the object when the igniter is enabled, or may have left while
// it was disabled, so the flag is taken afresh from the current hover.
void IgniterHoverPressKey::OnEnable() { isMouseOver = IsHovered(gameObject()); }

void IgniterHoverPressKey::Update() {
    // GetKeyDown holds only in the frame the key goes down, so a key already held when the pointer
    // arrives does not fire.
    if (isMouseOver && engine::Input::GetKeyDown(keyCode)) ExecuteTrigger();
}

void IgniterHoverHoldKey::OnMouseEnter() { isMouseOver = true; }

void IgniterHoverHoldKey::OnMouseExit() {
    isMouseOver = false;
    // Leaving the object cancels the hold: coming back with the key still down does not resume it,
    // and a new press is needed.
    isPressing = false;
}

void IgniterHoverHoldKey::OnEnable() {
    isMouseOver = IsHovered(gameObject());
    // A press begun before the igniter was disabled must not count towards holdTime now.
    isPressing = false;
}

void IgniterHoverHoldKey::Update() {
    if (!isMouseOver) return;
    // The comparison is strict: with a press at 10.0 and a holdTime of 0.5, the first frame later
    // than 10.5 can fire.
    if (isPressing && engine::Time::time() > downTime + holdTime) {
        // OnTimeout fires while the key is still down once the time has passed; otherwise the
        // frame of the release fires, provided the time has passed by then.
        bool fire =
            execute == ReleaseType::OnTimeout ? engine::Input::GetKey(keyCode) : engine::Input::GetKeyUp(keyCode);
        if (fire) {
            isPressing = false;
            ExecuteTrigger();
        }
    }
    if (engine::Input::GetKeyDown(keyCode)) {
        isPressing = true;
        downTime = engine::Time::time();
    }
    // Has to follow the timed test above, which needs isPressing still set in the frame of the
    // release. A release that comes too early ends the hold here without firing.
    if (engine::Input::GetKeyUp(keyCode)) isPressing = false;
}

void IgniterCursorRaycast::Update() {
    // The check happens when the key is released, not when it goes down.
    if (!engine::Input::GetKeyUp(key)) return;
    HookCamera* hook = HookCamera::Instance();
    engine::Camera* camera = hook ? hook->Get<engine::Camera>() : nullptr;
    // Only the hooked camera is used; without one there is no ray and nothing fires.
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    // The nearest hit decides: a collider behind another one is not under the cursor.
    hitBuffer[0] = engine::RaycastHit{};
    if (!engine::Physics::Raycast(ray, hitBuffer[0])) return;
    const engine::Collider* collider = hitBuffer[0].collider;
    if (!collider || collider->gameObject() != gameObject()) return;
    // Stored before the trigger runs, so that its actions can already read the object.
    IgniterSupport::WriteStore(storeCollider, engine::Value(gameObject()), gameObject(), *this, "storeCollider");
    ExecuteTrigger(gameObject());
}

// ---- UI pointer events --------------------------------------------------------------------

void IgniterMouseLeftClick::Start() { WakeEventSystem(); }
void IgniterMouseLeftClick::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button == Button::Left) ExecuteTrigger();
}

void IgniterMouseMiddleClick::Start() { WakeEventSystem(); }
void IgniterMouseMiddleClick::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button == Button::Middle) ExecuteTrigger();
}

void IgniterMouseRightClick::Start() { WakeEventSystem(); }
void IgniterMouseRightClick::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button == Button::Right) ExecuteTrigger();
}

void IgniterMouseHold::Start() { WakeEventSystem(); }

// No Update runs while the component is disabled, so an unfinished hold is dropped here; otherwise
// it could go on after enabling with an old downTime.
void IgniterMouseHold::OnDisable() { isPressing = false; }

void IgniterMouseHold::OnPointerDown(engine::PointerEventData& eventData) {
    // Other buttons neither start a hold nor reset the time of one in progress.
    if (static_cast<int>(eventData.button) != MouseButton()) return;
    isPressing = true;
    downTime = engine::Time::time();
}

// Leaving the element ends the hold for good, even if the button stays down and the pointer
// returns.
void IgniterMouseHold::OnPointerExit(engine::PointerEventData&) { isPressing = false; }

void IgniterMouseHold::OnPointerUp(engine::PointerEventData& eventData) {
    // isPressing is already false when the pointer has left the element or the timeout has fired,
    // and the release is then ignored.
    if (static_cast<int>(eventData.button) != MouseButton() || !isPressing) return;
    isPressing = false;
    // With a holdTime of 1 and a press at 5.0, a release at 6.0 does not fire but one at 6.2 does.
    // In OnTimeout mode a release only ends the hold.
    if (execute == ReleaseType::OnMouseUp && engine::Time::time() - downTime > holdTime) ExecuteTrigger();
}

void IgniterMouseHold::Update() {
    if (!isPressing || execute != ReleaseType::OnTimeout) return;
    // isPressing alone is not enough: the button must also read as held in this frame.
    if (!engine::Input::GetMouseButton(MouseButton())) return;
    if (engine::Time::time() - downTime > holdTime) {
        // Cleared before the trigger runs, so neither the next frame nor the coming pointer-up
        // acts on this press again.
        isPressing = false;
        ExecuteTrigger();
    }
}

void IgniterOnMouseEnterUI::Start() { WakeEventSystem(); }
void IgniterOnMouseEnterUI::OnPointerEnter(engine::PointerEventData&) { ExecuteTrigger(); }

void IgniterOnMouseExitUI::Start() { WakeEventSystem(); }
void IgniterOnMouseExitUI::OnPointerExit(engine::PointerEventData&) { ExecuteTrigger(); }

void IgniterRaycastMousePosition::Start() { WakeEventSystem(); }
void IgniterRaycastMousePosition::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button != mouseButton) return;
    // The position comes from the ray result carried by the click event, and is stored first so
    // that the trigger's actions read the point of this click.
    IgniterSupport::WriteStore(storeWorldPosition, engine::Value(eventData.pointerCurrentRaycast.worldPosition),
                               gameObject(), *this, "storeWorldPosition");
    ExecuteTrigger();
}

}  // namespace Orvane::Core
