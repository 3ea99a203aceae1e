// The character probe: listens to the character's events on the same object.
#include "framework/characters/character_log.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "framework/characters/character.h"
#include "framework/characters/character_head_track.h"

namespace Orvane::Characters {

// Writes one log line for each thing the character does, gathered in two ways. Start subscribes to
// the events of the Character on the same object, and their handlers log directly. Update polls
// what is read as state here, sliding and the ragdoll, and compares it with the value kept from
// the previous frame so that only changes are logged. Both paths end in Write, which adds the
// object's name and its position at that moment.
ENGINE_DEFINE_TYPE(CharacterLog, "Orvane.Characters.CharacterLog") {}

void CharacterLog::Start() {
    auto* character = GetComponent<Character>();
    if (!character) {
        engine::Debug::LogWarning("CharacterLog: " + gameObject()->name + " has no character", this);
        return;
    }
    character->onJump().AddListener(this, "log", [this](int chain) { Write(engine::Format("jump {0}", chain)); });
    character->onLand().AddListener(this, "log",
                                  [this](float speed) { Write(engine::Format("landed at {0:0.00} m/s", speed)); });
    character->onDash.AddListener(this, "log", [this] { Write("dash"); });
    character->onStep.AddListener(this, "log", [this](CharacterLocomotion::STEP step) {
        Write(step == CharacterLocomotion::STEP::Left    ? "step left"
              : step == CharacterLocomotion::STEP::Right ? "step right"
                                                         : "step both");
    });
    next_ = engine::Time::time() + interval;
}

void CharacterLog::Update() {
    if (auto* character = GetComponent<Character>()) {
        const bool sliding = character->characterState.isSliding > 0.5f;
        // sliding_ holds last frame's answer, so a long slide gives one line when it begins and
        // one when it ends.
        if (sliding != sliding_) Write(sliding ? "sliding" : "stopped sliding");
        sliding_ = sliding;
        if (character->ragdoll) {
            // The number indexes names below, so that array must follow the order of
            // CharacterRagdoll::State. ragdollState_ starts at 0, so a standing character logs
            // nothing at first.
            const int state = static_cast<int>(character->ragdoll->GetState());
            if (state != ragdollState_) {
                static const char* const names[] = {"standing", "ragdoll", "recovering"};
                ragdollState_ = state;
                Write(names[state]);
            }
        }
    }
    if (interval <= 0 || engine::Time::time() + 1e-4f < next_) return;
    // Stepping from the planned time, not from now, stops drift: with an interval of 1, a line
    // written at 1.02 is still followed by one due at 2.
    next_ += interval;
    // A head that follows a target says where it looks.
    const auto* head = gameObject()->GetComponentInChildren<CharacterHeadTrack>();
    if (head && head->trackInfo &&
        head->trackInfo->currentTrackState == CharacterHeadTrack::TrackInfo::TrackState::TRACKING_POSITION) {
        const engine::Vector3 p = head->trackInfo->currentPosition;
        Write(engine::Format("moving, looking at ({0:0.00}, {1:0.00}, {2:0.00}),", p.x, p.y, p.z));
    } else {
        Write("moving");
    }
}

void CharacterLog::Write(const std::string& what) {
    const engine::Vector3 p = transform()->position();
    engine::Debug::Log(
        engine::Format("{0}: {1} at ({2:0.00}, {3:0.00}, {4:0.00})", gameObject()->name, what, p.x, p.y, p.z), this);
}

}  // namespace Orvane::Characters
