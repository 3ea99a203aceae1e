// Visibility callbacks from bounds against camera frusta, the bounds providers renderers will
// use, and the frustum box test itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/visibility.h"

using namespace engine;

namespace {

// Shared by all recorders, because AddComponent creates them and leaves no place to pass a log in.
// It outlives each test, so it has to be cleared before use.
std::vector<std::string>& VisibilityLog() {
    static std::vector<std::string> log;
    return log;
}

// Writes each callback to the shared log as "frame:name.visible" or "frame:name.invisible", so one
// comparison checks which object changed, in which direction, in which frame and in what order.
class VisibilityRecorder : public Behaviour, public IVisibilityReceiver {
    ENGINE_OBJECT(VisibilityRecorder, Behaviour)
public:
    // Optional; lets a test act from inside the callback, for instance to destroy objects while
    // visibility is being worked out.
    std::function<void(VisibilityRecorder&, bool)> onChange;

    void OnBecameVisible() override { Record(true); }
    void OnBecameInvisible() override { Record(false); }

private:
    void Record(bool visible) {
        VisibilityLog().push_back(std::to_string(Time::frameCount()) + ":" + gameObject()->name +
                                  (visible ? ".visible" : ".invisible"));
        // Comes last because the callback may destroy this very object: the log entry needs the
        // name while the object is still there, and no member is read afterwards.
        if (onChange) onChange(*this, visible);
    }
};

ENGINE_DEFINE_TYPE(VisibilityRecorder, "Tests.Render.VisibilityRecorder") {}

using Log = std::vector<std::string>;

class VisibilityTest : public ::testing::Test {
protected:
    // The log may still hold entries from an earlier test.
    void SetUp() override {
        VisibilityLog().clear();
        camera = GameObject::Create("Camera")->AddComponent<Camera>();  // at the origin, looking +Z
    }

    // The collider is a unit box around the position, reaching 0.5 each way, and is what gives the
    // object bounds. Without it the object has none and cannot be seen.
    VisibilityRecorder* MakeThing(const char* name, Vector3 position, bool withCollider = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        if (withCollider) go->AddComponent<BoxCollider>()->size = {1, 1, 1};
        return go->AddComponent<VisibilityRecorder>();
    }

    // Steps the frames and returns everything recorded.
    Log Frames(int n = 1) {
        // Clearing first means the result holds only the changes of these n frames, so an empty
        // log proves that nothing was reported again.
        VisibilityLog().clear();
        for (int i = 0; i < n; ++i) engine.Step(0.02);
        return VisibilityLog();
    }
    std::string At(const std::string& what) const { return std::to_string(Time::frameCount()) + ":" + what; }

    Engine engine;
    Camera* camera = nullptr;
};

}  // namespace

// Only changes are reported, so each move is followed by extra frames that must stay silent. Going
// from the side to beyond the far plane is no change either, as the object was out of view
// already.
TEST_F(VisibilityTest, MovingIntoAndOutOfViewReportsEachChangeOnce) {
    VisibilityRecorder* thing = MakeThing("Thing", {0, 0, -20});  // behind the camera
    EXPECT_EQ(Log{}, Frames(3)) << "objects start invisible";
    EXPECT_FALSE(thing->isVisible());

    thing->transform()->SetPosition({0, 0, 20});
    EXPECT_EQ(Log{At("Thing.visible")}, Frames(1));
    EXPECT_EQ(Log{}, Frames(3));
    EXPECT_TRUE(thing->isVisible());

    thing->transform()->SetPosition({100, 0, 20});  // off to the side
    EXPECT_EQ(Log{At("Thing.invisible")}, Frames(1));
    EXPECT_EQ(Log{}, Frames(3));

    thing->transform()->SetPosition({0, 0, 2000});  // beyond the far plane
    EXPECT_EQ(Log{}, Frames(2));
    thing->transform()->SetPosition({0, 0, 999.8f});  // its near face just inside
    // The box reaches from z 999.3 to 1000.3; lying partly inside the view is enough to be seen.
    EXPECT_EQ(Log{At("Thing.visible")}, Frames(1));
}

