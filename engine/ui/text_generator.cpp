// Text layout: tags into sized glyphs, glyphs into wrapped lines.
#include "engine/ui/text_generator.h"

#include <cstdlib>

#include "engine/core/math/mathf.h"
#include "engine/render/font.h"

namespace engine {

namespace {

// Layout runs in stages: ToGlyphs strips tags and gives each character its size, BreakLines splits
// the glyphs into index ranges, and LayoutAt measures those ranges, drops lines that do not fit
// the height and reports whether everything fitted. The public methods are LayoutAt with different
// settings: Generate repeats it to search for a best-fit size, and the preferred sizes lift the
// limits they want to measure without. No state is kept between calls. The two constants stand in
// for font metrics when there is no font.
constexpr float FALLBACK_ADVANCE = 0.5f;
constexpr float FALLBACK_LINE_HEIGHT = 1.15f;

// One visible character with the size in force where it stood; tags never become glyphs.
struct Glyph {
    uint32_t codepoint;
    float size;
    std::string utf8;  // as written
};

// Decodes one UTF-8 sequence; a malformed byte reads as itself.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the string, advances by a
    // single byte, so decoding always moves forward and never reads past the end.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    // Keeps the payload bits of the lead byte: five, four or three of them for one, two or three
    // continuation bytes.
    uint32_t cp = c & (0x3Fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

// Recognises one tag at text[i] ('<'); answers its length (0 when it is not a tag we know) and
// the size it opens (> 0), closes (-1) or leaves alone (0).
size_t MatchTag(std::string_view text, size_t i, float& sizeChange) {
    sizeChange = 0;
    size_t end = text.find('>', i);
    if (end == std::string_view::npos) return 0;
    std::string_view tag = text.substr(i + 1, end - i - 1);
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/material")
        return end - i + 1;
    if (tag == "/size") {
        sizeChange = -1;
        return end - i + 1;
    }
    // The value must not be empty: a bare "color=" is no tag and stays visible as text.
    auto starts = [&](std::string_view p) { return tag.size() > p.size() && tag.substr(0, p.size()) == p; };
    if (starts("color=") || starts("material=") || starts("quad ")) return end - i + 1;
    if (starts("size=")) {
        std::string number(tag.substr(5));
        char* stop = nullptr;
        double v = std::strtod(number.c_str(), &stop);
        // The whole value has to be a positive number, so "size=12px" or "size=0" is shown as
        // written.
        if (stop == number.c_str() || *stop != '\0' || !(v > 0)) return 0;
        sizeChange = static_cast<float>(v);
        return end - i + 1;
    }
    return 0;
}

std::vector<Glyph> ToGlyphs(std::string_view text, bool richText, float baseSize, float sizeScale) {
    std::vector<Glyph> out;
    // A stack of open sizes. The base size at the bottom is never popped, so a surplus closing tag
    // does nothing and back() is always valid.
    std::vector<float> sizes{baseSize};
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            float change = 0;
            if (size_t n = MatchTag(text, i, change)) {
                // Tagged sizes follow the best-fit size: with a font size of 20 tried at 10, the
                // scale is 0.5 and a tag of 40 gives 20.
                if (change > 0) sizes.push_back(change * sizeScale);
                else if (change < 0 && sizes.size() > 1) sizes.pop_back();
                i += n;
                continue;
            }
        }
        size_t start = i;
        uint32_t cp = DecodeUtf8(text, i);
        out.push_back({cp, sizes.back(), std::string(text.substr(start, i - start))});
    }
    return out;
}

float Advance(const Font* font, const Glyph& g, const Glyph* next) {
    // The following character is passed on only when it has the same size; otherwise the advance
    // is that of the character alone.
    if (font) return font->GetAdvance(g.codepoint, g.size, next && next->size == g.size ? next->codepoint : 0);
    return g.size * FALLBACK_ADVANCE;
}

float LineHeightOf(const Font* font, float size) {
    if (font) {
        float h = font->LineHeight(size);
        if (h > 0) return h;
    }
    return size * FALLBACK_LINE_HEIGHT;
}

struct RawLine {
    size_t begin, end;  // glyph range, trailing break spaces excluded
};

// Greedy word wrap. A word longer than the width is broken between characters (overflowed).
std::vector<RawLine> BreakLines(const std::vector<Glyph>& glyphs, const Font* font, bool wrap, float maxWidth,
                                bool& overflowed) {
    constexpr float EPSILON = 1e-3f;
    constexpr size_t NONE = static_cast<size_t>(-1);
    std::vector<RawLine> lines;
    overflowed = false;
    size_t lineStart = 0;
    size_t lastSpace = NONE;
    float width = 0;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.codepoint == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastSpace = NONE;
            width = 0;
            continue;
        }
        // Spaces add width but never start a new line themselves; they only mark where the next
        // word may break off.
        float adv = Advance(font, g, i + 1 < glyphs.size() ? &glyphs[i + 1] : nullptr);
        if (g.codepoint == ' ') {
            lastSpace = i;
            width += adv;
            continue;
        }
        // With an advance of 5 and a width of 22, "ab cde" reaches 20 after the c; the d would
        // make 25, so the line ends at the space and "c" starts the next one with width 5. The
        // test on i keeps at least one glyph on each line, however narrow the box.
        if (wrap && i > lineStart && width + adv > maxWidth + EPSILON) {
            if (lastSpace != NONE) {
                // The word moves down whole.
                lines.push_back({lineStart, lastSpace});
                lineStart = lastSpace + 1;
                lastSpace = NONE;
                width = 0;
                for (size_t k = lineStart; k < i; ++k) width += Advance(font, glyphs[k], &glyphs[k + 1]);
            }
            // Tested again because the word moved down may itself be too wide for a line of its
            // own.
            if (i > lineStart && width + adv > maxWidth + EPSILON) {
                overflowed = true;
                lines.push_back({lineStart, i});
                lineStart = i;
                width = 0;
            }
        }
        width += adv;
    }
    // The last line is always added, so an empty text has one empty line and a final newline adds
    // one after it.
    lines.push_back({lineStart, glyphs.size()});
    return lines;
}

