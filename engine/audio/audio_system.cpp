// The per-engine voice list and the audio step that hands it to the back end each frame.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/transform.h"

namespace engine {

namespace {

// Each engine's AudioWorld lists the voices its sources start, and one back end serves all the
// worlds of the process. Once per frame Step moves the mixer transitions, copies the sources'
// settings into their voices and hands the voices over; the back end can write position and
// `playing` back into them. Ending a voice takes two stages: something clears `playing`, then
// PruneStopped releases it from the back end and drops it from the list. The static list of worlds
// lets a change of back end reach every engine.
NullAudioBackend g_null;
IAudioBackend* g_backend = nullptr;

// Every engine's world, for handing voices over to a new back end.
std::vector<audio_detail::AudioWorld*>& Worlds() {
    static std::vector<audio_detail::AudioWorld*> worlds;
    return worlds;
}

}  // namespace

void AudioSystem::SetBackend(IAudioBackend* backend) {
    IAudioBackend& old = AudioSystem::backend();
    IAudioBackend& next = backend ? *backend : g_null;
    // Compares the back ends in effect, so passing none while the null one is in use changes
    // nothing and releases no voices.
    if (&old == &next) return;
    for (audio_detail::AudioWorld* world : Worlds()) world->HandOver(old);
    g_backend = backend;
}

IAudioBackend& AudioSystem::backend() { return g_backend ? *g_backend : g_null; }

std::vector<const AudioVoice*> AudioSystem::Voices() {
    std::vector<const AudioVoice*> out;
    if (audio_detail::AudioWorld* world = audio_detail::AudioWorld::Find())
        for (const auto& v : world->voices())
            if (v->playing) out.push_back(v.get());
    return out;
}

AudioListenerState AudioSystem::Listener() {
    audio_detail::AudioWorld* world = audio_detail::AudioWorld::Find();
    return world ? world->ListenerState() : AudioListenerState{};
}

namespace audio_detail {

AudioWorld::AudioWorld(Engine& engine) : engine_(engine) {
    // First in the frame, once the clocks have moved: what played during the last frame's time
    // is accounted before any behaviour reads time or isPlaying.
    engine.AddPhaseHook(FramePhase::Input, [this] { Step(); });
    Worlds().push_back(this);
}

AudioWorld::~AudioWorld() {
    std::erase(Worlds(), this);
    IAudioBackend& backend = AudioSystem::backend();
    for (const auto& v : voices_) {
        // A source may still share the voice after the world is gone; clearing the flag makes its
        // isPlaying false.
        v->playing = false;
        backend.Release(v->id);
    }
}

AudioWorld* AudioWorld::Get() { return CurrentLocal<AudioWorld>(); }

AudioWorld* AudioWorld::Find() { return FindCurrentLocal<AudioWorld>(); }

std::shared_ptr<SourceVoice> AudioWorld::Start(AudioSource& source, AudioClip& clip, bool oneShot, float volumeScale,
                                               double startSample) {
    // One counter for all engines, because the back end they share tells voices apart by id alone.
    static uint64_t nextId = 0;
    auto voice = std::make_shared<SourceVoice>();
    voice->id = ++nextId;
    voice->clip = ObjectPtr<AudioClip>(&clip);
    voice->samplePosition = startSample;
    voice->source = &source;
    voice->oneShot = oneShot;
    voice->volumeScale = volumeScale;
    // Fills in volume, pitch and position at once, so the voice is complete before the first step
    // hands it over.
    Sync(*voice);
    voices_.push_back(voice);
    return voice;
}

void AudioWorld::StopAll(const AudioSource& source) {
    // One-shots carry the same source and stop too. They are only marked here; the next step
    // releases them.
    for (const auto& v : voices_)
        if (v->source.SameObject(&source)) v->playing = false;
}

void AudioWorld::SetPaused(const AudioSource& source, bool paused) {
    for (const auto& v : voices_)
        if (v->playing && v->source.SameObject(&source)) v->paused = paused;
}

void AudioWorld::AddListener(AudioListener& listener) {
    // Dead references go first, so that they do not count towards the warning below.
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    listeners_.emplace_back(&listener);
    if (listeners_.size() > 1)
        Debug::LogWarning(Format("There are {0} audio listeners enabled; only the first one is heard",
                                 static_cast<int>(listeners_.size())),
                          &listener);
}

void AudioWorld::RemoveListener(const AudioListener& listener) {
    std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.SameObject(&listener); });
}

