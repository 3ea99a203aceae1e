// HitFlash and CameraShake: timed on real time, so a paused or slowed game still ends them.
#include "game/feel/hit_flash.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

// Two independent timers: Flash and Shake each fill left_, and the per-frame methods run it down.
// HitFlash touches the materials only when a flash starts and when it runs out, while CameraShake
// moves its transform anew each frame.
ENGINE_DEFINE_TYPE(HitFlash, "HitFlash") { type.Method("Flash", &HitFlash::Flash); }

ENGINE_DEFINE_TYPE(CameraShake, "CameraShake") { type.Method("Shake", &CameraShake::Shake); }

void HitFlash::Apply(bool on) {
    for (auto* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>()) {
        engine::Material* m = renderer->material();
        if (!m) continue;
        // The template's emission comes back from the shared material when the flash ends.
        engine::Material* shared = renderer->sharedMaterial.Get();
        m->emissionColor = on ? flashColor : (shared ? shared->emissionColor : engine::Color::black);
    }
}

// A hit during a flash restarts the full duration rather than adding to it.
void HitFlash::Flash() {
    left_ = duration;
    Apply(true);
}

void HitFlash::Update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::unscaledDeltaTime();
    if (left_ <= 0) Apply(false);
}

void CameraShake::Shake() { left_ = duration; }

void CameraShake::LateUpdate() {
    engine::Transform* t = transform();
    // Last frame's offset comes out first; otherwise the offsets would pile up and the camera
    // would drift.
    engine::Vector3 p = t->localPosition() - offset_;
    offset_ = engine::Vector3::zero;
    if (left_ > 0) {
        left_ -= engine::Time::unscaledDeltaTime();
        // The shake fades linearly: with 0.15 s of 0.3 left, an amplitude of 0.6 gives 0.3.
        const float k = std::max(0.0f, left_ / duration) * amplitude;
        const float phase = left_ * 90.0f;
        offset_ = engine::Vector3(std::sin(phase) * k, std::cos(phase * 1.3f) * k, 0);
    }
    t->SetLocalPosition(p + offset_);
}
