// The actions, conditions and trigger tracks on the timeline player: each clip fires its bound
// component once per start, on its first processed frame with a binding; the actions it starts
// follow the rules of Actions.
#include "framework/timeline/timeline_tracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/timeline/playable_director.h"
#include "framework/timeline/action_timeline.h"
#include "tests/framework/core/core_fixtures.h"

using namespace fixtures;
using Orvane::Core::Actions;
using Orvane::Core::Conditions;
using Orvane::Core::Trigger;
using namespace Orvane::Playables;

namespace {

constexpr double DT = 0.1;

class TimelineTracksTest : public RuntimeTest {
protected:
    // One track "T" of `kind` with clips at the given starts (1 s each unless `duration`).
    engine::ObjectPtr<engine::TimelineAsset> Timeline(const std::string& kind, const std::string& clips) {
        return engine::TimelineAsset::Load(
            engine::ParseJson(R"({"format": "busdefense-timeline/1", "duration": 4, "tracks": [{"type": ")" + kind +
                                  R"(", "name": "T", "clips": [)" + clips + "]}]}",
                              "t.timeline.json"),
            "t.timeline.json");
    }
    engine::PlayableDirector* Director(engine::TimelineAsset* timeline, engine::Object* bound) {
        engine::GameObject* go = engine::GameObject::Create("Cutscene");
        go->SetActive(false);
        auto* director = go->AddComponent<engine::PlayableDirector>();
        director->playableAsset = timeline;
        director->playOnAwake = false;
        if (bound) director->SetGenericBinding("T", bound);
        go->SetActive(true);
        return director;
    }
    int Count(const std::string& label) { return static_cast<int>(std::count(Trace().begin(), Trace().end(), label)); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(DT);
    }
};

}  // namespace

TEST_F(TimelineTracksTest, NewClipsAreNamedForTheirKindAndLastOneSecond) {
    struct Case {
        engine::ObjectPtr<engine::TrackAsset> track;
        const char* name;
        const engine::TypeInfo* asset;
    };
    for (const Case& c : {Case{engine::MakeObject<ActionsTrack>(), "Actions", &ActionsAsset::StaticType()},
                          Case{engine::MakeObject<ConditionsTrack>(), "Conditions", &ConditionsAsset::StaticType()},
                          Case{engine::MakeObject<TriggerTrack>(), "Trigger", &TriggerAsset::StaticType()}}) {
        engine::TimelineClip& clip = c.track->CreateDefaultClip();
        EXPECT_EQ(clip.displayName, c.name);
        EXPECT_EQ(clip.duration, 1);
        ASSERT_TRUE(clip.asset);
        EXPECT_EQ(&clip.asset->GetType(), c.asset);
    }
}

TEST_F(TimelineTracksTest, EachClipFiresItsActionsOnceWithTheDirectorsObject) {
    Actions* actions = MakeActions("Scripted", {});
    StepAction* step = Step(actions->gameObject(), "fired");
    actions->actionsList->actions.push_back(step);
    auto timeline = Timeline("ActionsTrack", R"({"start": 0.5}, {"start": 2})");
    // Bound through its object: the track takes the object's Actions.
    engine::PlayableDirector* director = Director(timeline.get(), actions->gameObject());
    director->Play();
    Frames(10);  // to 1.0: the first clip fired on its first frame only
    EXPECT_EQ(Count("fired"), 1);
    EXPECT_EQ(step->lastTarget.Get(), director->gameObject());
    EXPECT_EQ(step->lastParameterCount, 0u);
    Frames(20);
    EXPECT_EQ(Count("fired"), 2);
}

TEST_F(TimelineTracksTest, AClipOnAnUnboundTrackFiresNothingAndStaysArmedForABinding) {
    Actions* actions = MakeActions("Scripted", {});
    actions->actionsList->actions.push_back(Step(actions->gameObject(), "fired"));
    auto timeline = Timeline("ActionsTrack", R"({"start": 0.5, "duration": 2})");
    engine::PlayableDirector* director = Director(timeline.get(), nullptr);
    director->Play();
    Frames(10);
    EXPECT_EQ(Count("fired"), 0);
    // Bound while the clip plays: it fires on the next processed frame, once.
    director->SetGenericBinding("T", actions);
    Frames(1);
    EXPECT_EQ(Count("fired"), 1);
    Frames(5);
    EXPECT_EQ(Count("fired"), 1);
}

TEST_F(TimelineTracksTest, AClipStartedAndNotProcessedFiresOnceOnItsNextProcessedFrame) {
    Actions* actions = MakeActions("Scripted", {});
    actions->actionsList->actions.push_back(Step(actions->gameObject(), "fired"));
    auto timeline = Timeline("ActionsTrack", R"({"start": 1, "duration": 0.5})");
    engine::PlayableDirector* director = Director(timeline.get(), nullptr);
    // Started without a binding (armed, not fired), then started again once bound.
    director->Play();
    director->SetTime(1.2);
    director->SetTime(0.2);
    director->SetGenericBinding("T", actions);
    director->SetTime(1.3);
    EXPECT_EQ(Count("fired"), 1);
    // A clip shorter than the frame that passes over it still fires, once.
    director->SetTime(0.95);
    Frames(1);
    EXPECT_EQ(Count("fired"), 2);
}

