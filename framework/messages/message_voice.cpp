/*
 * Plays message voices one at a time on a single audio source, which Source creates when PlayVoice
 * first needs it and keeps in source_ for StopVoice to check.
 */
#include "framework/messages/message_voice.h"

#include "engine/audio/audio_mixer_group.h"
#include "engine/core/game_object.h"
#include "framework/core/databases.h"

namespace Orvane::Messages {

ENGINE_DEFINE_TYPE(MessageVoice, "Orvane.Messages.MessageVoice") {}

engine::AudioSource* MessageVoice::Source() {
    // An empty ref means that no source was made yet or that it has been destroyed; either way a
    // new one is added.
    if (engine::AudioSource* source = source_.Get()) return source;
    engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    if (auto* general = Orvane::Core::DatabaseGeneral::Load())
        source->outputAudioMixerGroup = general->voiceAudioMixer.As<engine::AudioMixerGroup>();
    source_ = source;
    return source;
}

void MessageVoice::PlayVoice(engine::AudioClip* clip) {
    if (!clip) return;
    MessageVoice* voice = Instance();
    if (!voice) return;
    engine::AudioSource* source = voice->Source();
    source->Stop();
    source->clip = clip;
    source->volume = 1;
    source->Play();
}

void MessageVoice::StopVoice(engine::AudioClip* clip) {
    MessageVoice* voice = Existing();
    if (!clip || !voice) return;
    // Read directly and not through Source(), which would add a source just to stop it.
    engine::AudioSource* source = voice->source_.Get();
    // A message that ends late may ask to stop a clip that has already been replaced, and must not
    // cut off the newer one.
    if (source && source->clip.Get() == clip) source->Stop();
}

}  // namespace Orvane::Messages
