// Transform: world placement through parents (translated, rotated, scaled), point and direction
// conversions, reparenting with and without keeping the world placement, sibling order, LookAt,
// Rotate and Translate in both spaces.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

// Leaves room for float rounding that builds up through chained rotations and scales.
constexpr float TOL = 1e-4f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = TOL) {
    // Returning an AssertionResult instead of a bool lets a failed EXPECT_TRUE print both values.
    if (Approximately(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
    if (Approximately(actual, expected, 1e-5f)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

// Euler angles read back in 0..360; compares each angle modulo a full turn.
::testing::AssertionResult NearAngles(Vector3 actual, Vector3 expected) {
    // With DeltaAngle, 300 and -60 count as equal. Each angle is compared on its own, though, so
    // two different triples for the same rotation still fail; expected values must be in the form
    // the engine reads back.
    for (int i = 0; i < 3; ++i)
        if (std::abs(Mathf::DeltaAngle(actual[i], expected[i])) > 1e-2f)
            return ::testing::AssertionFailure() << actual << " are not the angles " << expected;
    return ::testing::AssertionSuccess();
}

// Creates a root object, so the local values given here are also its world values until SetParent
// is called. The result is a plain pointer that callers do not delete.
Transform* Make(std::string_view name, Vector3 position = {}, Vector3 euler = {}, Vector3 scale = Vector3::one) {
    Transform* t = GameObject::Create(name)->transform();
    t->SetLocalPosition(position);
    t->SetLocalEulerAngles(euler);
    t->SetLocalScale(scale);
    return t;
}

// The child's scale is not part of a case: it stays at one, so the expected lossyScale comes from
// the parent alone.
struct HierarchyCase {
    const char* name;
    Vector3 parentPosition, parentEuler, parentScale;
    Vector3 childLocalPosition, childLocalEuler;
    Vector3 worldPosition, worldEuler, lossyScale;  // expected for the child
};

// GoogleTest finds this by argument lookup and prints the case name in failures; without it the
// struct would be dumped as raw bytes.
void PrintTo(const HierarchyCase& c, std::ostream* os) { *os << c.name; }

class TransformHierarchyTest : public ::testing::TestWithParam<HierarchyCase> {
protected:
    // GoogleTest builds a new fixture for each test, so objects made in one case do not carry over
    // into the next.
    Engine engine;
};

// Checks one parent and child pair in three ways: against the world values of the table, by round
// trips through the conversions, and by writing world values and reading them back.
TEST_P(TransformHierarchyTest, ChildPlacementAndConversions) {
    const HierarchyCase& c = GetParam();
    Transform* parent = Make("parent", c.parentPosition, c.parentEuler, c.parentScale);
    Transform* child = Make("child", c.childLocalPosition, c.childLocalEuler);
    // Passing false keeps the child's local values, so the case's local numbers take effect under
    // the parent.
    child->SetParent(parent, false);

    EXPECT_TRUE(Near(child->localPosition(), c.childLocalPosition));
    EXPECT_TRUE(Near(child->position(), c.worldPosition));
    EXPECT_TRUE(Near(child->rotation(), Quaternion::Euler(c.worldEuler)));
    EXPECT_TRUE(NearAngles(child->eulerAngles(), c.worldEuler));
    EXPECT_TRUE(NearAngles(child->localEulerAngles(), c.childLocalEuler));
    // The product is taken axis by axis even when the child is turned: in AllThree the child is
    // yawed by -90 under scale (2, 1, 1) and (2, 1, 1) is still expected.
    EXPECT_TRUE(Near(child->lossyScale(), c.lossyScale));
    // Scale comes first, then rotation, then translation. In AllThree (1, 0, 0) is scaled to (2,
    // 0, 0), yawed to (0, 0, -2) and moved by (10, 0, 0) to (10, 0, -2).
    EXPECT_TRUE(Near(parent->TransformPoint(c.childLocalPosition), c.worldPosition));
    EXPECT_TRUE(Near(parent->InverseTransformPoint(c.worldPosition), c.childLocalPosition));

    // Directions turn with the rotation only; points and vectors also scale.
    Quaternion world = Quaternion::Euler(c.worldEuler);
    // The axes must match the pure rotation even under a scaled parent, so they keep unit length.
    EXPECT_TRUE(Near(child->forward(), world * Vector3::forward));
    EXPECT_TRUE(Near(child->right(), world * Vector3::right));
    EXPECT_TRUE(Near(child->up(), world * Vector3::up));
    EXPECT_TRUE(Near(child->TransformDirection(Vector3::forward), child->forward()));
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-4, 0.5f, 7}}) {
        // Both orders are tried, since a mistake in one direction may cancel out in just one of
        // them. A round trip needs a scale without zeros, which the cases below keep to.
        EXPECT_TRUE(Near(child->InverseTransformPoint(child->TransformPoint(p)), p)) << p;
        EXPECT_TRUE(Near(child->TransformPoint(child->InverseTransformPoint(p)), p)) << p;
        EXPECT_TRUE(Near(child->InverseTransformDirection(child->TransformDirection(p)), p)) << p;
        EXPECT_TRUE(Near(child->InverseTransformVector(child->TransformVector(p)), p)) << p;
        // A vector takes the rotation and scale of a point but not the translation, so the point
        // minus the origin's world position must equal it.
        EXPECT_TRUE(Near(child->TransformPoint(p) - child->position(), child->TransformVector(p))) << p;
    }
    EXPECT_TRUE(Near(child->TransformPoint(Vector3::zero), c.worldPosition));

    // Setting the world placement through the parent reads back the same.
    child->SetPosition({3, -2, 5});
    // The rotation is set after the position, and both are read back, so turning the child must
    // not shift where it was put.
    child->SetRotation(Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(Near(child->position(), {3, -2, 5}));
    EXPECT_TRUE(Near(child->rotation(), Quaternion::Euler(10, 20, 30)));
    // Confirms that the world position was stored as a local one: sending it through the parent
    // again has to give the same point.
    EXPECT_TRUE(Near(parent->TransformPoint(child->localPosition()), {3, -2, 5}));
}

// Euler(0, 90, 0) turns +Z to +X and +X to -Z; Euler(90, 0, 0) tilts +Z down to -Y.
INSTANTIATE_TEST_SUITE_P(
    Parents, TransformHierarchyTest,
    ::testing::Values(
        HierarchyCase{"Translated", {1, 2, 3}, {}, Vector3::one, {1, 0, 0}, {}, {2, 2, 3}, {}, Vector3::one},
        HierarchyCase{"YawedQuarterTurn",
                      {},
                      {0, 90, 0},
                      Vector3::one,
                      {0, 0, 1},
                      {0, 45, 0},
                      {1, 0, 0},
                      {0, 135, 0},
                      Vector3::one},
        HierarchyCase{"Pitched", {}, {90, 0, 0}, Vector3::one, {0, 0, 2}, {}, {0, -2, 0}, {90, 0, 0}, Vector3::one},
        HierarchyCase{"ScaledUniformly", {}, {}, {2, 2, 2}, {1, 1, 1}, {0, 30, 0}, {2, 2, 2}, {0, 30, 0}, {2, 2, 2}},
        HierarchyCase{"ScaledUnevenly", {}, {}, {1, 3, 1}, {0, 1, 1}, {}, {0, 3, 1}, {}, {1, 3, 1}},
        HierarchyCase{
            "AllThree", {10, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {0, -90, 0}, {10, 0, -2}, {}, {2, 1, 1}},
        HierarchyCase{
            "Rolled", {0, 1, 0}, {0, 0, 90}, Vector3::one, {1, 0, 0}, {}, {0, 2, 0}, {0, 0, 90}, Vector3::one}),
    [](const auto& info) { return std::string(info.param.name); });

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

// Reads the leaf between changes to its ancestors, so a world value computed earlier has to be
// thrown away each time.
TEST_F(TransformTest, DeepChainsFollowEveryAncestorChange) {
    // Each link sits one unit ahead of the last and turns a quarter to the right.
    Transform* a = Make("a");
    // Because b is yawed, its child's step ahead points along world +X: c is at (0, 0, 1) + (1, 0,
    // 0) = (1, 0, 1), and two quarter turns add up to 180.
    Transform* b = Make("b", {0, 0, 1}, {0, 90, 0});
    Transform* c = Make("c", {0, 0, 1}, {0, 90, 0});
    b->SetParent(a, false);
    c->SetParent(b, false);
    EXPECT_TRUE(Near(c->position(), {1, 0, 1}));
    EXPECT_TRUE(NearAngles(c->eulerAngles(), {0, 180, 0}));

    // Cached world placements are refreshed after any ancestor moves, turns or scales.
    a->SetLocalPosition({5, 0, 0});
    EXPECT_TRUE(Near(c->position(), {6, 0, 1}));
    a->SetLocalEulerAngles({0, 180, 0});
    // The half turn sends the offset (1, 0, 1) to (-1, 0, -1), and adding a's position (5, 0, 0)
    // gives (4, 0, -1). The yaw is now 360, which reads as 0.
    EXPECT_TRUE(Near(c->position(), {4, 0, -1}));
    EXPECT_TRUE(NearAngles(c->eulerAngles(), {0, 0, 0}));
    a->SetLocalScale({2, 2, 2});
    // Scaling doubles the turned offset to (-2, 0, -2) but leaves a's own position alone, hence
    // (3, 0, -2).
    EXPECT_TRUE(Near(c->position(), {3, 0, -2}));
    EXPECT_TRUE(Near(c->lossyScale(), {2, 2, 2}));
    // A change in the middle of the chain must reach the leaf too. In a's space c is now at (1, 1,
    // 1), which doubles and turns to (-2, 2, -2) before 5 is added on X.
    b->SetLocalPosition({0, 1, 1});
    EXPECT_TRUE(Near(c->position(), {3, 2, -2}));
    EXPECT_TRUE(Near(b->position(), {5, 2, -2}));  // reading a middle link after the leaf
}

// Covers both meanings of the second argument: true recomputes the local values so the object
// stays put in the world, false keeps them and lets the object move.
TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
    Transform* parent = Make("parent", {5, 0, 0}, {0, 90, 0}, {2, 2, 2});
    Transform* kept = Make("kept", {1, 0, 0}, {0, 30, 0});
    Transform* local = Make("local", {1, 0, 0}, {0, 30, 0});

    kept->SetParent(parent, true);
    EXPECT_TRUE(Near(kept->position(), {1, 0, 0}));
    EXPECT_TRUE(Near(kept->rotation(), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(Near(kept->lossyScale(), Vector3::one));
    // The world offset from the parent is (-4, 0, 0); undoing the quarter turn gives (0, 0, -4)
    // and undoing the scale of 2 gives (0, 0, -2).
    EXPECT_TRUE(Near(kept->localPosition(), parent->InverseTransformPoint({1, 0, 0})));
    // The world yaw of 30 less the parent's 90 leaves -60, and the parent's scale of 2 is offset
    // by a local scale of 0.5.
    EXPECT_TRUE(NearAngles(kept->localEulerAngles(), {0, -60, 0}));
    EXPECT_TRUE(Near(kept->localScale(), {0.5f, 0.5f, 0.5f}));

    local->SetParent(parent, false);
    EXPECT_TRUE(Near(local->localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(local->position(), parent->TransformPoint({1, 0, 0})));
    // The local (1, 0, 0) doubles to (2, 0, 0), turns to (0, 0, -2) and is moved by 5 on X; the
    // yaws add up to 120.
    EXPECT_TRUE(Near(local->position(), {5, 0, -2}));
    EXPECT_TRUE(NearAngles(local->eulerAngles(), {0, 120, 0}));
    EXPECT_TRUE(Near(local->lossyScale(), {2, 2, 2}));

    // Back to the root: the world placement stays, or the local values become world values.
    kept->SetParent(nullptr, true);
    EXPECT_TRUE(Near(kept->position(), {1, 0, 0}));
    EXPECT_TRUE(Near(kept->localScale(), Vector3::one));
    // Read while still parented, because these local numbers are the ones that must become the
    // world position after the detach.
    Vector3 before = local->localPosition();
    local->SetParent(nullptr, false);
    EXPECT_TRUE(Near(local->position(), before));
    // Both children have been detached by now, so the parent must have dropped each from its list.
    EXPECT_EQ(parent->childCount(), 0);

    // Moving between parents leaves the old parent's child list.
    Transform* other = Make("other");
    // No placement is checked from here on; the two calls in a row test the bookkeeping of child
    // lists, ancestry and root.
    local->SetParent(parent);
    local->SetParent(other);
    EXPECT_EQ(parent->childCount(), 0);
    EXPECT_EQ(other->children(), std::vector<Transform*>{local});
    EXPECT_TRUE(local->IsChildOf(other));
    EXPECT_FALSE(local->IsChildOf(parent));
    EXPECT_EQ(local->root(), other);
}

// Follows one list of children through appending, moving, clamping and destruction, then repeats
// the index checks for root objects.
TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndices) {
    Transform* parent = Make("parent");
    // Holds the transforms in creation order, so kids[1] stays k1 wherever it stands among its
    // siblings.
    std::vector<Transform*> kids;
    for (const char* n : {"k0", "k1", "k2", "k3"}) {
        kids.push_back(Make(n));
        kids.back()->SetParent(parent);
    }
    // Builds the string anew from the live child list on every call, with a space after each name,
    // the last one included.
    auto names = [&] {
        std::string out;
        for (Transform* t : parent->children()) out += t->gameObject()->name + " ";
        return out;
    };
    EXPECT_EQ(names(), "k0 k1 k2 k3 ");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kids[i]->GetSiblingIndex(), i);
    EXPECT_EQ(parent->GetChild(2), kids[2]);
    EXPECT_EQ(parent->Find("k3"), kids[3]);
    {
        // The inner scope limits the capture to these two lookups, so the count of 2 means one
        // error for each index out of range.
        LogCapture capture;
        EXPECT_EQ(parent->GetChild(4), nullptr);
        EXPECT_EQ(parent->GetChild(-1), nullptr);
        EXPECT_EQ(capture.Count(LogType::Error), 2);
    }

    kids[3]->SetAsFirstSibling();
    EXPECT_EQ(names(), "k3 k0 k1 k2 ");
    kids[3]->SetAsLastSibling();
    EXPECT_EQ(names(), "k0 k1 k2 k3 ");
    // The index is the place after the move: k0 is taken out, leaving k1 k2 k3, and put in at 2,
    // between k2 and k3.
    kids[0]->SetSiblingIndex(2);
    EXPECT_EQ(names(), "k1 k2 k0 k3 ");
    EXPECT_EQ(kids[0]->GetSiblingIndex(), 2);
    kids[1]->SetSiblingIndex(99);  // clamped to the end
    EXPECT_EQ(names(), "k2 k0 k3 k1 ");

    // The child leaves the list once the step has run. kids[0] must not be used after that.
    Object::Destroy(kids[0]->gameObject());
    engine.Step(0.02);
    EXPECT_EQ(names(), "k2 k3 k1 ");
    // The gap is closed, so k1 moves from index 3 to index 2.
    EXPECT_EQ(kids[1]->GetSiblingIndex(), 2);

    // Roots are ordered the same way within their scene.
    Transform* r1 = Make("r1");
    Transform* r2 = Make("r2");
    // The other objects of this test are roots as well, so the check compares neighbours instead
    // of relying on fixed numbers.
    int last = r2->GetSiblingIndex();
    EXPECT_EQ(r1->GetSiblingIndex(), last - 1);
    r2->SetSiblingIndex(0);
    EXPECT_EQ(r2->GetSiblingIndex(), 0);
    EXPECT_EQ(r2->gameObject()->scene()->GetRootGameObjects().front(), r2->gameObject());
}

// Tries targets along the axes with known results, then a turned parent, and then the two
// directions that do not fix a rotation by themselves.
TEST_F(TransformTest, LookAtPointsForwardAtTheTargetInWorldSpace) {
    Transform* t = Make("eye", {1, 1, 1});
    // The target lies ten units along +X from the eye, so only the facing changes and up stays
    // world up.
    t->LookAt(Vector3{11, 1, 1});
    EXPECT_TRUE(Near(t->forward(), Vector3::right));
    EXPECT_TRUE(Near(t->up(), Vector3::up));
    t->LookAt(Vector3{1, 1, -5});
    EXPECT_TRUE(Near(t->forward(), Vector3::back));
    // Turning to face -Z with Y still up is a half turn, which swaps right for left.
    EXPECT_TRUE(Near(t->right(), Vector3::left));
    // The same target with another up vector: forward stays and the object rolls, so up becomes
    // +X.
    t->LookAt(Vector3{1, 1, -5}, Vector3::right);
    EXPECT_TRUE(Near(t->forward(), Vector3::back));
    EXPECT_TRUE(Near(t->up(), Vector3::right));

    // Under a turned, scaled parent the look direction is still the world one.
    Transform* parent = Make("parent", {-3, 0, 2}, {20, 70, 10}, {2, 1, 3});
    Transform* child = Make("child", {1, 2, 3});
    child->SetParent(parent, false);
    // The target has no parent, so its local position is also its world position.
    Transform* target = Make("target", {4, 5, -6});
    child->LookAt(target);
    EXPECT_TRUE(Near(child->forward(), (target->position() - child->position()).normalized()));
    // The view is tilted, so the child's up cannot equal world up exactly; it is enough that it
    // leans to that side.
    EXPECT_TRUE(Vector3::Dot(child->up(), Vector3::up) > 0);

    // Looking at its own position changes nothing; looking straight up still looks up.
    Quaternion before = child->rotation();
    // The look direction has zero length here and cannot be normalised, so the rotation has to be
    // left alone.
    child->LookAt(child->position());
    EXPECT_TRUE(Near(child->rotation(), before));
    t->LookAt(t->position() + Vector3{0, 5, 0});
    // Forward is parallel to the default up, which leaves the roll open, so just the forward axis
    // is checked.
    EXPECT_TRUE(Near(t->forward(), Vector3::up));
}

// A parent scale of zero on X has no inverse, yet the conversions that would divide by it must
// still give finite numbers.
TEST_F(TransformTest, ZeroScaleParentsNeverTurnPlacementsNaN) {
    // Rejects infinities as well as NaN, since a division by zero can give either.
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    Transform* flat = Make("flat", {1, 2, 3}, {0, 45, 0}, {0, 1, 1});
    Transform* child = Make("child", {4, 5, 6});
    // Keeping the world placement forces the child's position and scale to be worked out against
    // the zero scale.
    child->SetParent(flat, true);
    EXPECT_TRUE(finite(child->localPosition()));
    EXPECT_TRUE(finite(child->localScale()));
    EXPECT_TRUE(finite(child->position()));
    EXPECT_TRUE(finite(flat->InverseTransformPoint({7, 8, 9})));
    EXPECT_TRUE(finite(flat->InverseTransformVector({7, 8, 9})));
    // This point lies off the plane the flattened parent can reach, so the position need not read
    // back as given; it is checked just for being finite.
    child->SetPosition({1, 1, 1});
    EXPECT_TRUE(finite(child->position()));
}

// The Self and World rows share their starting poses, so the two expected vectors differ through
// the space argument alone.
struct MoveCase {
    const char* name;
    Space space;
    Vector3 forwardAfterRotate;  // of a transform pitched 90 degrees, after a 90-degree yaw
    Vector3 positionAfterTranslate;  // of a transform yawed 90 degrees, after moving 1 forward
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class TransformMoveTest : public ::testing::TestWithParam<MoveCase> {
protected:
    Engine engine;
};

// Applies the same turns and moves to root objects and to children of a yawed parent, and expects
// the same world results from both.
TEST_P(TransformMoveTest, RotateAndTranslateInTheGivenSpace) {
    const MoveCase& c = GetParam();
    // Self space turns about the object's own axes; world space about the world's.
    Transform* euler = Make("euler", {}, {90, 0, 0});
    // Pitched by 90, the object's own up axis points along world +Z. In Self space the yaw swings
    // forward from -Y to +X; about world up, a forward of -Y lies on the axis and stays.
    euler->Rotate({0, 90, 0}, c.space);
    EXPECT_TRUE(Near(euler->forward(), c.forwardAfterRotate));
    Transform* axis = Make("axis", {}, {90, 0, 0});
    // The axis and angle form must give the same rotation as the Euler form, in either space.
    axis->Rotate(Vector3::up, 90, c.space);
    EXPECT_TRUE(Near(axis->rotation(), euler->rotation()));

    Transform* mover = Make("mover", {1, 0, 0}, {0, 90, 0});
    // The mover faces +X, so one step along its own forward leads to (2, 0, 0), while a step along
    // world Z leads to (1, 0, 1).
    mover->Translate({0, 0, 1}, c.space);
    EXPECT_TRUE(Near(mover->position(), c.positionAfterTranslate));

    // The same under a turned parent: the child's own axes, or the world's.
    Transform* parent = Make("parent", {0, 0, 0}, {0, 90, 0});
    // Its own rotation is zero, so the facing comes wholly from the parent. A Self move that
    // ignored the parent would step along world Z.
    Transform* child = Make("child", {0, 0, 1});  // world (1, 0, 0), facing +X like mover
    child->SetParent(parent, false);
    child->Translate({0, 0, 1}, c.space);
    EXPECT_TRUE(Near(child->position(), c.positionAfterTranslate));
    Transform* turned = Make("turned", {}, {90, 0, 0});
    // Keeping the world placement leaves the object pitched by 90 in the world, the same start as
    // the root object above, so the same expected forward applies.
    turned->SetParent(parent, true);
    turned->Rotate({0, 90, 0}, c.space);
    EXPECT_TRUE(Near(turned->forward(), c.forwardAfterRotate));
}

INSTANTIATE_TEST_SUITE_P(Spaces, TransformMoveTest,
                         ::testing::Values(MoveCase{"Self", Space::Self, {1, 0, 0}, {2, 0, 0}},
                                           MoveCase{"World", Space::World, {0, -1, 0}, {1, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Moves along the axes of a third object, and turns around a point, which changes both position
// and rotation.
TEST_F(TransformTest, TranslateRelativeToAnotherTransformAndRotateAround) {
    Transform* ref = Make("ref", {}, {0, 90, 0});
    Transform* t = Make("t");
    // The step follows the axes of ref, which is yawed by 90, so two units ahead become (2, 0, 0)
    // although t itself is not turned.
    t->Translate({0, 0, 2}, ref);
    EXPECT_TRUE(Near(t->position(), {2, 0, 0}));

    Transform* orbit = Make("orbit", {1, 0, 0});
    // A quarter turn about the origin carries (1, 0, 0) to (0, 0, -1), and the object turns by the
    // same 90 degrees.
    orbit->RotateAround({0, 0, 0}, Vector3::up, 90);
    EXPECT_TRUE(Near(orbit->position(), {0, 0, -1}));
    EXPECT_TRUE(NearAngles(orbit->eulerAngles(), {0, 90, 0}));
}

}  // namespace
