// The timeline player: reading timeline files, which clips start, play and stop on each frame
// (also those passed over between two frames), wrap modes, scrubbing, bindings, activation.
#include "engine/timeline/playable_director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/timeline/activation_track.h"

using namespace engine;

namespace {

// Checks the timeline player by what its clips are told, and when. A RecordingTrack makes
// RecordingAssets, each asset creates a RecordingBehaviour, and that appends a line to the shared
// Trace for every play, pause and frame call. Tests advance a director with engine frames or
// SetTime and compare the lines, so both the calls and their order matter. Labels must be in place
// before the behaviours are created, which the fixture's Director helper sees to. The TimelineFile
// tests need no engine and only read JSON.
constexpr double DT = 0.1;

// One list for the whole process, built on first use. It outlives a test, so the fixture clears it
// in SetUp, and tests clear it again to look at a single stretch of time.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Records every notification as "clip:what@time[:bound]".
class RecordingBehaviour : public PlayableBehaviour {
public:
    // The local time of the latest frame call from any clip, kept unrounded because the trace
    // shows one decimal. It is static because tests never hold the behaviour itself, and -1 means
    // no frame has been processed yet.
    static inline double lastClipTime = -1;

    explicit RecordingBehaviour(std::string clip) : clip_(std::move(clip)) {}
    void OnBehaviourPlay(const FrameData& info) override { Trace().push_back(clip_ + ":play@" + Time(info)); }
    void OnBehaviourPause(const FrameData& info) override { Trace().push_back(clip_ + ":pause@" + Time(info)); }
    void ProcessFrame(const FrameData& info, Object* bound) override {
        lastClipTime = info.clipTime;
        Trace().push_back(clip_ + ":frame@" + Time(info) + (bound ? ":" + bound->name : ""));
    }

private:
    static std::string Time(const FrameData& info) {
        char text[32];
        // Rounds to one decimal, so expected strings can differ from the exact time: 2.07 is
        // written as 2.1.
        std::snprintf(text, sizeof text, "%.1f", info.time);
        return text;
    }
    std::string clip_;
};

class RecordingAsset : public PlayableAsset {
    ENGINE_OBJECT(RecordingAsset, PlayableAsset)
public:
    std::string label;
    template <class V> void Reflect(V& v) { v("label", label); }
    std::shared_ptr<PlayableBehaviour> CreatePlayable(TimelineGraph&, GameObject*) override {
        // The behaviour gets its own copy of the label, so a label changed after this call doesn't
        // reach the trace.
        return std::make_shared<RecordingBehaviour>(label);
    }
};

class RecordingTrack : public TrackAsset {
    ENGINE_OBJECT(RecordingTrack, TrackAsset)
public:
    // The kind of object this track accepts. The binding test relies on it for both the component
    // that stands for its object and the warning about a wrong kind.
    const TypeInfo* BindingType() const override { return &GameObject::StaticType(); }

protected:
    ObjectPtr<PlayableAsset> CreateClipAsset() override { return MakeObject<RecordingAsset>(); }
    // Supplies defaults that the file's own values replace. A clip with only a start becomes
    // "Recorded" and lasts 1 s, which is why clip a below, given no duration, ends exactly where b
    // starts.
    void OnCreateClip(TimelineClip& clip) override {
        clip.displayName = "Recorded";
        clip.duration = 1;
    }
};

}  // namespace

ENGINE_DEFINE_TYPE(RecordingAsset, "Tests.RecordingAsset") {}
// The JSON in these tests names the track as RecordingTrack, without the "Tests." prefix.
ENGINE_DEFINE_TYPE(RecordingTrack, "Tests.RecordingTrack") {}

namespace {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { Trace().clear(); }

