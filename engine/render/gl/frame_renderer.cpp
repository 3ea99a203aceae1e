// The forward renderer: per camera, culls renderers by frustum and layer, lights them with the
// brightest lights, draws opaque surfaces front to back by material and transparent ones back
// to front, then the canvases that belong to the camera and its image effects.
#include "engine/render/gl/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/cursor.h"
#include "engine/render/gl/effects_draw.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/shadow_pass.h"
#include "engine/render/gl/skinned_draw.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/reflection_probe.h"
#include "engine/render/render_surface.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/ui_draw_list.h"

namespace engine::render_detail {

namespace {

// DrawFrame drives everything here: it prepares the targets, gathers canvases, renderers and
// lights once, captures the probes that are due, then runs the cameras one after another into a
// shared target before the overlay, the cursor and the final copy. Within a camera the order is
// shadows, clear, opaque meshes, skins, sky, transparent meshes, effects, canvases and image
// effects; each step relies on the depth or colour left by those before it. SetupLights and
// DrawItems write uniforms, so their caller must have the right program in use. The device pointer
// kept here lets code called during the frame find the device.
GlDevice* g_drawing = nullptr;
// While a reflection probe's face is drawn mirrored, fronts wind the other way.
bool g_flipWinding = false;
// Unit 0 holds the material's texture. OpenGL refuses to draw when samplers of different types
// share a unit, so the cube map needs another.
constexpr int REFLECTION_TEXTURE_UNIT = 2;

// One mesh to draw in one pass. The pointers own nothing, and the lists are rebuilt for each
// camera and each probe face.
struct DrawItem {
    Renderer* renderer;
    Material* material;
    Mesh* mesh;
    int queue;
    // Signed depth along the view for cameras, straight-line distance for probe faces, whose sort
    // does not use it.
    float distance;
    Matrix4x4 model;
    ReflectionProbe* probe = nullptr;
};

// Binds the probe's cube map for the lit program; intensity 0 when it has none to show.
void BindProbe(GlDevice& d, GlProgram& p, ReflectionProbe* probe) {
    // Stays 0 for no probe, a custom probe without a cube map, or a captured one whose faces are
    // not drawn yet. The intensity below is then 0, and the probe pointer, which may be null, is
    // not read.
    GLuint cube = 0;
    if (probe && probe->mode == ReflectionProbeMode::Custom) {
        if (const Cubemap* c = probe->customCubemap.Get()) cube = d.CubemapFor(*c);
    } else if (probe) {
        GlProbe* target = d.FindProbeTarget(probe->GetInstanceID());
        if (target && target->filled) cube = target->cube;
    }
    glUniform1i(p.Loc("uReflection"), REFLECTION_TEXTURE_UNIT);
    glUniform1f(p.Loc("uReflectionIntensity"), cube ? std::max(probe->intensity, 0.0f) : 0.0f);
    glActiveTexture(GL_TEXTURE0 + REFLECTION_TEXTURE_UNIT);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glActiveTexture(GL_TEXTURE0);
}

// Writes to the program in use. The values go up untransposed, so index order must be column by
// column.
void UploadMatrix(GLint loc, const Matrix4x4& m) {
    float v[16];
    for (int i = 0; i < 16; ++i) v[i] = m[i];
    glUniformMatrix4fv(loc, 1, GL_FALSE, v);
}

// The model matrix, then the inverse transpose of its upper 3x3 (for normals under
// non-uniform scale), column-major.
void AppendInstance(std::vector<float>& out, const Matrix4x4& m) {
    // Each instance takes 25 floats: 16 for the model matrix and 9 for the normal matrix.
    for (int i = 0; i < 16; ++i) out.push_back(m[i]);
    float a = m.m00, b = m.m01, c = m.m02, d = m.m10, e = m.m11, f = m.m12, g = m.m20, h = m.m21, i = m.m22;
    // Cofactors of the first row, which also give the determinant. For a scale of (2, 1, 1), A is
    // 1, the determinant 2 and k 0.5, so the normal matrix is the diagonal (0.5, 1, 1): normals
    // lean away from the stretched axis, as the surface does.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A flattened model has no inverse. Zero normals are sent then instead of infinities.
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The cofactor matrix over the determinant is the inverse transpose; written column by column.
    float n[9] = {A * k, -(b * i - c * h) * k, (b * f - c * e) * k, B * k, (a * i - c * g) * k, -(a * f - c * d) * k,
                  C * k, -(a * h - b * g) * k, (a * e - b * d) * k};
    out.insert(out.end(), n, n + 9);
}

// Only the sign matters to DrawItems. A scale of (-1, 1, 1) gives -1, a mirror image; (-1, -1, 1)
// gives +1, which is just a half turn.
float Determinant3(const Matrix4x4& m) {
    return m.m00 * (m.m11 * m.m22 - m.m12 * m.m21) - m.m01 * (m.m10 * m.m22 - m.m12 * m.m20) +
           m.m02 * (m.m10 * m.m21 - m.m11 * m.m20);
}

struct PixelBox {
    int x, y, w, h;
};

// Rounds the edges and derives the size from them, so neighbouring rectangles share a border.
// Spans 0 to 50.5 and 50.5 to 101 become 0 to 51 and 51 to 101; rounding the widths instead would
// give 51 twice and overlap by a pixel. A thin rectangle can come out with size 0.
PixelBox ToPixels(const Rect& r) {
    int x0 = static_cast<int>(std::lround(r.xMin())), y0 = static_cast<int>(std::lround(r.yMin()));
    int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Ranks the lights for one viewpoint and uploads the strongest to p, which must be the program in
// use. The choice is made for the whole pass, not for each object.
void SetupLights(GlProgram& p, const std::vector<Light*>& lights, Vector3 cameraPos, const ShadowPass* shadows,
                 const ShadowFrame& shadow) {
    std::vector<Light*> dirs, points;
    // Spot lights share the second list with point lights; the fourth component of their direction
    // tells them apart.
    for (Light* l : lights) (l->type == LightType::Directional ? dirs : points).push_back(l);
    std::stable_sort(dirs.begin(), dirs.end(), [](Light* a, Light* b) { return a->intensity > b->intensity; });
    // The score halves at a distance equal to the range. A light of intensity 2 and range 10
    // scores 1 from 10 units away and loses to one of intensity 1.5 at the camera. The floor of
    // 0.01 prevents a division by zero.
    auto score = [cameraPos](Light* l) {
        float dist = (l->transform()->position() - cameraPos).magnitude();
        return l->intensity / (1.0f + dist / std::max(l->range, 0.01f));
    };
    std::stable_sort(points.begin(), points.end(), [&](Light* a, Light* b) { return score(a) > score(b); });
    // Lights beyond the array sizes are dropped, which is why the sorting comes first.
    int nd = std::min<int>(static_cast<int>(dirs.size()), Light::MAX_DIRECTIONAL);
    int np = std::min<int>(static_cast<int>(points.size()), Light::MAX_POINT);
    // The arrays are uploaded at full length, so unused slots are zeroed rather than left
    // undefined.
    float dir[3 * Light::MAX_DIRECTIONAL] = {}, dcol[3 * Light::MAX_DIRECTIONAL] = {};
    for (int i = 0; i < nd; ++i) {
        Vector3 f = dirs[static_cast<size_t>(i)]->transform()->forward();
        Color c = dirs[static_cast<size_t>(i)]->color * dirs[static_cast<size_t>(i)]->intensity;
        dir[i * 3] = f.x, dir[i * 3 + 1] = f.y, dir[i * 3 + 2] = f.z;
        dcol[i * 3] = c.r, dcol[i * 3 + 1] = c.g, dcol[i * 3 + 2] = c.b;
    }
    float pos[4 * Light::MAX_POINT] = {}, spot[4 * Light::MAX_POINT] = {}, pcol[3 * Light::MAX_POINT] = {};
    for (int i = 0; i < np; ++i) {
        Light* l = points[static_cast<size_t>(i)];
        Vector3 p = l->transform()->position();
        pos[i * 4] = p.x, pos[i * 4 + 1] = p.y, pos[i * 4 + 2] = p.z, pos[i * 4 + 3] = std::max(l->range, 0.01f);
        Vector3 f = l->transform()->forward();
        spot[i * 4] = f.x, spot[i * 4 + 1] = f.y, spot[i * 4 + 2] = f.z;
        // The cosine of half the cone angle: 90 degrees gives cos 45, about 0.707. The clamp keeps
        // the half angle between 0.5 and 89.5 degrees. Other lights get -2, which is below any
        // cosine and so cannot be taken for a cone.
        spot[i * 4 + 3] = l->type == LightType::Spot
                              ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad)
                              : -2.0f;
        Color c = l->color * l->intensity;
        pcol[i * 3] = c.r, pcol[i * 3 + 1] = c.g, pcol[i * 3 + 2] = c.b;
    }
    glUniform1i(p.Loc("uDirectionalCount"), nd);
    glUniform3fv(p.Loc("uDirectionalDirection"), Light::MAX_DIRECTIONAL, dir);
    glUniform3fv(p.Loc("uDirectionalColor"), Light::MAX_DIRECTIONAL, dcol);
    glUniform1i(p.Loc("uPointCount"), np);
    glUniform4fv(p.Loc("uPointPositionRange"), Light::MAX_POINT, pos);
    glUniform4fv(p.Loc("uPointSpot"), Light::MAX_POINT, spot);
    glUniform3fv(p.Loc("uPointColor"), Light::MAX_POINT, pcol);
    Color a = RenderSettings::ambientLight();
    glUniform3f(p.Loc("uAmbient"), a.r, a.g, a.b);
    glUniform3f(p.Loc("uCameraPosition"), cameraPos.x, cameraPos.y, cameraPos.z);
    if (shadows) {
        // The shadow's light is looked up after sorting, so that the index matches the arrays just
        // uploaded. It stays -1 when that light is not among those sent.
        int index = -1;
        for (int i = 0; i < nd; ++i)
            if (dirs[static_cast<size_t>(i)] == shadow.light) index = i;
        shadows->Bind(p, shadow, index);
    }
}

// Drawn after the opaque surfaces, on the far plane: pixels they cover skip the sky's shading.
void DrawSky(GlDevice& d, const Matrix4x4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is cleared to 1.0, the far plane. A strict less-than test would reject a
    // sky drawn at that same depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(d.sky.id);
    UploadMatrix(d.sky.Loc("uInverseViewProj"), viewProj.inverse());
    glUniform3f(d.sky.Loc("uZenith"), 0.30f, 0.50f, 0.78f);
    glUniform3f(d.sky.Loc("uHorizon"), 0.74f, 0.82f, 0.90f);
    glUniform3f(d.sky.Loc("uGround"), 0.36f, 0.34f, 0.32f);
    d.DrawFullScreen();
}

// Runs of items with the same mesh, material and handedness are drawn as one instanced call.
void DrawItems(GlDevice& d, std::vector<DrawItem>& items, bool transparent, FrameStats& stats) {
    // Returns before touching any state, so callers cannot count on this function to set it for
    // them.
    if (items.empty()) return;
    GlProgram& p = d.lit;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Transparent surfaces are tested against depth but do not write it; otherwise a near pane
    // drawn first would erase what lies behind it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    std::vector<float> instances;
    instances.reserve(items.size() * GlDevice::INSTANCE_FLOATS);
    std::vector<bool> mirrored(items.size());
    // Instance data is laid out in item order, so each run found below is one contiguous stretch
    // of the single upload.
    for (size_t i = 0; i < items.size(); ++i) {
        AppendInstance(instances, items[i].model);
        mirrored[i] = Determinant3(items[i].model) < 0.0f;
    }
    d.UploadInstances(instances);
    const Material* boundMaterial = nullptr;
    ReflectionProbe* boundProbe = nullptr;
    // Makes the GL state agree with boundProbe being null; a probe bound by an earlier call would
    // otherwise leak into items that have none.
    BindProbe(d, p, nullptr);
    for (size_t first = 0; first < items.size();) {
        const DrawItem& it = items[first];
        size_t end = first + 1;
        // Only neighbours merge, so the sorted order is kept: meshes A A B A give three calls, of
        // 2, 1 and 1 instances. Shadow reception and the probe are set per call, not per instance,
        // so a change in either must also end the run.
        while (end < items.size() && items[end].mesh == it.mesh && items[end].material == it.material &&
               mirrored[end] == mirrored[first] && items[end].renderer->receiveShadows == it.renderer->receiveShadows &&
               items[end].probe == it.probe)
            ++end;
        // A mesh without GL data is skipped, but first still moves past its run.
        GlMesh* gm = d.MeshFor(*it.mesh);
        if (gm) {
            if (it.material != boundMaterial) {
                const Material& m = *it.material;
                glUniform4f(p.Loc("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
                glUniform3f(p.Loc("uEmission"), m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
                glUniform1i(p.Loc("uLit"), m.isLit() ? 1 : 0);
                glUniform1f(p.Loc("uSmoothness"), Mathf::Clamp01(m.smoothness));
                glUniform4f(p.Loc("uUVTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                            m.mainTextureOffset.y);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, d.TextureFor(m.mainTexture.Get(), true));
                boundMaterial = it.material;
            }
            glUniform1i(p.Loc("uReceiveShadows"), it.renderer->receiveShadows ? 1 : 0);
            if (it.probe != boundProbe) BindProbe(d, p, boundProbe = it.probe);
            // A mirroring scale turns the winding over.
            glFrontFace(mirrored[first] != g_flipWinding ? GL_CCW : GL_CW);
            glBindVertexArray(gm->vao);
            // OpenGL 3.3 has no first-instance argument for instanced draws, so the attributes are
            // moved to the run's start. Attribute pointers belong to the bound vertex array, hence
            // the bind just before.
            d.PointInstances(first);
            auto count = static_cast<GLsizei>(end - first);
            glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, count);
            ++stats.drawCalls;
            stats.triangles += gm->indexCount / 3 * count;
        }
        first = end;
    }
    // Clockwise fronts are the resting state here; the last run may have flipped it.
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

// Draws one canvas, batch by batch in list order. Camera and world canvases are tested against
// scene depth, overlay ones are not; none of them writes depth, so batches in one plane simply
// paint over each other.
void DrawCanvas(GlDevice& d, const UiDrawCanvas& draw, const Matrix4x4& viewProj, bool depthTest, FrameStats& stats) {
    if (draw.vertices.empty()) return;
    ++stats.canvases;
    d.UploadUi(draw.vertices);
    glUseProgram(d.ui.id);
    UploadMatrix(d.ui.Loc("uViewProj"), viewProj);
    glUniform1i(d.ui.Loc("uTexture"), 0);
    glBindVertexArray(d.uiVao);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : draw.batches) {
        if (b.count == 0) continue;
        // Masks nest by counting. A mask shape with reference 0 and Increment raises its pixels to
        // 1, content with reference 1 then passes only there, and drawing the shape again with
        // reference 1 and Decrement returns them to 0.
        if (b.stencilTest) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, b.stencilRef, 0xFF);
            GLenum op = b.step == StencilStep::Increment   ? GL_INCR
                        : b.step == StencilStep::Decrement ? GL_DECR
                                                           : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, op);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        // A mask shape can be drawn with colour off, so that it changes the stencil alone.
        GLboolean write = b.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(write, write, write, write);
        glBindTexture(GL_TEXTURE_2D, b.glyphs ? d.GlyphTexture(*b.glyphs) : d.TextureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        ++stats.uiBatches;
    }
    // The colour mask also limits glClear, so a mask left off by the last batch would stop a later
    // clear.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(0);
}

// The cursor image over everything else, its click point on the mouse.
void DrawCursor(GlDevice& d, const Matrix4x4& overlay, FrameStats& stats) {
    float x = 0, y = 0, w = 0, h = 0;
    // False means there is no cursor image to draw.
    if (!Cursor::DrawnRect(x, y, w, h)) return;
    // Wrapped as a canvas with a single batch so that DrawCanvas handles the state; it is counted
    // in the canvas statistics too.
    UiDrawCanvas c;
    auto corner = [](float px, float py, float u, float v) { return UiVertex{px, py, 0, u, v, 255, 255, 255, 255}; };
    c.vertices = {corner(x, y, 0, 0), corner(x + w, y, 1, 0),     corner(x + w, y + h, 1, 1),
                  corner(x, y, 0, 0), corner(x + w, y + h, 1, 1), corner(x, y + h, 0, 1)};
    UiBatch batch;
    batch.texture = Cursor::texture();
    batch.count = 6;
    c.batches.push_back(batch);
    DrawCanvas(d, c, overlay, false, stats);
}

// Hands out the first free target, resized to fit, or null when it cannot be made. The pointer
// leads into the pool's vector, so it holds only while the pool does not reallocate.
GlTarget* AcquireTemporary(GlDevice& d, int w, int h) {
    for (size_t i = 0; i < d.temporaries.size(); ++i) {
        if (d.temporaryInUse[i]) continue;
        if (!d.EnsureTarget(d.temporaries[i], w, h)) return nullptr;
        d.temporaryInUse[i] = true;
        return &d.temporaries[i];
    }
    // The call below then finds this new entry, since all earlier ones are in use.
    d.temporaries.emplace_back();
    d.temporaryInUse.push_back(false);
    // Growing the pool moves its targets; only the new one is handed out here, and callers
    // take all they need before using any.
    return AcquireTemporary(d, w, h);
}

// The multisampled target's pixels into the main one (the whole frame: resolving blits
// must keep their rectangles).
void Resolve(GlDevice& d, int w, int h) {
    // The scissor rectangle clips blits as well, so one left by a camera would cut the copy short.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.multisampled.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.main.fbo);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Runs a camera's active effects in component order, passing the picture back and forth between
// two temporary targets. Without effects it returns before any resolve or copy.
void RunImageEffects(GlDevice& d, Camera& cam, const PixelBox& box, bool multisampled) {
    std::vector<IImageEffect*> effects;
    for (Behaviour* b : cam.gameObject()->GetComponents<Behaviour>())
        if (auto* e = dynamic_cast<IImageEffect*>(b); e && b->isActiveAndEnabled()) effects.push_back(e);
    if (effects.empty()) return;
    // Room for two more entries up front means that acquiring the second target cannot move the
    // first and leave its pointer dangling.
    d.temporaries.reserve(d.temporaries.size() + 2);
    GlTarget* a = AcquireTemporary(d, box.w, box.h);
    GlTarget* b = AcquireTemporary(d, box.w, box.h);
    if (!a || !b) return;
    // Effects read and write single-sampled pixels: the camera's image is resolved first and,
    // once changed, drawn back so that later cameras and the overlay land on it.
    if (multisampled) Resolve(d, d.main.width, d.main.height);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.main.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, a->fbo);
    // The camera's rectangle lands at the origin: a right half at x = 960 becomes an image
    // starting at 0, so effects need not know where on the frame the camera sits.
    glBlitFramebuffer(box.x, box.y, box.x + box.w, box.y + box.h, 0, 0, box.w, box.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    auto source = MakeObject<RenderTexture>();
    auto destination = MakeObject<RenderTexture>();
    for (IImageEffect* e : effects) {
        source->Bind(a, box.w, box.h);
        destination->Bind(b, box.w, box.h);
        // Unfilled, the destination shows the source: an effect that does nothing hides nothing.
        BlitTarget(d, *a, *b, nullptr);
        // An effect that throws is logged and the chain goes on with whatever its destination
        // holds by then.
        try {
            e->OnRenderImage(*source, *destination);
        } catch (const std::exception& ex) {
            Debug::LogException(ex, dynamic_cast<Object*>(e));
        }
        // The latest result is now in a, which the next effect reads and which is copied back
        // after the loop.
        std::swap(a, b);
    }
    // The wrappers may outlive this call if an effect kept one, so they let go of the pooled
    // targets.
    source->Bind(nullptr, 0, 0);
    destination->Bind(nullptr, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, a->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, d.main.fbo);
    glBlitFramebuffer(0, 0, box.w, box.h, box.x, box.y, box.x + box.w, box.y + box.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, d.main.fbo);
    // This covers the whole frame, not only the camera's box. The rest of the image survives
    // because the full frame was resolved into the main target first.
    if (multisampled) BlitTarget(d, d.main, d.multisampled, nullptr);
    for (size_t i = 0; i < d.temporaryInUse.size(); ++i) d.temporaryInUse[i] = false;
}

bool OnLayer(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// Each due probe's six faces, drawn from its position: the sky and its opaque meshes, lit but
// without shadows or reflections of their own. Faces follow the cube map's layout, which is
// the mirror of a camera's view: drawn flipped left to right.
void CaptureProbes(GlDevice& d, const std::vector<Renderer*>& renderers, const std::vector<Light*>& lights,
                   FrameStats& stats) {
    // Both tables follow the order of OpenGL's face constants, +X, -X, +Y, -Y, +Z, -Z, since the
    // loop adds the face index to the first constant.
    static const Vector3 forward[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // The two vertical faces take an up vector along Z, because one along Y would be parallel to
    // their view direction.
    static const Vector3 up[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    for (ReflectionProbe* probe : ReflectionProbe::allProbes()) {
        if (!probe->CaptureDue()) continue;
        const int size = std::clamp(probe->resolution, 16, 1024);
        GlProbe* target = d.ProbeTarget(probe->GetInstanceID(), size);
        if (!target) continue;
        const Vector3 at = probe->transform()->position();
        // Keeps the near plane above zero and the far plane beyond it, so the projection cannot
        // divide by zero: 0 and 0 become 0.01 and 0.02.
        float zn = std::max(probe->nearClipPlane, 0.01f), zf = std::max(probe->farClipPlane, zn + 0.01f);
        // The scale negates clip-space x, which flips the image and reverses the winding of
        // triangles; g_flipWinding compensates in DrawItems. A 90 degree view with aspect 1 makes
        // the six faces meet without gaps or overlap.
        Matrix4x4 projection = Matrix4x4::Scale(Vector3(-1, 1, 1)) * Matrix4x4::Perspective(90.0f, 1.0f, zn, zf);
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        glViewport(0, 0, size, size);
        glDisable(GL_SCISSOR_TEST);
        g_flipWinding = true;
        for (int face = 0; face < 6; ++face) {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                   GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), target->cube, 0);
            glDepthMask(GL_TRUE);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            Quaternion q = Quaternion::LookRotation(forward[face], up[face]);
            // The inverse of the probe's pose: move the probe to the origin, then undo the face's
            // rotation.
            Matrix4x4 viewProj = projection * Matrix4x4::Rotate(Quaternion::Inverse(q)) * Matrix4x4::Translate(-at);
            Frustum frustum = Frustum::FromMatrix(viewProj);
            std::vector<DrawItem> items;
            for (Renderer* r : renderers) {
                if (!OnLayer(probe->cullingMask, r->gameObject()->layer)) continue;
                auto* mr = dynamic_cast<MeshRenderer*>(r);
                Mesh* mesh = mr ? mr->mesh() : nullptr;
                if (!mesh || !frustum.Intersects(mr->bounds())) continue;
                Material* m = r->drawnMaterial();
                if (m->effectiveRenderQueue() >= Material::QUEUE_TRANSPARENT) continue;
                Matrix4x4 model = r->localToWorldMatrix();
                items.push_back({r, m, mesh, m->effectiveRenderQueue(), (model.GetPosition() - at).magnitude(), model});
            }
            // Grouping by material and mesh is enough here. The comparison of addresses carries no
            // meaning beyond bringing equal ones together.
            std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
                if (a.material != b.material) return a.material < b.material;
                return a.mesh < b.mesh;
            });
            glUseProgram(d.lit.id);
            UploadMatrix(d.lit.Loc("uViewProj"), viewProj);
            glUniform1i(d.lit.Loc("uTexture"), 0);
            // Lights are ranked from the probe's position, and an empty ShadowFrame is passed
            // because no shadow map is rendered for these views.
            SetupLights(d.lit, lights, at, d.shadows.get(), ShadowFrame{});
            DrawItems(d, items, false, stats);
            DrawSky(d, viewProj);
        }
        // Must be off again before the cameras draw, or their fronts would be culled instead of
        // their backs.
        g_flipWinding = false;
        glFrontFace(GL_CW);
        // Set after the sixth face, so a first capture becomes visible to BindProbe only when
        // complete.
        target->filled = true;
        probe->MarkCaptured();
    }
}

}  // namespace

// Null outside a frame; DrawFrame sets it once the targets exist and clears it at the end.
GlDevice* DrawingDevice() { return g_drawing; }

// Copies by drawing a full-screen pass, so source and destination may differ in size, the colour
// can be tinted, and a multisampled destination works. The source must be a single-sampled texture
// and must not be the destination, as reading a texture while drawing into it is undefined.
void BlitTarget(GlDevice& d, const GlTarget& source, const GlTarget& destination, const Material* material) {
    glBindFramebuffer(GL_FRAMEBUFFER, destination.fbo);
    glViewport(0, 0, destination.width, destination.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(d.blit.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source.color);
    glUniform1i(d.blit.Loc("uTexture"), 0);
    Color tint = material ? material->color : Color::white;
    glUniform4f(d.blit.Loc("uColor"), tint.r, tint.g, tint.b, tint.a);
    // Other materials, and null, get neutral factors of 1 and contribute at most their tint.
    bool adjust = material && material->shader == ShaderKind::ImageColorAdjust;
    glUniform1i(d.blit.Loc("uMode"), adjust ? 1 : 0);
    glUniform1f(d.blit.Loc("uSaturation"), adjust ? material->GetFloat("_Saturation", 1.0f) : 1.0f);
    glUniform1f(d.blit.Loc("uBrightness"), adjust ? material->GetFloat("_Brightness", 1.0f) : 1.0f);
    d.DrawFullScreen();
}

// Draws one frame and returns false when the surface has no area or the main target cannot be
// made. The statistics are reset first, so a failed frame does not report the last one's numbers.
bool DrawFrame(RenderSurface& surface, GlDevice& d, FrameStats& stats) {
    stats = FrameStats{};
    const int W = surface.width(), H = surface.height();
    if (W < 1 || H < 1) return false;
    if (Screen::width() != W || Screen::height() != H) Screen::SetResolution(W, H);
    if (!d.EnsureTarget(d.main, W, H)) {
        Debug::LogError("cannot make a " + std::to_string(W) + "x" + std::to_string(H) + " frame buffer");
        return false;
    }
    // With anti-aliasing the cameras and the overlay draw multisampled, resolved at the end.
    int samples = QualitySettings::antiAliasing();
    // If the multisampled target cannot be made, the frame is drawn single-sampled instead of
    // failing.
    bool msaa = samples > 1 && d.EnsureMultisampleTarget(d.multisampled, W, H, samples);
    if (!msaa && d.multisampled.fbo) d.DestroyTarget(d.multisampled);
    const GLuint target = msaa ? d.multisampled.fbo : d.main.fbo;
    g_drawing = &d;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the write masks, so state left over from the previous frame is
    // undone before clearing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    std::vector<UiDrawCanvas> canvases = CollectUiDraws();
    // These are copies of the lists, so objects registered by a callback during the frame do not
    // disturb the loops below.
    std::vector<Renderer*> renderers = Renderer::allRenderers();
    std::vector<Light*> lights = Light::allLights();
    int frame = Time::frameCount();
    Renderer::SetLastDrawnFrame(frame);

    // Runs before the cameras, so that even the first of them sees this frame's reflections.
    CaptureProbes(d, renderers, lights, stats);

    std::vector<DrawItem> opaque, transparent;
    for (Camera* cam : Camera::allCameras()) {
        PixelBox box = ToPixels(cam->pixelRect());
        if (box.w < 1 || box.h < 1) continue;
        ShadowFrame shadow;
        if (d.shadows) shadow = d.shadows->Render(d, renderers, lights, *cam, frame, stats);
        // Shadow and probe passes draw into targets of their own, so the frame's target and
        // viewport are set again for each camera.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(box.x, box.y, box.w, box.h);
        // The viewport does not limit glClear but the scissor does. Without it, one half of a
        // split screen would wipe the other.
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.w, box.h);
        glDepthMask(GL_TRUE);
        Matrix4x4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
        switch (cam->clearFlags) {
            // Colour is not cleared because the sky later fills the pixels that nothing covered.
            case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
            case CameraClearFlags::SolidColor: {
                Color c = cam->backgroundColor;
                glClearColor(c.r, c.g, c.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            }
            // Keeps the colour of earlier cameras and draws over it, whatever their depth was.
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        Camera::SetCurrent(cam);
        Frustum frustum = cam->frustum();
        Vector3 camPos = cam->transform()->position();
        Vector3 camForward = cam->transform()->forward();
        opaque.clear();
        transparent.clear();
        for (Renderer* r : renderers) {
            if (!OnLayer(cam->cullingMask, r->gameObject()->layer)) continue;
            auto* mr = dynamic_cast<MeshRenderer*>(r);
            Mesh* mesh = mr ? mr->mesh() : nullptr;
            if (!mesh) continue;
            // Counted per camera: a renderer outside two views adds two.
            if (!frustum.Intersects(mr->bounds())) {
                ++stats.renderersCulled;
                continue;
            }
            r->MarkDrawn(frame);
            Material* m = r->drawnMaterial();
            Matrix4x4 model = r->localToWorldMatrix();
            float dist = Vector3::Dot(model.GetPosition() - camPos, camForward);
            // The probe is chosen by the object's own position, so one large mesh reflects a
            // single probe.
            DrawItem item{
                r, m, mesh, m->effectiveRenderQueue(), dist, model, ReflectionProbe::ProbeAt(model.GetPosition())};
            (item.queue >= Material::QUEUE_TRANSPARENT ? transparent : opaque).push_back(item);
        }
        stats.renderersDrawn += static_cast<int>(opaque.size() + transparent.size());
        // Queue and sorting order are explicit and come first; material and mesh follow to form
        // long runs for DrawItems, and distance only orders items within such a run.
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            if (a.material != b.material) return a.material < b.material;
            if (a.mesh != b.mesh) return a.mesh < b.mesh;
            // Front to back, so the depth test spares the shading of hidden pixels.
            return a.distance < b.distance;
        });
        std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            // Blending depends on order, so distance comes straight after the explicit keys. Equal
            // materials merge only where they happen to be neighbours.
            return a.distance > b.distance;
        });
        glUseProgram(d.lit.id);
        UploadMatrix(d.lit.Loc("uViewProj"), viewProj);
        glUniform1i(d.lit.Loc("uTexture"), 0);
        SetupLights(d.lit, lights, camPos, d.shadows.get(), shadow);
        DrawItems(d, opaque, false, stats);
        // Skins are drawn before the sky, which fills only what is left. Uniforms belong to a
        // program, so the callback uploads lights again for the skinning program.
        if (d.skinned) {
            d.skinned->Draw(
                d, renderers, *cam, frustum, viewProj,
                [&](GlProgram& p) {
                    SetupLights(p, lights, camPos, d.shadows.get(), shadow);
                    // Skins reflect no probe; their cube sampler still needs a unit of its own.
                    BindProbe(d, p, nullptr);
                },
                frame, stats);
            // DrawItems does not bind the lit program itself, so it is restored after each step
            // that switches away from it.
            glUseProgram(d.lit.id);
        }
        if (cam->clearFlags == CameraClearFlags::Skybox) {
            DrawSky(d, viewProj);
            glUseProgram(d.lit.id);
        }
        DrawItems(d, transparent, true, stats);
        if (d.effects) d.effects->Draw(d, renderers, *cam, frustum, viewProj, frame, stats);
        for (const UiDrawCanvas& c : canvases) {
            // Canvases tied to a camera match by identity; world canvases show in any camera whose
            // mask includes their layer.
            bool mine = (c.mode == RenderMode::ScreenSpaceCamera && c.camera == cam) ||
                        (c.mode == RenderMode::WorldSpace && OnLayer(cam->cullingMask, c.layer));
            if (mine) DrawCanvas(d, c, viewProj, true, stats);
        }
        glDisable(GL_SCISSOR_TEST);
        RunImageEffects(d, *cam, box, msaa);
    }
    Camera::SetCurrent(nullptr);

    // Image effects may have left another framebuffer bound, and the overlay must land on the same
    // target as the cameras.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    // Overlay masks count up from 0, so stencil values left by camera canvases must go.
    glClear(GL_STENCIL_BUFFER_BIT);
    // One unit is one pixel with the origin at the bottom left. The deep z range keeps elements
    // moved forwards or back from being clipped.
    Matrix4x4 overlay = Matrix4x4::Ortho(0, static_cast<float>(W), 0, static_cast<float>(H), -100000.0f, 100000.0f);
    for (const UiDrawCanvas& c : canvases)
        if (c.mode == RenderMode::ScreenSpaceOverlay) DrawCanvas(d, c, overlay, false, stats);
    DrawCursor(d, overlay, stats);
    if (msaa) Resolve(d, W, H);

    // Framebuffer 0 is the window. For other surfaces the finished image simply stays in the main
    // target.
    if (surface.showsOnScreen()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, d.main.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, d.main.fbo);
    }
    d.EndFrame();
    g_drawing = nullptr;
    return true;
}

}  // namespace engine::render_detail
