// A head-tracking hotspot on the generated humanoid: the player's head turns toward the hotspot
// while the player is inside its sphere and looks ahead again once it leaves; a character not
// listed, or a record left disabled, is not turned.
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "framework/characters/character_head_track.h"
#include "framework/core/hooks.h"
#include "framework/input/hotspot.h"
#include "tests/framework/characters/humanoid_fixture.h"

namespace {

using engine::Vector3;
using Orvane::Characters::Character;
using Orvane::Characters::CharacterHeadTrack;
using namespace Orvane::Core;

// Moves a player in and out of a hotspot's sphere with real physics steps and reads the result
// from the characters' head trackers instead of from the hotspot. The hotspot is made with its
// record already filled in, and from that record it creates an HPHeadTrack behaviour. Entering the
// sphere gives the player's tracker a target and a speed, and leaving clears the target.
class HeadTrackHotspotTest : public characters_test::HumanoidTest {
protected:
    Hotspot* MakeHotspot(Vector3 at, bool enabled = true) {
        auto* go = engine::GameObject::Create("Statue");
        // The object is inactive while the component is added and its record filled, so the
        // hotspot comes alive with its radius and characters already set. The test reads the
        // instance as soon as this returns.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* hotspot = go->AddComponent<Hotspot>();
        hotspot->headTrackData.enabled = enabled;
        hotspot->headTrackData.radius = 2;
        hotspot->headTrackData.characters.emplace_back(TargetCharacter::Target::Player);
        go->SetActive(true);
        return hotspot;
    }
    // The target may not exist yet, so it is tested before it is asked; a missing target counts as
    // not tracking.
    static bool Tracking(CharacterHeadTrack* head) { return head->headTarget && head->headTarget->HasTarget(); }
};

TEST_F(HeadTrackHotspotTest, ThePlayersHeadTurnsWhileItIsNear) {
    Floor();
    Character* player = Make({0, 0.08f, 0}, "Player");
    player->gameObject()->AddComponent<HookPlayer>();
    Character* other = Make({3, 0.08f, 10}, "Other");
    Hotspot* hotspot = MakeHotspot({0, 1, 6});
    auto* behaviour = static_cast<HPHeadTrack*>(hotspot->headTrackData.instance.Get());
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->gameObject()->layer, 4);
    CharacterHeadTrack* head = player->GetHeadTracker();
    CharacterHeadTrack* otherHead = other->GetHeadTracker();
    ASSERT_TRUE(head && head->isActive() && otherHead);
    auto* controller = player->GetComponent<engine::CharacterController>();

    Step(3);
    EXPECT_FALSE(Tracking(head)) << "6 m away, radius 2";
    // From z 0 to z 4.5 leaves 1.5 m to the hotspot at z 6, inside the radius of 2. The steps that
    // follow let physics report the overlap.
    controller->Move({0, 0, 4.5f});
    Step(2);
    ASSERT_TRUE(Tracking(head));
    EXPECT_EQ(head->headTarget->GetPosition(), Vector3(0, 1, 6));
    EXPECT_FLOAT_EQ(head->trackInfo->moveHeadSpeed, HPHeadTrack::HEAD_SPEED);
    EXPECT_FALSE(Tracking(otherHead)) << "only the listed character";
    controller->Move({0, 0, -4.5f});
    Step(2);
    EXPECT_FALSE(Tracking(head)) << "left the sphere: looks ahead again";
    EXPECT_FLOAT_EQ(head->trackInfo->moveHeadSpeed, 0.15f);

    // Clears the flag on the live behaviour's data. The player then makes the same 4.5 m approach
    // that turned the head before, so the flag is the only difference.
    static_cast<HPHeadTrack*>(hotspot->headTrackData.instance.Get())->data.enabled = false;
    controller->Move({0, 0, 4.5f});
    Step(2);
    EXPECT_FALSE(Tracking(head)) << "a disabled record does nothing";
}

}  // namespace
