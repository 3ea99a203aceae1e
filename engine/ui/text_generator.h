// Lays out the lines of a text without drawing it: rich-text tags, word wrapping, line spacing,
// vertical truncation and best fit. Widths come from the font, or, without one, from a fixed
// advance of half the font size per character and a line height of 1.15 times the size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/vector2.h"

namespace engine {

class Font;

// Stored as numbers in scene files, hence the fixed values.
enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};
enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode : int { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    const Font* font = nullptr;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    bool richText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // The box the text is laid out in (its rect's size).
    Vector2 extents;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

struct TextLine {
    std::string text;  // without rich-text tags
    float width = 0;
    float height = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;  // the lines that are shown
    int totalLineCount = 0;  // lines before vertical truncation
    float width = 0;  // the widest shown line
    float height = 0;  // of the shown lines, with line spacing
    int fontSize = 0;  // the size used (best fit may change it)
};

class TextGenerator {
public:
    static TextLayout Generate(std::string_view text, const TextGenerationSettings& settings);
    // Unwrapped width of the widest line.
    static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // Height of all lines wrapped at the settings' width (when wrapping), untruncated.
    static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);
    // The text with the recognised rich-text tags removed; other '<' stay as written.
    static std::string StripRichText(std::string_view text);
};

}  // namespace engine
