// Colours: Color with float channels (nominally 0..1, may exceed for HDR) and Color32 with
// byte channels. Converting to bytes rounds clamp01(f) * 255 to the nearest, halves to even.
#pragma once

#include <cmath>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>

#include "engine/core/math/mathf.h"
#include "engine/core/math/vector4.h"

namespace engine {

// Holds colours as four floats for arithmetic and as four bytes for compact form, and converts
// between the two and between RGB and HSV. The float operators work channel by channel, alpha
// included, and clamp nothing; the range is enforced when a Color becomes a Color32, where ToByte
// clamps and rounds. The types refer to each other, so the Color constructor that reads Color32
// fields is defined only once Color32 is complete.
struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;

    constexpr Color() = default;
    // Alpha defaults to opaque here, while a default-constructed Color has alpha 0 and so equals
    // clear.
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr Color(Color32 c);

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    // Plain IEEE division: dividing by zero is the caller's choice.
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(Color o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    // Exact comparison; use Approximately for a tolerance.
    constexpr bool operator==(const Color&) const = default;

    constexpr float operator[](int i) const {
        switch (i) {
            case 0: return r;
            case 1: return g;
            case 2: return b;
            case 3: return a;
            default: throw std::out_of_range("Color index must be 0..3");
        }
    }

    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    // Perceptual luminance weights.
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }

    // Hue, saturation and value in 0..1; alpha is 1.
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);
};

constexpr Color operator*(float s, Color c) { return c * s; }

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr bool operator==(const Color32&) const = default;

    static Color32 Lerp(Color32 x, Color32 y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    // Channels are clamped to 0..255 when t leaves 0..1.
    static Color32 LerpUnclamped(Color32 x, Color32 y, float t) {
        auto channel = [t](std::uint8_t p, std::uint8_t q) {
            // The difference is taken in float, so a falling channel goes negative instead of
            // wrapping: 200 to 100 at t = 0.5 gives 200 - 50 = 150.
            float v = Mathf::Clamp(p + (static_cast<float>(q) - p) * t, 0.0f, 255.0f);
            // Clamp lets NaN through because both its comparisons are false, so NaN is replaced
            // before the cast, which would be undefined for it.
            return static_cast<std::uint8_t>(std::isnan(v) ? 0.0f : Mathf::Round(v));
        };
        return {channel(x.r, y.r), channel(x.g, y.g), channel(x.b, y.b), channel(x.a, y.a)};
    }

    // NaN counts as 0.
    static std::uint8_t ToByte(float f) {
        if (std::isnan(f)) return 0;
        // For 0.5 the product is 127.5 and the tie goes to the even 128. Clamping first keeps the
        // rounded value in 0..255, which the cast needs.
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(f) * 255.0f));
    }
};

// 255 maps to exactly 1, and ToByte restores every byte, since the division's rounding error is
// far below half a step.
constexpr Color::Color(Color32 c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

inline Color Color::HSVToRGB(float h, float s, float v) {
    // Wraps the hue, so 1.25 and -0.75 both mean 0.25, then scales it to six sectors of 60
    // degrees.
    h = Mathf::Repeat(h, 1.0f) * 6.0f;
    s = Mathf::Clamp01(s);
    // Repeat can return exactly 1 through rounding, which makes h 6. The clamp then keeps sector
    // at 5 with f = 1, which still gives the same colour as hue 0.
    int sector = Mathf::Clamp(static_cast<int>(h), 0, 5);
    float f = h - static_cast<float>(sector);
    // v is not clamped, so HDR values survive. p is the lowest channel, q falls across a sector
    // and t rises: h = 0.25, s = 1, v = 1 gives sector 1, f = 0.5 and the colour (0.5, 1, 0).
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

inline void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = c.maxColorComponent();
    float mn = Mathf::Min(Mathf::Min(c.r, c.g), c.b);
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0;
    // With all three channels equal the hue is undefined; returning here also avoids dividing by d
    // = 0.
    if (d <= 0) {
        h = 0;
        return;
    }
    // The largest channel picks the third of the wheel centred on red (0), green (2) or blue (4),
    // and the other two give an offset in -1..1.
    if (mx == c.r) h = (c.g - c.b) / d;
    else if (mx == c.g) h = 2 + (c.b - c.r) / d;
    else h = 4 + (c.r - c.g) / d;
    // A negative offset on the red side wraps round: (1, 0, 0.5) gives -0.5 / 6, which becomes
    // about 0.917.
    h = Mathf::Repeat(h / 6.0f, 1.0f);
}

// Every channel within tolerance.
inline bool Approximately(Color x, Color y, float tolerance = 1e-5f) {
    return Mathf::Abs(x.r - y.r) <= tolerance && Mathf::Abs(x.g - y.g) <= tolerance &&
           Mathf::Abs(x.b - y.b) <= tolerance && Mathf::Abs(x.a - y.a) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, const Color& c);
std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
