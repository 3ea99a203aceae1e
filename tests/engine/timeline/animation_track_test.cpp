// The animation track: a model's clip posed on the bound animator at the clip's local time while
// a timeline clip plays (scrubbing included), the controller back outside, and its errors.
#include "engine/timeline/animation_track.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/model_asset.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/serialization/asset_registry.h"
#include "engine/timeline/playable_director.h"

using namespace engine;

namespace {

// Plays a model's "Wave" clip through an animation track and compares the animator's pose with one
// sampled straight from the same clip. The fixture makes the hero and its Animator, loads the
// model and gathers log messages above Info. A test sets the avatar, builds a timeline and a
// director bound to "Hero", then moves time with engine frames or with SetTime. The animator's
// bound graph shows who drives it at each point: the track, another graph or nobody.
constexpr double DT = 0.1;

class AnimationTrackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        model = dynamic_cast<ModelAsset*>(
            AssetRegistry::Load("models/humanoid.model.json", ModelAsset::StaticType(), error));
        ASSERT_NE(model, nullptr) << error;
        wave = model->FindClip("Wave");
        ASSERT_NE(wave, nullptr);
        // Info entries are dropped, so a test can demand an empty list or exactly one report.
        sink = Debug::AddSink([this](const LogEntry& e) {
            if (e.type != LogType::Info) messages.push_back(e.message);
        });
    }
    // The sink captures this and writes to messages, so it is removed here, before the fixture's
    // members are destroyed.
    void TearDown() override { Debug::RemoveSink(sink); }

    // Track "Hero": the wave from 1 s for 2 s; 4 s long.
    ObjectPtr<TimelineAsset> Timeline(const std::string& clip = "models/humanoid.model.json#Wave") {
        // The clip reference is spliced into the JSON as model path, '#', clip name. The timeline
        // clip covers 1 s to 3 s, so its local time is the director's time minus 1.
        return TimelineAsset::Load(ParseJson(R"({"format": "busdefense-timeline/1", "duration": 4, "tracks": [
            {"type": "AnimationTrack", "name": "Hero", "clips": [{"start": 1, "duration": 2, "asset": {"clip": ")" +
                                                 clip + R"("}}]}]})",
                                             "wave.timeline.json"),
                                   "wave.timeline.json");
    }
    PlayableDirector* Director(TimelineAsset* timeline, TimelineUpdateMode mode) {
        GameObject* go = GameObject::Create("Director");
        // The object stays inactive until the asset, mode and binding are set, so the director
        // wakes with its full setup.
        go->SetActive(false);
        auto* director = go->AddComponent<PlayableDirector>();
        director->playableAsset = timeline;
        director->playOnAwake = false;
        director->timeUpdateMode = mode;
        director->SetGenericBinding("Hero", hero);
        go->SetActive(true);
        return director;
    }
    // The pose the wave has at `t`, bone by bone, to compare the animator's with.
    Pose WaveAt(float t) const {
        // Starts from the bind pose, so a bone the clip doesn't write still has a defined
        // rotation.
        Pose p = BindPose(model->skeleton);
        wave->SampleInto(model->skeleton, wave->WrapTime(t), p);
        return p;
    }
    // Compares rotations only and returns the worst bone. The absolute value is there because q
    // and -q are the same rotation. Equal poses give 0 and a 90 degree difference gives about
    // 0.29; the 1e-4 limit used below allows about 1.6 degrees. Poses of different size count as
    // 1.
    static float Distance(const Pose& a, const Pose& b) {
        float worst = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            worst = std::max(worst, 1 - std::abs(Quaternion::Dot(a[i].rotation, b[i].rotation)));
        return a.size() == b.size() ? worst : 1;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }
    bool Plays(const AnimationClip* clip) const {
        // Matches by pointer, so the track has to play the very clip object that FindClip
        // returned.
        for (const ClipContribution& c : animator->playingClips())
            if (c.clip == clip) return true;
        return false;
    }

    Engine engine;
    ModelAsset* model = nullptr;
    AnimationClip* wave = nullptr;
    Animator* animator = nullptr;
    // Must stay below engine and animator. Members initialise in declaration order, so the engine
    // exists before the object is created, and animator's nullptr initialiser can't wipe the
    // pointer stored by the lambda.
    GameObject* hero = [this] {
        GameObject* go = GameObject::Create("Hero");
        animator = go->AddComponent<Animator>();
        return go;
    }();
    std::vector<std::string> messages;
    int sink = 0;
};

