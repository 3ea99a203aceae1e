// VolumeSlider: the slider, the global volume and the stored "volume" record kept in step.
#include "game/volume_slider.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "framework/audio/audio_manager.h"
#include "framework/saves/data_providers.h"
#include "framework/saves/keys_data.h"
#include "framework/saves/save_load_manager.h"

using Orvane::Core::AudioManager;
using Orvane::Core::SaveLoadManager;

// Carries one volume both ways between a UI slider and the audio manager. Start first loads the
// profile's record into the manager, then shows the volume at volumeIndex on the slider, and only
// then subscribes. From there each slider change goes through OnValueChanged, which sets the
// clamped volume and writes the manager's record and its key. OnDestroy ends the subscription.
ENGINE_DEFINE_TYPE(VolumeSlider, "VolumeSlider") { type.Method("OnValueChanged", &VolumeSlider::OnValueChanged); }

void VolumeSlider::Start() {
    AudioManager* audio = AudioManager::Instance();
    engine::Slider* s = slider.Get();
    if (!audio || !s) {
        engine::Debug::LogWarning("VolumeSlider on '" + gameObject()->name + "' has no slider", this);
        return;
    }
    if (volumeIndex < 0 || volumeIndex > AudioManager::INDEX_VOLUME_VOICE) {
        engine::Debug::LogError("VolumeSlider on '" + gameObject()->name + "': volumeIndex must be 0 to 3", this);
        return;
    }
    if (SaveLoadManager* saves = SaveLoadManager::Instance()) {
        try {
            saves->LoadItem(audio, profile);
        } catch (const std::exception& e) {
            // A damaged record keeps the volumes as they are; the next change writes a good one.
            engine::Debug::LogWarning(std::string("VolumeSlider: the stored volumes are unreadable: ") + e.what(),
                                      this);
        }
    }
    // Set without notifying, so that showing the stored volume doesn't count as a change and write
    // the record again.
    s->SetValueWithoutNotify(audio->GetGlobalVolume(volumeIndex));
    s->onValueChanged.AddListener(this, "volume", [this](float value) { OnValueChanged(value); });
}

void VolumeSlider::OnDestroy() {
    // Needs the same owner and name as in Start; the listener's lambda holds this object's
    // pointer.
    if (engine::Slider* s = slider.Get()) s->onValueChanged.RemoveListener(this, "volume");
}

void VolumeSlider::OnValueChanged(float value) {
    AudioManager* audio = AudioManager::Instance();
    // Checked again because this method is also registered by name and can be called without
    // Start.
    if (!audio || volumeIndex < 0 || volumeIndex > AudioManager::INDEX_VOLUME_VOICE) return;
    audio->SetGlobalVolume(volumeIndex, std::clamp(value, 0.0f, 1.0f));
    Orvane::Core::IDataProvider* provider = Orvane::Core::DataProviders::Get();
    if (!provider) return;
    const std::string key = SaveLoadManager::GetKeyName(profile, audio->GetUniqueName());
    // Taken after SetGlobalVolume, so that the record holds the new value.
    auto record = audio->GetSaveData();
    provider->SetString(key, audio->GetSaveDataType().Write(*record));
    Orvane::Core::KeysData().Update(profile, {key});
}
