// A TrueType or OpenType font file (assets/fonts/NAME.ttf): glyph advances, kerning and line
// metrics at any size, for laying out texts. Sizes are em sizes in canvas units.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace engine {

class Font : public Object {
    ENGINE_OBJECT(Font, Object)
public:
    Font();
    ~Font() override;

    static ObjectPtr<Font> LoadFromFile(const std::filesystem::path& file, std::string& error);
    static ObjectPtr<Font> LoadFromMemory(std::vector<uint8_t> bytes, std::string& error);

    bool HasCharacter(uint32_t codepoint) const;
    // Horizontal advance of a glyph, plus the kerning towards the next one when given.
    float GetAdvance(uint32_t codepoint, float size, uint32_t next = 0) const;
    // Above and below the baseline (descent is negative), and their distance plus the gap.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
