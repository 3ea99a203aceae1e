// The triangles that the canvases of the running engine draw: images (simple, sliced, tiled,
// filled), raw images and texts, with canvas-group alpha, and the stencil steps of masks.
// Built on the CPU from the UI components, so it can be checked without a GPU; the GL back end
// only uploads and draws it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/matrix4x4.h"
#include "engine/core/math/rect.h"
#include "engine/render/ui_draw_list.h"

namespace engine {
class Canvas;
class Graphic;
}  // namespace engine

namespace engine::render_detail {

// A drawing canvas and the canvas component it was built from.
struct UiCanvasDraw : UiDrawCanvas {
    Canvas* canvas = nullptr;
};

// Every drawing canvas (root canvases, and nested ones that override sorting), in the order
// they draw: by sorting order, then by render order.
std::vector<UiCanvasDraw> BuildUiGeometry();

// The triangles of one graphic in its own rect space times `toWorld`. pixelScale is how many
// screen pixels one unit of the graphic's rect covers (for the size glyphs are rasterised at).
// Appends batch runs to `out` (merged with the last batch when texture and stencil match).
void AppendGraphic(const Graphic& graphic, const Matrix4x4& toWorld, float pixelScale, UiCanvasDraw& out,
                   const UiBatch& state);

// A filled image's polygon inside the unit square, as triangles (x, y pairs, three per
// triangle): method and origin as Image::FillMethod and fillOrigin.
std::vector<float> FillPolygon(int method, int origin, float amount, bool clockwise);

}  // namespace engine::render_detail
