// Glyph rasterisation with stb_truetype (compiled privately into this file) and atlas packing.
#include "engine/render/glyph_cache.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/debug.h"
#include "engine/render/font.h"
#include "engine/serialization/asset_registry.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine::render_detail {

namespace fs = std::filesystem;

namespace {

// Sizes are capped so that one glyph always fits a page.
constexpr int MAX_PIXEL_SIZE = 256;
// Used when the bundled font is absent. Its existence is not tested beforehand; a missing file
// shows up as a failed read in GlyphCache::For.
constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Pages are held by pointer because GlyphInfo::page keeps their addresses, which must not change
// when the vector grows.
std::vector<std::unique_ptr<GlyphPage>>& PageList() {
    static std::vector<std::unique_ptr<GlyphPage>> pages;
    return pages;
}

// Finds room for a w x h bitmap; makes a new page when the last one is full.
GlyphPage* Allocate(int w, int h, int& x, int& y) {
    // Only the last page is tried. Glyphs go left to right on a shelf, with one free pixel between
    // neighbours so that filtering at a glyph's edge does not pick up the next one.
    auto& pages = PageList();
    if (pages.empty()) pages.push_back(std::make_unique<GlyphPage>());
    GlyphPage* p = pages.back().get();
    // The shelf is full: start another above its tallest glyph. At shelfX 1000 a 30-pixel glyph
    // would need 1031 of 1024, so it moves to x = 1.
    if (p->shelfX + w + 1 > GlyphPage::SIZE) {
        p->shelfY += p->shelfHeight + 1;
        p->shelfX = 1;
        p->shelfHeight = 0;
    }
    // Tested after the shelf change, because that may have pushed shelfY too high for this glyph.
    if (p->shelfY + h + 1 > GlyphPage::SIZE) {
        pages.push_back(std::make_unique<GlyphPage>());
        p = pages.back().get();
    }
    x = p->shelfX;
    y = p->shelfY;
    p->shelfX += w + 1;
    if (h > p->shelfHeight) p->shelfHeight = h;
    return p;
}

bool ReadFile(const fs::path& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable.
    return !out.empty();
}

}  // namespace

// `info` points into `bytes`, so the bytes must stay unchanged for as long as the font is used.
struct RasterFont::Impl {
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    int ascent = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs;  // (size << 32) | codepoint
};

RasterFont::RasterFont() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
RasterFont::~RasterFont() = default;

std::unique_ptr<RasterFont> RasterFont::FromBytes(std::vector<uint8_t> bytes, std::string& error) {
    std::unique_ptr<RasterFont> f(new RasterFont());
    Impl& impl = *f->impl_;
    // Moved to their final place before stbtt_InitFont, which keeps the data pointer.
    impl.bytes = std::move(bytes);
    // Index 0 picks the first font of a collection. Empty data skips the call, which would read
    // the header.
    int offset = impl.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
        error = "not a TrueType or OpenType font";
        return nullptr;
    }
    int descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &descent, &gap);
    return f;
}

bool RasterFont::HasGlyph(uint32_t codepoint) const {
    // Index 0 is the font's "missing glyph", so it means the codepoint is not covered.
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float RasterFont::Ascent(int pixelSize) const {
    return static_cast<float>(impl_->ascent) *
           stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
}

// Rasterises on first use and answers from the map afterwards. The returned reference stays valid,
// as entries are not erased and an unordered_map does not move its elements when it grows.
const GlyphInfo& RasterFont::Glyph(uint32_t codepoint, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > MAX_PIXEL_SIZE) pixelSize = MAX_PIXEL_SIZE;
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;
    GlyphInfo g;
    stbtt_fontinfo& info = impl_->info;
    int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
    // If '?' is missing too, index 0 remains and the font's own missing-glyph shape is drawn. The
    // result is cached under the codepoint asked for.
    if (glyph == 0 && codepoint != '?') glyph = stbtt_FindGlyphIndex(&info, '?');
    float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, scale, scale, &bx0, &by0, &bx1, &by1);
    int w = bx1 - bx0, h = by1 - by0;
    // A space gets no page and takes no atlas room, but its advance is still cached.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&info, glyph)) {
        std::vector<uint8_t> coverage(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, glyph);
        int px = 0, py = 0;
        GlyphPage* page = Allocate(w, h, px, py);
        // The bitmap's rows run downwards, the page's upwards.
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                // Flips the rows: with py = 5 and h = 10, bitmap row 0 lands on page row 14 and
                // row 9 on page row 5.
                size_t dst = (static_cast<size_t>(py + (h - 1 - row)) * GlyphPage::SIZE + (px + col)) * 4;
                page->pixels[dst + 0] = 255;
                page->pixels[dst + 1] = 255;
                page->pixels[dst + 2] = 255;
                page->pixels[dst + 3] = coverage[static_cast<size_t>(row) * w + col];
            }
        }
        ++page->version;
        g.page = page;
        g.x0 = static_cast<float>(bx0);
        g.x1 = static_cast<float>(bx1);
        // stb_truetype measures y downwards, so the sign changes and the edges swap: by0 = -12 and
        // by1 = 3 become y0 = -3 and y1 = 12.
        g.y0 = static_cast<float>(-by1);
        g.y1 = static_cast<float>(-by0);
        constexpr float S = static_cast<float>(GlyphPage::SIZE);
        g.u0 = static_cast<float>(px) / S;
        g.u1 = static_cast<float>(px + w) / S;
        g.v0 = static_cast<float>(py) / S;
        g.v1 = static_cast<float>(py + h) / S;
    }
    return impl_->glyphs.emplace(key, g).first->second;
}

RasterFont* GlyphCache::For(const Font* font) {
    // By path: fonts are assets, the same file gives the same raster font.
    static std::unordered_map<std::string, std::unique_ptr<RasterFont>> byFile;
    static std::unordered_map<std::string, bool> reported;
    fs::path file;
    if (font) {
        if (const std::string* path = AssetRegistry::PathOf(font)) {
            std::string error;
            // A path that does not resolve leads to the default font, as does a font without an
            // asset path.
            if (!AssetRegistry::Resolve(*path, file, error)) file.clear();
        }
    }
    if (file.empty()) {
        fs::path bundled = AssetRegistry::Root() / "fonts" / "DejaVuSans.ttf";
        std::error_code ec;
        file = fs::exists(bundled, ec) ? bundled : fs::path(SYSTEM_FONT);
    }
    std::string key = file.string();
    auto it = byFile.find(key);
    if (it != byFile.end()) return it->second.get();
    std::vector<uint8_t> bytes;
    // Preset for a failed ReadFile, which gives no text; FromBytes replaces it when the data is
    // not a font.
    std::string error = "cannot read the file";
    std::unique_ptr<RasterFont> raster;
    if (ReadFile(file, bytes)) raster = RasterFont::FromBytes(std::move(bytes), error);
    // Failures are not stored in byFile, so each call tries the file again; `reported` limits the
    // warning to once per file.
    if (!raster && !reported[key]) {
        reported[key] = true;
        Debug::LogWarning("texts cannot be drawn with " + key + ": " + error);
    }
    // Taken before the move, which leaves `raster` empty. The map keeps ownership.
    RasterFont* out = raster.get();
    if (raster) byFile.emplace(key, std::move(raster));
    return out;
}

const std::vector<std::unique_ptr<GlyphPage>>& GlyphCache::Pages() { return PageList(); }

}  // namespace engine::render_detail
