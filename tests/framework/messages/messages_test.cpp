// On-screen and floating messages through their actions, with the shipped default templates:
// order and durations, two messages sharing the panel, stopping, slow motion, floating texts
// that follow their object and go away on real time, and the voice clip.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_manager.h"
#include "framework/core/actions.h"
#include "framework/core/hooks.h"
#include "framework/core/iactions_list.h"
#include "framework/messages/floating_message_manager.h"
#include "framework/messages/look_at_constraint.h"
#include "framework/messages/message_actions.h"
#include "framework/messages/message_animator.h"
#include "framework/messages/simple_message_manager.h"
#include "tests/framework/localization/localization_fixture.h"

namespace localization_test {
namespace {

using namespace Orvane::Messages;
using Orvane::Core::Actions;
using Orvane::Localization::LocString;

class MessagesTest : public LocalizationTest {
protected:
    void SetUp() override {
        UseTable({Language::English, Language::German}, {{1, {{Language::German, "Achtung!"}}}});
        // The flag is static, so a test that ended with its panel open would otherwise pass that
        // state on to the next.
        SimpleMessageManager::MESSAGE_STATE_OPEN = false;
    }

    // The listener keeps the pointer, so the `finished` variable must live as long as the list can
    // still end.
    Actions* List(const char* name, std::vector<Orvane::Core::IAction*> actions, bool* finished = nullptr) {
        Actions* list = engine::GameObject::Create(name)->AddComponent<Actions>();
        for (auto* action : actions) list->actionsList->actions.emplace_back(action);
        if (finished) list->onFinish.AddListener([finished] { *finished = true; });
        return list;
    }
    ActionSimpleMessageShow* Simple(engine::GameObject* on, const char* text, float time, int key = 0) {
        auto* action = on->AddComponent<ActionSimpleMessageShow>();
        action->message = LocString(text);
        action->message.translationID = key;
        action->time = time;
        return action;
    }
    // Frames stepped until `done`, at most `limit`.
    int StepUntil(const std::function<bool()>& done, int limit = 1000, double dt = 0.02) {
        int frames = 0;
        while (!done() && frames < limit) {
            engine.Step(dt);
            ++frames;
        }
        return frames;
    }
    // Uses Existing so that looking at the panel does not create it; the first test relies on the
    // message action having made it.
    SimpleMessageManager* Panel() { return SimpleMessageManager::Existing(); }
    // The placeholder lets a comparison fail with a readable text when there is no panel, instead
    // of following a null pointer.
    std::string PanelText() { return Panel() && Panel()->text ? Panel()->text->text : std::string("(no panel)"); }
    bool PanelOpen() { return Panel() && Panel()->messageAnimator && Panel()->messageAnimator->IsOpen(); }
};

TEST_F(MessagesTest, MessagesShowInOrderForTheirDurationsInTheCurrentLanguage) {
    Manager()->ChangeLanguage(Language::German);
    engine::GameObject* host = engine::GameObject::Create("Host");
    bool finished = false;
    // The first message has key 1 and appears as "Achtung!"; the second has key 0 and keeps its
    // authored text in German too.
    Actions* list = List("List", {Simple(host, "Watch out!", 1.0f, 1), Simple(host, "Second", 0.5f)}, &finished);
    list->Execute();
    ASSERT_NE(Panel(), nullptr) << "the panel is made from the shipped template";
    EXPECT_EQ(PanelText(), "Achtung!");
    EXPECT_TRUE(PanelOpen());

    // One second is 50 frames of 0.02 s. The tolerance of 0.05 s leaves room for two frames of
    // hand-over between the wait and the list.
    const int first = StepUntil([&] { return PanelText() == "Second"; });
    // The wait ends on the first frame past its time; the list moves on at the next one.
    EXPECT_NEAR(first * 0.02, 1.0, 0.05);
    EXPECT_TRUE(PanelOpen()) << "the second message follows without closing the panel";
    // Counted from the frame on which "Second" appeared, so about 25 frames.
    const int second = StepUntil([&] { return finished; });
    EXPECT_NEAR(second * 0.02, 0.5, 0.05);
    EXPECT_TRUE(PanelOpen());
    // Closed 0.1 s of game time after the last message.
    const int closing = StepUntil([&] { return !PanelOpen(); });
    EXPECT_NEAR(closing * 0.02, 0.1, 0.03);
    // The fade plays on real time and leaves the panel hidden.
    StepUntil([&] { return Panel()->messageAnimator->Visibility() == 0.0f; }, 100);
    EXPECT_EQ(Panel()->messageAnimator->gameObject()->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
}

TEST_F(MessagesTest, WaitsRunOnGameTimeLongerInSlowMotion) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    bool finished = false;
    List("List", {Simple(host, "Slow", 1.0f)}, &finished)->Execute();
    // At half speed a frame of 0.02 s brings 0.01 s of game time, so the one-second wait takes
    // about 100 frames, or 2 s.
    engine::Time::SetTimeScale(0.5f);
    const int frames = StepUntil([&] { return finished; });
    engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(frames * 0.02, 2.0, 0.05);

    // Frozen time keeps the message up.
    finished = false;
    List("Frozen", {Simple(host, "Frozen", 0.2f)}, &finished)->Execute();
    engine::Time::SetTimeScale(0.0f);
    // 100 frames are 2 s of real time, ten times the message's 0.2 s, so a wait on real time would
    // have ended long before.
    StepUntil([&] { return finished; }, 100);
    // The time scale is global, so it is put back before the checks and does not slow down later
    // tests.
    engine::Time::SetTimeScale(1.0f);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(PanelOpen());
}

// The first message starts at 0 s and ends near 0.4 s; the second starts at 0.1 s and would end
// near 1.1 s. The shared panel closes near 0.5 s, with the second message still having more than
// half of its time to go.
TEST_F(MessagesTest, ASecondMessageSharesThePanel) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    bool firstDone = false, secondDone = false;
    List("First", {Simple(host, "First", 0.4f)}, &firstDone)->Execute();
    StepUntil([] { return false; }, 5);
    List("Second", {Simple(host, "Second", 1.0f)}, &secondDone)->Execute();
    EXPECT_EQ(PanelText(), "Second");
    StepUntil([&] { return firstDone; });
    EXPECT_FALSE(secondDone);
    // The first message's hide closes the shared panel 0.1 s later, the second still waiting.
    const int closing = StepUntil([&] { return !PanelOpen(); }, 100);
    EXPECT_NEAR(closing * 0.02, 0.1, 0.03);
    EXPECT_FALSE(secondDone);
    // Closing hides the panel but leaves the last text in place.
    EXPECT_EQ(PanelText(), "Second");

