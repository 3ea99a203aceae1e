// The Animator end to end on the generated humanoid: the model's import, transitions after exit
// time, triggers consumed once, blend-tree weights, masked layers, cross-fades, events and root
// motion.
#include <cmath>

#include "engine/animation/avatar_mask.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/serialization/asset_registry.h"
#include "tests/engine/animation/animation_fixture.h"

namespace animation_test {
namespace {

using namespace engine;
using PT = AnimatorParameterType;
using CM = AnimatorConditionMode;

// A 1D tree over "Speed": Idle at 0, Walk at 1.
AnimatorStateDesc IdleToWalk() {
    AnimatorStateDesc move;
    move.name = "Move";
    move.blendTree.parameter = "Speed";
    // The number after the clip is its threshold on "Speed". Between the two, weights are linear:
    // Speed 0.3 gives Idle 0.7 and Walk 0.3.
    move.blendTree.children = {{Clip("Idle"), 0, {}, 1}, {Clip("Walk"), 1, {}, 1}};
    return move;
}

TEST_F(AnimationTest, HumanoidModelImportsSkeletonSkinClipsAndEvents) {
    ModelAsset* m = Humanoid();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isHuman);
    EXPECT_EQ(m->skeleton.size(), 23);
    // humanBones maps a human bone to its index in the skeleton, and the same index addresses the
    // bind matrices below.
    EXPECT_EQ(m->skeleton.bones[static_cast<size_t>(m->humanBones[HumanBodyBones::LeftFoot])].name, "LeftFoot");
    // Bind pose in the engine's frame: the figure stands on y = 0, its left hand at -X.
    auto bind = m->skeleton.BindModelMatrices();
    Vector3 leftHand = bind[static_cast<size_t>(m->humanBones[HumanBodyBones::LeftHand])].GetPosition();
    Vector3 toes = bind[static_cast<size_t>(m->humanBones[HumanBodyBones::LeftToes])].GetPosition();
    EXPECT_LT(leftHand.x, -0.6f);
    EXPECT_GT(toes.z, 0.1f);  // toes point forward (+Z) after the mirror of the file's Z
    EXPECT_NEAR(toes.y, 0.0f, 1e-4f);
    ASSERT_FALSE(m->skin.vertices.empty());
    // The triangle list holds three vertex indices for each triangle, hence the division.
    EXPECT_GT(m->skin.triangles.size() / 3, 2000u);
    for (size_t i = 0; i < m->skin.boneWeights.size(); ++i) {
        const auto& w = m->skin.boneWeights[i];
        // Skinning blends four bone matrices per vertex; weights that did not add up to 1 would
        // scale the vertex toward or away from the origin.
        ASSERT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-4f) << "vertex " << i;
    }
    // Inverse bind matrices undo the bind pose.
    for (size_t b = 0; b < bind.size(); ++b) {
        // The bind matrix takes the bone's own origin to its place in the model, and the inverse
        // must bring it back to zero. A mismatch in bone order between the two arrays would show
        // up here as a distance.
        Vector3 p = (m->skin.inverseBind[b] * bind[b]).MultiplyPoint3x4(Vector3::zero);
        EXPECT_LT(p.magnitude(), 1e-4f) << m->skeleton.bones[b].name;
    }
    const char* clips[] = {"Idle",         "Walk",     "Run",       "WalkBackward",  "WalkLeft",
                           "WalkRight",    "Jump",     "Fall",      "Land",          "DashForward",
                           "DashBackward", "DashLeft", "DashRight", "StandUpFaceUp", "StandUpFaceDown",
                           "Wave",         "Interact"};
    for (const char* c : clips) EXPECT_NE(m->FindClip(c), nullptr) << c;
    AnimationClip* walk = m->FindClip("Walk");
    EXPECT_TRUE(walk->loop);
    EXPECT_FLOAT_EQ(walk->length, 1.0f);
    ASSERT_EQ(walk->events.size(), 2u);
    EXPECT_EQ(walk->events[0].functionName, "Event_LeftStep");
    EXPECT_TRUE(walk->HasCurve("LeftFootWeight"));
    EXPECT_FALSE(m->FindClip("Jump")->loop);

    std::string error;
    auto* chest =
        dynamic_cast<ModelAsset*>(AssetRegistry::Load("models/chest.model.json", ModelAsset::StaticType(), error));
    ASSERT_NE(chest, nullptr) << error;
    EXPECT_FALSE(chest->isHuman);
    EXPECT_NE(chest->FindClip("Open"), nullptr);
}

