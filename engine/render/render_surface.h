// Something frames are drawn onto: a window, or an off-screen buffer for screenshots and tests.
// Each surface has its own drawing context; the drawing resources live with it.
#pragma once

#include <memory>
#include <string>

namespace engine {

namespace render_detail {
class GlDevice;
}

class RenderSurface {
public:
    RenderSurface();
    virtual ~RenderSurface();
    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // Pixels that a frame covers.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Makes the surface's context the current one of this thread; false when it is lost.
    virtual bool MakeCurrent() = 0;
    // Shows the frame that was drawn (a window swaps buffers; off-screen surfaces keep it).
    virtual void Present() {}
    // True when frames end on a screen (the default framebuffer) rather than only off screen.
    virtual bool showsOnScreen() const { return false; }

    // The drawing resources of this surface's context, made on first use (internal); none with
    // the reason in lastError() when the context cannot draw.
    render_detail::GlDevice* device();
    const std::string& lastError() const noexcept { return error_; }

protected:
    // Subclasses call this while their context is still current, before destroying it.
    void ReleaseDevice();

private:
    std::unique_ptr<render_detail::GlDevice> device_;
    std::string error_;
    bool failed_ = false;
};

}  // namespace engine
