// Head tracking toward a hotspot.
#include "framework/input/hp_head_track.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "framework/characters/character.h"
#include "framework/characters/character_head_track.h"

namespace Orvane::Core {

// Puts a sphere trigger on the behaviour's object and turns its enter and exit events into head
// tracking for the listed characters. Both events go through Look, which finds the matching
// characters and then either starts or stops their tracking.
ENGINE_DEFINE_TYPE(HPHeadTrack, "Orvane.Core.HPHeadTrack") {}

void HPHeadTrack::Initialize() { detail::AddSphereVolume(*this, LAYER, data.radius); }

void HPHeadTrack::OnTriggerEnter(engine::Collider& other) { Look(other, true); }
void HPHeadTrack::OnTriggerExit(engine::Collider& other) { Look(other, false); }

void HPHeadTrack::Look(engine::Collider& other, bool track) {
    if (!data.enabled) return;
    for (TargetCharacter& selector : data.characters) {
        auto* character = dynamic_cast<Characters::Character*>(selector.GetCharacter(gameObject()));
        // The match is on the object that carries the collider, so a collider on a child object of
        // the character does not count.
        if (!character || character->gameObject() != other.gameObject()) continue;
        Characters::CharacterHeadTrack* head = character->GetHeadTracker();
        if (!head) continue;
        if (track) head->Track(transform()->position(), HEAD_SPEED);
        else head->Untrack(UNTRACK_SPEED);
    }
}

}  // namespace Orvane::Core
