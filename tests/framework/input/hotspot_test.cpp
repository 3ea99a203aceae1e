// Hotspots: the cursor image over them (and only near enough when their trigger limits the
// distance), the pointer's enter, over and exit in order, and the proximity indicator that
// follows the player in and out of its sphere.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/cursor.h"
#include "engine/render/texture_2d.h"
#include "framework/core/hooks.h"
#include "framework/input/hotspot.h"
#include "tests/framework/catalogue/event_system/pointer_fixture.h"

using namespace Orvane::Core;
using engine::GameObject;
using engine::Vector3;

namespace {

// Tests two hotspot behaviours through their visible effects: the global cursor image and an
// indicator object. The cursor tests move a scripted pointer over a box and read the cursor after
// each move. The proximity test moves a player through a trigger sphere with physics steps and
// watches the copy made from a template. Both kinds of behaviour are made when the hotspot's
// object is activated, so records are filled before that.
class HotspotTest : public event_system_test::PointerTest {
protected:
    // The cursor is static state that outlives a test, so it is reset on both sides of each one.
    HotspotTest() : image(std::make_shared<engine::Texture2D>(16, 16)) { engine::Cursor::Reset(); }
    // A destructor's body runs before members are destroyed, so the cursor lets go of the image
    // while the texture still exists.
    ~HotspotTest() override { engine::Cursor::Reset(); }

    // A box at `at` whose hotspot has the cursor image (and the distance limit, when given).
    Hotspot* MakeHotspot(Vector3 at, float limit = 0) {
        GameObject* box = MakeBox("Box", at, true);
        // With the default limit of 0 no Trigger is added, and the cursor shows at whatever
        // distance the player is.
        if (limit > 0) {
            auto* trigger = box->AddComponent<Trigger>();
            trigger->minDistance = true;
            trigger->minDistanceToPlayer = limit;
        }
        auto* hotspot = box->AddComponent<Hotspot>();
        hotspot->cursorData.enabled = true;
        hotspot->cursorData.mouseOverCursor = image.get();
        hotspot->cursorData.cursorPosition = {3, 4};
        // Activated last, so the hotspot starts with its image, its cursor position and the
        // trigger's limit in place.
        box->SetActive(true);
        return hotspot;
    }
    GameObject* MakePlayer(Vector3 at) {
        GameObject* go = GameObject::Create("Player");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::CharacterController>();
        go->AddComponent<HookPlayer>();
        return go;
    }
    // No texture means the system cursor is in use.
    static bool Custom() { return engine::Cursor::texture() != nullptr; }

    // The fixture owns the image. Hotspots are given only the raw pointer, so it has to live as
    // long as they do.
    std::shared_ptr<engine::Texture2D> image;
};

TEST_F(HotspotTest, TheCursorChangesWhileThePointerIsOverTheHotspot) {
    MakeCamera();
    Hotspot* hotspot = MakeHotspot({0, 0, 0});
    ASSERT_TRUE(hotspot->cursorData.instance) << "the cursor behaviour was made";
    EXPECT_EQ(hotspot->cursorData.instance->gameObject()->name, "Orvane.Core.HPCursor");
    EXPECT_EQ(hotspot->cursorData.instance->transform()->parent(), hotspot->transform());

    // Away, over (three frames), away: the image is set on entering and kept while over, and
    // the system cursor comes back on leaving.
    std::vector<bool> seen;
    // One flag is recorded per move. The fifth move is the first one away and already expects
    // false, so the image must go in the same move that leaves the box.
    for (auto at : {AWAY, CENTRE, CENTRE, CENTRE, AWAY, AWAY}) {
        MoveTo(at);
        seen.push_back(Custom());
        if (Custom()) {
            EXPECT_EQ(engine::Cursor::hotspot(), engine::Vector2(3, 4));
        }
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, true, false, false}));

    // A disabled record leaves the cursor alone.
    auto* cursor = static_cast<HPCursor*>(hotspot->cursorData.instance.Get());
    // Moving away and back gives a fresh entry with the record disabled. After it is enabled again
    // the pointer stays at the centre, so the image must also be set while hovering and not just
    // on entry.
    cursor->data.enabled = false;
    MoveTo(AWAY);
    MoveTo(CENTRE);
    EXPECT_FALSE(Custom());
    cursor->data.enabled = true;
    MoveTo(CENTRE);
    EXPECT_TRUE(Custom());
    // Destroyed while hovered: as if the pointer left.
    engine::Object::DestroyImmediate(hotspot->gameObject());
    EXPECT_FALSE(Custom());
}