TEST_F(AnimationTrackTest, PlaysTheClipDuringItsTimelineClipAndGivesTheAnimatorBack) {
    // Set in the test body because hero is built with the fixture, before SetUp has loaded the
    // model.
    animator->avatar = model;
    auto timeline = Timeline();
    PlayableDirector* director = Director(timeline.get(), TimelineUpdateMode::GameTime);
    director->Play();
    Step(5);  // 0.5: before the clip
    EXPECT_EQ(animator->boundGraph(), nullptr);
    EXPECT_FALSE(Plays(wave));
    Step(10);  // 1.5: half a second into the wave
    ASSERT_NE(animator->boundGraph(), nullptr);
    EXPECT_TRUE(Plays(wave));
    EXPECT_LT(Distance(animator->pose(), WaveAt(0.5f)), 1e-4f);
    // Guards the check above: a pose frozen at the clip's start would fail here.
    EXPECT_GT(Distance(animator->pose(), WaveAt(0.f)), 1e-4f) << "the pose moves with the clip's time";
    Step(20);  // 3.5: the clip is over
    EXPECT_EQ(animator->boundGraph(), nullptr);
    EXPECT_FALSE(Plays(wave));
    // The animator has no controller here, so once released it returns to the bind pose.
    EXPECT_LT(Distance(animator->pose(), BindPose(model->skeleton)), 1e-4f);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(AnimationTrackTest, ScrubbingPosesTheClipAtTheLocalTime) {
    animator->avatar = model;
    auto timeline = Timeline();
    PlayableDirector* director = Director(timeline.get(), TimelineUpdateMode::Manual);
    director->Play();
    // Jumps back and forth on purpose: local times 0.8, 0.2, 1.6 and 0. The last one shows that a
    // clip's start belongs to it.
    for (double t : {1.8, 1.2, 2.6, 1.0}) {
        SCOPED_TRACE(t);
        director->SetTime(t);
        // No engine frame runs in this test, so the pose is computed by hand, with a zero step to
        // keep the time where SetTime put it.
        animator->Evaluate(0);
        EXPECT_TRUE(Plays(wave));
        EXPECT_LT(Distance(animator->pose(), WaveAt(static_cast<float>(t - 1))), 1e-4f);
    }
    director->SetTime(3.5);  // out of the clip: released
    EXPECT_EQ(animator->boundGraph(), nullptr);
    // Enters the clip again so that Stop has a bound graph to release.
    director->SetTime(2);
    ASSERT_NE(animator->boundGraph(), nullptr);
    director->Stop();
    EXPECT_EQ(animator->boundGraph(), nullptr);
}

TEST_F(AnimationTrackTest, LeavesAnotherGraphAloneAndReportsABadClipOnce) {
    animator->avatar = model;
    {
        SCOPED_TRACE("a graph built by someone else keeps the animator");
        PlayableGraph* other = PlayableGraph::Create("Other");
        AnimationClip* idle = model->FindClip("Idle");
        // Takes the animator before the director plays, so the track finds it already driven.
        other->SetOutput(animator, other->CreateClipPlayable(idle));
        auto timeline = Timeline();
        PlayableDirector* director = Director(timeline.get(), TimelineUpdateMode::Manual);
        director->Play();
        director->SetTime(1.5);
        // A second time inside the same clip: the report must not repeat on each evaluation.
        director->SetTime(1.6);
        EXPECT_EQ(animator->boundGraph(), other);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("driven by another animation graph"), std::string::npos) << messages[0];
        director->Stop();
        // Stop may release only a graph the track bound itself.
        EXPECT_EQ(animator->boundGraph(), other);
        // Frees the animator, since the next block expects no bound graph.
        other->Destroy();
    }
    messages.clear();
    {
        SCOPED_TRACE("an unknown clip");
        // The model loads but has no such clip, so the error must name both of them and the track.
        auto timeline = Timeline("models/humanoid.model.json#Nope");
        PlayableDirector* director = Director(timeline.get(), TimelineUpdateMode::Manual);
        director->Play();
        director->SetTime(1.5);
        director->SetTime(1.6);
        EXPECT_EQ(animator->boundGraph(), nullptr);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(
            messages[0].find("AnimationTrack \"Hero\": model \"models/humanoid.model.json\" has no clip \"Nope\""),
            std::string::npos)
            << messages[0];
    }
}

}  // namespace