    // Track "Rec": clips a [1, 2) and b [2, 2.05) (shorter than a frame); 3 s long.
    ObjectPtr<TimelineAsset> Timeline(const std::string& extra = "") {
        // The extra text lands inside the tracks array right after the first track, so it has to
        // begin with a comma.
        return TimelineAsset::Load(ParseJson(R"({"format": "busdefense-timeline/1", "duration": 3, "tracks": [
            {"type": "RecordingTrack", "name": "Rec", "clips": [
              {"start": 1, "displayName": "a"}, {"start": 2, "duration": 0.05, "displayName": "b"}]})" +
                                                 extra + "]}",
                                             "cut.timeline.json"),
                                   "cut.timeline.json");
    }
    // Copies each clip's displayName into its asset, since the trace prints the asset's label
    // while the files set only the display name. Assets of other kinds are skipped by the cast.
    static void Label(TimelineAsset& timeline) {
        for (auto& track : timeline.tracks)
            for (TimelineClip& clip : track->clips)
                if (auto* r = dynamic_cast<RecordingAsset*>(clip.asset.get())) r->label = clip.displayName;
    }
    // Labels the clips, then sets up the director on an inactive object so that nothing starts
    // before the test calls Play. With bind false, "Rec" stays unbound, or the test binds
    // something of its own.
    PlayableDirector* Director(TimelineAsset* timeline, bool bind = true) {
        Label(*timeline);
        GameObject* go = GameObject::Create("Director");
        go->SetActive(false);
        auto* director = go->AddComponent<PlayableDirector>();
        director->playableAsset = timeline;
        director->playOnAwake = false;
        if (bind) director->SetGenericBinding("Rec", GameObject::Create("Target"));
        go->SetActive(true);
        return director;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }

    Engine engine;
};

}  // namespace

TEST(TimelineFile, ReadsTracksAndClipsWithTheTrackDefaults) {
    auto timeline = TimelineAsset::Load(ParseJson(R"({"format": "busdefense-timeline/1", "tracks": [
        {"type": "RecordingTrack", "name": "Rec", "clips": [{"start": 0.5}, {"start": 2, "duration": 3, "displayName": "x", "asset": {"label": "payload"}}]},
        {"type": "ActivationTrack", "name": "Sign", "postPlaybackState": 1, "clips": [{"start": 1}]}]})",
                                                  "t.timeline.json"),
                                        "t.timeline.json");
    ASSERT_EQ(timeline->tracks.size(), 2u);
    const TrackAsset& rec = *timeline->tracks[0];
    EXPECT_EQ(rec.trackName, "Rec");
    ASSERT_EQ(rec.clips.size(), 2u);
    EXPECT_EQ(rec.clips[0].displayName, "Recorded");
    EXPECT_EQ(rec.clips[0].duration, 1);
    EXPECT_NE(dynamic_cast<RecordingAsset*>(rec.clips[0].asset.get()), nullptr);
    // The file gives this clip no asset, so the track has to create one itself.
    EXPECT_EQ(rec.clips[1].displayName, "x");
    EXPECT_EQ(static_cast<RecordingAsset*>(rec.clips[1].asset.get())->label, "payload");
    auto* sign = dynamic_cast<ActivationTrack*>(timeline->tracks[1].get());
    ASSERT_NE(sign, nullptr);
    // The file's number 1 is read as the enum value Inactive.
    EXPECT_EQ(sign->postPlaybackState, ActivationTrack::PostPlaybackState::Inactive);
    EXPECT_EQ(sign->clips[0].displayName, "Active");
    // The file sets no duration, so the latest clip end counts: the recording track ends at 2 + 3
    // = 5, the activation clip at 1 + 5 = 6.
    EXPECT_DOUBLE_EQ(timeline->duration(), 6);  // the activation clip keeps the default 5 s
    EXPECT_EQ(timeline->FindTrack("Sign"), sign);
}

