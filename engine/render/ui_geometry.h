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

namespace engine {
class Camera;
class Canvas;
class Graphic;
class Texture2D;
enum class RenderMode : int;
}  // namespace engine

namespace engine::render_detail {

struct GlyphPage;

// Position (world units; screen pixels for overlays), texture coordinate, colour (0..255).
struct UiVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

enum class StencilStep : uint8_t { Keep, Increment, Decrement };

// A run of triangles (three vertices each) drawn with one texture and stencil state. Drawn
// where the stencil equals stencilRef when stencilTest is set.
struct UiBatch {
    const Texture2D* texture = nullptr;  // white when none and no glyph page
    const GlyphPage* glyphs = nullptr;
    uint32_t first = 0, count = 0;
    int stencilRef = 0;
    bool stencilTest = false;
    StencilStep step = StencilStep::Keep;
    bool colorWrite = true;
};

struct UiCanvasDraw {
    Canvas* canvas = nullptr;
    RenderMode mode{};
    Camera* camera = nullptr;  // screen-space camera canvases
    int sortingOrder = 0;
    int renderOrder = 0;
    int layer = 0;
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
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
