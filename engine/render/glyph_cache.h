// Glyph bitmaps for drawing texts: fonts rasterised with stb_truetype at the pixel sizes that
// texts need, packed into atlas pages (white, coverage in alpha). No GL here: the GL back end
// uploads a page when its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Font;
}

namespace engine::render_detail {

struct GlyphPage {
    static constexpr int SIZE = 1024;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(SIZE) * SIZE * 4, 0);  // bottom row first
    uint64_t version = 1;
    // Shelf packing state.
    int shelfX = 1, shelfY = 1, shelfHeight = 0;
};

struct GlyphInfo {
    const GlyphPage* page = nullptr;  // none for glyphs with no pixels (space)
    // Pixels, relative to the pen on the baseline, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;  // pixels
};

// A font file's glyphs at any number of pixel sizes.
class RasterFont {
public:
    ~RasterFont();
    static std::unique_ptr<RasterFont> FromBytes(std::vector<uint8_t> bytes, std::string& error);

    const GlyphInfo& Glyph(uint32_t codepoint, int pixelSize);
    float Ascent(int pixelSize) const;
    bool HasGlyph(uint32_t codepoint) const;

private:
    RasterFont();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class GlyphCache {
public:
    // The raster font for a Font asset: its file when it came from one, else the default font
    // (assets/fonts/DejaVuSans.ttf, or the system's DejaVu Sans). None when no font file exists.
    static RasterFont* For(const Font* font);
    static const std::vector<std::unique_ptr<GlyphPage>>& Pages();
};

}  // namespace engine::render_detail
