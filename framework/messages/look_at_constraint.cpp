/*
 * Rotates its object on each LateUpdate, or on a direct Solve call, to face toward or directly
 * away from the weighted mean position of its sources, and keeps the present rotation when there
 * is no usable direction.
 */
#include "framework/messages/look_at_constraint.h"

#include "engine/core/game_object.h"
#include "engine/core/math/quaternion.h"

namespace Orvane::Messages {

ENGINE_DEFINE_TYPE(LookAtConstraint, "Orvane.Messages.LookAtConstraint") {}

void LookAtConstraint::LateUpdate() { Solve(); }

void LookAtConstraint::Solve() {
    if (!constraintActive) return;
    engine::Vector3 point{};
    float total = 0;
    for (const ConstraintSource& source : sources) {
        engine::Transform* t = source.sourceTransform.Get();
        if (!t || source.weight <= 0) continue;
        point = point + t->position() * source.weight;
        total += source.weight;
    }
    if (total <= 0) return;
    // Sources at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3.
    point = point * (1.0f / total);
    const engine::Vector3 toSource = point - transform()->position();
    // Within 0.0001 units of the point there is no reliable direction to look along.
    if (toSource.sqrMagnitude() < 1e-8f) return;
    transform()->SetRotation(engine::Quaternion::LookRotation(faceAway ? toSource * -1.0f : toSource));
}

}  // namespace Orvane::Messages
