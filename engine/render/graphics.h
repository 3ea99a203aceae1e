// The drawing facade: which surface the running engine draws onto, drawing a frame (every
// enabled camera by depth, then the overlay canvases), reading it back, and full-screen passes.
// With no surface (headless, tests) nothing is drawn and nothing here needs a GPU.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Material;
class RenderSurface;
class RenderTexture;

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int renderersDrawn = 0;
    int renderersCulled = 0;
    int canvases = 0;
    int uiBatches = 0;
    int shadowDrawCalls = 0;  // of drawCalls, those that drew shadow maps
};

class Graphics {
public:
    // From now on the running engine draws a frame onto the surface in its Render step (step 9,
    // before end-of-frame routines), and Screen takes the surface's size. Not owned; none
    // stops drawing. The surface must outlive its use or be unset first.
    static void SetSurface(RenderSurface* surface);
    static RenderSurface* surface();

    // Draws a frame at once (tools and tests); false when there is no surface or it cannot draw.
    static bool RenderNow();

    // The last frame drawn, RGBA 8 bits a channel, top row first (as image files store it).
    // False when nothing was drawn yet.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // Counters of the last frame drawn.
    static const FrameStats& lastFrameStats();

    // Copies source into destination through a full-screen pass: with no material a plain copy,
    // else the material's shader kind (ImageColorAdjust), tinted by its colour. For use inside
    // IImageEffect::OnRenderImage.
    static void Blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);

    // Waits until the GPU has finished the frame (benchmarks that time drawing).
    static void Finish();
};

}  // namespace engine