AudioListenerState AudioWorld::ListenerState() const {
    AudioListenerState state;
    state.volume = listenerVolume;
    state.paused = listenerPaused;
    for (const Ref<AudioListener>& ref : listeners_) {
        AudioListener* l = ref.Get();
        // A listener that is inactive is passed over for the next in the list. With none left, the
        // volume and pause flag set above still reach the back end.
        if (!l || !l->isActiveAndEnabled()) continue;
        state.present = true;
        state.position = l->transform()->position();
        state.rotation = l->transform()->rotation();
        break;
    }
    return state;
}

void AudioWorld::Sync(SourceVoice& voice) const {
    AudioSource* source = voice.source.Get();
    // A voice whose source is gone ends here, and the prune that follows in Step removes it.
    if (!source) {
        voice.playing = false;
        return;
    }
    voice.loop = !voice.oneShot && source->loop;
    // The source volume is clamped before scaling and the product again: volume 2 at scale 0.5
    // gives 0.5, and volume 0.5 at scale 3 gives 1.
    voice.volume =
        source->mute ? 0.0f : Mathf::Clamp01(Mathf::Clamp01(source->volume) * std::max(0.0f, voice.volumeScale));
    voice.pitch = Mathf::Clamp(source->pitch, -3.0f, 3.0f);
    voice.spatialBlend = Mathf::Clamp01(source->spatialBlend);
    voice.minDistance = std::max(0.0f, source->minDistance);
    // Never below the minimum: distances of 10 and 5 become 10 and 10.
    voice.maxDistance = std::max(voice.minDistance, source->maxDistance);
    voice.rolloffMode =
        source->rolloffMode == AudioRolloffMode::Linear ? AudioRolloffMode::Linear : AudioRolloffMode::Logarithmic;
    voice.panStereo = Mathf::Clamp(source->panStereo, -1.0f, 1.0f);
    voice.position = source->transform()->position();
    voice.outputGroup = source->outputAudioMixerGroup;
}

void AudioWorld::PruneStopped(IAudioBackend& backend) {
    std::erase_if(voices_, [&](const std::shared_ptr<SourceVoice>& v) {
        if (v->playing) return false;
        backend.Release(v->id);
        return true;
    });
}

void AudioWorld::StartTransition(MixerTransition transition) {
    // Must come before the push, or it would remove the new transition along with the old one of
    // the same key.
    CancelTransition(transition.key);
    transitions_.push_back(std::move(transition));
}

void AudioWorld::CancelTransition(const Ref<Object>& key) {
    std::erase_if(transitions_, [&](const MixerTransition& t) { return !t.key || t.key == key; });
}

void AudioWorld::Step() {
    IAudioBackend& backend = AudioSystem::backend();
    // The mixer moves before the voices copy their groups' levels.
    const double unscaled = engine_.time().unscaledDeltaTime;
    // A transition whose key object is gone is dropped without being stepped; the others leave
    // once StepTransition reports them done.
    std::erase_if(transitions_, [&](MixerTransition& t) { return !t.key || !StepTransition(t, unscaled); });
    for (const auto& v : voices_)
        if (v->playing) Sync(*v);
    // Runs after the sync, so the back end is not handed voices that were stopped since the last
    // frame or that just lost their source.
    PruneStopped(backend);
    handed_.clear();
    // Plain pointers, valid for the Update below because voices_ keeps the voices alive until the
    // prune after it.
    for (const auto& v : voices_) handed_.push_back(v.get());
    backend.Update(handed_, ListenerState(), engine_.time().deltaTime);
    // Removes the voices that the back end itself reported as ended during Update.
    PruneStopped(backend);
}

// The voices stay in the list, so the next step hands them to whichever back end is then set; the
// flag marks samplePosition as the place to resume from.
void AudioWorld::HandOver(IAudioBackend& from) {
    for (const auto& v : voices_) {
        from.Release(v->id);
        v->positionChanged = true;
    }
}

}  // namespace audio_detail

}  // namespace engine
