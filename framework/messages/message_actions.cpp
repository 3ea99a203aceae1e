/*
 * Runs the two message steps of an action list as coroutines. Each starts its optional voice clip,
 * shows the text, waits on the game clock until the time is up or Stop sets forceStop, and then
 * stops the voice. The panel step also hides the panel, while a floating message is left to close
 * on the schedule of FloatingMessageManager.
 */
#include "framework/messages/message_actions.h"

#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "framework/audio/audio_manager.h"
#include "framework/core/databases.h"
#include "framework/messages/floating_message_manager.h"
#include "framework/messages/simple_message_manager.h"

namespace Orvane::Messages {

ENGINE_DEFINE_TYPE(MessageAction, "Orvane.Messages.MessageAction") {}
ENGINE_DEFINE_TYPE(ActionSimpleMessageShow, "Orvane.Messages.ActionSimpleMessageShow") {}
ENGINE_DEFINE_TYPE(ActionFloatingMessage, "Orvane.Messages.ActionFloatingMessage") {}

namespace {

// Voices speak on the audio manager's voice ring, through the general settings' voice group.
void PlayVoice(engine::AudioClip* clip) {
    Orvane::Core::AudioManager* audio = Orvane::Core::AudioManager::Instance();
    if (!audio) return;
    engine::AudioMixerGroup* group = nullptr;
    if (auto* general = Orvane::Core::DatabaseGeneral::Load())
        group = general->voiceAudioMixer.As<engine::AudioMixerGroup>().Get();
    audio->PlayVoice(clip, 0, 1, group);
}

void StopVoice(engine::AudioClip* clip) {
    // Existing is enough here: without an audio manager there is no voice to stop.
    if (Orvane::Core::AudioManager* audio = Orvane::Core::AudioManager::Existing()) audio->StopVoice(clip, 0);
}

// Past start + seconds on the game clock (with the scheduler's tolerance), or stopped.
engine::WaitUntil GameTimeOrStop(float seconds, const bool& forceStop) {
    const double stopTime = engine::Time::timeAsDouble() + seconds;
    // The flag is captured by reference so that a Stop during the wait is seen at the next check;
    // it must therefore outlive the wait, as the action's own member does. The stop time is
    // copied: 2 seconds started at 10 end at the first check past 12.
    return engine::WaitUntil{[stopTime, &forceStop] {
        return engine::Time::timeAsDouble() > stopTime + engine::Scheduler::TIME_EPSILON || forceStop;
    }};
}

}  // namespace

engine::Routine ActionSimpleMessageShow::Execute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    // A flag left set by an earlier Stop would end the new wait at once.
    forceStop = false;
    // Kept for this run, so that the clip stopped after the wait is the one that was started even
    // if audioClip changes meanwhile.
    engine::Ref<engine::AudioClip> clip = audioClip;
    if (clip) PlayVoice(clip.Get());
    if (SimpleMessageManager* manager = SimpleMessageManager::Instance()) manager->ShowText(message.GetText(), color);
    co_yield GameTimeOrStop(time, forceStop);
    if (clip) StopVoice(clip.Get());
    // The panel that showed it; a scene loaded meanwhile took it away, and there is none to close.
    if (SimpleMessageManager* manager = SimpleMessageManager::Existing()) manager->HideText();
    co_yield 0;
}

engine::Routine ActionFloatingMessage::Execute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    forceStop = false;
    engine::Transform* on = target.GetTransform(invoker);
    // Without a target neither the voice nor the text starts, and the step ends without waiting
    // for its time.
    if (!on) {
        co_yield 0;
        co_return;
    }
    engine::Ref<engine::AudioClip> clip = audioClip;
    if (clip) PlayVoice(clip.Get());
    FloatingMessageManager::Show(message.GetText(), color, on, offset, time);
    co_yield GameTimeOrStop(time, forceStop);
    if (clip) StopVoice(clip.Get());
    co_yield 0;
}

}  // namespace Orvane::Messages
