// GPU skinning: each vertex blends up to four bone matrices (world space, bone world times
// inverse bind) read from a uniform buffer, then shades as the lit program does.
#include "engine/render/gl/skinned_draw.h"

#include <algorithm>

#include "engine/animation/model_asset.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture_2d.h"

namespace engine::render_detail {

namespace {

// The uniform buffer binding point shared by both programs and the bone buffer. Init ties each
// program's Bones block to it, and Draw and DrawDepth bind the buffer there.
constexpr GLuint BONES_BINDING = 1;

// Used by the lit and the depth program alike, so both place a vertex identically. The weights are
// not normalised here: they have to sum to 1, or the vertex is scaled along with the blended
// matrix. The array length has to equal MAX_BONES, which Init asserts.
const char* SKINNED_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 10) in uvec4 aJoints;
layout(location = 11) in vec4 aWeights;
layout(std140) uniform Bones { mat4 uBones[128]; };
uniform mat4 uViewProj;
uniform vec4 uUVTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
void main() {
    mat4 skin = aWeights.x * uBones[aJoints.x] + aWeights.y * uBones[aJoints.y] +
                aWeights.z * uBones[aJoints.z] + aWeights.w * uBones[aJoints.w];
    vec4 world = skin * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Bones carry rotation and uniform scale: the matrix itself turns normals.
    vNormal = mat3(skin) * aNormal;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    gl_Position = uViewProj * world;
}
)";

const char* DEPTH_FS = R"(#version 330 core
void main() {}
)";

// Twelve floats, 48 bytes with 4-byte floats: position at 0, normal at 3, uv at 6, weights at 8.
// Interleave writes this layout and PointVertices describes it, so the two change together.
constexpr GLsizei STRIDE = 12 * sizeof(float);

// Interleaved position, normal, uv and the four bone weights a vertex, the blend shapes added
// at their weights (none: the plain skin).
void Interleave(const SkinData& d, const std::vector<float>* shapeWeights, std::vector<float>& v) {
    // Clears what a reused buffer held, so a vertex without a uv gets (0, 0) rather than old data.
    v.assign(d.vertices.size() * 12, 0.0f);
    for (size_t i = 0; i < d.vertices.size(); ++i) {
        Vector3 p = d.vertices[i], n = i < d.normals.size() ? d.normals[i] : Vector3::zero;
        // Stops at the shorter of the weight list and the model's shapes, so surplus weights have
        // no effect.
        if (shapeWeights)
            for (size_t s = 0; s < shapeWeights->size() && s < d.blendShapes.size(); ++s) {
                float w = (*shapeWeights)[s];
                if (w == 0.0f) continue;
                const BlendShape& shape = d.blendShapes[s];
                // Deltas add up over the shapes: weights 0.5 and 1 on deltas of 2 and 3 along y
                // raise the vertex by 4. Vertices past the end of a shape's list stay where they
                // are.
                if (i < shape.deltaVertices.size()) p = p + shape.deltaVertices[i] * w;
                if (i < shape.deltaNormals.size()) n = n + shape.deltaNormals[i] * w;
            }
        float* o = &v[i * 12];
        o[0] = p.x, o[1] = p.y, o[2] = p.z;
        o[3] = n.x, o[4] = n.y, o[5] = n.z;
        if (i < d.uv.size()) o[6] = d.uv[i].x, o[7] = d.uv[i].y;
        // Unlike normals and uvs, bone weights have no fallback: there must be one entry for each
        // vertex.
        for (int k = 0; k < 4; ++k) o[8 + k] = d.boneWeights[i][static_cast<size_t>(k)];
    }
}

// Points attributes 0, 1, 2 and 11 at the bound array buffer of interleaved vertices.
void PointVertices() {
    // The vertex array being set up must be bound as well, since each pointer call records the
    // current array buffer in it. Attribute 10 is left to the callers because the joints live in a
    // separate integer buffer.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<void*>(8 * sizeof(float)));
}

