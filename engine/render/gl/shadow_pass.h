// The directional light's shadow map: per camera, a depth image seen from the light over the
// part of the view within the quality level's shadow distance, and the uniforms with which the
// lit shaders look their pixels up in it. Internal to engine/render.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/graphics.h"

namespace engine {
class Camera;
class Light;
class Renderer;
}  // namespace engine

namespace engine::render_detail {

// The texture unit the shadow map is bound to while lit surfaces draw.
constexpr int SHADOW_TEXTURE_UNIT = 1;

struct ShadowFrame {
    bool active = false;
    const Light* light = nullptr;
    Matrix4x4 worldToShadow;  // world to the map's texture coordinates and depth (0..1)
    Matrix4x4 lightViewProj;  // world to the map's clip space
    float texelWorld = 0.0f;  // one texel's width in world units
    float distance = 0.0f;
    bool soft = false;
    int casters = 0;
};

// The brightest enabled directional light among the first `limit` by intensity that asks for
// shadows while the quality level allows them; none otherwise.
Light* ShadowLight(const std::vector<Light*>& lights, int limit);

// Fits the light's box around the camera's view up to `distance` (a sphere, so that turning the
// camera does not resize it; its centre snapped to whole texels against shimmering), deep
// enough toward the light to take in every caster's bounds. Pure arithmetic (tests).
ShadowFrame FitShadow(const Camera& camera, const Light& light, float distance, int resolution,
                      const std::vector<Renderer*>& casters);

class ShadowPass {
public:
    ~ShadowPass();
    bool Init(std::string& error);

    // Draws the map for this camera when a light casts; leaves the frame buffer, viewport and
    // program changed (the caller sets them again).
    ShadowFrame Render(GlDevice& device, const std::vector<Renderer*>& renderers, const std::vector<Light*>& lights,
                       const Camera& camera, int frame, FrameStats& stats);

    // Sets a lit program's shadow uniforms and binds the map.
    void Bind(GlProgram& program, const ShadowFrame& shadow, int directionalIndex) const;

private:
    bool EnsureMap(int size);
    GLuint fbo_ = 0, map_ = 0;
    int size_ = 0;
    GlProgram depth_;
};

}  // namespace engine::render_detail