    // A message shown within the 0.1 s keeps the panel open.
    bool thirdDone = false;
    List("Third", {Simple(host, "Third", 0.3f)}, &thirdDone)->Execute();
    StepUntil([&] { return thirdDone; });
    // Two frames are 0.04 s, well inside the 0.1 s before the third message's hide takes effect.
    StepUntil([] { return false; }, 2);
    List("Fourth", {Simple(host, "Fourth", 0.5f)})->Execute();
    // Ten frames are 0.2 s: past the moment when the third message would have closed the panel,
    // but short of the fourth's own 0.5 s.
    StepUntil([] { return false; }, 10);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(PanelText(), "Fourth");
}

TEST_F(MessagesTest, StopEndsTheWaitAndALaterRunWaitsAgain) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    ActionSimpleMessageShow* message = Simple(host, "Stoppable", 2.0f);
    bool finished = false;
    Actions* list = List("List", {message}, &finished);
    list->Execute();
    // 0.2 s into a wait of 2 s, so the end seen below can come from the stop and not from the
    // duration.
    StepUntil([] { return false; }, 10);
    message->Stop();
    EXPECT_LE(StepUntil([&] { return finished; }), 2) << "the wait's next test, then the list's end";

    finished = false;
    // The same action runs again. A stop request left over from the first run would end this wait
    // early instead of after about 100 frames.
    list->Execute();
    EXPECT_NEAR(StepUntil([&] { return finished; }) * 0.02, 2.0, 0.05);
}

