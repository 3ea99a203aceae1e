// Remembered active state: followed through enable and disable, applied on load.
#include "framework/saves/remember/remember_active.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(RememberActive, "Orvane.Core.RememberActive") {}

std::string RememberActive::StateName(State value) {
    switch (value) {
        case State::Active: return "Active";
        case State::Inactive: return "Inactive";
        case State::Destroyed: return "Destroyed";
    }
    return "Unknown";
}

void RememberActive::OnPrepare() {
    defaultState = gameObject()->activeSelf();
    FollowActiveSelf();
}

void RememberActive::FollowActiveSelf() {
    if (!IsPlaying() || isDestroyed) return;
    state = gameObject()->activeSelf() ? State::Active : State::Inactive;
}

void RememberActive::OnEnable() { FollowActiveSelf(); }

void RememberActive::OnDisable() { FollowActiveSelf(); }

void RememberActive::OnDestroyGID() {
    // An object that goes with its scene keeps the state it had: otherwise every remembered
    // object would be recorded as destroyed by leaving its scene and vanish on the way back.
    if (!IsSceneUnloading()) state = State::Destroyed;
    RememberBase::OnDestroyGID();
}

std::shared_ptr<SaveRecord> RememberActive::GetSaveData() {
    auto memory = std::make_shared<Memory>();
    memory->state = state;
    return memory;
}

void RememberActive::ResetData() {
    if (isDestroyed) return;
    gameObject()->SetActive(defaultState);
    // Also when the component is disabled and hears nothing of the change.
    state = defaultState ? State::Active : State::Inactive;
}

void RememberActive::OnLoad(const std::shared_ptr<SaveRecord>& record) {
    auto* memory = dynamic_cast<Memory*>(record.get());
    if (!memory || isDestroyed) return;
    engine::Debug::Log("On Load State Active: " + StateName(memory->state));
    switch (memory->state) {
        case State::Active:
            gameObject()->SetActive(true);
            state = State::Active;
            break;
        case State::Inactive:
            gameObject()->SetActive(false);
            state = State::Inactive;
            break;
        case State::Destroyed:
            // Said at once, so that a save later in this frame already writes it.
            state = State::Destroyed;
            engine::Object::Destroy(gameObject());
            break;
        default:
            engine::Debug::LogWarning("RememberActive: unknown stored state " +
                                          std::to_string(static_cast<int>(memory->state)) + " for " + gid +
                                          "; the object is left as it is",
                                      this);
            break;
    }
}

}  // namespace Orvane::Core
