// Easing curves: the base curves, their composition and the per-type operations.
#include "framework/core/easing.h"

#include <cmath>

namespace Orvane::Core {

namespace {

// Computes eased values by feeding a base curve through one of four compositions. GetEase picks
// the operation for an ease type; that operation turns from and to into a start b and a change c
// over a duration of 1, and the composition calls the curve. At or beyond either end the
// compositions return b or b + c without consulting the curve.
constexpr float PI = 3.14159265358979323846f;

// Indexed by EaseType.
constexpr std::string_view EASE_NAMES[Easing::EASE_TYPE_COUNT] = {
    "Linear",     "QuadIn",     "QuadOut",    "QuadInOut",    "QuadOutIn",    "CubicIn",     "CubicOut",
    "CubicInOut", "CubicOutIn", "QuartIn",    "QuartOut",     "QuartInOut",   "QuartOutIn",  "QuintIn",
    "QuintOut",   "QuintInOut", "QuintOutIn", "SineIn",       "SineOut",      "SineInOut",   "SineOutIn",
    "ExpoIn",     "ExpoOut",    "ExpoInOut",  "ExpoOutIn",    "CircIn",       "CircOut",     "CircInOut",
    "CircOutIn",  "ElasticIn",  "ElasticOut", "ElasticInOut", "ElasticOutIn", "BackIn",      "BackOut",
    "BackInOut",  "BackOutIn",  "BounceIn",   "BounceOut",    "BounceInOut",  "BounceOutIn",
};

}  // namespace

// The range test guards the table against numbers cast to EaseType that name no enumerator.
std::string_view Easing::Name(EaseType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < EASE_TYPE_COUNT ? EASE_NAMES[i] : std::string_view();
}

// On failure type is left untouched, so a value the caller put there beforehand survives.
bool Easing::TryParse(std::string_view name, EaseType& type) {
    for (int i = 0; i < EASE_TYPE_COUNT; ++i) {
        if (EASE_NAMES[i] == name) {
            type = static_cast<EaseType>(i);
            return true;
        }
    }
    return false;
}

float Easing::In(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0) return b;
    return b + c * f(t, d);
}

// Runs the curve backwards from the end. Quad with b 0, c 1, d 1 at t 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375.
float Easing::Out(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0) return b;
    return b + c - c * f(d - t, d);
}

// Each half covers half the change at double speed. For Quad from 0 to 1, t 0.25 gives 0.125; t
// 0.75 becomes 0.5 in the Out half and gives 0.875.
float Easing::InOut(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0) return b;
    if (t < d / 2) return In(f, t * 2, b, c / 2, d);
    return Out(f, t * 2 - d, b + c / 2, c / 2, d);
}

// The halves swap places, so motion slows towards the middle: Quad from 0 to 1 gives 0.375 at t
// 0.25 and 0.625 at t 0.75.
float Easing::OutIn(Curve f, float t, float b, float c, float d) {
    if (t >= d) return b + c;
    if (t <= 0) return b;
    if (t < d / 2) return Out(f, t * 2, b, c / 2, d);
    return In(f, t * 2 - d, b + c / 2, c / 2, d);
}

float Easing::Linear(float t, float d) { return t / d; }

float Easing::Quad(float t, float d) {
    const float u = t / d;
    return u * u;
}

float Easing::Cubic(float t, float d) {
    const float u = t / d;
    return u * u * u;
}

float Easing::Quart(float t, float d) {
    const float u = t / d;
    return u * u * u * u;
}

float Easing::Quint(float t, float d) {
    const float u = t / d;
    return u * u * u * u * u;
}

float Easing::Sine(float t, float d) { return 1 - std::cos(t / d * (PI / 2)); }

// At t 0 this is 2^-10, about 0.001, rather than 0; the t <= 0 test in In is what makes the start
// exact.
float Easing::Expo(float t, float d) { return std::exp2(10 * (t / d - 1)); }

// Needs t within 0 to d: beyond d the root's argument turns negative and the result is NaN.
float Easing::Circ(float t, float d) {
    const float u = t / d;
    return 1 - std::sqrt(1 - u * u);
}