TEST(TimelineFile, BadFilesNameTheFileTrackAndClip) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is matched as a substring. Where the entry is just "track 0: " or "track 0
    // ('S'), clip 0: ", only the reported place is checked, not the wording of the cause.
    for (
        const Case& c : {
            Case{R"({"format": "busdefense-timeline/2"})", "t.timeline.json: \"format\" must be"},
            Case{R"({"format": "busdefense-timeline/1", "speed": 2})", "unknown field \"speed\""},
            Case{R"({"format": "busdefense-timeline/1", "tracks": [{"name": "x"}]})",
                 "track 0: a track needs a \"type\""},
            Case{R"({"format": "busdefense-timeline/1", "tracks": [{"type": "NoSuchTrack"}]})", "track 0: "},
            Case{R"({"format": "busdefense-timeline/1", "tracks": [{"type": "GameObject"}]})", "is not a track type"},
            Case{R"({"format": "busdefense-timeline/1", "tracks": [{"type": "ActivationTrack", "colour": 1}]})",
                 "track 0: "},
            Case{
                R"({"format": "busdefense-timeline/1", "tracks": [{"type": "ActivationTrack", "name": "S", "clips": [{"start": 1}, {"start": -1}]}]})",
                "track 0 ('S'), clip 1: a clip needs a start of 0 or more"},
            Case{
                R"({"format": "busdefense-timeline/1", "tracks": [{"type": "ActivationTrack", "name": "S", "clips": [{"begin": 1}]}]})",
                "track 0 ('S'), clip 0: "},
            Case{
                R"({"format": "busdefense-timeline/1", "tracks": [{"type": "RecordingTrack", "name": "R", "clips": [{"asset": {"colour": 2}}]}]})",
                "track 0 ('R'), clip 0: "},
        }) {
        SCOPED_TRACE(c.json);
        try {
            TimelineAsset::Load(ParseJson(c.json, "t.timeline.json"), "t.timeline.json");
            // Reached only if the bad file loaded without throwing.
            ADD_FAILURE() << "loaded";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(DirectorTest, ClipsStartPlayAndStopAsTheTimePasses) {
    auto timeline = Timeline();
    PlayableDirector* director = Director(timeline.get());
    director->Play();
    Step(9);  // 0.9
    EXPECT_TRUE(Trace().empty());
    Step(2);  // 1.0, 1.1
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:play@1.0", "a:frame@1.0:Target", "a:frame@1.1:Target"}));
    Trace().clear();
    Step(9);  // to 2.0: a ends; b begins
    // Stops the test if there are fewer entries, because end() - 3 below would then be out of
    // range.
    ASSERT_GE(Trace().size(), 3u);
    // Only the last three entries are compared, as frames of a from 1.2 on come before them. The
    // outgoing clip is paused before the next one plays, even though both happen in the same
    // frame.
    EXPECT_EQ(std::vector<std::string>(Trace().end() - 3, Trace().end()),
              (std::vector<std::string>{"a:pause@2.0", "b:play@2.0", "b:frame@2.0:Target"}));
    Trace().clear();
    Step();  // 2.1: b is over
    // At 2.1 b has ended, so it gets its pause and no further frame.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"b:pause@2.1"}));
}

TEST_F(DirectorTest, AClipPassedOverBetweenTwoFramesStillPlaysOnce) {
    auto timeline = Timeline();
    PlayableDirector* director = Director(timeline.get());
    // Set before Play, this places the start. Play then begins a at 1.97, and the clear below
    // drops those entries.
    director->SetTime(1.97);
    director->Play();
    Trace().clear();
    Step();  // 2.07: b was [2, 2.05)
    // The step goes from 1.97 to 2.07 and jumps over all of b, which still gets play, one frame
    // and pause. All carry the time of the frame, 2.07 written as 2.1, not the clip's own start
    // and end.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:pause@2.1", "b:play@2.1", "b:frame@2.1:Target", "b:pause@2.1"}));
}

TEST_F(DirectorTest, WrapModesAtTheEnd) {
    {
        SCOPED_TRACE("None stops and goes back to the start");
        auto timeline = Timeline();
        PlayableDirector* director = Director(timeline.get());
        int stops = 0;
        director->stopped.AddListener([&] { ++stops; });
        director->Play();
        // 31 frames make 3.1 s, just past the 3 s end.
        Step(31);
        EXPECT_FALSE(director->isPlaying());
        EXPECT_EQ(director->time(), 0);
        EXPECT_EQ(stops, 1);
    }
    {
        SCOPED_TRACE("Hold stays on the last frame, playing, and a clip that reaches the end stays on");
        // Clip e ends at 3, together with the timeline. Its track "End" has no binding, so its
        // entries carry no target name.
        auto timeline = Timeline(
            R"(, {"type": "RecordingTrack", "name": "End", "clips": [{"start": 2.5, "duration": 0.5, "displayName": "e"}]})");
        PlayableDirector* director = Director(timeline.get());
        director->extrapolationMode = DirectorWrapMode::Hold;
        director->Play();
        // 4 s of frames against a 3 s timeline: the time must stop at 3 while frames go on.
        Step(40);
        EXPECT_TRUE(director->isPlaying());
        EXPECT_DOUBLE_EQ(director->time(), 3);
        EXPECT_EQ(Trace().back(), "e:frame@3.0");
        // Holding at the end must not count as leaving the clip, although 3.0 is where e ends.
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "e:pause@3.0"), 0);
    }
    {
        SCOPED_TRACE("Loop starts the clips over");
        Trace().clear();
        auto timeline = Timeline();
        PlayableDirector* director = Director(timeline.get());
        director->extrapolationMode = DirectorWrapMode::Loop;
        director->Play();
        Step(45);  // 4.5 = 1.5 into the second pass
        EXPECT_TRUE(director->isPlaying());
        EXPECT_NEAR(director->time(), 1.5, 1e-6);
        // 4.5 s is one full pass of 3 s plus 1.5 s. Clip a starts in both passes, b only in the
        // first, since the second hasn't reached 2.
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "a:play@1.0"), 2);
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "b:play@2.0"), 1);
    }
}

