// The audio actions, each one call on the audio manager, the listener or the mixer.
#include "framework/audio/audio_actions.h"

#include "engine/audio/audio_listener.h"
#include "framework/audio/audio_manager.h"
#include "framework/core/databases.h"

namespace Orvane::Core {

// Carries out each audio action within a single InstantExecute call, handing the action's fields
// to the audio manager, the listener or a mixer asset. The play actions first resolve their mixer
// group through ActionPlayClip::Group, telling it whether they play music or sound. Values held as
// properties are read against the invoker at that moment, so they can differ between runs. Every
// override returns true, also when the manager or the referenced asset is absent, so a missing
// target turns the action into a no-op.
ENGINE_DEFINE_TYPE(ActionPlayClip, "Orvane.Core.ActionPlayClip") {}
ENGINE_DEFINE_TYPE(ActionPlayMusic, "Orvane.Core.ActionPlayMusic") {}
ENGINE_DEFINE_TYPE(ActionPlaySound, "Orvane.Core.ActionPlaySound") {}
ENGINE_DEFINE_TYPE(ActionPlaySound3D, "Orvane.Core.ActionPlaySound3D") {}
ENGINE_DEFINE_TYPE(ActionStopMusic, "Orvane.Core.ActionStopMusic") {}
ENGINE_DEFINE_TYPE(ActionStopSound, "Orvane.Core.ActionStopSound") {}
ENGINE_DEFINE_TYPE(ActionVolume, "Orvane.Core.ActionVolume") {}
ENGINE_DEFINE_TYPE(ActionAudioPause, "Orvane.Core.ActionAudioPause") {}
ENGINE_DEFINE_TYPE(ActionAudioSnapshot, "Orvane.Core.ActionAudioSnapshot") {}
ENGINE_DEFINE_TYPE(ActionAudioMixerParameter, "Orvane.Core.ActionAudioMixerParameter") {}

// None gives null, Custom gives the action's own group (null if unset), and the remaining value
// falls through to the general settings. Null is therefore a normal result, and callers pass it on
// to the manager.
engine::AudioMixerGroup* ActionPlayClip::Group(bool music) const {
    switch (audioMixer) {
        case AudioMixerType::None: return nullptr;
        case AudioMixerType::Custom: return mixerGroup.Get();
        default: break;
    }
    DatabaseGeneral* settings = DatabaseGeneral::Load();
    if (!settings) return nullptr;
    // The settings' reference is narrowed with a checked cast, so an unset or differently typed
    // entry also ends as null.
    return dynamic_cast<engine::AudioMixerGroup*>(music ? settings->musicAudioMixer.Get()
                                                        : settings->soundAudioMixer.Get());
}

// The clip is passed on without a null check here, as in the other play actions.
bool ActionPlayMusic::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlayMusic(audioClip.Get(), fadeIn, volume, Group(true));
    return true;
}

bool ActionPlaySound::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlaySound2D(audioClip.Get(), fadeIn, volume, Group(false));
    return true;
}

// The position is resolved once, when the action runs, with its offset taken in world space; the
// manager receives a fixed point and not the target itself.
bool ActionPlaySound3D::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->PlaySound3D(audioClip.Get(), fadeIn, position.GetPosition(invoker, OffsetSpace::World), spatialBlend,
                             pitch.GetValue(invoker), volume, Group(false));
    return true;
}

// Only AllMusic ignores audioClip; the other choice stops just that clip. Both use the same
// fadeOut.
bool ActionStopMusic::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    AudioManager* manager = AudioManager::Instance();
    if (!manager) return true;
    if (type == MusicType::AllMusic) manager->StopAllMusic(fadeOut);
    else manager->StopMusic(audioClip.Get(), fadeOut);
    return true;
}

// The action doesn't record how the clip was started, so it asks for both the 2D and the 3D stop
// with the same fade.
bool ActionStopSound::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (AudioManager* manager = AudioManager::Instance()) {
        manager->StopSound2D(audioClip.Get(), fadeOut);
        manager->StopSound3D(audioClip.Get(), fadeOut);
    }
    return true;
}

// The channel travels as the enum's number, for example 3 for Voice, so VolumeType's values must
// stay in step with the manager's numbering.
bool ActionVolume::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (AudioManager* manager = AudioManager::Instance())
        manager->SetGlobalVolume(static_cast<int>(type), volume.GetValue(invoker));
    return true;
}

// Goes straight to the listener and so works without an audio manager.
bool ActionAudioPause::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    engine::AudioListener::SetPause(pause.GetValue(invoker));
    return true;
}

bool ActionAudioSnapshot::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (engine::AudioMixerSnapshot* s = snapshot.Get()) s->TransitionTo(duration);
    return true;
}

// The value is evaluated only if the mixer reference resolves.
bool ActionAudioMixerParameter::InstantExecute(engine::GameObject* invoker, const ActionArray&, int) {
    if (engine::AudioMixer* mixer = audioMixer.Get()) mixer->SetFloat(parameter, value.GetValue(invoker));
    return true;
}

}  // namespace Orvane::Core