// The voice is heard in the null back end's mix, on the audio manager's voice ring, scaled by
// the voice volume, and silent again once its message ends.
class MessageVoiceTest : public MessagesTest {
protected:
    void SetUp() override {
        MessagesTest::SetUp();
        // The fourth value is the voice volume. At 0.5 it halves the clip's level, so a mix that
        // ignored it would read 0.6 instead of 0.3.
        Orvane::Core::AudioManager::GLOBAL_VOLUMES = {1, 1, 1, 0.5f};
        capture.StartCapture(RATE, 1);
        engine::AudioSystem::SetBackend(&capture);
    }
    void TearDown() override {
        // The audio system holds a plain pointer to `capture`, a member of this fixture, so it has
        // to let go before the fixture is destroyed.
        engine::AudioSystem::SetBackend(nullptr);
        Orvane::Core::AudioManager::GLOBAL_VOLUMES = {1, 1, 1, 1};
    }
    // Three seconds of a constant level, so that the mix reads as that level.
    engine::ObjectPtr<engine::AudioClip> Voice() {
        // Three seconds outlast the longest message here, which is 2 s, so silence after a message
        // comes from a stop and not from the clip running out.
        auto clip = engine::AudioClip::Create("voice", 3 * RATE, 1, RATE);
        clip->SetData(std::vector<float>(3 * RATE, 0.6f), 0);
        return clip;
    }
    float Heard() {
        // Reads the newest sample of the last mixed buffer. With no buffer yet the answer is -1,
        // which cannot be mistaken for silence at 0.
        auto b = capture.lastBuffer();
        return b.empty() ? -1.0f : b.back();
    }
    // Needs an audio manager to exist already, so the tests call it after a voice has been asked
    // for. Slot 1 is where the first voice lands.
    static Orvane::Core::AudioBuffer& VoiceSlot() { return Orvane::Core::AudioManager::Existing()->voiceSources.at(1); }

    static constexpr int RATE = 8000;
    engine::NullAudioBackend capture;
};

TEST_F(MessageVoiceTest, ThePanelMessagesVoiceSpeaksOnTheVoiceRingWhileTheMessageIsUp) {
    engine::GameObject* host = engine::GameObject::Create("Host");
    ActionSimpleMessageShow* message = Simple(host, "Hello", 0.5f);
    auto clip = Voice();
    // The action is given a plain pointer; the local `clip` keeps the sound alive until the test
    // ends.
    message->audioClip = clip.get();
    bool finished = false;
    List("List", {message}, &finished)->Execute();
    ASSERT_NE(Orvane::Core::AudioManager::Existing(), nullptr) << "the voice asked for the audio manager";
    EXPECT_EQ(VoiceSlot().GetAudioClip(), clip.get());
    StepUntil([] { return false; }, 5);
    EXPECT_NEAR(Heard(), 0.6f * 0.5f, 1e-3) << "the clip's level times the voice volume";
    StepUntil([&] { return finished; });
    // Two further frames, so that the buffer read below was mixed after the voice stopped.
    StepUntil([] { return false; }, 2);
    EXPECT_FALSE(VoiceSlot().audio->isPlaying()) << "stopped with the message, before the clip's end";
    EXPECT_NEAR(Heard(), 0.0f, 1e-4);
}