TEST_F(DirectorTest, ScrubbingBackOverAClipStartsItAgain) {
    auto timeline = Timeline();
    PlayableDirector* director = Director(timeline.get());
    director->Play();
    director->SetTime(1.5);
    director->SetTime(1.7);  // still inside a: it keeps playing
    // Clip time is the director's time minus the clip's start: 1.7 - 1 = 0.7.
    EXPECT_NEAR(RecordingBehaviour::lastClipTime, 0.7, 1e-9);
    // Leaving a backwards pauses it, stamped with the new time 0.5, and that is why entering at
    // 1.2 counts as a fresh play.
    director->SetTime(0.5);
    director->SetTime(1.2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:play@1.5", "a:frame@1.5:Target", "a:frame@1.7:Target",
                                                 "a:pause@0.5", "a:play@1.2", "a:frame@1.2:Target"}));
    // Paused, a scrub still processes; stopped, it only places the next start.
    director->Pause();
    Trace().clear();
    director->SetTime(1.4);
    // Three frames while paused add nothing, so the single entry below comes from SetTime alone.
    Step(3);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:frame@1.4:Target"}));
    director->Stop();
    // Stop closes the clip that was still open, at the time where it stood.
    EXPECT_EQ(Trace().back(), "a:pause@1.4");
    Trace().clear();
    director->SetTime(2.5);
    EXPECT_TRUE(Trace().empty());
    director->Play();
    EXPECT_TRUE(Trace().empty());  // nothing plays at 2.5
    // Play keeps the time set while stopped and doesn't return to 0.
    EXPECT_DOUBLE_EQ(director->time(), 2.5);
    EXPECT_DOUBLE_EQ(director->duration(), 3);
}