TEST_F(AnimationTest, ParametersDriveATransitionAfterExitTime) {
    AnimatorLayerDesc base = Layer("Base", {ClipState("Idle", "Idle"), ClipState("Walk", "Walk")},
                                   {Transition("Idle", "Walk", {{"Moving", CM::If, 0}}, true, 0.5f)});
    auto c = Controller({Param("Moving", PT::Bool)}, {base});
    Animator* a = Hero(c.get());
    a->SetBool("Moving", true);
    Step(9, 0.1);  // Idle lasts 2 s: 0.9 s is normalized 0.45
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The tenth frame brings the state to 1.0 s, normalized 0.5, and the transition is taken in
    // that same frame.
    Step(1, 0.1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));

    // Conditions that hold only after the exit point wait for the next loop's exit point.
    Animator* b = Hero(c.get(), "Late");
    Step(15, 0.1);  // normalized 0.75
    b->SetBool(Animator::StringToHash("Moving"), true);
    // Reaches 2.0 s, normalized 1.0. The flag was set at 0.75, after the exit point at 0.5 had
    // gone by, so Idle must still be playing.
    Step(5, 0.1);
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Step(10, 0.1);  // normalized 1.5
    EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

TEST_F(AnimationTest, TriggerIsConsumedOnce) {
    AnimatorLayerDesc base =
        Layer("Base", {ClipState("Idle", "Idle"), ClipState("Jump", "Jump")},
              {Transition("", "Jump", {{"Jump", CM::If, 0}}), Transition("Jump", "Idle", {}, true, 1.0f)});
    // Lets Jump interrupt itself. A trigger that was left set would therefore restart the jump in
    // the next frame, which the normalized time check below would reveal.
    base.transitions[0].canTransitionToSelf = true;
    auto c = Controller({Param("Jump", PT::Trigger)}, {base});
    Animator* a = Hero(c.get());
    Step(1);
    a->SetTrigger("Jump");
    a->SetTrigger("Jump");  // twice before a frame: still one jump
    // A trigger reads as true through GetBool until a transition uses it up.
    EXPECT_TRUE(a->GetBool("Jump"));
    Step(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));
    Step(5);
    // Not restarted: the jump kept playing.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 5 * 0.02f / 0.5f,
                1e-4f);  // entered at 0, not restarted
    // Together with the five frames before, this makes 27 * 0.02 = 0.54 s, just past the jump's
    // end.
    Step(22);  // the jump (0.5 s) ends and goes back to idle; no trigger is left to replay it
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Step(10);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, BlendTree1DAtAQuarterWeighsIdleAndWalk) {
    auto c = Controller({Param("Speed", PT::Float)}, {Layer("Base", {IdleToWalk()})});
    Animator* a = Hero(c.get());
    a->SetFloat("Speed", 0.25f);
    // A single frame of 0.35 s is 0.2 of the blended length of 1.75 s, which keeps the expected
    // numbers below exact.
    Step(1, 0.35);
    ASSERT_EQ(a->playingClips().size(), 2u);
    EXPECT_EQ(a->playingClips()[0].clip->name, "Idle");
    EXPECT_NEAR(a->playingClips()[0].weight, 0.75f, 1e-6f);
    EXPECT_NEAR(a->playingClips()[1].weight, 0.25f, 1e-6f);
    // The tree lasts 0.75 * 2 + 0.25 * 1 = 1.75 s; both clips run synchronised at 0.2 of it.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 1.75f, 1e-5f);
    // Only Walk moves Root (1.4 m/s): a quarter of its 0.28 m.
    Transform* root = a->bones()[0].Get();
    // At 0.2 of its 1 s loop Walk has moved Root 0.28 m, and weight 0.25 leaves 0.07 m. Root
    // motion is not applied here, so the movement stays in the bone.
    EXPECT_NEAR(root->localPosition().z, 0.25f * 1.4f * 0.2f, 1e-3f);
}

