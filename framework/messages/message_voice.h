// Speaks the voice clips of messages through one audio source routed to the general settings'
// voice group. It stands in for the audio manager's voice channel until that exists.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "framework/core/singleton.h"

namespace Orvane::Messages {

class MessageVoice : public Orvane::Core::Singleton<MessageVoice> {
    ENGINE_OBJECT(MessageVoice, Orvane::Core::Singleton<MessageVoice>)
public:
    // Plays the clip from its start at full volume, replacing the voice that was speaking.
    static void PlayVoice(engine::AudioClip* clip);
    // Stops the clip when it is the one speaking; another clip goes on.
    static void StopVoice(engine::AudioClip* clip);

    engine::AudioSource* Source();

private:
    engine::Ref<engine::AudioSource> source_;
};

}  // namespace Orvane::Messages