// The range test runs first, so the shift is only made for layers 0 to 31. Mask 5 (binary 101)
// accepts layers 0 and 2 and refuses 1.
bool OnLayer(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

}  // namespace

// Deletes GL objects, so the context must still be current.
SkinnedDevice::~SkinnedDevice() {
    for (auto& [id, s] : skins_) {
        glDeleteVertexArrays(1, &s.vao);
        GLuint buffers[3] = {s.vbo, s.jbo, s.ibo};
        glDeleteBuffers(3, buffers);
    }
    for (auto& [id, m] : morphs_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
    }
    if (bonesUbo_) glDeleteBuffers(1, &bonesUbo_);
    if (program_.id) glDeleteProgram(program_.id);
    if (depth_.id) glDeleteProgram(depth_.id);
}

bool SkinnedDevice::Init(GlDevice&, std::string& error) {
    static_assert(SkinnedMeshRenderer::MAX_BONES == 128, "the shader's bone array");
    if (!GlDevice::LinkProgram(program_, SKINNED_VS, GlDevice::LitFragmentSource(), error) ||
        !GlDevice::LinkProgram(depth_, SKINNED_VS, DEPTH_FS, error))
        return false;
    // Block indices belong to a program, so each one is looked up and bound separately.
    for (GlProgram* p : {&program_, &depth_}) {
        GLuint block = glGetUniformBlockIndex(p->id, "Bones");
        if (block == GL_INVALID_INDEX) {
            error = "the skinning program has no Bones block";
            return false;
        }
        glUniformBlockBinding(p->id, block, BONES_BINDING);
    }
    glGenBuffers(1, &bonesUbo_);
    glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo_);
    // Only reserves the space: 128 matrices of 64 bytes, 8192 in all. Under std140 an array of
    // mat4 has no padding, so UploadBones can write plain floats.
    glBufferData(GL_UNIFORM_BUFFER, SkinnedMeshRenderer::MAX_BONES * 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    return true;
}

// Builds a model's buffers on first use and returns them from then on, so later changes to the
// model's skin data are not picked up while the entry lives. Null means there is nothing to draw.
SkinnedDevice::Skin* SkinnedDevice::SkinFor(const ModelAsset& model, int frame) {
    Skin& s = skins_[model.GetInstanceID()];
    s.lastUsed = frame;
    // A vertex array without indices marks a model already refused, so its error is not logged
    // again each frame.
    if (s.vao) return s.indexCount > 0 ? &s : nullptr;
    const SkinData& d = model.skin;
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.jbo);
    glGenBuffers(1, &s.ibo);
    std::vector<float> v;
    Interleave(d, nullptr, v);
    std::vector<uint16_t> joints(d.vertices.size() * 4);
    bool fits = true;
    for (size_t i = 0; i < d.vertices.size(); ++i)
        for (size_t k = 0; k < 4; ++k) {
            joints[i * 4 + k] = d.boneIndices[i][k];
            // All four indices count, even those with zero weight: 127 fits, 128 does not.
            fits = fits && d.boneIndices[i][k] < SkinnedMeshRenderer::MAX_BONES;
        }
    if (!fits) {
        Debug::LogError("model \"" + model.name + "\" has more bones than a skin may have (" +
                        std::to_string(SkinnedMeshRenderer::MAX_BONES) + "); it is not drawn");
        return nullptr;
    }
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    PointVertices();
    glBindBuffer(GL_ARRAY_BUFFER, s.jbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(joints.size() * sizeof(uint16_t)), joints.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(10);
    // The integer variant keeps the joints whole numbers, as the shader's uvec4 needs; the plain
    // pointer call would convert them to floats.
    glVertexAttribIPointer(10, 4, GL_UNSIGNED_SHORT, 4 * sizeof(uint16_t), reinterpret_cast<void*>(0));
    // The element buffer binding is stored in the vertex array, so it is made while that is bound
    // and needs no rebinding at draw time.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.triangles.size() * sizeof(uint32_t)),
                 d.triangles.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    s.indexCount = static_cast<GLsizei>(d.triangles.size());
    return s.indexCount > 0 ? &s : nullptr;
}

