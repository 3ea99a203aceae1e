// The null back end: playback advances on the game clock, and nothing is heard.
#include "engine/audio/audio_backend.h"

#include <cmath>

namespace engine {

void NullAudioBackend::Update(std::span<AudioVoice* const> voices, const AudioListenerState& listener,
                              double deltaTime) {
    for (AudioVoice* voice : voices) {
        // Cleared even for a paused voice: samplePosition is the only position kept here, so a
        // seek has already taken effect.
        voice->positionChanged = false;
        if (voice->paused || listener.paused || !voice->playing) continue;
        const double frames = voice->clip ? voice->clip->samples() : 0;
        if (frames <= 0) {
            voice->playing = false;
            continue;
        }
        double at = voice->samplePosition + deltaTime * voice->pitch * voice->clip->frequency();
        if (voice->loop) {
            // fmod keeps the sign of its input, so backwards play needs the shift: in a 100-frame
            // clip, -30 becomes 70 and 230 becomes 30.
            at = std::fmod(at, frames);
            if (at < 0) at += frames;
        } else if (at >= frames || at < 0) {
            voice->playing = false;
            at = 0;
        }
        voice->samplePosition = at;
    }
}

}  // namespace engine
