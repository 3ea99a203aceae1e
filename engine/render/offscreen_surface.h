// A surface without a window: frames are drawn into GPU memory only, for screenshots, golden
// image tests and benchmarks. Needs no display server (EGL with Mesa's software renderer does).
#pragma once

#include <memory>
#include <string>

#include "engine/render/render_surface.h"

namespace engine {

class OffscreenSurface : public RenderSurface {
public:
    // None with the reason when no OpenGL 3.3 context can be made here.
    static std::unique_ptr<OffscreenSurface> Create(int width, int height, std::string& error);
    ~OffscreenSurface() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool MakeCurrent() override;
    // The next frame is drawn at the new size.
    void Resize(int width, int height);

    // A one-line description of the context ("OpenGL 4.5 (Core Profile) Mesa ... llvmpipe").
    const std::string& description() const noexcept { return description_; }

private:
    OffscreenSurface() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    std::string description_;
};

}  // namespace engine
