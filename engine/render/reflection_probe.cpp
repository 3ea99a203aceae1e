// The per-engine list of enabled reflection probes and their capture requests.
#include "engine/render/reflection_probe.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/graphics.h"

namespace engine {

// Keeps the enabled probes in a list held per engine and answers from it which probes exist and
// which one covers a point. A probe joins the list in OnEnable and leaves it in OnDisable.
// Captures run on two counters: RenderProbe raises requested_, CaptureDue reports the open
// request, and MarkCaptured closes it by copying requested_ to finished_, which
// IsFinishedRendering compares with the caller's id.
ENGINE_DEFINE_TYPE(Cubemap, "Cubemap") {}
ENGINE_DEFINE_TYPE(ReflectionProbe, "ReflectionProbe") {}

namespace render_detail {

struct ProbeRegistry {
    explicit ProbeRegistry(Engine&) {}
    std::vector<Ref<ReflectionProbe>> enabled;
};

}  // namespace render_detail

using render_detail::ProbeRegistry;

std::string Cubemap::Problem() const {
    if (faces.size() != 6) return "a cube map needs 6 faces, not " + std::to_string(faces.size());
    // -1 means no face has been measured yet; face 0 sets the size the others must match.
    int size = -1;
    for (size_t i = 0; i < 6; ++i) {
        const Texture2D* t = faces[i].Get();
        if (!t || t->width() <= 0) return "face " + std::to_string(i) + " has no texture";
        if (t->width() != t->height()) return "face " + std::to_string(i) + " is not square";
        if (size >= 0 && t->width() != size) return "face " + std::to_string(i) + " has another size";
        size = t->width();
    }
    return {};
}

void ReflectionProbe::OnEnable() {
    if (ProbeRegistry* reg = CurrentLocal<ProbeRegistry>()) reg->enabled.emplace_back(this);
}

void ReflectionProbe::OnDisable() {
    if (ProbeRegistry* reg = FindCurrentLocal<ProbeRegistry>())
        std::erase_if(reg->enabled, [this](const Ref<ReflectionProbe>& p) { return p.SameObject(this) || !p; });
}

Bounds ReflectionProbe::bounds() const {
    const Transform* t = transform();
    return Bounds(t ? t->position() : Vector3::zero, Vector3(std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)));
}

// Ids start at 1. Two calls before a frame return 1 and 2, and the one capture that follows
// finishes both, since MarkCaptured sets finished_ to 2.
int ReflectionProbe::RenderProbe() { return ++requested_; }

bool ReflectionProbe::IsFinishedRendering(int renderId) const {
    return renderId <= finished_ || Graphics::surface() == nullptr;
}

bool ReflectionProbe::CaptureDue() const {
    if (mode == ReflectionProbeMode::Custom) return false;
    // A Baked probe is due until its first capture, and after that only while a request is open.
    return mode == ReflectionProbeMode::Realtime || !captured_ || requested_ > finished_;
}

void ReflectionProbe::MarkCaptured() {
    captured_ = true;
    finished_ = requested_;
}

std::vector<ReflectionProbe*> ReflectionProbe::allProbes() {
    std::vector<ReflectionProbe*> out;
    ProbeRegistry* reg = FindCurrentLocal<ProbeRegistry>();
    if (!reg) return out;
    for (const Ref<ReflectionProbe>& ref : reg->enabled)
        if (ReflectionProbe* p = ref.Get(); p && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

ReflectionProbe* ReflectionProbe::ProbeAt(Vector3 point) {
    ReflectionProbe* best = nullptr;
    float bestVolume = 0;
    for (ReflectionProbe* p : allProbes()) {
        Bounds b = p->bounds();
        if (!b.Contains(point)) continue;
        float volume = b.size().x * b.size().y * b.size().z;
        // The strict comparison lets the probe enabled first win between equal volumes. A 4x4x4
        // box (64) beats a 10x10x10 box (1000) around it.
        if (!best || volume < bestVolume) best = p, bestVolume = volume;
    }
    return best;
}

}  // namespace engine