TEST_F(MessageVoiceTest, AFloatingMessagesVoiceSpeaksUntilItsActionIsStopped) {
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    auto* message = walker->AddComponent<ActionFloatingMessage>();
    message->message = LocString("Brains...");
    message->time = 2.0f;
    message->target.gameObject = walker;
    auto clip = Voice();
    message->audioClip = clip.get();
    bool finished = false;
    List("List", {message}, &finished)->Execute();
    StepUntil([] { return false; }, 5);
    ASSERT_NE(Orvane::Core::AudioManager::Existing(), nullptr);
    EXPECT_EQ(VoiceSlot().GetAudioClip(), clip.get());
    EXPECT_NEAR(Heard(), 0.6f * 0.5f, 1e-3);
    // Stopped after 0.1 s of the 2 s, so both the list's end and the silence must follow from this
    // call.
    message->Stop();
    EXPECT_LE(StepUntil([&] { return finished; }), 2);
    StepUntil([] { return false; }, 2);
    EXPECT_FALSE(VoiceSlot().audio->isPlaying());
    EXPECT_NEAR(Heard(), 0.0f, 1e-4) << "stopped at once, not faded";
}

// ---- floating messages ------------------------------------------------------------------

class FloatingMessagesTest : public MessagesTest {
protected:
    // The action sits on `on` while the message hangs over `target`. They may differ, and a null
    // target is allowed, which the last test uses.
    ActionFloatingMessage* Floating(engine::GameObject* on, engine::GameObject* target, const char* text, float time) {
        auto* action = on->AddComponent<ActionFloatingMessage>();
        action->message = LocString(text);
        action->time = time;
        action->target.gameObject = target;
        return action;
    }
    engine::Camera* MakeCamera(bool hooked) {
        engine::GameObject* go = engine::GameObject::Create("Camera");
        go->transform()->SetPosition({0, 5, -10});
        auto* camera = go->AddComponent<engine::Camera>();
        if (hooked) go->AddComponent<Orvane::Core::HookCamera>();
        return camera;
    }
    // Takes the target's first child to be the message, so the target must have no other children.
    // The plain pointer is valid while the message lives; tests that wait for its end keep a Ref.
    static engine::GameObject* Bubble(engine::GameObject* target) {
        engine::Transform* t = target->transform();
        return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
    }
};

TEST_F(FloatingMessagesTest, FollowsAMovingObjectFacesTheCameraAndGoesAwayOnRealTime) {
    engine::Camera* camera = MakeCamera(true);
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    bool finished = false;
    List("List", {Floating(walker, walker, "Brains...", 1.0f)}, &finished)->Execute();
    engine::GameObject* bubble = Bubble(walker);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetComponentInChildren<engine::Text>()->text, "Brains...");
    EXPECT_EQ(bubble->GetComponent<engine::Canvas>()->worldCamera.Get(), camera);

    // The object moves before the frame is stepped, so the message must catch up within the same
    // frame: after the last pass, i = 19, both are at x = 1.9.
    for (int i = 0; i < 20; ++i) {
        walker->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
        engine.Step(0.02);
    }
    const engine::Vector3 at = bubble->transform()->position();
    EXPECT_NEAR(at.x, 1.9f, 1e-4f);
    EXPECT_NEAR(at.y, 2.0f, 1e-4f);  // the default offset above the object
    // Its back to the camera, as a world-space text reads.
    const engine::Vector3 away = (at - camera->transform()->position()).normalized();
    // The message's forward axis has to point along the line from the camera to it. A dot product
    // above 0.999 allows a deviation of less than three degrees.
    EXPECT_GT(engine::Vector3::Dot(bubble->transform()->forward(), away), 0.999f);

    // Slow motion stretches the list's wait but not the bubble's life.
    engine::Time::SetTimeScale(0.25f);
    // A Ref turns false once its object is destroyed, which a plain pointer cannot show.
    engine::Ref<engine::GameObject> alive = bubble;
    const int frames = StepUntil([&] { return !alive; }, 200);
    // The 20 frames stepped above belong to the message's life too, so about 30 more make up its
    // one real second.
    EXPECT_NEAR((frames + 20) * 0.02, 1.0, 0.05);
    // By now the list has had about 0.4 s at full speed and 0.6 s at a quarter, roughly 0.55 s of
    // its one second of game time.
    EXPECT_FALSE(finished);
    StepUntil([&] { return finished; });
    engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(finished);
}