// An object counts as seen when at least one enabled camera that draws its layer has it in view.
// Each step takes away or gives back one of these conditions.
TEST_F(VisibilityTest, CamerasDecideWhatIsSeen) {
    VisibilityRecorder* thing = MakeThing("Thing", {0, 0, 10});
    EXPECT_EQ(Log{At("Thing.visible")}, Frames(1));

    camera->SetEnabled(false);
    EXPECT_EQ(Log{At("Thing.invisible")}, Frames(1)) << "no camera sees it";
    camera->SetEnabled(true);
    EXPECT_EQ(Log{At("Thing.visible")}, Frames(1));

    // Clears bit 9 and leaves the other layers on, so the object disappears only once it is moved
    // to layer 9.
    camera->cullingMask = ~(1 << 9);
    thing->gameObject()->layer = 9;
    EXPECT_EQ(Log{At("Thing.invisible")}, Frames(1)) << "the camera does not draw its layer";

    // A second camera looking the other way that does draw the layer.
    Camera* back = GameObject::Create("Back")->AddComponent<Camera>();
    // Turned half round, this camera looks down -Z, where the object goes next. The first camera
    // still leaves out layer 9, so only this one can report it.
    back->transform()->SetEulerAngles({0, 180, 0});
    thing->transform()->SetPosition({0, 0, -10});
    EXPECT_EQ(Log{At("Thing.visible")}, Frames(1));
}

// The provider with the higher priority is asked first, and its answer replaces the collider's
// bounds. Where it returns false, the next provider gets its turn.
TEST_F(VisibilityTest, BoundsComeFromProvidersByPriority) {
    VisibilityRecorder* bare = MakeThing("Bare", {0, 0, 10}, false);
    VisibilityRecorder* boxed = MakeThing("Boxed", {0, 0, 10});
    EXPECT_EQ(Log{At("Boxed.visible")}, Frames(1)) << "nothing to see without bounds";

    // A renderer-like provider answers before the colliders do: it puts Boxed out of view and
    // gives Bare bounds in view.
    GameObject* bareGo = bare->gameObject();
    // The key is the only handle for taking the provider out again.
    int key = Visibility::AddBoundsProvider(
        [bareGo](const GameObject& go, Bounds& out) {
            if (go.name == "Boxed") out = Bounds({0, 0, -50}, {1, 1, 1});
            else if (&go == bareGo) out = Bounds({0, 0, 10}, {1, 1, 1});
            else return false;
            return true;
        },
        Visibility::COLLIDER_PRIORITY + 10);
    EXPECT_EQ((Log{At("Bare.visible"), At("Boxed.invisible")}), Frames(1));

    // Both objects fall back to what they had: Bare has no bounds and vanishes, while Boxed is
    // found by its collider once more.
    Visibility::RemoveBoundsProvider(key);
    EXPECT_EQ((Log{At("Bare.invisible"), At("Boxed.visible")}), Frames(1));
    (void)boxed;
}

// A disabled or inactive receiver gets no callback, not even for becoming invisible. Its last
// state is kept and compared again in the first frame after its return, so a move made in the
// meantime is reported then.
TEST_F(VisibilityTest, InactiveReceiversWaitAndCatchUp) {
    VisibilityRecorder* thing = MakeThing("Thing", {0, 0, 10});
    thing->SetEnabled(false);
    EXPECT_EQ(Log{}, Frames(1));
    thing->SetEnabled(true);
    EXPECT_EQ(Log{At("Thing.visible")}, Frames(1));

    thing->gameObject()->SetActive(false);
    thing->transform()->SetPosition({0, 0, -10});
    EXPECT_EQ(Log{}, Frames(1));
    thing->gameObject()->SetActive(true);
    EXPECT_EQ(Log{At("Thing.invisible")}, Frames(1));
}

