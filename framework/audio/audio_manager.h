// The one way framework sound is played: four rings of players (music, 2D sounds, 3D sounds,
// voices) that fade in and out, scaled by four global volumes saved with the game as "volume".
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/math/vector3.h"
#include "framework/audio/audio_buffer.h"
#include "framework/core/singleton.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Core {

class AudioManager : public Singleton<AudioManager>, public IGameSave {
    ENGINE_OBJECT(AudioManager, Singleton<AudioManager>)
public:
    static constexpr int MAX_MUSIC_SOURCES = 10;
    static constexpr int MAX_SOUND_SOURCES = 50;
    static constexpr int MAX_VOICE_SOURCES = 10;

    static constexpr int INDEX_VOLUME_MASTR = 0;
    static constexpr int INDEX_VOLUME_MUSIC = 1;
    static constexpr int INDEX_VOLUME_SOUND = 2;
    static constexpr int INDEX_VOLUME_VOICE = 3;

    static constexpr const char* UNIQUE_NAME = "volume";

    // Master, music, sound, voice: shared by the whole process, not per manager.
    static inline std::array<float, 4> GLOBAL_VOLUMES{1, 1, 1, 1};

    // The saved record.
    struct Volume : Serializable<Volume> {
        float mastr = 1;
        float music = 1;
        float sound = 1;
        float voice = 1;

        Volume() = default;
        Volume(float mastr_, float music_, float sound_, float voice_)
            : mastr(mastr_), music(music_), sound(sound_), voice(voice_) {}

        template <class V> void Reflect(V& v) {
            v("mastr", mastr);
            v("music", music);
            v("sound", sound);
            v("voice", voice);
        }
    };

    // The last used slot of each ring.
    int musicIndex = 0;
    int sound2DIndex = 0;
    int sound3DIndex = 0;
    int voiceIndex = 0;
    std::vector<AudioBuffer> musicSources;
    std::vector<AudioBuffer> sound2DSources;
    std::vector<AudioBuffer> sound3DSources;
    std::vector<AudioBuffer> voiceSources;

    void Awake() override;
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    // Each takes the ring's next slot (the first clip of a ring goes to slot 1), cutting off
    // what played there. `mixer` is the output group (none for the master output).
    void PlayMusic(engine::AudioClip* clip, float fadeIn = 0, float volume = 1,
                   engine::AudioMixerGroup* mixer = nullptr);
    void PlaySound2D(engine::AudioClip* clip, float fadeIn = 0, float volume = 1,
                     engine::AudioMixerGroup* mixer = nullptr);
    void PlaySound3D(engine::AudioClip* clip, float fadeIn, engine::Vector3 position, float spatialBlend, float pitch,
                     float volume = 1, engine::AudioMixerGroup* mixer = nullptr);
    void PlayVoice(engine::AudioClip* clip, float fadeIn = 0, float volume = 1,
                   engine::AudioMixerGroup* mixer = nullptr);

    // Every player of the ring whose clip is `clip` (or every player, for the "all" forms).
    void StopMusic(engine::AudioClip* clip, float fadeOut = 0);
    void StopAllMusic(float fadeOut = 0);
    void StopSound2D(engine::AudioClip* clip, float fadeOut = 0);
    void StopSound3D(engine::AudioClip* clip, float fadeOut = 0);
    void StopSound(engine::AudioClip* clip, float fadeOut = 0);
    void StopAllSounds(float fadeOut = 0);
    void StopVoice(engine::AudioClip* clip, float fadeOut = 0);
    void StopAllVoices(float fadeOut = 0);
    void StopAllAudios(float fadeOut = 0);

    // Index 0 to 3 (INDEX_VOLUME_*); another index is a caller error, logged and ignored (the
    // getter answers 0). Playing players take a new volume on the next frame.
    void SetGlobalVolume(int index, float volume);
    float GetGlobalVolume(int index);
    void SetGlobalMastrVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_MASTR, volume); }
    void SetGlobalMusicVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_MUSIC, volume); }
    void SetGlobalSoundVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_SOUND, volume); }
    void SetGlobalVoiceVolume(float volume) { SetGlobalVolume(INDEX_VOLUME_VOICE, volume); }
    float GetGlobalMastrVolume() { return GetGlobalVolume(INDEX_VOLUME_MASTR); }
    float GetGlobalMusicVolume() { return GetGlobalVolume(INDEX_VOLUME_MUSIC); }
    float GetGlobalSoundVolume() { return GetGlobalVolume(INDEX_VOLUME_SOUND); }
    float GetGlobalVoiceVolume() { return GetGlobalVolume(INDEX_VOLUME_VOICE); }

    // ---- IGameSave --------------------------------------------------------------------------
    std::string GetUniqueName() override { return UNIQUE_NAME; }
    const SaveRecordType& GetSaveDataType() override { return SaveRecordType::Of<Volume>(); }
    std::shared_ptr<SaveRecord> GetSaveData() override;
    void ResetData() override;
    // Takes the four volumes of a Volume record; anything else is ignored. What plays goes on.
    void OnLoad(const std::shared_ptr<SaveRecord>& record) override;

private:
    // Builds the rings and registers with the save manager, once (a manager placed in a scene
    // gets no OnCreate).
    void Prepare();
    void MakeRing(std::vector<AudioBuffer>& ring, int count, const char* channel, int indexVolume, bool loop);
    static AudioBuffer* Next(std::vector<AudioBuffer>& ring, int& index);
    static void StopRing(std::vector<AudioBuffer>& ring, engine::AudioClip* clip, bool all, float fadeOut);

    bool prepared_ = false;
    bool registered_ = false;
};

}  // namespace Orvane::Core