TEST_F(FloatingMessagesTest, AShortMessageClosesAtOnce) {
    MakeCamera(true);
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    // Called directly, without an action or a list, so what is timed is the message's own life.
    FloatingMessageManager::Show("Ow", engine::Color::white, walker->transform(), {0, 2, 0}, 0.1f);
    engine::GameObject* bubble = Bubble(walker);
    ASSERT_NE(bubble, nullptr);
    engine.Step(0.02);
    EXPECT_FALSE(bubble->GetComponent<MessageAnimator>()->IsOpen()) << "closing from the first frame";
    engine::Ref<engine::GameObject> alive = bubble;
    // The message outlives its 0.1 s, as the closing still has to play: about 15 frames until the
    // object is gone.
    EXPECT_NEAR(StepUntil([&] { return !alive; }, 100) * 0.02, 0.3, 0.05);
}

TEST_F(FloatingMessagesTest, WithoutAHookAnyCameraServesAndWithoutACameraTheMessageStillEnds) {
    engine::Camera* camera = MakeCamera(false);
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    FloatingMessageManager::Show("Any camera", engine::Color::white, walker->transform(), {0, 2, 0}, 0.5f);
    engine::GameObject* bubble = Bubble(walker);
    ASSERT_NE(bubble, nullptr);
    // The camera carries no HookCamera here, so it has to be found in some other way.
    EXPECT_EQ(bubble->GetComponent<engine::Canvas>()->worldCamera.Get(), camera);
    auto* constraint = bubble->GetComponent<LookAtConstraint>();
    ASSERT_EQ(constraint->sources.size(), 1u);
    EXPECT_EQ(constraint->sources[0].sourceTransform.Get(), camera->transform());

    // The first message is still up and now has a destroyed camera as its source; it must end
    // normally as well.
    engine::Object::DestroyImmediate(camera->gameObject());
    engine::GameObject* lonely = engine::GameObject::Create("Lonely");
    FloatingMessageManager::Show("No camera", engine::Color::white, lonely->transform(), {0, 2, 0}, 0.5f);
    // With no camera left there is nothing to face, so the constraint is expected to be inactive
    // while the message is still shown.
    engine::Ref<engine::GameObject> alone = Bubble(lonely);
    ASSERT_TRUE(alone);
    EXPECT_FALSE(alone->GetComponent<LookAtConstraint>()->constraintActive);
    engine::Ref<engine::GameObject> first = bubble;
    // Waits for both messages to go, for at most 100 frames or 2 s, which is four times their
    // duration.
    StepUntil([&] { return !alone && !first; }, 100);
    EXPECT_FALSE(alone);
    EXPECT_FALSE(first);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(FloatingMessagesTest, AMissingOrVanishingTargetEndsQuietly) {
    MakeCamera(true);
    engine::GameObject* host = engine::GameObject::Create("Host");
    bool finished = false;
    ActionFloatingMessage* nowhere = Floating(host, nullptr, "Nobody", 2.0f);
    List("Nowhere", {nowhere}, &finished)->Execute();
    // The message asks for 2 s, but with no target there is nothing to wait for.
    EXPECT_LE(StepUntil([&] { return finished; }), 1) << "the list goes on at once";

    engine::GameObject* victim = engine::GameObject::Create("Victim");
    finished = false;
    List("Victim list", {Floating(host, victim, "Gone soon", 0.6f)}, &finished)->Execute();
    // Three frames let the message appear and the wait begin, so the target vanishes in the middle
    // of it.
    StepUntil([] { return false; }, 3);
    engine::Object::Destroy(victim);  // takes its message with it
    StepUntil([&] { return finished; });
    // Another 0.6 s, the full duration of the message, gives anything still tied to the destroyed
    // object time to log an error before the check.
    StepUntil([] { return false; }, 30);
    EXPECT_TRUE(finished);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace localization_test
