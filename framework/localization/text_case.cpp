#include "framework/localization/text_case.h"

#include <cstdint>
#include <vector>

namespace Orvane::Localization {

namespace {

// A malformed byte reads as itself, so nothing of the text is lost.
std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0x80 && c < 0xC0) extra = 0;
        uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = i + static_cast<size_t>(extra) < s.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3Fu);
        }
        if (!ok || c >= 0xF8) {
            out.push_back(0xDC00u | c);  // kept as a raw byte (a lone surrogate marks it)
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void Append(std::string& out, uint32_t cp) {
    if (cp >= 0xDC80 && cp <= 0xDCFF) {
        out.push_back(static_cast<char>(cp & 0xFF));
    } else if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(const std::vector<uint32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (uint32_t cp : cps) Append(out, cp);
    return out;
}

// Latin Extended-A pairs upper/lower on alternate code points, in runs that start on an even
// or an odd point.
bool ExtendedAUpperIsEven(uint32_t cp) { return (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177); }
bool ExtendedAUpperIsOdd(uint32_t cp) { return (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E); }

uint32_t Upper(uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp < 0x80) return cp;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x178;
    if (ExtendedAUpperIsEven(cp) && cp % 2 == 1) return cp - 1;
    if (ExtendedAUpperIsOdd(cp) && cp % 2 == 0) return cp - 1;
    if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) return cp - 32;
    if (cp == 0x3C2) return 0x3A3;  // final sigma
    if (cp >= 0x430 && cp <= 0x44F) return cp - 32;
    if (cp >= 0x450 && cp <= 0x45F) return cp - 80;
    return cp;
}

uint32_t Lower(uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp < 0x80) return cp;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    if (cp == 0x178) return 0xFF;
    if (ExtendedAUpperIsEven(cp) && cp % 2 == 0) return cp + 1;
    if (ExtendedAUpperIsOdd(cp) && cp % 2 == 1) return cp + 1;
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 32;
    if (cp >= 0x410 && cp <= 0x42F) return cp + 32;
    if (cp >= 0x400 && cp <= 0x40F) return cp + 80;
    return cp;
}

bool IsLetter(uint32_t cp) {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    if (cp >= 0xDC80 && cp <= 0xDCFF) return false;  // raw byte
    if (cp == 0xD7 || cp == 0xF7) return false;  // multiplication and division signs
    return cp >= 0xC0 || cp == 0xAA || cp == 0xB5 || cp == 0xBA;
}

bool IsUpper(uint32_t cp) { return Lower(cp) != cp; }

}  // namespace

std::string ToUpperInvariant(std::string_view text) {
    std::vector<uint32_t> cps = Decode(text);
    for (uint32_t& cp : cps) cp = Upper(cp);
    return Encode(cps);
}

std::string ToLowerInvariant(std::string_view text) {
    std::vector<uint32_t> cps = Decode(text);
    for (uint32_t& cp : cps) cp = Lower(cp);
    return Encode(cps);
}

std::string ToTitleCaseInvariant(std::string_view text) {
    std::vector<uint32_t> cps = Decode(text);
    for (size_t i = 0; i < cps.size();) {
        if (!IsLetter(cps[i])) {
            ++i;
            continue;
        }
        // A word: letters, with apostrophes inside ("l'autobus" is one word).
        size_t end = i;
        bool allUpper = true;
        while (end < cps.size() &&
               (IsLetter(cps[end]) || (cps[end] == '\'' && end + 1 < cps.size() && IsLetter(cps[end + 1])))) {
            if (IsLetter(cps[end]) && !IsUpper(cps[end])) allUpper = false;
            ++end;
        }
        if (!allUpper) {
            cps[i] = Upper(cps[i]);
            for (size_t k = i + 1; k < end; ++k) cps[k] = Lower(cps[k]);
        }
        i = end;
    }
    return Encode(cps);
}

std::string FirstLetterUpper(std::string_view text) {
    std::vector<uint32_t> cps = Decode(text);
    for (uint32_t& cp : cps) {
        if (IsLetter(cp)) {
            cp = Upper(cp);
            return Encode(cps);
        }
    }
    return std::string(text);
}

}  // namespace Orvane::Localization
