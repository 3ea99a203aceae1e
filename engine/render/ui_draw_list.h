// What the renderer draws of the UI: per canvas, textured and coloured triangles with stencil
// steps for masks. The UI module builds these lists and hands them over through a draw source,
// so drawing needs nothing of the UI components.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Texture2D;

// Where a canvas draws. Stored as numbers in scene files, hence the fixed values.
enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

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

// One drawing canvas: where it draws, its order, and its triangles.
struct UiDrawCanvas {
    RenderMode mode{};
    Camera* camera = nullptr;  // screen-space camera canvases
    int sortingOrder = 0;
    int renderOrder = 0;
    int layer = 0;
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
};

// The canvases to draw this frame, in drawing order; none when no source is set.
using UiDrawSource = std::vector<UiDrawCanvas> (*)();
void SetUiDrawSource(UiDrawSource source);
std::vector<UiDrawCanvas> CollectUiDraws();

}  // namespace engine::render_detail