GLuint SkinnedDevice::VaoFor(const SkinnedMeshRenderer& sr, const ModelAsset& model, const Skin& skin) {
    std::vector<float> weights = sr.EffectiveBlendShapeWeights();
    // Also true of an empty list, so renderers without shapes share the model's vertex array.
    if (std::all_of(weights.begin(), weights.end(), [](float w) { return w == 0.0f; })) return skin.vao;
    // A renderer with shapes on has vertices of its own, remade when its weights change; the
    // bone indices and triangles stay the model's.
    Morph& m = morphs_[sr.GetInstanceID()];
    // Callers fetch the skin first, which refreshes its age too. The joint and index buffers this
    // vertex array refers to are therefore not purged before it.
    m.lastUsed = frame_;
    // With unchanged weights, the shadow pass and the camera's draw share one upload.
    if (m.vao && m.model == model.GetInstanceID() && m.weights == weights) return m.vao;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
    }
    Interleave(model.skin, &weights, upload_);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data(),
                 GL_DYNAMIC_DRAW);
    PointVertices();
    // Bound only after PointVertices, whose pointers have to record the morphed vertex buffer
    // instead.
    glBindBuffer(GL_ARRAY_BUFFER, skin.jbo);
    glEnableVertexAttribArray(10);
    glVertexAttribIPointer(10, 4, GL_UNSIGNED_SHORT, 4 * sizeof(uint16_t), reinterpret_cast<void*>(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skin.ibo);
    glBindVertexArray(0);
    m.model = model.GetInstanceID();
    m.weights = std::move(weights);
    return m.vao;
}

