// The route: each arrival callback sends the character on to the next point.
#include "framework/characters/character_route.h"

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/characters/character.h"

namespace Orvane::Characters {

// Moves the character on the same object through the points one leg at a time. Start launches the
// first leg, GoTo hands the locomotion a target and a callback, and that callback logs the arrival
// and calls GoTo for the next index.
ENGINE_DEFINE_TYPE(CharacterRoute, "Orvane.Characters.CharacterRoute") {}

void CharacterRoute::Start() {
    if (!GetComponent<Character>()) {
        engine::Debug::LogWarning("CharacterRoute: " + gameObject()->name + " has no character", this);
        return;
    }
    if (!points.empty()) GoTo(0);
}

void CharacterRoute::GoTo(int index) {
    auto* character = GetComponent<Character>();
    if (!character) return;
    next_ = index;
    // The callback holds this handle instead of a raw pointer, because it can fire after the route
    // is gone; Get then gives null and the chain ends.
    engine::Ref<CharacterRoute> self(this);
    character->characterLocomotion.SetTarget(
        points[static_cast<size_t>(index)], {}, stopThreshold, [self, index] {
            CharacterRoute* route = self.Get();
            if (!route) return;
            if (route->log) {
                const engine::Vector3 p = route->transform()->position();
                engine::Debug::Log(engine::Format("{0}: reached point {1} at ({2:0.00}, {3:0.00}, {4:0.00})",
                                                  route->gameObject()->name, index, p.x, p.y, p.z),
                                   route);
            }
            // With three points, arriving at index 2 gives 3: without loop, next_ becomes 3 and no
            // further leg starts; with loop, it wraps to 0.
            int following = index + 1;
            if (following >= static_cast<int>(route->points.size())) {
                if (!route->loop) {
                    route->next_ = following;
                    return;
                }
                following = 0;
            }
            route->GoTo(following);
        });
}

}  // namespace Orvane::Characters
