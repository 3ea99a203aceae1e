// Windows (GLX through SDL) and off-screen surfaces (EGL) may live in one process; a thread must
// let go of one kind of context before taking the other. Internal.
#pragma once

namespace engine::render_detail {

void ReleaseOffscreenContext();  // offscreen_surface.cpp
void ReleaseWindowContext();  // window.cpp

}  // namespace engine::render_detail
