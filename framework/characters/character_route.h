// Walks a character through a list of points in turn (over the navigation mesh when its
// locomotion may use one), writing each arrival to the engine log when `log` is set:
// "Guard: reached point 2 at (4.00, 0.00, 6.00)".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace Orvane::Characters {

class CharacterRoute : public engine::Behaviour {
    ENGINE_OBJECT(CharacterRoute, engine::Behaviour)
public:
    std::vector<engine::Vector3> points;
    float stopThreshold = 0.2f;
    bool loop = false;
    bool log = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("points", points);
        v("stopThreshold", stopThreshold);
        v("loop", loop);
        v("log", log);
    }

    void Start() override;
    int nextPoint() const noexcept { return next_; }

private:
    void GoTo(int index);
    int next_ = 0;
};

}  // namespace Orvane::Characters