TEST_F(DirectorTest, BindingsByKindAndTheUnscaledClock) {
    auto timeline = Timeline();
    PlayableDirector* unbound = Director(timeline.get(), false);
    unbound->timeUpdateMode = TimelineUpdateMode::UnscaledGameTime;
    // Freezes scaled time, so only a director on the unscaled clock can advance in Step.
    engine.time().timeScale = 0;
    unbound->SetTime(0.95);
    unbound->Play();
    Step();
    // 0.95 + 0.1 = 1.05, written as 1.1.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:play@1.1", "a:frame@1.1"}));

    // A component stands for its object; a GameObject track bound to the object works as it is.
    Trace().clear();
    // No more frames are stepped from here on, so the first director, still playing, adds nothing
    // to the trace. Play itself processes the current time, which is how entries appear without a
    // Step.
    auto* other = Director(timeline.get(), false);
    GameObject* target = GameObject::Create("Holder");
    other->SetGenericBinding("Rec", target->transform());
    other->SetTime(1);
    other->Play();
    EXPECT_EQ(Trace().back(), "a:frame@1.0:Holder");

    // Something of another kind is reported once and fires as unbound.
    Trace().clear();
    LogCapture log;
    auto* wrong = Director(timeline.get(), false);
    // The timeline is an engine object but no GameObject. Its name in the warning, 'cut', matches
    // the start of its file name.
    wrong->SetGenericBinding("Rec", timeline.get());
    wrong->SetTime(1);
    wrong->Play();
    // A second evaluation inside the same clip, so the warning count of 1 proves that it isn't
    // repeated per frame.
    wrong->SetTime(1.2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a:play@1.0", "a:frame@1.0", "a:frame@1.2"}));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "track 'Rec' needs a GameObject, but is bound to 'cut'"));
}

TEST_F(DirectorTest, ActivationShowsTheObjectDuringItsClipsAndRevertsAfter) {
    auto timeline = TimelineAsset::Load(ParseJson(R"({"format": "busdefense-timeline/1", "duration": 2, "tracks": [
        {"type": "ActivationTrack", "name": "Sign", "clips": [{"start": 0.5, "duration": 0.5}]}]})",
                                                  "a.timeline.json"),
                                        "a.timeline.json");
    GameObject* sign = GameObject::Create("Sign");
    // The state before playback is hidden, so that is what Stop has to bring back.
    sign->SetActive(false);
    // This timeline has no "Rec" track, so the helper's default binding is left out.
    auto* director = Director(timeline.get(), false);
    director->SetGenericBinding("Sign", sign);
    director->Play();
    std::vector<bool> shown;
    for (int i = 0; i < 12; ++i) {
        Step();
        shown.push_back(sign->activeSelf());
    }
    // Frames at 0.1 .. 1.2: shown at 0.5 .. 0.9.
    EXPECT_EQ(shown,
              (std::vector<bool>{false, false, false, false, true, true, true, true, true, false, false, false}));
    // Playback is still running, at 1.2 of 2 s. Going back inside the clip means Stop has to undo
    // an activation in progress.
    director->SetTime(0.7);
    EXPECT_TRUE(sign->activeSelf());
    director->Stop();
    EXPECT_FALSE(sign->activeSelf());  // reverted to how it was
}

TEST_F(DirectorTest, PlayOnAwakeStartsAtTheFirstFrameAndPlayNeedsATimeline) {
    auto timeline = Timeline();
    // The Director helper turns playOnAwake off, so this test repeats its steps by hand, labels
    // included, and leaves the default on.
    Label(*timeline);
    GameObject* go = GameObject::Create("Director");
    go->SetActive(false);
    auto* director = go->AddComponent<PlayableDirector>();
    director->playableAsset = timeline.get();
    director->initialTime = 1;
    go->SetActive(true);
    // Activation alone doesn't start it; the first engine frame does.
    EXPECT_FALSE(director->isPlaying());
    Step();
    EXPECT_TRUE(director->isPlaying());
    // The first entry reads 1.0 and not 1.1: the starting frame plays at initialTime before any
    // step is added.
    EXPECT_EQ(Trace().front(), "a:play@1.0");
    LogCapture log;
    auto* empty = Director(timeline.get());
    // Taken away after setup, because the helper needs a timeline to label.
    empty->playableAsset = nullptr;
    empty->Play();
    EXPECT_TRUE(log.Contains(LogType::Warning, "has no timeline to play"));
}
