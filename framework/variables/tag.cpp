// The tag palette and HTML colour parsing.
#include "framework/variables/tag.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace Orvane::Variables {

namespace {

// Turns HTML colour text into engine colours and finds the colour of a tag. Tag::GetColor picks a
// palette entry by index, and the entry's HexColor::GetColor parses its text on the first request
// and keeps the result. TryParseHtmlString accepts a known name or "#" with hex digits; both
// routes end in one packed number that FromRgba splits into channels.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Red sits in the top byte and alpha in the lowest: orange, 0xffa500ff, is red 255, green 165,
// blue 0, alpha 255.
struct NamedColor {
    const char* name;
    uint32_t rgba;
};

// The colour names of HTML colour strings that scene data is likely to use.
constexpr NamedColor NAMED[] = {
    {"red", 0xff0000ff},       {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},   {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"gray", 0x808080ff},      {"black", 0x000000ff},  {"orange", 0xffa500ff},  {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},    {"green", 0x008000ff},  {"olive", 0x808000ff},   {"navy", 0x000080ff},
    {"teal", 0x008080ff},      {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff},
};

engine::Color FromRgba(uint32_t rgba) {
    return engine::Color(static_cast<float>((rgba >> 24) & 0xff) / 255.0f,
                         static_cast<float>((rgba >> 16) & 0xff) / 255.0f,
                         static_cast<float>((rgba >> 8) & 0xff) / 255.0f, static_cast<float>(rgba & 0xff) / 255.0f);
}

}  // namespace

// Writes out only on success, so after a false return the caller's colour is unchanged.
bool HexColor::TryParseHtmlString(const std::string& text, engine::Color& out) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        std::string lower = text;
        // Names match in any letter case. The lambda takes unsigned char because std::tolower is
        // undefined for negative values other than EOF.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const NamedColor& named : NAMED)
            if (lower == named.name) {
                out = FromRgba(named.rgba);
                return true;
            }
        return false;
    }
    const std::string digits = text.substr(1);
    // Every digit is checked before any arithmetic, so the -1 of HexDigit cannot reach a channel.
    for (char c : digits)
        if (HexDigit(c) < 0) return false;
    // Alpha starts at 255 and stays there for the three- and six-digit forms, which carry none.
    uint32_t channels[4] = {0, 0, 0, 255};
    switch (digits.size()) {
        case 3:
        case 4:
            // Short forms repeat each digit: "#f0a" is "#ff00aa".
            for (size_t i = 0; i < digits.size(); ++i) channels[i] = static_cast<uint32_t>(HexDigit(digits[i]) * 17);
            break;
        case 6:
        case 8:
            // Two digits make one channel: "80" is 8 * 16 + 0 = 128.
            for (size_t i = 0; i < digits.size() / 2; ++i)
                channels[i] = static_cast<uint32_t>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]));
            break;
        default: return false;
    }
    out = FromRgba(channels[0] << 24 | channels[1] << 16 | channels[2] << 8 | channels[3]);
    return true;
}

engine::Color HexColor::GetColor() {
    if (!init) {
        TryParseHtmlString(hex, color);
        // Set even when parsing fails, so bad text is tried once and color keeps the value it had.
        init = true;
    }
    return color;
}

engine::Color Tag::GetColor() const {
    // An index outside the palette gives white; testing for negatives here also keeps them from
    // becoming huge in the size_t cast.
    if (color < 0 || color >= PALETTE_SIZE) return engine::Color(1, 1, 1, 1);
    return COLOR_HEXS[static_cast<size_t>(color)].GetColor();
}

}  // namespace Orvane::Variables
