// The audio actions: play and stop clips through the audio manager, set the global volumes,
// pause all sound, and drive the mixer (snapshots, exposed parameters). All finish at once.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_asset.h"
#include "engine/audio/audio_mixer_group.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

// Which mixer group a clip plays through: none, the action's own, or the general settings'
// music (or sound) group.
enum class AudioMixerType { None = 0, Custom = 1, DefaultMusicMixer = 2, DefaultSoundMixer = 2 };

// What the play actions share: the clip, the group it plays through, its fade-in and volume.
class ActionPlayClip : public IAction {
    ENGINE_OBJECT(ActionPlayClip, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::AudioClip> audioClip;
    // Both default enumerators have the value 2, so this field can't tell music from sound; the
    // argument given to Group decides. It has no initializer because the constructor sets it.
    AudioMixerType audioMixer;
    // Read only when audioMixer is Custom, and ignored otherwise.
    engine::Ref<engine::AudioMixerGroup> mixerGroup;
    // Set by the constructor, since the default differs by action: 1 for music, 0 for the two
    // sound actions.
    float fadeIn;
    float volume = 1;

    // Hands each field to the visitor under a string key, after the base class's fields. A new
    // field has to be listed here for visitors to see it, and changing a key changes the name they
    // know it by.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("audioClip", audioClip);
        v("audioMixer", audioMixer);
        v("mixerGroup", mixerGroup);
        v("fadeIn", fadeIn);
        v("volume", volume);
    }

protected:
    // Protected, so the class is built only as part of a derived action, which must choose a
    // default group and fade.
    ActionPlayClip(AudioMixerType mixer, float fade) : audioMixer(mixer), fadeIn(fade) {}
    // `music` picks the settings' music group over the sound group for the default choice.
    engine::AudioMixerGroup* Group(bool music) const;
};

// Plays its clip through the manager's music path, asking Group for the music default.
class ActionPlayMusic : public ActionPlayClip {
    ENGINE_OBJECT(ActionPlayMusic, ActionPlayClip)
public:
    ActionPlayMusic() : ActionPlayClip(AudioMixerType::DefaultMusicMixer, 1) {}
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Plays its clip through the manager's 2D sound path, with no position, pitch or blend of its own.
class ActionPlaySound : public ActionPlayClip {
    ENGINE_OBJECT(ActionPlaySound, ActionPlayClip)
public:
    // DefaultSoundMixer equals DefaultMusicMixer, so the stored value is the same 2 as in
    // ActionPlayMusic; the sound group comes from this action calling Group(false).
    ActionPlaySound() : ActionPlayClip(AudioMixerType::DefaultSoundMixer, 0) {}
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Adds place, pitch and spatial blend to the shared play fields, and starts the clip through the
// manager's 3D sound path.
class ActionPlaySound3D : public ActionPlayClip {
    ENGINE_OBJECT(ActionPlaySound3D, ActionPlayClip)
public:
    float spatialBlend = 0.85f;
    // A property and not a plain float, so it is evaluated against the invoker on each run;
    // spatialBlend is used as stored.
    Variables::NumberProperty pitch{1.0f};
    // Aims at the player unless changed, and is turned into a world position when the action runs.
    TargetPosition position{TargetPosition::Target::Player};

    ActionPlaySound3D() : ActionPlayClip(AudioMixerType::DefaultSoundMixer, 0) {}

    // The shared clip, mixer, fade and volume fields come first through Super, then the three
    // added here.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("spatialBlend", spatialBlend);
        v("pitch", pitch);
        v("position", position);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Stops either all music or one clip, depending on type. It derives from IAction directly because
// it needs no mixer group or volume.
class ActionStopMusic : public IAction {
    ENGINE_OBJECT(ActionStopMusic, IAction)
public:
    using IAction::InstantExecute;

    enum class MusicType { AllMusic = 0, AudioClip = 1 };

    MusicType type = MusicType::AllMusic;
    // Used only when type is AudioClip; with AllMusic it may stay unset.
    engine::Ref<engine::AudioClip> audioClip;
    float fadeOut = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("type", type);
        v("audioClip", audioClip);
        v("fadeOut", fadeOut);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Stops one clip in both the 2D and 3D sounds. Unlike ActionStopMusic, it has no choice for
// stopping everything.
class ActionStopSound : public IAction {
    ENGINE_OBJECT(ActionStopSound, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::AudioClip> audioClip;
    // At the default 0 no fade is requested; the same value serves both the 2D and the 3D stop.
    float fadeOut = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("audioClip", audioClip);
        v("fadeOut", fadeOut);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionVolume : public IAction {
    ENGINE_OBJECT(ActionVolume, IAction)
public:
    using IAction::InstantExecute;

    // These numbers are cast to int and passed to the manager's SetGlobalVolume, so reordering or
    // renumbering them would change which volume an action sets.
    enum class VolumeType { Master = 0, Music = 1, Sound = 2, Voice = 3 };

    VolumeType type = VolumeType::Master;
    // Evaluated against the invoker on each run, and passed on without clamping here.
    Variables::NumberProperty volume{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("type", type);
        v("volume", volume);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Pauses (or resumes) all sound at the listener: nothing advances and nothing is heard.
class ActionAudioPause : public IAction {
    ENGINE_OBJECT(ActionAudioPause, IAction)
public:
    using IAction::InstantExecute;

    // One action serves both directions: true pauses and false resumes. The default is to pause.
    Variables::BoolProperty pause{true};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("pause", pause);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Moves a mixer to the referenced snapshot. The action finishes as soon as the transition is
// requested and doesn't wait out the duration.
class ActionAudioSnapshot : public IAction {
    ENGINE_OBJECT(ActionAudioSnapshot, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::AudioMixerSnapshot> snapshot;
    float duration = 0.5f;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("snapshot", snapshot);
        v("duration", duration);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Sets one named float on a mixer asset, without going through the audio manager.
class ActionAudioMixerParameter : public IAction {
    ENGINE_OBJECT(ActionAudioMixerParameter, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::AudioMixer> audioMixer;
    // The default is a placeholder name; it has to match a parameter exposed by the chosen mixer
    // for the value to take effect.
    std::string parameter = "MyParameter";
    Variables::NumberProperty value{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("audioMixer", audioMixer);
        v("parameter", parameter);
        v("value", value);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
