// The extra turn of a character's model relative to the character (leaning, aiming pitch):
// three angle followers that reach a new target in ROTATION_SMOOTH seconds.
#pragma once

#include "engine/core/math/quaternion.h"

namespace Orvane::Characters {

class CharacterAnimatorRotation {
public:
    static constexpr float ROTATION_SMOOTH = 0.1f;

    struct AnimFloat {
        float target = 0;
        float value = 0;
        float time = 0;
        void Set(float angle, float now) {
            target = angle;
            time = now;
        }
        float Update(float now);
    };

    AnimFloat x, y, z;

    void SetPitch(float angle);
    void SetYaw(float angle);
    void SetRoll(float angle);
    void SetQuaternion(engine::Quaternion rotation);

    // Moves the followers for this frame and answers the rotation they make.
    engine::Quaternion Update();
    engine::Quaternion GetCurrentRotation() const;
    engine::Quaternion GetTargetRotation() const;
};

}  // namespace Orvane::Characters
