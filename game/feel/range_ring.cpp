// RangeRing: a closed line of `segments` points at the turret's range, drawn by the object's
// LineRenderer, hidden once the time is up or the turret is gone.
#include "game/feel/range_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/trail_renderer.h"
#include "game/turret.h"
#include "game/turret_anim.h"

ENGINE_DEFINE_TYPE(RangeRing, "RangeRing") {}

void RangeRing::Awake() {
    // The first ring to wake keeps the slot; a later one does not replace it while it is set.
    if (!instance) instance = this;
    if (auto* line = gameObject()->GetComponent<engine::LineRenderer>()) line->SetEnabled(false);
}

// Looks through the object and its children, and a Turret wins over a TurretAnim when both are
// there.
float RangeRing::RangeOf(const engine::GameObject* turret) {
    if (!turret) return 0;
    if (auto* t = turret->GetComponentInChildren<Turret>()) return t->range;
    if (auto* t = turret->GetComponentInChildren<TurretAnim>()) return t->range;
    return 0;
}

void RangeRing::Select(engine::GameObject* turret) {
    auto* line = gameObject()->GetComponent<engine::LineRenderer>();
    const float range = RangeOf(turret);
    if (!line || range <= 0) {
        selected_ = nullptr;
        left_ = 0;
        if (line) line->SetEnabled(false);
        return;
    }
    selected_ = turret;
    left_ = showFor;
    engine::Vector3 at = turret->transform()->position();
    at.y += height;
    transform()->SetPosition(at);
    // The points are offsets from this object, which was just moved to the turret, so they must
    // not be read as world positions.
    line->useWorldSpace = false;
    line->positions.clear();
    const int n = std::max(8, segments);
    // Runs to n inclusive so the last point falls back on the first and closes the ring: 64
    // segments give 65 points, with i = 16 a quarter turn round at about (0, 0, range). Fewer than
    // 8 segments are raised to 8.
    for (int i = 0; i <= n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        line->positions.push_back({range * std::cos(a), 0, range * std::sin(a)});
    }
    line->SetEnabled(true);
}

void RangeRing::SelectInScene(engine::GameObject* turret) {
    if (RangeRing* ring = instance.Get()) ring->Select(turret);
}

bool RangeRing::Shown() const {
    auto* line = gameObject()->GetComponent<engine::LineRenderer>();
    return line && line->enabled();
}

void RangeRing::Update() {
    if (!Shown()) return;
    left_ -= engine::Time::unscaledDeltaTime();
    // Ends on the timer, or sooner when the reference to the turret has become null.
    if (left_ <= 0 || !selected_) {
        selected_ = nullptr;
        // Shown() returned true above, so the LineRenderer exists here.
        gameObject()->GetComponent<engine::LineRenderer>()->SetEnabled(false);
    }
}
