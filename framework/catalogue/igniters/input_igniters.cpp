// The key and mouse-button igniters.
#include "framework/catalogue/igniters/input_igniters.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "framework/core/trigger.h"  // the trigger field needs the whole type

namespace Orvane::Core {

// Polls the input state in every Update and fires the trigger when the chosen key or mouse button
// is in the wanted state. The down and up variants fire on the frame of the change, the while
// variants on every frame the key is held. Only the hold variant keeps state between frames: the
// press it tracks and when that began.
ENGINE_DEFINE_TYPE(IgniterKeyDown, "Orvane.Core.IgniterKeyDown") {}
ENGINE_DEFINE_TYPE(IgniterKeyUp, "Orvane.Core.IgniterKeyUp") {}
ENGINE_DEFINE_TYPE(IgniterWhileKeyDown, "Orvane.Core.IgniterWhileKeyDown") {}
ENGINE_DEFINE_TYPE(IgniterKeyHold, "Orvane.Core.IgniterKeyHold") {}
ENGINE_DEFINE_TYPE(IgniterMouseDown, "Orvane.Core.IgniterMouseDown") {}
ENGINE_DEFINE_TYPE(IgniterMouseUp, "Orvane.Core.IgniterMouseUp") {}
ENGINE_DEFINE_TYPE(IgniterWhileMouseDown, "Orvane.Core.IgniterWhileMouseDown") {}

void IgniterKeyDown::Update() {
    if (engine::Input::GetKeyDown(keyCode)) ExecuteTrigger();
}

void IgniterKeyUp::Update() {
    if (engine::Input::GetKeyUp(keyCode)) ExecuteTrigger();
}

void IgniterWhileKeyDown::Update() {
    if (engine::Input::GetKey(key)) ExecuteTrigger();
}

void IgniterKeyHold::Update() {
    const float now = engine::Time::time();
    // The comparison is strict: with holdTime 0.5 and a press at 10.0, a frame at 10.5 does not
    // qualify but one at 10.6 does.
    if (isPressing && now - downTime > holdTime) {
        const bool fire =
            execute == ReleaseType::OnTimeout ? engine::Input::GetKey(keyCode) : engine::Input::GetKeyUp(keyCode);
        if (fire) {
            // Cleared before firing, so a key that stays down cannot fire again without a new
            // press.
            isPressing = false;
            ExecuteTrigger();
        }
    }
    if (engine::Input::GetKeyDown(keyCode)) {
        isPressing = true;
        downTime = now;
    }
    // Must come after the hold test, which needs isPressing on the release frame. A release that
    // came too early ends the press here without firing.
    if (engine::Input::GetKeyUp(keyCode)) isPressing = false;
}

void IgniterMouseDown::Update() {
    // The enum values are key codes, so Left is passed as 323 to the same query that keys use.
    if (engine::Input::GetKeyDown(static_cast<int>(mouseButton))) ExecuteTrigger();
}

void IgniterMouseUp::Update() {
    if (engine::Input::GetKeyUp(static_cast<int>(mouseButton))) ExecuteTrigger();
}

void IgniterWhileMouseDown::Update() {
    if (engine::Input::GetKey(static_cast<int>(mouseButton))) ExecuteTrigger();
}

}  // namespace Orvane::Core
