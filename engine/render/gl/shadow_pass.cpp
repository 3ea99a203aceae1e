// The directional shadow map: the light's box fitted to the view, casters drawn depth-only
// (meshes instanced, skins through the skinned device), and the lit shaders' lookup uniforms.
#include "engine/render/gl/shadow_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/skinned_draw.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine::render_detail {

namespace {

const char* DEPTH_VS = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

const char* DEPTH_FS = R"(#version 330 core
void main() {}
)";

bool OnLayer(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

void MakeDepthTexture(GLuint& id, int size) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Linear filtering with comparison gives each lookup a 2x2 blend of lit and shadowed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

bool Casts(Renderer* r, int lightMask) {
    if (!r->castShadows || !OnLayer(lightMask, r->gameObject()->layer)) return false;
    // Blended surfaces (effects, glass) are let through by light.
    if (r->drawnMaterial()->effectiveRenderQueue() >= Material::QUEUE_TRANSPARENT) return false;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) return mr->mesh() != nullptr;
    return dynamic_cast<SkinnedMeshRenderer*>(r) != nullptr;
}

}  // namespace

Light* ShadowLight(const std::vector<Light*>& lights, int limit) {
    if (QualitySettings::shadows() == ShadowQuality::Disable || QualitySettings::shadowDistance() <= 0.0f)
        return nullptr;
    std::vector<Light*> dirs;
    for (Light* l : lights)
        if (l->type == LightType::Directional) dirs.push_back(l);
    // The same order as the lights the shaders are given, so the caster is one of them.
    std::stable_sort(dirs.begin(), dirs.end(), [](Light* a, Light* b) { return a->intensity > b->intensity; });
    if (static_cast<int>(dirs.size()) > limit) dirs.resize(static_cast<size_t>(limit));
    for (Light* l : dirs)
        if (l->shadows != LightShadows::None && l->shadowStrength > 0.0f) return l;
    return nullptr;
}

ShadowFrame FitShadow(const Camera& cam, const Light& light, float distance, int resolution,
                      const std::vector<Renderer*>& casters) {
    ShadowFrame f;
    f.light = &light;
    f.distance = distance;
    f.soft = light.shadows == LightShadows::Soft && QualitySettings::shadows() == ShadowQuality::All;
    // The slice of the view from the near plane to the shadow distance, in world space.
    float zn = cam.nearClipPlane, zf = std::max(distance, zn + 0.01f);
    float a = cam.aspect();
    Matrix4x4 toWorld = cam.cameraToWorldMatrix();
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        float z = (i & 4) ? zf : zn;
        float h = cam.orthographic ? std::max(std::fabs(cam.orthographicSize), 1e-3f)
                                   : z * std::tan(std::clamp(cam.fieldOfView, 1e-3f, 179.0f) * 0.5f * Mathf::Deg2Rad);
        Vector3 p((i & 1 ? 1.0f : -1.0f) * h * a, (i & 2 ? 1.0f : -1.0f) * h, z);
        corners[i] = toWorld.MultiplyPoint(p);
    }
    Vector3 centre = Vector3::zero;
    for (const Vector3& c : corners) centre = centre + c;
    centre = centre * (1.0f / 8.0f);
    float radius = 0.0f;
    for (const Vector3& c : corners) radius = std::max(radius, (c - centre).magnitude());
    // Rounded up so that small changes of the view keep the texel size.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    Quaternion rotation = light.transform() ? light.transform()->rotation() : Quaternion::identity;
    Matrix4x4 toLight = Matrix4x4::Rotate(Quaternion::Inverse(rotation));
    Vector3 c = toLight.MultiplyPoint(centre);
    float texel = 2.0f * radius / static_cast<float>(std::max(resolution, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;

    // Toward the light the box reaches the farthest caster that can throw a shadow into it.
    float zNear = c.z - radius, zFar = c.z + radius;
    for (Renderer* r : casters) {
        Bounds b = r->bounds();
        constexpr float BIG = std::numeric_limits<float>::max();
        Vector3 lo(BIG, BIG, BIG), hi(-BIG, -BIG, -BIG);
        for (int i = 0; i < 8; ++i) {
            Vector3 p((i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                      (i & 4) ? b.max().z : b.min().z);
            Vector3 q = toLight.MultiplyPoint(p);
            lo = Vector3::Min(lo, q);
            hi = Vector3::Max(hi, q);
        }
        if (hi.x < c.x - radius || lo.x > c.x + radius || hi.y < c.y - radius || lo.y > c.y + radius) continue;
        if (lo.z > zFar) continue;  // beyond the view: nothing to fall on
        zNear = std::min(zNear, lo.z);
        ++f.casters;
    }
    // Far-off casters would spend the depth precision on empty space.
    zNear = std::max(zNear, c.z - radius - 500.0f) - 0.5f;
    f.lightViewProj = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, zNear, zFar) * toLight;
    f.worldToShadow =
        Matrix4x4::Translate(Vector3(0.5f, 0.5f, 0.5f)) * Matrix4x4::Scale(Vector3(0.5f, 0.5f, 0.5f)) * f.lightViewProj;
    f.texelWorld = texel;
    f.active = true;
    return f;
}

ShadowPass::~ShadowPass() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (map_) glDeleteTextures(1, &map_);
    if (depth_.id) glDeleteProgram(depth_.id);
}

