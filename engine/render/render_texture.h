// Images that the GPU draws into: the source and destination of full-screen passes. A camera
// hands them to the IImageEffect behaviours on its object after drawing, in component order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

namespace render_detail {
struct GlTarget;
}

class RenderTexture : public Object {
    ENGINE_OBJECT(RenderTexture, Object)
public:
    RenderTexture() = default;

    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // RGBA, bottom row first (as Texture2D); empty outside drawing.
    std::vector<uint8_t> ReadPixels() const;

    // Internal: the drawing code binds the GPU target it lends out.
    void Bind(render_detail::GlTarget* target, int width, int height) noexcept {
        target_ = target;
        width_ = width;
        height_ = height;
    }
    render_detail::GlTarget* target() const noexcept { return target_; }

private:
    render_detail::GlTarget* target_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// A behaviour on a camera's object that also derives from this post-processes what the camera
// drew: it must fill destination (Graphics::Blit), reading source.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

}  // namespace engine
