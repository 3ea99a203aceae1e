// Drawing skinned renderers with OpenGL: a lit program that blends up to four bone matrices a
// vertex (bones in a uniform buffer), GPU copies of model skins, and the per-camera pass the
// forward renderer calls after its opaque surfaces. Internal to engine/render.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math/matrix4x4.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/graphics.h"

namespace engine {
class Camera;
class ModelAsset;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace engine::render_detail {

class SkinnedDevice {
public:
    ~SkinnedDevice();
    // False with a message when the program does not build.
    bool Init(GlDevice& device, std::string& error);

    // The opaque skinned renderers among `renderers` that the camera sees, lit as the lit
    // program is (setupLights fills a program's light uniforms).
    void Draw(GlDevice& device, const std::vector<Renderer*>& renderers, const Camera& camera, const Frustum& frustum,
              const Matrix4x4& viewProj, const std::function<void(GlProgram&)>& setupLights, int frame,
              FrameStats& stats);
    // The given skinned renderers into the bound depth target (shadow casting).
    void DrawDepth(GlDevice& device, const std::vector<Renderer*>& renderers, const Matrix4x4& viewProj, int frame,
                   FrameStats& stats);

private:
    struct Skin {
        GLuint vao = 0, vbo = 0, jbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        int lastUsed = 0;
    };
    Skin* SkinFor(const ModelAsset& model, int frame);
    struct Morph {
        GLuint vao = 0, vbo = 0;
        int model = 0;
        std::vector<float> weights;
        int lastUsed = 0;
    };
    // The vertex array to draw the renderer with: the model's, or its own with blend shapes on.
    GLuint VaoFor(const SkinnedMeshRenderer& renderer, const ModelAsset& model, const Skin& skin);

    // The matrices last computed into the bone buffer.
    void UploadBones();
    // Skins of models no longer drawn are freed after a while.
    void Purge(GlDevice& device);

    GlProgram program_, depth_;
    GLuint bonesUbo_ = 0;
    std::unordered_map<int, Skin> skins_;  // by model instance id
    std::unordered_map<int, Morph> morphs_;  // by renderer instance id
    int frame_ = 0;
    std::vector<Matrix4x4> matrices_;
    std::vector<float> upload_;
};

}  // namespace engine::render_detail
