// The animation graph driving an animator: a clip node at weight 0.5 over a controller node
// through a masked layer mixer gives the mean of the two poses on the masked bones; clip nodes
// keep time and finish; binding a new graph destroys the old one.
#include "engine/animation/playable_graph.h"
#include "engine/animation/avatar_mask.h"
#include "engine/core/debug.h"
#include "tests/engine/animation/animation_fixture.h"

namespace animation_test {
namespace {

using namespace engine;

TEST_F(AnimationTest, ClipAtHalfOverControllerGivesTheMeanPoseOnMaskedBones) {
    auto controller = Controller({}, {Layer("Base", {ClipState("Idle", "Idle")})});
    Animator* a = Hero(controller.get());
    ModelAsset* m = Humanoid();
    auto mask = MakeObject<AvatarMask>();
    mask->bones = {"RightShoulder"};
    keep.push_back(mask);

    PlayableGraph* g = PlayableGraph::Create("Character Graph");
    auto* ctrl = g->CreateControllerPlayable(controller.get());
    auto* wave = g->CreateClipPlayable(m->FindClip("Wave"));
    auto* mixer = g->CreateLayerMixer(2);
    ASSERT_TRUE(g->Connect(ctrl, mixer, 0));
    ASSERT_TRUE(g->Connect(wave, mixer, 1));
    mixer->SetInputWeight(0, 1);
    mixer->SetInputWeight(1, 0.5f);
    mixer->SetLayerMaskFromAvatarMask(1, mask.get());
    g->SetOutput(a, mixer);
    g->Play();
    EXPECT_FALSE(g->Connect(mixer, ctrl, 0));  // a cycle is refused

    Step(25, 0.02);
    ASSERT_NEAR(wave->GetTime(), 0.5, 1e-6);
    ASSERT_NEAR(ctrl->GetControllerTime(), 0.5, 1e-5);
    Pose idle = BindPose(m->skeleton), waving = BindPose(m->skeleton);
    m->FindClip("Idle")->SampleInto(m->skeleton, 0.5f, idle);
    m->FindClip("Wave")->SampleInto(m->skeleton, 0.5f, waving);
    std::vector<float> inMask = mask->Weights(m->skeleton, &m->humanBones);
    int masked = 0;
    for (size_t i = 0; i < idle.size(); ++i) {
        const BonePose& got = a->pose()[i];
        if (inMask[i] > 0) {
            ++masked;
            Quaternion mean = Quaternion::Slerp(idle[i].rotation, waving[i].rotation, 0.5f);
            EXPECT_LT(Quaternion::Angle(got.rotation, mean), 0.05f) << m->skeleton.bones[i].name;
            EXPECT_LT((got.position - (idle[i].position + waving[i].position) * 0.5f).magnitude(), 1e-5f);
        } else {
            EXPECT_LT(Quaternion::Angle(got.rotation, idle[i].rotation), 0.05f) << m->skeleton.bones[i].name;
        }
    }
    EXPECT_EQ(masked, 4);  // the shoulder and the bones below it
    size_t arm = static_cast<size_t>(m->humanBones[HumanBodyBones::RightUpperArm]);
    EXPECT_GT(Quaternion::Angle(idle[arm].rotation, waving[arm].rotation), 30.0f);  // the mean is not trivial

    EXPECT_EQ(g->outputAnimator(), a);
    std::vector<std::string> errors;
    int sink = Debug::AddSink([&](const LogEntry& e) {
        if (e.type == LogType::Error) errors.push_back(e.message);
    });
    // Moving the output to another animator keeps the graph; that animator's own graph goes.
    Animator* other = Hero(controller.get(), "Other");
    g->SetOutput(other, mixer);
    EXPECT_TRUE(g->IsValid());
    EXPECT_EQ(a->boundGraph(), nullptr);
    EXPECT_EQ(other->boundGraph(), g);
    g->SetOutput(a, mixer);
    Ref<PlayableGraph> first(g);
    PlayableGraph* second = PlayableGraph::Create("Other");
    second->SetOutput(a, second->CreateClipPlayable(m->FindClip("Walk")));
    EXPECT_FALSE(first);  // binding another graph destroyed the first
    EXPECT_EQ(a->boundGraph(), second);
    second->Destroy();
    EXPECT_EQ(a->boundGraph(), nullptr);
    Debug::RemoveSink(sink);
    EXPECT_TRUE(errors.empty()) << errors.front();
    Step(1);  // back on its own controller
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimationTest, GraphClipEventsCarryTheirWeightThroughTheMixer) {
    ModelAsset* m = Humanoid();
    Animator* a = Hero(nullptr);
    auto* rec = a->gameObject()->AddComponent<EventRecorder>();
    PlayableGraph* g = PlayableGraph::Create("Steps");
    auto* walk = g->CreateClipPlayable(m->FindClip("Walk"));
    walk->SetDuration(1e9);  // a looping clip plays on
    auto* mixer = g->CreateLayerMixer(2);
    g->Connect(walk, mixer, 1);
    mixer->SetInputWeight(1, 0.5f);
    g->SetOutput(a, mixer);
    g->Play();
    Step(100, 0.02);  // two loops of the walk: two steps of each foot
    ASSERT_EQ(rec->calls.size(), 4u);
    for (const auto& c : rec->calls) EXPECT_FLOAT_EQ(c.weight, 0.5f);
    EXPECT_EQ(rec->calls[0].name, "L");
    EXPECT_EQ(rec->calls[1].name, "R");
}

TEST_F(AnimationTest, ClipNodeKeepsItsTimeSpeedAndDuration) {
    ModelAsset* m = Humanoid();
    Animator* a = Hero(nullptr);
    PlayableGraph* g = PlayableGraph::Create("Gestures");
    auto* jump = g->CreateClipPlayable(m->FindClip("Jump"));
    g->SetOutput(a, jump);
    EXPECT_DOUBLE_EQ(jump->GetDuration(), 0.5);
    jump->SetSpeed(2);
    g->Play();
    Step(10, 0.02);
    EXPECT_NEAR(jump->GetTime(), 0.4, 1e-6);
    EXPECT_FALSE(jump->IsDone());
    Step(3, 0.02);
    EXPECT_TRUE(jump->IsDone());
    g->Stop();
    Step(5, 0.02);
    EXPECT_NEAR(jump->GetTime(), 0.52, 1e-6);  // a stopped graph stands still
    // Destroying a node disconnects it; a manual graph moves only when told.
    Ref<Playable> node(jump);
    jump->Destroy();
    EXPECT_FALSE(node);
    EXPECT_EQ(g->outputSource(), nullptr);
    g->SetTimeUpdateMode(DirectorUpdateMode::Manual);
    auto* walk = g->CreateClipPlayable(m->FindClip("Walk"));
    g->Play();
    Step(5, 0.02);
    EXPECT_EQ(walk->GetTime(), 0.0);
    g->PrepareFrame(0.25);
    EXPECT_DOUBLE_EQ(walk->GetTime(), 0.25);
}

}  // namespace
}  // namespace animation_test