TEST(BlendWeights, TwoDimensionalGradientBandsAddToOne) {
    // The centre and four unit directions. The weights come back in the order of these points, and
    // the expected rows follow it.
    std::vector<Vector2> pts = {{0, 0}, {0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    struct Row {
        Vector2 p;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {{0, 0}, {1, 0, 0, 0, 0}},
        {{0, 1}, {0, 1, 0, 0, 0}},
        {{0, 0.5f}, {0.5f, 0.5f, 0, 0, 0}},
        {{0, 2}, {0, 1, 0, 0, 0}},  // beyond the outermost point: that point alone
    };
    for (const Row& r : rows) {
        std::vector<float> w;
        BlendWeights2D(pts, r.p, w);
        for (size_t i = 0; i < w.size(); ++i)
            EXPECT_NEAR(w[i], r.expected[i], 1e-5f) << r.p.x << "," << r.p.y << " #" << i;
    }
    std::vector<float> w;
    // A point off both axes, where several directions may contribute; only the sum is checked, not
    // how it is shared out.
    BlendWeights2D(pts, {0.3f, 0.4f}, w);
    float sum = 0;
    for (float x : w) sum += x;
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST_F(AnimationTest, MaskedLayerMovesOnlyTheMaskedBones) {
    auto mask = MakeObject<AvatarMask>();
    // Naming one bone also covers the bones below it, which is why three bones count as masked at
    // the end.
    mask->bones = {"RightUpperArm"};
    keep.push_back(mask);
    AnimatorLayerDesc base = Layer("Base", {ClipState("Walk", "Walk")});
    AnimatorLayerDesc arms = Layer("Arms", {ClipState("Wave", "Wave")}, {}, mask.get());
    auto plain = Controller({}, {base});
    auto layered = Controller({}, {base, arms});
    Animator* a = Hero(plain.get(), "Plain");
    Animator* b = Hero(layered.get(), "Layered");
    // 20 frames of 0.02 s put both animators at 0.4 s, the time at which the Wave clip is sampled
    // by hand below.
    Step(20);
    ModelAsset* m = Humanoid();
    std::vector<float> inMask = mask->Weights(m->skeleton, &m->humanBones);
    // The sample is written over a bind pose, so bones that the clip has no channels for still
    // hold valid values.
    Pose wave = BindPose(m->skeleton);
    m->FindClip("Wave")->SampleInto(m->skeleton, 0.4f, wave);
    int moved = 0;
    for (size_t i = 0; i < inMask.size(); ++i) {
        const BonePose& pa = a->pose()[i];
        const BonePose& pb = b->pose()[i];
        // Inside the mask the layered animator must show the Wave sample; outside it, both
        // animators must agree because only the base Walk reaches those bones.
        if (inMask[i] > 0) {
            ++moved;
            EXPECT_LT(Quaternion::Angle(pb.rotation, wave[i].rotation), 0.01f) << m->skeleton.bones[i].name;
        } else {
            EXPECT_LT(Quaternion::Angle(pa.rotation, pb.rotation), 1e-3f) << m->skeleton.bones[i].name;
            EXPECT_LT((pa.position - pb.position).magnitude(), 1e-5f) << m->skeleton.bones[i].name;
        }
    }
    EXPECT_EQ(moved, 3);  // the upper arm, the lower arm and the hand
    // Guards against a hollow pass: if Walk and Wave held the arm alike, the comparisons above
    // would prove nothing about the layer.
    EXPECT_GT(Quaternion::Angle(a->pose()[static_cast<size_t>(m->humanBones[HumanBodyBones::RightUpperArm])].rotation,
                                b->pose()[static_cast<size_t>(m->humanBones[HumanBodyBones::RightUpperArm])].rotation),
              20.0f);
}

TEST_F(AnimationTest, CrossFadeAndPlayByStateName) {
    AnimatorLayerDesc base = Layer("Base", {ClipState("Idle", "Idle"), ClipState("Run", "Run")});
    auto c = Controller({}, {base});
    Animator* a = Hero(c.get());
    Step(2);
    a->CrossFade("Run", 0.2f);
    // Five frames are 0.1 s of the 0.2 s fade. Until it ends Idle remains the current state and
    // Run is the next one.
    Step(5);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Run"));
    ASSERT_EQ(a->playingClips().size(), 2u);
    EXPECT_NEAR(a->playingClips()[0].weight, 0.5f, 1e-4f);  // Run, half way into the fade
    // Brings the fade to 11 * 0.02 = 0.22 s, past its end, so Run becomes the current state.
    Step(6);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // The last argument is a normalized start time: Idle begins at 1 s of its 2 s, and the
    // following frame adds 0.02 / 2 = 0.01.
    a->Play("Idle", 0, 0.5f);
    Step(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 0.02f / 2.0f, 1e-4f);
    // Speed scales the animator's time; a disabled animator stands still.
    a->speed = 2;
    // At double speed this frame counts as two: 0.51 + 0.02 = 0.53, written below as three
    // single-speed frames after 0.5.
    Step(1);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 3 * 0.02f / 2.0f, 1e-4f);
    a->SetEnabled(false);
    Step(3);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 3 * 0.02f / 2.0f, 1e-4f);
    std::vector<std::string> warnings;
    // The sink refers to the local list, so it has to be removed before the list goes out of
    // scope. The two unknown names, a state and a parameter, must each log one message and leave
    // the test running.
    int sink = Debug::AddSink([&](const LogEntry& e) { warnings.push_back(e.message); });
    a->Play("Nope");
    a->SetFloat("Nope", 1);
    Debug::RemoveSink(sink);
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(AnimationTest, StepEventsReachComponentsWithTheirClipWeight) {
    auto c = Controller({Param("Speed", PT::Float)}, {Layer("Base", {IdleToWalk()})});
    Animator* a = Hero(c.get());
    auto* rec = a->gameObject()->AddComponent<EventRecorder>();
    // At Speed 1 only Walk has weight, so the tree lasts 1 s and its events carry weight 1.
    a->SetFloat("Speed", 1);
    Step(1, 0.1);
    Step(1, 0.8);  // one frame jumps over the left step (0.25) and the right (0.75): both fire once
    ASSERT_EQ(rec->calls.size(), 2u);
    EXPECT_EQ(rec->calls[0].name, "L");
    EXPECT_EQ(rec->calls[1].name, "R");
    EXPECT_FLOAT_EQ(rec->calls[0].weight, 1.0f);
    rec->calls.clear();
    // Runs from 0.9 s to 1.9 s and so passes 1.25 and 1.75, one left and one right step.
    Step(50, 0.02);  // one more loop of the 1 s walk: one step each
    EXPECT_EQ(rec->calls.size(), 2u);
    rec->calls.clear();
    a->SetFloat("Speed", 0.3f);
    // The tree now lasts 0.7 * 2 + 0.3 * 1 = 1.7 s, so 2 s of frames cover more than a whole loop
    // and must meet a step wherever the loop stood.
    Step(100, 0.02);
    ASSERT_FALSE(rec->calls.empty());
    EXPECT_NEAR(rec->calls[0].weight, 0.3f, 1e-5f);
}

// Adds up the animator's movement for each frame without moving the object. Any change of the
// object's position would then have to come from the animator itself.
class Mover : public Behaviour, public IAnimatorMove {
    ENGINE_OBJECT(Mover, Behaviour)
public:
    Vector3 taken{};
    void OnAnimatorMove() override { taken = taken + GetComponent<Animator>()->deltaPosition(); }
};
ENGINE_DEFINE_TYPE(Mover, "Tests.Mover") {}

TEST_F(AnimationTest, RootMotionMovesTheObjectOrGoesToTheComponentThatTakesIt) {
    auto c = Controller({}, {Layer("Base", {ClipState("Walk", "Walk")})});
    Animator* a = Hero(c.get());
    a->applyRootMotion = true;
    // A quarter turn about Y makes the walk's +Z point along world +X, so the test also shows that
    // root motion follows the object's rotation.
    a->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Step(125, 0.02);  // 2.5 s of walking at 1.4 m/s, across two loop ends
    Vector3 p = a->transform()->position();
    // 2.5 s * 1.4 m/s = 3.5 m. If a loop end were taken as a jump back to the clip's start, each
    // of the two would cost 1.4 m.
    EXPECT_NEAR(p.x, 3.5f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 1e-3f);
    // The root bone stays over the object.
    EXPECT_NEAR(a->bones()[0].Get()->localPosition().z, 0.0f, 1e-5f);

    Animator* b = Hero(c.get(), "Taken");
    b->applyRootMotion = true;
    auto* mover = b->gameObject()->AddComponent<Mover>();
    Step(50, 0.02);
    // 50 frames are 1 s, or 1.4 m, which must arrive in the component in full while the object
    // stays where it was.
    EXPECT_NEAR(mover->taken.z, 1.4f, 0.01f);
    EXPECT_NEAR(b->transform()->position().z, 0.0f, 1e-6f);
}

TEST_F(AnimationTest, BrokenControllersAreReportedWithTheirPlace) {
    auto c = MakeObject<AnimatorController>();
    c->name = "broken";
    // A row edits the shared controller and names the message expected after the common prefix.
    // Edits build on the previous rows, so each one replaces the layers as a whole.
    struct Row {
        std::function<void(AnimatorController&)> edit;
        const char* message;
    };
    const Row rows[] = {
        {[](AnimatorController&) {}, "the controller has no layers"},
        {[](AnimatorController& x) { x.layers = {Layer("Base", {})}; }, "layers[0] has no states"},
        {[](AnimatorController& x) { x.layers = {Layer("B", {ClipState("A", "Nope")})}; },
         "layers[0].states[0]: model \"models/humanoid.model.json\" has no clip \"Nope\""},
        {[](AnimatorController& x) {
             x.layers = {Layer("B", {ClipState("A", "Idle")}, {Transition("A", "Z", {}, true)})};
         },
         "layers[0].transitions[0].to: no state \"Z\""},
        {[](AnimatorController& x) {
             x.layers = {Layer("B", {ClipState("A", "Idle")}, {Transition("A", "A", {{"Speed", CM::If, 0}})})};
             x.parameters = {Param("Speed", PT::Float)};
         },
         "layers[0].transitions[0].conditions[0]: mode 0 does not suit parameter \"Speed\""},
    };
    for (const Row& r : rows) {
        r.edit(*c);
        // Must follow each edit and come before Check, so that the message describes the row just
        // applied.
        c->Invalidate();
        EXPECT_EQ(c->Check(), std::string("animator controller \"broken\": ") + r.message);
    }
    // An animator with a broken controller logs once and holds the bind pose.
    std::vector<std::string> errors;
    int sink = Debug::AddSink([&](const LogEntry& e) {
        // Other log types are ignored; only errors count toward the single report expected over
        // three frames.
        if (e.type == LogType::Error) errors.push_back(e.message);
    });
    // The controller still holds the last row's unsuitable condition, so the animator below starts
    // with a broken one.
    c->Invalidate();
    Animator* a = Hero(c.get());
    Step(3);
    Debug::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NEAR(a->bones()[1].Get()->localPosition().y, 0.95f, 1e-5f);
}

TEST_F(AnimationTest, LocomotionControllerAssetRunsJumpsLandsAndGestures) {
    std::string error;
    auto* c = dynamic_cast<AnimatorController*>(
        AssetRegistry::Load("animation/humanoid_locomotion.asset.json", AnimatorController::StaticType(), error));
    ASSERT_NE(c, nullptr) << error;
    ASSERT_EQ(c->Check(), "");
    Animator* a = Hero(c);
    ModelAsset* m = Humanoid();
    a->SetFloat("MoveForward", 1);
    Step(5);
    ASSERT_FALSE(a->playingClips().empty());
    // Full forward input must select Run alone, which lets the arm be compared with a plain sample
    // of that clip.
    EXPECT_EQ(a->playingClips()[0].clip->name, "Run");
    EXPECT_NEAR(a->playingClips()[0].weight, 1.0f, 1e-5f);
    // The gestures layer holds the base pose until it plays a gesture.
    size_t arm = static_cast<size_t>(m->humanBones[HumanBodyBones::RightUpperArm]);
    Pose run = BindPose(m->skeleton);
    // Samples Run at the time the animator itself reached, wrapped into the clip's range, so the
    // poses match whatever frame the loop is in.
    m->FindClip("Run")->SampleInto(
        m->skeleton, a->playingClips()[0].clip->WrapTime(static_cast<float>(a->playingClips()[0].toTime)), run);
    EXPECT_LT(Quaternion::Angle(a->pose()[arm].rotation, run[arm].rotation), 0.05f);
    a->SetTrigger("Jump");
    Step(1);
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("Jump"));
    Step(25);  // the jump's exit time falls into the fall
    // A fade may still be running at this moment, in which case Fall is the next state and not yet
    // the current one; both are accepted.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Fall") || a->GetNextAnimatorStateInfo(0).IsName("Fall"));
    a->SetTrigger("Land");
    Step(10);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Land"));
    Step(25);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Locomotion") ||
                a->GetNextAnimatorStateInfo(0).IsName("Locomotion"));
    // Starts the gesture directly on layer 1 at 0.3 of its length, without a trigger. The arm must
    // then leave the Run pose sampled earlier by more than 20 degrees.
    a->Play("Wave", 1, 0.3f);
    Step(1);
    EXPECT_GT(Quaternion::Angle(a->pose()[arm].rotation, run[arm].rotation), 20.0f);
}

}  // namespace
}  // namespace animation_test
