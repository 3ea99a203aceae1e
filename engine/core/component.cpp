/*
 * Forwards tag and message calls to the owning game object, and takes a behaviour through
 * enabling, disabling and teardown. A few flags carry the state: activeEnabled_ pairs OnEnable
 * with OnDisable, and updatable_ is set here only if started_ already holds. Teardown runs from
 * DestroyNow through OnComponentDestroy to the destroyed mark and then the removal from the
 * object. Coroutines and delayed calls live in the engine and its scheduler, so those methods
 * first look up Engine::Current() and do nothing, or log an error, without one.
 */
#include "engine/core/component.h"

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

ENGINE_DEFINE_TYPE(Component, "Component") {}
ENGINE_DEFINE_TYPE(Behaviour, "Behaviour") {}

Transform* Component::transform() const noexcept { return gameObject_ ? gameObject_->transform() : nullptr; }

// The fallback is a static because a reference is returned, which must stay valid after the call
// when there is no game object.
const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->CompareTag(t); }

void Component::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->SendMessage(method, arg, options);
}

void Component::BroadcastMessage(std::string_view method, const Value& arg, SendMessageOptions options) const {
    if (gameObject_) gameObject_->BroadcastMessage(method, arg, options);
}

void Component::DestroyNow() {
    GameObject* go = gameObject_;
    // A transform can't be removed from a live object. Once the object itself is being destroyed
    // the test lets the transform through, so normal teardown still reaches it.
    if (go && go->transform() == static_cast<Component*>(this) && !go->IsBeingDestroyed()) {
        Debug::LogError("Destroying the Transform of a game object is not allowed; destroy the game object instead",
                        go);
        return;
    }
    OnComponentDestroy();
    MarkDestroyed();
    if (go && !go->IsBeingDestroyed()) go->RemoveComponent(this);
}

// ---- Behaviour ----------------------------------------------------------------------------

Behaviour::~Behaviour() {
    // Normally unregistered when destroyed; this covers objects released without that.
    if (Engine* e = Engine::Current()) e->UnregisterBehaviour(this);
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is already stored, so a change made before Awake or on an inactive object is
    // remembered without a callback.
    if (IsDestroyed() || !gameObject_ || !awoken_ || !gameObject_->activeInHierarchy()) return;
    Engine* engine = Engine::Current();
    if (value) {
        if (activeEnabled_) return;
        activeEnabled_ = true;
        try {
            OnEnable();
        } catch (const std::exception& e) {
            Debug::LogException(e, this);
        }
        if (!started_) {
            if (engine) engine->QueueStart(this);
        } else if (activeEnabled_) {
            // OnEnable may have called SetEnabled(false), which clears activeEnabled_. The second
            // look at it keeps a behaviour that is off again from being marked updatable.
            updatable_ = true;
        }
    } else if (activeEnabled_) {
        // Cleared before the callback, so OnDisable already sees isActiveAndEnabled() as false.
        activeEnabled_ = false;
        updatable_ = false;
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Debug::LogException(e, this);
        }
    }
}

void Behaviour::OnComponentDestroy() {
    Engine* engine = Engine::Current();
    // OnDisable runs only if an OnEnable is still open, and OnDestroy only after Awake. A
    // std::exception from either is logged, so the steps that detach the behaviour from the engine
    // still run.
    if (activeEnabled_) {
        activeEnabled_ = false;
        updatable_ = false;
        try {
            OnDisable();
        } catch (const std::exception& e) {
            Debug::LogException(e, this);
        }
    }
    if (engine) engine->scheduler().StopAll(this);
    if (awoken_) {
        try {
            OnDestroy();
        } catch (const std::exception& e) {
            Debug::LogException(e, this);
        }
    }
    if (engine) {
        engine->scheduler().StopAll(this);  // OnDestroy may have started one
        engine->CancelInvokes(this, {}, true);
        engine->UnregisterBehaviour(this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Engine* engine = Engine::Current();
    if (!routine.Valid()) return Coroutine();
    if (!engine) {
        Debug::LogError("StartCoroutine needs a running engine", this);
        return Coroutine();
    }
    if (IsDestroyed()) {
        Debug::LogError("Coroutine couldn't be started because the behaviour was destroyed", this);
        return Coroutine();
    }
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                            (gameObject_ ? gameObject_->name : std::string()) + "' is inactive!",
                        this);
        return Coroutine();
    }
    return engine->scheduler().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    Engine* engine = Engine::Current();
    if (!engine || !routine) return;
    if (routine.task()->host != this) return;  // only routines this behaviour hosts
    engine->scheduler().Stop(routine.task());
}

void Behaviour::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->scheduler().StopAll(this);
}

static bool CheckInvokable(const Behaviour* b, std::string_view method) {
    // Looking the name up now reports a wrong one at the call, not when the delay has run out.
    if (b->GetType().FindMethod(method)) return true;
    Debug::LogError(
        "Trying to Invoke method: " + b->GetType().Name() + "." + std::string(method) + " couldn't be called.", b);
    return false;
}

void Behaviour::Invoke(std::string_view method, float delay) {
    Engine* engine = Engine::Current();
    if (!engine || IsDestroyed() || !CheckInvokable(this, method)) return;
    // The rate -1 marks a single call. InvokeRepeating refuses rates that are not above 0.00001,
    // so the two can't be confused.
    engine->AddInvoke(this, method, delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    Engine* engine = Engine::Current();
    if (!engine || IsDestroyed() || !CheckInvokable(this, method)) return;
    // Written as a negated comparison so that NaN, which compares false, is refused as well.
    if (!(repeatRate > 0.00001f)) {
        Debug::LogError("InvokeRepeating: the repeat rate must be greater than 0", this);
        return;
    }
    engine->AddInvoke(this, method, delay, repeatRate);
}

void Behaviour::CancelInvoke() {
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, {}, true);
}
void Behaviour::CancelInvoke(std::string_view method) {
    if (Engine* e = Engine::Current()) e->CancelInvokes(this, method, false);
}
bool Behaviour::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->HasInvoke(this, {}, true);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    Engine* e = Engine::Current();
    return e && e->HasInvoke(this, method, false);
}

}  // namespace engine