// Both objects are in view and due for a callback in the same frame. A's callback destroys B and
// then A itself, so the pass must skip a receiver that has gone and survive losing the current
// one. C then shows that later passes still work.
TEST_F(VisibilityTest, DestroyingFromACallbackIsSafe) {
    VisibilityRecorder* a = MakeThing("A", {0, 0, 10});
    VisibilityRecorder* b = MakeThing("B", {1, 0, 10});
    GameObject* bGo = b->gameObject();
    a->onChange = [bGo](VisibilityRecorder& self, bool) {
        Object::DestroyImmediate(bGo);
        Object::DestroyImmediate(self.gameObject());
    };
    EXPECT_EQ(Log{At("A.visible")}, Frames(1)) << "B was destroyed before its turn";
    EXPECT_EQ(Log{}, Frames(2));

    VisibilityRecorder* c = MakeThing("C", {0, 0, 10});
    EXPECT_EQ(Log{At("C.visible")}, Frames(1));
    (void)c;
}

// The receiver list outlives neither its engine nor its receivers.
TEST(VisibilityLifetime, ReceiversAndEnginesMayGoInEitherOrder) {
    // Declared outside both engine scopes so that the receiver's memory is still there when its
    // engine has been destroyed.
    ObjectPtr<VisibilityRecorder> survivor;
    {
        Engine engine;
        GameObject::Create("Camera")->AddComponent<Camera>();
        VisibilityRecorder* r = GameObject::Create("Thing")->AddComponent<VisibilityRecorder>();
        survivor = ObjectPtr<VisibilityRecorder>(r);  // memory outlives the engine
        // Lets the first engine run a visibility pass while the receiver exists. It has no
        // collider, so nothing is seen.
        engine.Step(0.02);
    }
    {
        Engine engine;  // likely at the same address: must start with a fresh registry
        VisibilityLog().clear();
        GameObject::Create("Camera")->AddComponent<Camera>();
        VisibilityRecorder* r = GameObject::Create("Fresh")->AddComponent<VisibilityRecorder>();
        r->gameObject()->AddComponent<BoxCollider>();
        r->transform()->SetPosition({0, 0, 5});
        // Releases the old receiver while the second engine is live; this must not disturb the new
        // registry, so exactly one entry, Fresh becoming visible, is expected.
        survivor.reset();
        engine.Step(0.02);
        EXPECT_EQ(1u, VisibilityLog().size());
    }
}

TEST(FrustumTest, BoxesAgainstAPerspectiveFrustum) {
    // Looking down +Z from the origin, 90 degrees, square, near 1, far 100.
    Frustum f = Frustum::FromMatrix(Matrix4x4::Perspective(90, 1, 1, 100));
    // At 90 degrees the half width of the view equals z. The box at x 11.5 starts at x 11 while
    // its far face is at z 10.5, so it is outside; the one at x 10 spans 9.5 to 10.5 and crosses
    // the side. The box enclosing the camera has no corner inside the frustum, so testing corners
    // alone would miss it.
    struct Case {
        const char* name;
        Bounds box;
        bool expected;
    };
    const Case cases[] = {
        {"in the middle", Bounds({0, 0, 10}, {1, 1, 1}), true},
        {"behind", Bounds({0, 0, -10}, {1, 1, 1}), false},
        {"straddling the near plane", Bounds({0, 0, 1}, {1, 1, 1}), true},
        {"in front of the near plane", Bounds({0, 0, 0.2f}, {0.5f, 0.5f, 0.5f}), false},
        {"beyond far", Bounds({0, 0, 102}, {2, 2, 2}), false},
        {"straddling the right side", Bounds({10, 0, 10}, {1, 1, 1}), true},
        {"past the right side", Bounds({11.5f, 0, 10}, {1, 1, 1}), false},
        {"above the top", Bounds({0, 12, 10}, {1, 1, 1}), false},
        {"enclosing the camera", Bounds({0, 0, 0}, {500, 500, 500}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, f.Intersects(c.box)) << c.name;
    EXPECT_TRUE(f.Contains({0, 0, 50}));
    EXPECT_FALSE(f.Contains({0, 0, 0.5f}));
    // Plane normals point inwards, so the near plane at z = 1 has distance -1: a point at z 50
    // gives 49 and is inside, one at 0.5 gives -0.5 and is outside.
    EXPECT_NEAR(1.0f, -f[FrustumPlane::Near].distance, 1e-4f);
}
