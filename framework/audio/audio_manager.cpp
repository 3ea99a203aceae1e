// AudioManager: the four rings of players, the global volumes and their save record.
#include "framework/audio/audio_manager.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Core {

// Keeps four rings of players as child objects and routes each play, stop and volume call to them.
// A play call prepares the rings if needed, takes the next slot and lets that buffer start its
// source; a stop call searches a ring by clip. The frame update then moves the fades on and
// multiplies in the shared volumes, so a volume change is only stored here and reaches playing
// sources on the next frame. Those volumes are also what is saved and loaded.
ENGINE_DEFINE_TYPE(AudioManager, "Orvane.Core.AudioManager") {
    type.Method("StopAllAudios", &AudioManager::StopAllAudios);
    type.Method("SetGlobalMastrVolume", &AudioManager::SetGlobalMastrVolume);
    type.Method("SetGlobalMusicVolume", &AudioManager::SetGlobalMusicVolume);
    type.Method("SetGlobalSoundVolume", &AudioManager::SetGlobalSoundVolume);
    type.Method("SetGlobalVoiceVolume", &AudioManager::SetGlobalVoiceVolume);
}

void AudioManager::Awake() { Prepare(); }

void AudioManager::OnCreate() { Prepare(); }

// Two flags, because the halves can succeed at different times: the rings are built on the first
// call, while registration is tried again on each later call until a save manager is there.
// Further calls do nothing.
void AudioManager::Prepare() {
    if (!prepared_) {
        prepared_ = true;
        // Only music loops. Both sound rings use volume index 2, so one setting governs 2D and 3D
        // sounds. Together the rings make 10 + 50 + 50 + 10 = 120 child objects up front.
        MakeRing(musicSources, MAX_MUSIC_SOURCES, "music", INDEX_VOLUME_MUSIC, true);
        MakeRing(sound2DSources, MAX_SOUND_SOURCES, "sound2D", INDEX_VOLUME_SOUND, false);
        MakeRing(sound3DSources, MAX_SOUND_SOURCES, "sound3D", INDEX_VOLUME_SOUND, false);
        MakeRing(voiceSources, MAX_VOICE_SOURCES, "voice", INDEX_VOLUME_VOICE, false);
    }
    if (!registered_) {
        if (SaveLoadManager* saves = SaveLoadManager::Instance()) {
            registered_ = true;
            saves->Initialize(this, SaveLoadManager::Normal, false);
        }
    }
}

void AudioManager::MakeRing(std::vector<AudioBuffer>& ring, int count, const char* channel, int indexVolume,
                            bool loop) {
    ring.clear();
    ring.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create(engine::Format("{0}_{1}", channel, i));
        go->transform()->SetParent(transform(), false);
        // Inactive while it is set up, so that nothing plays on creation.
        go->SetActive(false);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->loop = loop;
        go->SetActive(true);
        ring.emplace_back(source, indexVolume);
    }
}

void AudioManager::Update() {
    // The list holds pointers: listing the vectors themselves would copy them, and the fades would
    // advance on the copies.
    for (auto* ring : {&musicSources, &sound2DSources, &sound3DSources, &voiceSources})
        for (AudioBuffer& buffer : *ring) buffer.Update();
}

void AudioManager::OnDestroy() {
    if (SaveLoadManager* saves = SaveLoadManager::Existing()) saves->OnDestroyIGameSave(this);
}

AudioBuffer* AudioManager::Next(std::vector<AudioBuffer>& ring, int& index) {
    if (ring.empty()) return nullptr;
    // Steps on before use and never looks for a free slot. With 10 music slots and the index at 0,
    // plays go to slots 1 to 9, then 0, and the eleventh takes slot 1 again even if it is still
    // playing.
    index = index + 1 >= static_cast<int>(ring.size()) ? 0 : index + 1;
    return &ring[static_cast<size_t>(index)];
}

// Tracks in other slots are left looping, so a change of track also needs StopMusic or
// StopAllMusic.
void AudioManager::PlayMusic(engine::AudioClip* clip, float fadeIn, float volume, engine::AudioMixerGroup* mixer) {
    Prepare();
    if (AudioBuffer* buffer = Next(musicSources, musicIndex)) buffer->Play(clip, fadeIn, volume, mixer);
}

void AudioManager::PlaySound2D(engine::AudioClip* clip, float fadeIn, float volume, engine::AudioMixerGroup* mixer) {
    Prepare();
    if (AudioBuffer* buffer = Next(sound2DSources, sound2DIndex)) buffer->Play(clip, fadeIn, volume, mixer);
}

