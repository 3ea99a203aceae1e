// Reflection probes: a box of the world whose lit surfaces reflect a cube map, either one
// assigned (six square textures) or one the renderer captures from the probe's position (on
// request, once when first seen, or every frame when realtime).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/bounds.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Six square faces of the same size in the order +X, -X, +Y, -Y, +Z, -Z, each as seen from the
// centre (rows bottom-up, as textures store them).
class Cubemap : public Object {
    ENGINE_OBJECT(Cubemap, Object)
public:
    std::vector<Ref<Texture2D>> faces;

    template <class V> void Reflect(V& v) { v("faces", faces); }

    // Empty when usable, else why not.
    std::string Problem() const;
};

enum class ReflectionProbeMode : int { Baked = 0, Realtime = 1, Custom = 2 };

class ReflectionProbe : public Behaviour {
    ENGINE_OBJECT(ReflectionProbe, Behaviour)
public:
    ReflectionProbeMode mode = ReflectionProbeMode::Baked;
    // The box around the probe's position in which surfaces use it.
    Vector3 size = Vector3(10, 10, 10);
    // How strongly it shows: times the surface's smoothness.
    float intensity = 1.0f;
    // Width of each captured face in pixels (16 to 1024).
    int resolution = 128;
    int cullingMask = -1;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Used in Custom mode.
    Ref<Cubemap> customCubemap;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("mode", mode);
        v("size", size);
        v("intensity", intensity);
        v("resolution", resolution);
        v("cullingMask", cullingMask);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("customCubemap", customCubemap);
    }

    void OnEnable() override;
    void OnDisable() override;

    Bounds bounds() const;
    // Asks for a capture with the next frame drawn; the id to pass to IsFinishedRendering.
    int RenderProbe();
    // True once a frame has drawn that capture, and always when nothing is drawn (headless), so
    // that waiting for it cannot hang.
    bool IsFinishedRendering(int renderId) const;

    // The renderer: whether a capture is due this frame, and that it was made.
    bool CaptureDue() const;
    void MarkCaptured();

    // Enabled probes of the running engine, in the order they were enabled.
    static std::vector<ReflectionProbe*> allProbes();
    // The probe whose box holds the point: the smallest such box; none outside all.
    static ReflectionProbe* ProbeAt(Vector3 point);

private:
    int requested_ = 0, finished_ = 0;
    bool captured_ = false;
};

}  // namespace engine
