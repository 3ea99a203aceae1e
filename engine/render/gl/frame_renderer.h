// Drawing one frame with OpenGL: cameras by depth (sky or clear, opaque then transparent
// renderers, camera and world canvases, image effects), then overlay canvases. Internal.
#pragma once

#include "engine/render/graphics.h"

namespace engine {
class Material;
class RenderSurface;
}  // namespace engine

namespace engine::render_detail {

class GlDevice;
struct GlTarget;

bool DrawFrame(RenderSurface& surface, GlDevice& device, FrameStats& stats);
void BlitTarget(GlDevice& device, const GlTarget& source, const GlTarget& destination, const Material* material);
// The device of the frame being drawn; none outside DrawFrame.
GlDevice* DrawingDevice();

}  // namespace engine::render_detail
