// Particles: one instanced draw a system, each instance a centre, a size and a colour, the quad
// turned to the camera in the vertex shader. Ribbons: triangles with a colour a vertex.
#include "engine/render/gl/effects_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine::render_detail {

namespace {

// Init links the billboard program and builds its vertex array once, with a GL context current;
// Draw can then run for each camera. Draw filters the renderer list down to particle systems,
// trails and lines, sorts the visible ones by view depth and issues one call for each that has
// something to show. Particles use this class's own program and buffers, while ribbons borrow the
// device's UI program and vertex array. GL state is changed only once something is really drawn.
// The two member vectors are scratch space, cleared for each item and kept for their capacity.
const char* PARTICLE_VS = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aCorner + 0.5;
    vColor = aColor;
    vec3 world = aCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentreSize.w;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Without a texture the shader shapes a disc from r, which is 0 at the centre, 1 at the middle of
// an edge and about 1.41 in a corner. The first factor stays at 1 up to r = 0.6 and reaches 0 at r
// = 1, so corners vanish; the second dims gently outwards. At r = 0.8 alpha is scaled by 0.5 *
// 0.72 = 0.36.
const char* PARTICLE_FS = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uSoft;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUV) * vColor;
    if (uSoft == 1) {
        float r = length(vUV * 2.0 - 1.0);
        c.a *= clamp((1.0 - r) * 2.5, 0.0, 1.0) * (1.0 - 0.35 * r);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Centre (3), size (1) and colour (4). The stride in Init and the insert in Draw must both keep
// this layout.
constexpr int INSTANCE_FLOATS = 8;

// The range test comes first because shifting by a negative amount or by 32 and more is undefined.
bool OnLayer(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// The alpha channel has factors of its own: additive effects leave the target's alpha alone,
// blended ones add coverage. With 0.5 over 0.5, Alpha gives 0.5 + 0.5 * 0.5 = 0.75 and Additive
// stays at 0.5.
void Blend(ParticleBlend blend) {
    if (blend == ParticleBlend::Additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

EffectsDevice::~EffectsDevice() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    // glDeleteBuffers ignores zero names, so this also holds when Init failed or never ran.
    GLuint buffers[2] = {quadVbo_, instanceVbo_};
    glDeleteBuffers(2, buffers);
    if (program_.id) glDeleteProgram(program_.id);
}

bool EffectsDevice::Init(std::string& error) {
    if (!GlDevice::LinkProgram(program_, PARTICLE_VS, PARTICLE_FS, error)) return false;
    // Two triangles one unit wide around the origin, so an instance's size is its full width and
    // corner + 0.5 is the texture coordinate.
    const float quad[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // An attribute pointer remembers the buffer bound when it is set, so the instance buffer must
    // be bound before attributes 1 and 2 are described.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    constexpr GLsizei stride = INSTANCE_FLOATS * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

void EffectsDevice::Draw(GlDevice& d, const std::vector<Renderer*>& renderers, const Camera& cam,
                         const Frustum& frustum, const Matrix4x4& viewProj, int frame, FrameStats& stats) {
    const Transform* eye = cam.transform();
    const Vector3 right = eye->right(), up = eye->up(), camPos = eye->position(), forward = eye->forward();
    GLfloat vp[16];
    for (int i = 0; i < 16; ++i) vp[i] = viewProj[i];
    bool stateSet = false;
    // Runs once, at the first item that draws. Depth is tested but not written, so solid surfaces
    // hide effects while effects do not cut holes in each other.
    auto setState = [&] {
        if (stateSet) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        stateSet = true;
    };
    // Farthest first, so that blended effects lie over one another as they should.
    struct Item {
        Renderer* renderer;
        // Depth along the camera's forward axis, not straight-line distance.
        float distance;
    };
    std::vector<Item> items;
    for (Renderer* r : renderers) {
        if (!dynamic_cast<ParticleSystem*>(r) && !dynamic_cast<TrailRenderer*>(r) && !dynamic_cast<LineRenderer*>(r))
            continue;
        if (!OnLayer(cam.cullingMask, r->gameObject()->layer)) continue;
        const Bounds b = r->bounds();
        // Tested before the frustum, so an empty effect is not counted as culled.
        if (b.extents == Vector3::zero) continue;  // nothing to draw
        if (!frustum.Intersects(b)) {
            ++stats.renderersCulled;
            continue;
        }
        items.push_back({r, Vector3::Dot(b.center - camPos, forward)});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& item : items) {
        Renderer* r = item.renderer;
        const Material* m = r->drawnMaterial();
        if (auto* ps = dynamic_cast<ParticleSystem*>(r)) {
            const std::vector<Particle>& ps_ = ps->particles();
            if (ps_.empty()) continue;
            setState();
            // Back to front within the system too, for the blended kind.
            std::vector<std::pair<float, const Particle*>> order;
            order.reserve(ps_.size());
            for (const Particle& p : ps_) order.emplace_back(Vector3::Dot(ps->WorldPosition(p) - camPos, forward), &p);
            // Additive blending gives the same sum in any order, so only the Alpha kind pays for a
            // sort.
            if (ps->blend == ParticleBlend::Alpha)
                std::stable_sort(order.begin(), order.end(),
                                 [](const auto& a, const auto& b) { return a.first > b.first; });
            instances_.clear();
            for (const auto& [dist, p] : order) {
                const Vector3 at = ps->WorldPosition(*p);
                const Color c = ps->ColorOf(*p);
                instances_.insert(instances_.end(), {at.x, at.y, at.z, ps->SizeOf(*p), c.r, c.g, c.b, c.a});
            }
            glUseProgram(program_.id);
            glUniformMatrix4fv(program_.Loc("uViewProj"), 1, GL_FALSE, vp);
            glUniform3f(program_.Loc("uRight"), right.x, right.y, right.z);
            glUniform3f(program_.Loc("uUp"), up.x, up.y, up.z);
            glUniform1i(program_.Loc("uTexture"), 0);
            const Texture2D* texture = m ? m->mainTexture.Get() : nullptr;
            glUniform1i(program_.Loc("uSoft"), texture ? 0 : 1);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, d.TextureFor(texture));
            Blend(ps->blend);
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
            const size_t bytes = instances_.size() * sizeof(float);
            // Growing to twice the need avoids reallocating each time a few particles appear: 100
            // particles need 3200 bytes and get 6400, enough for 200. The null upload only
            // reserves storage; the call after it fills the part in use.
            if (bytes > instanceCapacity_) {
                instanceCapacity_ = bytes * 2;
                glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
            glBindVertexArray(vao_);
            const auto count = static_cast<GLsizei>(order.size());
            glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
            ++stats.drawCalls;
            ++stats.renderersDrawn;
            stats.triangles += 2 * count;
            r->MarkDrawn(frame);
            continue;
        }
        // A ribbon.
        std::vector<Vector3> points;
        std::vector<float> widths;
        std::vector<Color> colors;
        ParticleBlend blend = ParticleBlend::Alpha;
        const Color tint = m ? m->color : Color::white;
        auto tinted = [&](Color c) { return Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a); };
        if (auto* trail = dynamic_cast<TrailRenderer*>(r)) {
            blend = trail->blend;
            for (const TrailPoint& p : trail->Points()) {
                const float k = trail->Fraction(p);
                points.push_back(p.position);
                widths.push_back(trail->widthStart + (trail->widthEnd - trail->widthStart) * k);
                colors.push_back(tinted(Color::Lerp(trail->colorStart, trail->colorEnd, k)));
            }
        } else if (auto* line = dynamic_cast<LineRenderer*>(r)) {
            blend = line->blend;
            points = line->WorldPositions();
            for (size_t i = 0; i < points.size(); ++i) {
                // Runs from 0 at the first point to 1 at the last, as 0, 0.5, 1 for three points.
                // A single point takes 0 instead of dividing by zero.
                const float k = points.size() > 1 ? static_cast<float>(i) / static_cast<float>(points.size() - 1) : 0;
                widths.push_back(line->widthStart + (line->widthEnd - line->widthStart) * k);
                colors.push_back(tinted(Color::Lerp(line->colorStart, line->colorEnd, k)));
            }
        }
        std::vector<RibbonVertex> built;
        BuildRibbon(points, widths, colors, camPos, built);
        if (built.empty()) continue;
        setState();
        ribbon_.clear();
        // All vertices sample the same spot of the bound texture, so the ribbon's shading comes
        // from its vertex colours.
        for (const RibbonVertex& v : built)
            ribbon_.push_back({v.position.x, v.position.y, v.position.z, 0.5f, 0.5f, Byte(v.color.r), Byte(v.color.g),
                               Byte(v.color.b), Byte(v.color.a)});
        d.UploadUi(ribbon_);
        glUseProgram(d.ui.id);
        glUniformMatrix4fv(d.ui.Loc("uViewProj"), 1, GL_FALSE, vp);
        glUniform1i(d.ui.Loc("uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
        Blend(blend);
        glBindVertexArray(d.uiVao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbon_.size()));
        ++stats.drawCalls;
        ++stats.renderersDrawn;
        stats.triangles += static_cast<int>(ribbon_.size() / 3);
        r->MarkDrawn(frame);
    }
    // glClear obeys the depth mask, so leaving it off could make a later depth clear do nothing.
    if (stateSet) {
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace engine::render_detail