void AudioManager::PlaySound3D(engine::AudioClip* clip, float fadeIn, engine::Vector3 position, float spatialBlend,
                               float pitch, float volume, engine::AudioMixerGroup* mixer) {
    Prepare();
    AudioBuffer* buffer = Next(sound3DSources, sound3DIndex);
    if (!buffer) return;
    // Placed and tuned before Play, so the clip starts with its own settings and not those of the
    // slot's last sound. The position is set once and does not follow a moving object.
    buffer->SetSpatialBlend(spatialBlend);
    buffer->SetPitch(pitch);
    buffer->SetPosition(position);
    buffer->Play(clip, fadeIn, volume, mixer);
}

void AudioManager::PlayVoice(engine::AudioClip* clip, float fadeIn, float volume, engine::AudioMixerGroup* mixer) {
    Prepare();
    if (AudioBuffer* buffer = Next(voiceSources, voiceIndex)) buffer->Play(clip, fadeIn, volume, mixer);
}

void AudioManager::StopRing(std::vector<AudioBuffer>& ring, engine::AudioClip* clip, bool all, float fadeOut) {
    for (AudioBuffer& buffer : ring) {
        engine::AudioClip* playing = buffer.GetAudioClip();
        // The check on `playing` keeps a null clip from matching empty slots. A clip that is
        // fading out still counts as playing, so stopping it again restarts the smoothing with the
        // new duration.
        if (all || (playing && playing == clip)) buffer.Stop(fadeOut);
    }
}

void AudioManager::StopMusic(engine::AudioClip* clip, float fadeOut) { StopRing(musicSources, clip, false, fadeOut); }
void AudioManager::StopAllMusic(float fadeOut) { StopRing(musicSources, nullptr, true, fadeOut); }
void AudioManager::StopSound2D(engine::AudioClip* clip, float fadeOut) {
    StopRing(sound2DSources, clip, false, fadeOut);
}
void AudioManager::StopSound3D(engine::AudioClip* clip, float fadeOut) {
    StopRing(sound3DSources, clip, false, fadeOut);
}

void AudioManager::StopSound(engine::AudioClip* clip, float fadeOut) {
    StopSound2D(clip, fadeOut);
    StopSound3D(clip, fadeOut);
}

void AudioManager::StopAllSounds(float fadeOut) {
    StopRing(sound2DSources, nullptr, true, fadeOut);
    StopRing(sound3DSources, nullptr, true, fadeOut);
}

void AudioManager::StopVoice(engine::AudioClip* clip, float fadeOut) { StopRing(voiceSources, clip, false, fadeOut); }
void AudioManager::StopAllVoices(float fadeOut) { StopRing(voiceSources, nullptr, true, fadeOut); }

void AudioManager::StopAllAudios(float fadeOut) {
    StopAllMusic(fadeOut);
    StopAllSounds(fadeOut);
    StopAllVoices(fadeOut);
}

void AudioManager::SetGlobalVolume(int index, float volume) {
    if (index < 0 || index >= static_cast<int>(GLOBAL_VOLUMES.size())) {
        engine::Debug::LogError(engine::Format("AudioManager: there is no global volume {0} (0 to 3)", index), this);
        return;
    }
    // Stored as given, without clamping. A player at full fade with clip volume 0.5, channel 0.8
    // and master 0.5 ends up at 0.2.
    GLOBAL_VOLUMES[static_cast<size_t>(index)] = volume;
}

float AudioManager::GetGlobalVolume(int index) {
    if (index < 0 || index >= static_cast<int>(GLOBAL_VOLUMES.size())) {
        engine::Debug::LogError(engine::Format("AudioManager: there is no global volume {0} (0 to 3)", index), this);
        // The same answer as a muted channel; only the log tells them apart.
        return 0;
    }
    return GLOBAL_VOLUMES[static_cast<size_t>(index)];
}

std::shared_ptr<SaveRecord> AudioManager::GetSaveData() {
    return std::make_shared<Volume>(GLOBAL_VOLUMES[0], GLOBAL_VOLUMES[1], GLOBAL_VOLUMES[2], GLOBAL_VOLUMES[3]);
}

void AudioManager::ResetData() { GLOBAL_VOLUMES = {1, 1, 1, 1}; }

void AudioManager::OnLoad(const std::shared_ptr<SaveRecord>& record) {
    // A null record and one of another type both give null here, leaving the volumes as they were.
    const auto* volume = dynamic_cast<const Volume*>(record.get());
    if (!volume) return;
    // The order must match the INDEX_VOLUME_* constants, as in GetSaveData.
    GLOBAL_VOLUMES = {volume->mastr, volume->music, volume->sound, volume->voice};
}

}  // namespace Orvane::Core
