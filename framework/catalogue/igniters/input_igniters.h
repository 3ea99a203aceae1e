// Igniters fired by the keyboard and the mouse buttons, as the Input facade latches them for
// the frame: a key or button going down or up, held, or held for a while.
#pragma once

#include "engine/input/key_code.h"
#include "framework/core/igniter.h"

namespace Orvane::Core {

// The buttons of the mouse igniters as key codes (Mouse0, Mouse1, Mouse2); scene files store
// the numbers.
enum class MouseButton { Left = 323, Right = 324, Middle = 325 };

class IgniterKeyDown : public Igniter {
    ENGINE_OBJECT(IgniterKeyDown, Igniter)
public:
    engine::KeyCode keyCode = engine::KeyCode::Space;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("keyCode", keyCode);
    }

    void Update() override;
};

class IgniterKeyUp : public Igniter {
    ENGINE_OBJECT(IgniterKeyUp, Igniter)
public:
    engine::KeyCode keyCode = engine::KeyCode::Space;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("keyCode", keyCode);
    }

    void Update() override;
};

class IgniterWhileKeyDown : public Igniter {
    ENGINE_OBJECT(IgniterWhileKeyDown, Igniter)
public:
    engine::KeyCode key = engine::KeyCode::Space;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("key", key);
    }

    void Update() override;
};

// Fires once per press held longer than holdTime: on the release, or as soon as the time is up.
class IgniterKeyHold : public Igniter {
    ENGINE_OBJECT(IgniterKeyHold, Igniter)
public:
    enum class ReleaseType { OnKeyUp = 0, OnTimeout = 1 };

    engine::KeyCode keyCode = engine::KeyCode::Space;
    float holdTime = 0.5f;
    ReleaseType execute = ReleaseType::OnKeyUp;
    // The game clock at the press being tracked; isPressing while one is.
    float downTime = -9999;
    bool isPressing = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("keyCode", keyCode);
        v("holdTime", holdTime);
        v("execute", execute);
        v("downTime", downTime);
        v("isPressing", isPressing);
    }

    void Update() override;
};

class IgniterMouseDown : public Igniter {
    ENGINE_OBJECT(IgniterMouseDown, Igniter)
public:
    using MouseButton = Orvane::Core::MouseButton;
    MouseButton mouseButton = MouseButton::Left;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mouseButton", mouseButton);
    }

    void Update() override;
};

class IgniterMouseUp : public Igniter {
    ENGINE_OBJECT(IgniterMouseUp, Igniter)
public:
    using MouseButton = Orvane::Core::MouseButton;
    MouseButton mouseButton = MouseButton::Left;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mouseButton", mouseButton);
    }

    void Update() override;
};

class IgniterWhileMouseDown : public Igniter {
    ENGINE_OBJECT(IgniterWhileMouseDown, Igniter)
public:
    using MouseButton = Orvane::Core::MouseButton;
    MouseButton mouseButton = MouseButton::Left;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mouseButton", mouseButton);
    }

    void Update() override;
};

}  // namespace Orvane::Core