void SkinnedDevice::Draw(GlDevice& d, const std::vector<Renderer*>& renderers, const Camera& cam,
                         const Frustum& frustum, const Matrix4x4& viewProj,
                         const std::function<void(GlProgram&)>& setupLights, int frame, FrameStats& stats) {
    // Kept for VaoFor, which stamps morphs with it. Ages are counted in the device's frames; the
    // frame parameter only goes to MarkDrawn.
    frame_ = d.frame;
    // Program, lights and raster state are set at the first skin that really draws, so a view
    // without skins leaves them untouched.
    bool programReady = false;
    for (Renderer* r : renderers) {
        auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r);
        if (!sr || !OnLayer(cam.cullingMask, r->gameObject()->layer)) continue;
        const ModelAsset* model = sr->model.Get();
        if (!model || model->skin.triangles.empty()) continue;
        // Tested before SkinFor, so an off-screen renderer costs no upload or bone computation
        // here.
        if (!frustum.Intersects(sr->bounds())) {
            ++stats.renderersCulled;
            continue;
        }
        Skin* skin = SkinFor(*model, d.frame);
        if (!skin || !sr->ComputeSkinMatrices(matrices_)) continue;
        if (!programReady) {
            glUseProgram(program_.id);
            GLfloat vp[16];
            for (int i = 0; i < 16; ++i) vp[i] = viewProj[i];
            glUniformMatrix4fv(program_.Loc("uViewProj"), 1, GL_FALSE, vp);
            glUniform1i(program_.Loc("uTexture"), 0);
            // Has to follow glUseProgram, since uniform calls act on the program in use.
            setupLights(program_);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);
            glBindBufferBase(GL_UNIFORM_BUFFER, BONES_BINDING, bonesUbo_);
            programReady = true;
        }
        sr->MarkDrawn(frame);
        const Material& m = *sr->drawnMaterial();
        glUniform4f(program_.Loc("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
        glUniform3f(program_.Loc("uEmission"), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
        glUniform1i(program_.Loc("uLit"), m.isLit() ? 1 : 0);
        glUniform1f(program_.Loc("uSmoothness"), std::clamp(m.smoothness, 0.0f, 1.0f));
        glUniform4f(program_.Loc("uUVTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                    m.mainTextureOffset.y);
        // Unit 0 is what uTexture was set to; the shadow map has a unit of its own.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.TextureFor(m.mainTexture.Get(), true));
        glUniform1i(program_.Loc("uReceiveShadows"), sr->receiveShadows ? 1 : 0);
        // Goes before VaoFor: both fill upload_ as scratch space, and the bones must have reached
        // the buffer before morphed vertices overwrite it.
        UploadBones();
        glBindVertexArray(VaoFor(*sr, *model, *skin));
        glDrawElements(GL_TRIANGLES, skin->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.renderersDrawn;
        stats.triangles += skin->indexCount / 3;
    }
    if (programReady) glBindVertexArray(0);
    // Runs after the loop because erasing an entry would invalidate the Skin pointer in use. It
    // runs even when nothing was drawn, so unused copies still age out.
    Purge(d);
}

void SkinnedDevice::UploadBones() {
    // Sends what ComputeSkinMatrices last left in matrices_, cut to the shader's array. With 30
    // bones that is 480 floats, and the rest of the buffer keeps its earlier contents.
    size_t n = std::min<size_t>(matrices_.size(), SkinnedMeshRenderer::MAX_BONES);
    upload_.resize(n * 16);
    for (size_t b = 0; b < n; ++b)
        for (int k = 0; k < 16; ++k) upload_[b * 16 + static_cast<size_t>(k)] = matrices_[b][k];
    glBindBuffer(GL_UNIFORM_BUFFER, bonesUbo_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data());
}

// Draws skins into the frame buffer already bound. Layer and frustum tests are the shadow pass's
// job, and its depth state, polygon offset and disabled culling stay in force. Only drawCalls is
// raised; the shadow pass takes the difference for its own count.
void SkinnedDevice::DrawDepth(GlDevice& d, const std::vector<Renderer*>& renderers, const Matrix4x4& viewProj, int,
                              FrameStats& stats) {
    frame_ = d.frame;
    bool programReady = false;
    for (Renderer* r : renderers) {
        auto* sr = dynamic_cast<SkinnedMeshRenderer*>(r);
        const ModelAsset* model = sr ? sr->model.Get() : nullptr;
        if (!model || model->skin.triangles.empty()) continue;
        Skin* skin = SkinFor(*model, d.frame);
        // Recomputed for each pass, since matrices_ holds just one renderer's bones at a time.
        if (!skin || !sr->ComputeSkinMatrices(matrices_)) continue;
        if (!programReady) {
            glUseProgram(depth_.id);
            GLfloat vp[16];
            for (int i = 0; i < 16; ++i) vp[i] = viewProj[i];
            glUniformMatrix4fv(depth_.Loc("uViewProj"), 1, GL_FALSE, vp);
            glBindBufferBase(GL_UNIFORM_BUFFER, BONES_BINDING, bonesUbo_);
            programReady = true;
        }
        UploadBones();
        glBindVertexArray(VaoFor(*sr, *model, *skin));
        glDrawElements(GL_TRIANGLES, skin->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
    if (programReady) glBindVertexArray(0);
}

void SkinnedDevice::Purge(GlDevice& d) {
    for (auto it = morphs_.begin(); it != morphs_.end();) {
        // A morph last used in frame 100 is kept through frame 400 and freed at 401.
        if (d.frame - it->second.lastUsed > PURGE_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            // erase returns the next entry, so the loop advances only in the other branch.
            it = morphs_.erase(it);
        } else {
            ++it;
        }
    }
    // Skins of models no longer drawn are freed after a while.
    for (auto it = skins_.begin(); it != skins_.end();) {
        if (d.frame - it->second.lastUsed > PURGE_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            GLuint buffers[3] = {it->second.vbo, it->second.jbo, it->second.ibo};
            glDeleteBuffers(3, buffers);
            it = skins_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::render_detail
