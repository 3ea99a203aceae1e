// The drawing facade: the surface of each engine, the Render-step hook that draws onto it,
// read-back, and the render textures lent to image effects.
#include "engine/render/graphics.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/render/gl/frame_renderer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_surface.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"

namespace engine {

ENGINE_DEFINE_TYPE(RenderTexture, "RenderTexture") {}

// ---- surfaces ----------------------------------------------------------------------------

RenderSurface::RenderSurface() = default;

RenderSurface::~RenderSurface() {
    // Subclasses release while their context lives; this only catches one that forgot, and
    // leaks the GPU objects rather than calling into a context that is gone.
    (void)device_.release();
}

// Creates the device on first use. The context has to be current already, so callers run
// MakeCurrent first. A failure is remembered: later calls return null without another attempt or
// log entry.
render_detail::GlDevice* RenderSurface::device() {
    if (device_ || failed_) return device_.get();
    device_ = render_detail::GlDevice::Create(error_);
    if (!device_) {
        failed_ = true;
        Debug::LogError("cannot draw: " + error_);
    }
    return device_.get();
}

void RenderSurface::ReleaseDevice() {
    // GPU objects can be deleted only with their context current. If that fails, the release below
    // drops the pointer without running the destructor; after a normal reset it does nothing.
    if (device_ && MakeCurrent()) device_.reset();
    (void)device_.release();
}

// ---- per engine --------------------------------------------------------------------------

namespace render_detail {

// Drawing state of one engine. The hook captures `this`, so the object must stay at its address
// for as long as the engine can run the hook.
struct GraphicsState {
    explicit GraphicsState(Engine& engine) {
        engine.AddPhaseHook(FramePhase::Render, [this] {
            if (surface) Draw();
        });
    }

    bool Draw() {
        if (!surface->MakeCurrent()) {
            // Logged once per surface, as the hook would otherwise repeat it each frame;
            // SetSurface re-arms it.
            if (!reported) Debug::LogError("cannot draw: the drawing context is lost");
            reported = true;
            return false;
        }
        GlDevice* d = surface->device();
        if (!d) return false;
        // DrawFrame stands on the left so that it runs each time. `drawn` stays true after the
        // first success, so a later frame that draws nothing still returns true.
        drawn = DrawFrame(*surface, *d, stats) || drawn;
        return drawn;
    }

    // Borrowed, not owned: whoever set it must call SetSurface with null or another surface before
    // destroying it.
    RenderSurface* surface = nullptr;
    FrameStats stats;
    bool drawn = false;
    bool reported = false;
};

}  // namespace render_detail

using render_detail::GraphicsState;

void Graphics::SetSurface(RenderSurface* surface) {
    // Clearing the surface only looks the state up, so it does not create one just to store null.
    GraphicsState* s = surface ? CurrentLocal<GraphicsState>() : FindCurrentLocal<GraphicsState>();
    if (!s) return;
    s->surface = surface;
    // The new surface has no picture yet, so ReadPixels refuses until a frame has been drawn.
    s->drawn = false;
    s->reported = false;
    if (surface) Screen::SetResolution(surface->width(), surface->height());
}

RenderSurface* Graphics::surface() {
    GraphicsState* s = FindCurrentLocal<GraphicsState>();
    return s ? s->surface : nullptr;
}

bool Graphics::RenderNow() {
    GraphicsState* s = FindCurrentLocal<GraphicsState>();
    if (!s || !s->surface) return false;
    return s->Draw();
}

// Copies the main target into tightly packed RGBA, top row first. On false the outputs are
// untouched.
bool Graphics::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    GraphicsState* s = FindCurrentLocal<GraphicsState>();
    if (!s || !s->surface || !s->drawn || !s->surface->MakeCurrent()) return false;
    render_detail::GlDevice* d = s->surface->device();
    if (!d || !d->main.fbo) return false;
    width = d->main.width;
    height = d->main.height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d->main.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // OpenGL returns the bottom row first, so rows are reversed: with a height of 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    // A frame is opaque whatever alpha the clear colours and blending left behind.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

const FrameStats& Graphics::lastFrameStats() {
    // Gives callers without any state a reference that stays valid.
    static const FrameStats none;
    GraphicsState* s = FindCurrentLocal<GraphicsState>();
    return s ? s->stats : none;
}

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, const Material* material) {
    // Null outside frame drawing, which is why image effects can blit only while they are being
    // run.
    render_detail::GlDevice* d = render_detail::DrawingDevice();
    if (!d || !source.target() || !destination.target()) {
        Debug::LogError("Graphics.Blit works only on the render textures of an image effect while a frame is drawn");
        return;
    }
    render_detail::BlitTarget(*d, *source.target(), *destination.target(), material);
}

void Graphics::Finish() {
    GraphicsState* s = FindCurrentLocal<GraphicsState>();
    // glFinish blocks until the GPU has completed the commands issued so far; without a usable
    // context there is nothing to wait for.
    if (s && s->surface && s->surface->MakeCurrent() && s->surface->device()) glFinish();
}

// Unlike Graphics::ReadPixels, this keeps OpenGL's order, bottom row first, and the stored alpha.
// The result is empty when there is no target or no frame is being drawn.
std::vector<uint8_t> RenderTexture::ReadPixels() const {
    std::vector<uint8_t> out;
    if (!target_ || !render_detail::DrawingDevice()) return out;
    out.resize(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return out;
}

}  // namespace engine
