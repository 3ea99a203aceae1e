// The ear of the scene, usually on the main camera: 3D sounds are placed against its position
// and rotation. Also the master volume and pause of all sound.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Behaviour {
    ENGINE_OBJECT(AudioListener, Behaviour)
public:
    // Of the running engine. Volume is 0..1; while paused no sound advances.
    static float volume();
    static void SetVolume(float value);
    static bool pause();
    static void SetPause(bool value);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