TextLayout LayoutAt(std::string_view text, const TextGenerationSettings& s, int fontSize, bool& fits) {
    TextLayout out;
    out.fontSize = fontSize;
    float base = static_cast<float>(fontSize);
    // The ratio of the tried size to the set size, applied to the sizes in tags.
    float scale = s.fontSize > 0 ? base / static_cast<float>(s.fontSize) : 1.0f;
    std::vector<Glyph> glyphs = ToGlyphs(text, s.richText, base, scale);
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    bool overflowed = false;
    std::vector<RawLine> raw = BreakLines(glyphs, s.font, wrap, s.extents.x, overflowed);
    out.totalLineCount = static_cast<int>(raw.size());
    fits = !overflowed;
    float y = 0;
    for (size_t li = 0; li < raw.size(); ++li) {
        TextLine line;
        // Starts at the base size, so empty lines and lines of smaller text keep the normal
        // height.
        float tallest = base;
        size_t end = raw[li].end;
        while (end > raw[li].begin && glyphs[end - 1].codepoint == ' ') --end;  // trailing spaces take no room
        for (size_t k = raw[li].begin; k < raw[li].end; ++k) {
            line.text += glyphs[k].utf8;
            tallest = Mathf::Max(tallest, glyphs[k].size);
            if (k < end) line.width += Advance(s.font, glyphs[k], k + 1 < end ? &glyphs[k + 1] : nullptr);
        }
        line.height = LineHeightOf(s.font, tallest);
        // Line spacing applies from the second line on: height 10 with spacing 1.5 puts the
        // bottoms at 10, 25 and 40.
        float next = y + (li == 0 ? line.height : line.height * s.lineSpacing);
        if (s.verticalOverflow == VerticalWrapMode::Truncate && next > s.extents.y + 1e-3f) {
            fits = false;
            break;
        }
        y = next;
        out.width = Mathf::Max(out.width, line.width);
        out.lines.push_back(std::move(line));
    }
    out.height = y;
    // Catches long lines when wrapping is off, since BreakLines reports no overflow then.
    if (out.width > s.extents.x + 1e-3f) fits = false;
    if (out.height > s.extents.y + 1e-3f) fits = false;
    return out;
}

}  // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextGenerationSettings& s) {
    bool fits = true;
    if (!s.resizeTextForBestFit) return LayoutAt(text, s, s.fontSize, fits);
    // The largest size in range whose layout shows everything without breaking a word.
    int lo = Mathf::Max(1, Mathf::Min(s.resizeTextMinSize, s.resizeTextMaxSize));
    // Keeps the range valid when the minimum exceeds the maximum or either is below 1.
    int hi = Mathf::Max(lo, s.resizeTextMaxSize);
    TextGenerationSettings probe = s;
    probe.verticalOverflow = VerticalWrapMode::Overflow;
    // Stays at the smallest size when no size fits; the text is then laid out at that size anyway.
    int best = lo;
    // A binary search, which relies on smaller sizes fitting whenever a larger one does. For 10 to
    // 40 it tries 25 first, then 33 if that fits or 17 if not.
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        bool ok = true;
        LayoutAt(text, probe, mid, ok);
        if (ok) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Laid out once more with the caller's own settings, so that vertical truncation applies
    // again.
    return LayoutAt(text, s, best, fits);
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& s) {
    TextGenerationSettings probe = s;
    // Only explicit newlines end a line here, and no line is cut off for height, so the box has no
    // influence on the result.
    probe.horizontalOverflow = HorizontalWrapMode::Overflow;
    probe.verticalOverflow = VerticalWrapMode::Overflow;
    probe.resizeTextForBestFit = false;
    bool fits = true;
    return LayoutAt(text, probe, s.fontSize, fits).width;
}

// Measures at the set font size, not at the size best fit would choose.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& s) {
    TextGenerationSettings probe = s;
    probe.verticalOverflow = VerticalWrapMode::Overflow;
    probe.resizeTextForBestFit = false;
    bool fits = true;
    return LayoutAt(text, probe, s.fontSize, fits).height;
}

std::string TextGenerator::StripRichText(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            float change = 0;
            if (size_t n = MatchTag(text, i, change)) {
                i += n;
                continue;
            }
        }
        // Copying byte by byte is sound for UTF-8, because '<' never occurs inside a multi-byte
        // sequence.
        out += text[i++];
    }
    return out;
}

}  // namespace engine