// The period p is 0.3 of the duration, and the quarter-period shift s puts the sine at -1 when t
// reaches d, so the curve ends on 1. It swings below 0 on the way: about -0.35 at t = 0.85 d.
float Easing::Elastic(float t, float d) {
    const float p = d * 0.3f;
    const float s = p / 4;
    const float v = t / d - 1;
    return -(std::exp2(10 * v) * std::sin((v * d - s) * (2 * PI) / p));
}

// Negative until u passes about 0.63, so the value first pulls back behind its start: u 0.5 gives
// about -0.088.
float Easing::Back(float t, float d) {
    const float u = t / d;
    return u * u * (2.70158f * u - 1.70158f);
}

// Works out the bounce on mirrored time x, one parabola per arc, then flips the result. At t = d /
// 2, x is 0.5, the second arc gives 0.765625 and the return value is 0.234375.
float Easing::Bounce(float t, float d) {
    float x = 1 - t / d;
    float b;
    if (x < 1 / 2.75f) {
        b = 7.5625f * x * x;
    } else if (x < 2 / 2.75f) {
        x -= 1.5f / 2.75f;
        b = 7.5625f * x * x + 0.75f;
    } else if (x < 2.5f / 2.75f) {
        x -= 2.25f / 2.75f;
        b = 7.5625f * x * x + 0.9375f;
    } else {
        x -= 2.625f / 2.75f;
        b = 7.5625f * x * x + 0.984375f;
    }
    return 1 - b;
}

// Linear is overloaded; the Curve parameter type of In selects the two-argument base curve here.
float Easing::Linear(float from, float to, float t) { return In(&Linear, t, from, to - from, 1); }

// With d fixed at 1, t is a fraction of the way: QuadIn from 10 to 20 at t 0.5 gives 10 + 10 *
// 0.25 = 12.5.
#define ORVANE_EASE_FAMILY(X)                                                                          \
    float Easing::X##In(float from, float to, float t) { return In(&X, t, from, to - from, 1); }       \
    float Easing::X##Out(float from, float to, float t) { return Out(&X, t, from, to - from, 1); }     \
    float Easing::X##InOut(float from, float to, float t) { return InOut(&X, t, from, to - from, 1); } \
    float Easing::X##OutIn(float from, float to, float t) { return OutIn(&X, t, from, to - from, 1); }

ORVANE_EASE_FAMILY(Quad)
ORVANE_EASE_FAMILY(Cubic)
ORVANE_EASE_FAMILY(Quart)
ORVANE_EASE_FAMILY(Quint)
ORVANE_EASE_FAMILY(Sine)
ORVANE_EASE_FAMILY(Expo)
ORVANE_EASE_FAMILY(Circ)
ORVANE_EASE_FAMILY(Elastic)
ORVANE_EASE_FAMILY(Back)
ORVANE_EASE_FAMILY(Bounce)
#undef ORVANE_EASE_FAMILY

float Easing::GetEase(EaseType type, float from, float to, float t) {
    using E = EaseType;
    switch (type) {
        case E::Linear: return Linear(from, to, t);
#define ORVANE_EASE_CASES(X)                        \
    case E::X##In: return X##In(from, to, t);       \
    case E::X##Out: return X##Out(from, to, t);     \
    case E::X##InOut: return X##InOut(from, to, t); \
    case E::X##OutIn: return X##OutIn(from, to, t);
            // A new curve family needs a line here and among the definitions above, plus matching
            // entries in EaseType, EASE_NAMES and EASE_TYPE_COUNT.
            ORVANE_EASE_CASES(Quad)
            ORVANE_EASE_CASES(Cubic)
            ORVANE_EASE_CASES(Quart)
            ORVANE_EASE_CASES(Quint)
            ORVANE_EASE_CASES(Sine)
            ORVANE_EASE_CASES(Expo)
            ORVANE_EASE_CASES(Circ)
            ORVANE_EASE_CASES(Elastic)
            ORVANE_EASE_CASES(Back)
            ORVANE_EASE_CASES(Bounce)
#undef ORVANE_EASE_CASES
    }
    return 0;
}

}  // namespace Orvane::Core