bool ShadowPass::Init(std::string& error) {
    if (!GlDevice::LinkProgram(depth_, DEPTH_VS, DEPTH_FS, error)) return false;
    return true;
}

bool ShadowPass::EnsureMap(int size) {
    if (fbo_ && size_ == size) return true;
    MakeDepthTexture(map_, size);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    size_ = size;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        size_ = 0;
        return false;
    }
    return true;
}

ShadowFrame ShadowPass::Render(GlDevice& d, const std::vector<Renderer*>& renderers, const std::vector<Light*>& lights,
                               const Camera& cam, int frame, FrameStats& stats) {
    Light* light = ShadowLight(lights, Light::MAX_DIRECTIONAL);
    float distance = std::min(QualitySettings::shadowDistance(), cam.farClipPlane);
    if (!light || distance <= cam.nearClipPlane) return {};
    std::vector<Renderer*> casters;
    for (Renderer* r : renderers)
        if (Casts(r, light->cullingMask)) casters.push_back(r);
    int size = QualitySettings::shadowResolution();
    ShadowFrame f = FitShadow(cam, *light, distance, size, casters);
    if (!EnsureMap(size)) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (f.casters == 0) return f;
    // Both faces cast, so open shapes and single planes throw shadows; the slope-scaled offset
    // keeps lit surfaces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);

    Frustum box = Frustum::FromMatrix(f.lightViewProj);
    struct Item {
        Mesh* mesh;
        Matrix4x4 model;
    };
    std::vector<Item> items;
    std::vector<Renderer*> skins;
    for (Renderer* r : casters) {
        if (!box.Intersects(r->bounds())) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(r)) items.push_back({mr->mesh(), r->localToWorldMatrix()});
        else skins.push_back(r);
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
    std::vector<float> instances;
    instances.reserve(items.size() * GlDevice::INSTANCE_FLOATS);
    for (const Item& it : items) {
        for (int i = 0; i < 16; ++i) instances.push_back(it.model[i]);
        // The normal matrix is unused here; the instance layout stays the lit one.
        instances.insert(instances.end(), 9, 0.0f);
    }
    glUseProgram(depth_.id);
    float vp[16];
    for (int i = 0; i < 16; ++i) vp[i] = f.lightViewProj[i];
    glUniformMatrix4fv(depth_.Loc("uViewProj"), 1, GL_FALSE, vp);
    if (!items.empty()) d.UploadInstances(instances);
    for (size_t first = 0; first < items.size();) {
        size_t end = first + 1;
        while (end < items.size() && items[end].mesh == items[first].mesh) ++end;
        if (GlMesh* gm = d.MeshFor(*items[first].mesh)) {
            glBindVertexArray(gm->vao);
            d.PointInstances(first);
            auto count = static_cast<GLsizei>(end - first);
            glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats.drawCalls;
            ++stats.shadowDrawCalls;
        }
        first = end;
    }
    glBindVertexArray(0);
    if (d.skinned && !skins.empty()) {
        int before = stats.drawCalls;
        d.skinned->DrawDepth(d, skins, f.lightViewProj, frame, stats);
        stats.shadowDrawCalls += stats.drawCalls - before;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return f;
}

void ShadowPass::Bind(GlProgram& p, const ShadowFrame& f, int directionalIndex) const {
    glUniform1i(p.Loc("uShadowMap"), SHADOW_TEXTURE_UNIT);
    glActiveTexture(GL_TEXTURE0 + SHADOW_TEXTURE_UNIT);
    // Without a map nothing is bound: the shaders do not look it up (uShadowIndex is -1).
    glBindTexture(GL_TEXTURE_2D, f.active && size_ > 0 ? map_ : 0);
    glActiveTexture(GL_TEXTURE0);
    bool on = f.active && directionalIndex >= 0 && size_ > 0;
    glUniform1i(p.Loc("uShadowIndex"), on ? directionalIndex : -1);
    if (!on) return;
    float m[16];
    for (int i = 0; i < 16; ++i) m[i] = f.worldToShadow[i];
    glUniformMatrix4fv(p.Loc("uWorldToShadow"), 1, GL_FALSE, m);
    float strength = std::clamp(f.light->shadowStrength, 0.0f, 1.0f);
    // Pixels are looked up a texel and a half along their normal, which spares flat ground its
    // acne without lifting shadows off their casters' feet.
    glUniform4f(p.Loc("uShadowParams"), 1.0f / static_cast<float>(size_), strength, f.soft ? 1.0f : 0.0f,
                f.texelWorld * 1.5f);
    glUniform1f(p.Loc("uShadowDistance"), f.distance);
}

}  // namespace engine::render_detail