TEST_F(TimelineTracksTest, ScrubbingBackOverAClipFiresItAgain) {
    Actions* actions = MakeActions("Scripted", {});
    actions->actionsList->actions.push_back(Step(actions->gameObject(), "fired"));
    auto timeline = Timeline("ActionsTrack", R"({"start": 1})");
    engine::PlayableDirector* director = Director(timeline.get(), actions);
    director->Play();
    Frames(25);
    EXPECT_EQ(Count("fired"), 1);
    director->SetTime(0.5);
    EXPECT_EQ(Count("fired"), 1);
    Frames(6);
    EXPECT_EQ(Count("fired"), 2);
    director->SetTime(2.5);
    director->SetTime(1.5);  // back into the clip: a new start
    EXPECT_EQ(Count("fired"), 3);
}

TEST_F(TimelineTracksTest, FiredActionsFollowTheRunningAndBlockingRules) {
    // A blocking list that takes 15 frames, fired by clips at 0.5 and 1.0: the second start
    // comes while the list still runs and is dropped.
    Actions* slow = MakeActions("Slow", {});
    StepAction* wait = Step(slow->gameObject(), "slow", false);
    wait->waitFrames = 15;
    slow->actionsList->actions.push_back(wait);
    slow->runInBackground = false;
    auto timeline = Timeline("ActionsTrack", R"({"start": 0.5, "duration": 0.3}, {"start": 1, "duration": 0.3})");
    engine::PlayableDirector* director = Director(timeline.get(), slow);
    // A second blocking list fired by another timeline while the first one blocks: dropped too.
    Actions* other = MakeActions("Other", {});
    other->actionsList->actions.push_back(Step(other->gameObject(), "other"));
    other->runInBackground = false;
    auto second = Timeline("ActionsTrack", R"({"start": 0.7})");
    engine::PlayableDirector* rival = Director(second.get(), other);
    director->Play();
    rival->Play();
    Frames(14);
    EXPECT_EQ(Count("slow"), 1);
    EXPECT_EQ(Count("other"), 0);
    EXPECT_TRUE(Actions::IS_BLOCKING_ACTION_RUNNING);
    Frames(10);
    EXPECT_FALSE(Actions::IS_BLOCKING_ACTION_RUNNING);
    // Once it is done, scrubbing back fires it again.
    director->SetTime(0.6);
    EXPECT_EQ(Count("slow"), 2);
}

TEST_F(TimelineTracksTest, ConditionsAndTriggerClipsFireTheirComponents) {
    engine::GameObject* go = engine::GameObject::Create("Logic");
    auto* conditions = go->AddComponent<Conditions>();
    auto* trigger = go->AddComponent<Trigger>();
    int interactions = 0;
    engine::GameObject* invoker = nullptr;
    conditions->onInteract.AddListener([&] { ++interactions; });
    trigger->onExecute.AddListener([&](engine::GameObject* by) { invoker = by; });

    auto ct = Timeline("ConditionsTrack", R"({"start": 0.2})");
    auto tt = Timeline("Orvane.Playables.TriggerTrack", R"({"start": 0.4})");
    engine::PlayableDirector* a = Director(ct.get(), go);
    engine::PlayableDirector* b = Director(tt.get(), trigger);
    a->Play();
    b->Play();
    Frames(10);
    EXPECT_EQ(interactions, 1);
    EXPECT_EQ(invoker, b->gameObject());
}

TEST_F(TimelineTracksTest, ActionTimelinePlaysPausesAndStopsAlsoFromInsideAClip) {
    auto timeline = Timeline("ActionsTrack", R"({"start": 1})");
    Actions* stopper = MakeActions("Stopper", {});
    engine::PlayableDirector* director = Director(timeline.get(), stopper);
    auto* stop = stopper->gameObject()->AddComponent<Orvane::Core::ActionTimeline>();
    stop->director = director;
    stop->operation = Orvane::Core::ActionTimeline::Operation::Stop;
    stopper->actionsList->actions.push_back(stop);

    auto* control = engine::GameObject::Create("Control")->AddComponent<Orvane::Core::ActionTimeline>();
    Orvane::Core::ActionArray list{engine::Ref<Orvane::Core::IAction>(control)};
    control->InstantExecute(nullptr, list, 0);  // no director: nothing
    control->director = director;
    control->InstantExecute(nullptr, list, 0);
    EXPECT_TRUE(director->isPlaying());
    control->operation = Orvane::Core::ActionTimeline::Operation::Pause;
    control->InstantExecute(nullptr, list, 0);
    Frames(3);
    EXPECT_EQ(director->time(), 0);
    control->operation = Orvane::Core::ActionTimeline::Operation::Play;
    control->InstantExecute(nullptr, list, 0);
    Frames(12);  // the clip at 1 s stops the timeline that fired it
    EXPECT_FALSE(director->isPlaying());
    EXPECT_EQ(director->time(), 0);
}
