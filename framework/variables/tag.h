// The tags that variables carry as a bit mask: 32 named tags, each with a colour of a fixed
// twelve-colour palette, and the HTML colour text behind each palette entry.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/math/color.h"

namespace Orvane::Variables {

class HexColor {
public:
    std::string hex = "#ffffff";
    bool init = false;
    engine::Color color = engine::Color(1, 1, 1, 1);

    HexColor() = default;
    explicit HexColor(std::string hexText) : hex(std::move(hexText)) {}

    template <class V> void Reflect(V& v) { v("hex", hex); }

    // Parsed on the first call only; a text that does not parse leaves the colour as it was
    // (opaque white unless set).
    engine::Color GetColor();

    // "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name ("red", "teal"...); false (and
    // `out` untouched) for anything else.
    static bool TryParseHtmlString(const std::string& text, engine::Color& out);
};

class Tag {
public:
    static constexpr int PALETTE_SIZE = 12;
    static constexpr std::array<const char*, PALETTE_SIZE> COLOR_NAMES = {
        "Red", "Pink", "Grape", "Violet", "Indigo", "Blue", "Cyan", "Teal", "Green", "Lime", "Yellow", "Orange",
    };
    // Not const: each entry caches its parsed colour.
    static inline std::array<HexColor, PALETTE_SIZE> COLOR_HEXS = {
        HexColor("#f03e3e"), HexColor("#d6336c"), HexColor("#ae3ec9"), HexColor("#7048e8"),
        HexColor("#4263eb"), HexColor("#1c7ed6"), HexColor("#1098ad"), HexColor("#0ca678"),
        HexColor("#37b24d"), HexColor("#74b816"), HexColor("#f59f00"), HexColor("#f76707"),
    };

    std::string name;
    int color = 0;  // index into the palette

    Tag() = default;
    Tag(std::string name_, int color_) : name(std::move(name_)), color(color_) {}

    template <class V> void Reflect(V& v) {
        v("name", name);
        v("color", color);
    }

    // The palette colour; opaque white for an index outside the palette.
    engine::Color GetColor() const;
};

// The 32 tags of the game: tag n is bit n of a variable's `tags`.
class GlobalTags {
public:
    static constexpr int TAGS_COUNT = 32;

    std::vector<Tag> tags = std::vector<Tag>(TAGS_COUNT);

    template <class V> void Reflect(V& v) { v("tags", tags); }
};

}  // namespace Orvane::Variables