TEST_F(HotspotTest, ADistanceLimitedTriggerShowsTheCursorOnlyNearThePlayer) {
    MakeCamera();
    MakeHotspot({0, 0, 0}, 3);
    MoveTo(CENTRE);
    EXPECT_FALSE(Custom()) << "no player: outside every limit";
    GameObject* player = MakePlayer({0, 0, 8});
    MoveTo(CENTRE);
    EXPECT_FALSE(Custom()) << "8 m away, limit 3";
    player->transform()->SetPosition({0, 0, 2.5f});
    MoveTo(CENTRE);
    EXPECT_TRUE(Custom()) << "hovering switches as the player comes near";
    player->transform()->SetPosition({0, 0, 6});
    MoveTo(CENTRE);
    EXPECT_FALSE(Custom());
}

TEST_F(HotspotTest, TheProximityIndicatorFollowsThePlayerInAndOut) {
    GameObject* indicator = GameObject::Create("Indicator");
    // An inactive template means that a visible copy must have been activated by the behaviour,
    // and the last check can tell whether the template itself was switched on.
    indicator->SetActive(false);
    GameObject* box = MakeBox("Chest", {0, 0, 0}, true);
    auto* hotspot = box->AddComponent<Hotspot>();
    hotspot->proximityData.enabled = true;
    hotspot->proximityData.prefab = indicator;
    hotspot->proximityData.offset = {0, 2, 0};
    hotspot->proximityData.radius = 3;
    hotspot->proximityData.targetPlayer = true;
    box->SetActive(true);
    auto* behaviour = static_cast<HPProximity*>(hotspot->proximityData.instance.Get());
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->gameObject()->layer, engine::LayerMask::NameToLayer("Ignore Raycast"));
    // The sphere must be a trigger: it detects the player without blocking the way, and its radius
    // is the one in the record.
    auto* volume = behaviour->GetComponent<engine::SphereCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_FLOAT_EQ(volume->radius, 3);

    GameObject* player = MakePlayer({0, 0, 10});
    auto* controller = player->GetComponent<engine::CharacterController>();
    // Looks the copy up on every call because it may not have been made yet. A missing copy and an
    // inactive one both count as not shown.
    auto shown = [&] {
        GameObject* copy = behaviour->data.prefabInstance.Get();
        return copy && copy->activeSelf();
    };
    Step(2);
    EXPECT_FALSE(shown());
    controller->Move({0, 0, -8});  // 2 m from the hotspot
    Step(2);
    ASSERT_TRUE(shown());
    // The pointer is kept so that the second entry can be compared with it; an equal pointer shows
    // that the same object was reused.
    GameObject* copy = behaviour->data.prefabInstance.Get();
    EXPECT_EQ(copy->transform()->parent(), behaviour->transform());
    // The offset is local to the behaviour, so the copy hangs 2 units above it and would move
    // along with it.
    EXPECT_EQ(copy->transform()->localPosition(), Vector3(0, 2, 0));
    controller->Move({0, 0, 8});
    Step(2);
    EXPECT_FALSE(shown());
    controller->Move({0, 0, -8});
    Step(2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(behaviour->data.prefabInstance.Get(), copy) << "made once, then shown again";
    EXPECT_FALSE(indicator->activeSelf()) << "the template is untouched";
}

}  // namespace
