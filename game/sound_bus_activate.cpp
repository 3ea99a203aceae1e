// SoundBusActivate: finds the bus and turns its sound source off.
#include "game/sound_bus_activate.h"

ENGINE_DEFINE_TYPE(SoundBusActivate, "SoundBusActivate") {}

void SoundBusActivate::Start() {
    engine::GameObject* bus = engine::GameObject::FindWithTag(BUS_TAG);
    Bus = bus;
    // No bus in the scene, or a bus without sound: nothing to silence.
    audioSource = bus ? bus->GetComponent<engine::AudioSource>() : nullptr;
    if (engine::AudioSource* source = audioSource.Get()) source->SetEnabled(false);
}
