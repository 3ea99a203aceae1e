// Drawing particle systems and trails with OpenGL, after the transparent surfaces: particles as
// instanced camera-facing billboards (a soft disc, or the material's texture), trails and lines
// as ribbons through the UI program. Internal to engine/render.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/graphics.h"
#include "engine/render/ui_draw_list.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

namespace engine::render_detail {

class EffectsDevice {
public:
    ~EffectsDevice();
    // False with a message when the program does not build.
    bool Init(std::string& error);

    void Draw(GlDevice& device, const std::vector<Renderer*>& renderers, const Camera& camera, const Frustum& frustum,
              const Matrix4x4& viewProj, int frame, FrameStats& stats);

private:
    GlProgram program_;
    GLuint vao_ = 0, quadVbo_ = 0, instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    std::vector<float> instances_;
    std::vector<UiVertex> ribbon_;
};

}  // namespace engine::render_detail
