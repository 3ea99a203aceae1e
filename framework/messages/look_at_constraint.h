// Turns its object toward the weighted average of its sources every frame, after everything
// has moved; the floating messages use it to keep their text facing the camera.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace Orvane::Messages {

class LookAtConstraint : public engine::Behaviour {
    ENGINE_OBJECT(LookAtConstraint, engine::Behaviour)
public:
    struct ConstraintSource {
        engine::Ref<engine::Transform> sourceTransform;
        float weight = 1;

        template <class V> void Reflect(V& v) {
            v("sourceTransform", sourceTransform);
            v("weight", weight);
        }
    };

    std::vector<ConstraintSource> sources;
    bool constraintActive = false;
    // The object's back faces the sources, as a world-space text must to be read from there.
    bool faceAway = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sources", sources);
        v("constraintActive", constraintActive);
        v("faceAway", faceAway);
    }

    void SetSources(std::vector<ConstraintSource> newSources) { sources = std::move(newSources); }
    void LateUpdate() override;
    // Applies the constraint now (also called every frame).
    void Solve();
};

}  // namespace Orvane::Messages
