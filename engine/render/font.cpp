// Font metrics through stb_truetype, compiled privately into this file.
#include "engine/render/font.h"

#include <fstream>
#include <iterator>

#include "engine/core/component.h"
#include "engine/serialization/asset_registry.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// Loads a font into memory and measures its glyphs and lines. Bytes go from the file to
// LoadFromMemory, which parses them and stores the line metrics unscaled; the metric methods then
// scale font units to the requested em size. A font that never loaded reports no characters and
// zero metrics.
ENGINE_DEFINE_TYPE(Font, "Font") {}

struct Font::Impl {
    // info points into these bytes instead of copying them, so they have to live as long as info
    // and stay unchanged after stbtt_InitFont.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
    bool loaded = false;
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// The value only serves to run the registration during static initialisation.
const bool registered = [] {
    for (const char* suffix : {".ttf", ".otf"}) {
        AssetRegistry::RegisterLoader(
            suffix,
            [](const std::filesystem::path& file, std::string_view path, std::string& error) -> ObjectPtr<Object> {
                auto font = Font::LoadFromFile(file, error);
                if (!font) {
                    error = "asset \"" + std::string(path) + "\": " + error;
                    return {};
                }
                return font;
            });
    }
    return true;
}();

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

ObjectPtr<Font> Font::LoadFromMemory(std::vector<uint8_t> bytes, std::string& error) {
    auto font = MakeObject<Font>();
    Impl& impl = *font->impl_;
    impl.bytes = std::move(bytes);
    // An empty list must not reach stb, which would read from it; -1 sends it down the same path
    // as unrecognised data. Index 0 picks the first font of a collection.
    int offset = impl.bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl.bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl.info, impl.bytes.data(), offset)) {
        error = "not a TrueType or OpenType font";
        return {};
    }
    stbtt_GetFontVMetrics(&impl.info, &impl.ascent, &impl.descent, &impl.lineGap);
    impl.loaded = true;
    return font;
}

ObjectPtr<Font> Font::LoadFromFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = LoadFromMemory(std::move(bytes), error);
    if (!font) {
        error = file.string() + ": " + error;
        return {};
    }
    font->name = file.stem().string();
    return font;
}

bool Font::HasCharacter(uint32_t codepoint) const {
    // Glyph index 0 stands for a missing glyph.
    return impl_->loaded && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

float Font::GetAdvance(uint32_t codepoint, float size, uint32_t next) const {
    if (!impl_->loaded) return 0.0f;
    float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(codepoint), &advance, &bearing);
    float a = static_cast<float>(advance);
    // Kerning is in font units like the advance, so it is added before scaling. With 2048 units
    // per em and size 16, 1024 - 128 units give 7.
    if (next)
        a += static_cast<float>(
            stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(codepoint), static_cast<int>(next)));
    return a * scale;
}

float Font::Ascent(float size) const {
    return impl_->loaded ? impl_->ascent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size) : 0.0f;
}

float Font::Descent(float size) const {
    return impl_->loaded ? impl_->descent * stbtt_ScaleForMappingEmToPixels(&impl_->info, size) : 0.0f;
}

float Font::LineHeight(float size) const {
    if (!impl_->loaded) return 0.0f;
    // Descent is negative, so subtracting it adds: 1900 + 500 + 0 units at 2048 per em and size 16
    // give 18.75.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * stbtt_ScaleForMappingEmToPixels(&impl_->info, size);
}

}  // namespace engine
