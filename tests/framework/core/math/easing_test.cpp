// Easing curves against a separate double-precision reference, plus hand-worked values.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "framework/core/easing.h"

namespace {

using Orvane::Core::Easing;
using EaseType = Easing::EaseType;

// Reference written from the curve definitions, in double precision.
namespace reference {

// Checks the float easing functions by recomputing each curve in double precision, then by fixed
// values, out-of-range types and name lookups. Curve holds only the accelerating form of each
// family on 0..1; In, Out and Ease build the four variants from it by mirroring and halving. The
// main comparison and the name test turn an enumeration number into a family and a variant by
// arithmetic, so they depend on the order Linear, then In, Out, InOut, OutIn for each family. The
// tests share no state.
constexpr double PI = 3.14159265358979323846;

// Evaluates the bounce-out parabolas at x = 1 - u and returns 1 - b, which gives the accelerating
// form that In and Out expect. Neighbouring pieces meet at height 1: at x = 1/2.75 the first gives
// 7.5625 / 7.5625 = 1, the second 0.25 + 0.75 = 1.
double Bounce(double u) {
    double x = 1 - u;
    double b;
    if (x < 1 / 2.75) {
        b = 7.5625 * x * x;
    } else if (x < 2 / 2.75) {
        x -= 1.5 / 2.75;
        b = 7.5625 * x * x + 0.75;
    } else if (x < 2.5 / 2.75) {
        x -= 2.25 / 2.75;
        b = 7.5625 * x * x + 0.9375;
    } else {
        x -= 2.625 / 2.75;
        b = 7.5625 * x * x + 0.984375;
    }
    return 1 - b;
}

// Family 0 is Linear, then Quad ... Bounce; duration is 1 so u = t.
double Curve(int family, double u) {
    switch (family) {
        case 0: return u;
        case 1: return u * u;
        case 2: return u * u * u;
        case 3: return u * u * u * u;
        case 4: return u * u * u * u * u;
        case 5: return 1 - std::cos(u * PI / 2);
        // At u = 0 this is 2^-10, about 0.001 and not 0, so the callers must return the end points
        // themselves before using the curve.
        case 6: return std::pow(2.0, 10 * (u - 1));
        case 7: return 1 - std::sqrt(1 - u * u);
        case 8: {
            // With s a quarter of the period p, the sine is -1 at u = 1, and the leading minus
            // brings the curve to 1 there.
            const double p = 0.3, s = p / 4, v = u - 1;
            return -std::pow(2.0, 10 * v) * std::sin((v - s) * 2 * PI / p);
        }
        case 9: return u * u * (2.70158 * u - 1.70158);
        default: return Bounce(u);
    }
}

double In(int f, double t, double b, double c) {
    if (t >= 1) return b + c;
    if (t <= 0) return b;
    return b + c * Curve(f, t);
}

// Runs the accelerating curve backwards from the end value, so one formula per family serves both
// directions.
double Out(int f, double t, double b, double c) {
    if (t >= 1) return b + c;
    if (t <= 0) return b;
    return b + c - c * Curve(f, 1 - t);
}

// variant: 0 In, 1 Out, 2 InOut, 3 OutIn.
double Ease(int family, int variant, double from, double to, double t) {
    const double b = from, c = to - from;
    if (variant == 0) return In(family, t, b, c);
    if (variant == 1) return Out(family, t, b, c);
    if (t >= 1) return b + c;
    if (t <= 0) return b;
    const bool inFirst = variant == 2;
    // Each half covers half the change in half the time, so t is doubled. At t = 0.5 the second
    // half takes over with local time 0 and returns the midpoint b + c / 2.
    if (t < 0.5) return inFirst ? In(family, 2 * t, b, c / 2) : Out(family, 2 * t, b, c / 2);
    return inFirst ? Out(family, 2 * t - 1, b + c / 2, c / 2) : In(family, 2 * t - 1, b + c / 2, c / 2);
}

}  // namespace reference

TEST(EasingTest, AllTypesMatchTheReference) {
    const float times[] = {0.0f, 0.25f, 0.5f, 1.0f, 0.75f, 0.1f, -0.5f, 1.5f};
    const float ranges[][2] = {{0, 1}, {-3, 5}};
    for (int type = 0; type < Easing::EASE_TYPE_COUNT; ++type) {
        // Linear is 0; then four variants per family in enumeration order.
        const int family = type == 0 ? 0 : 1 + (type - 1) / 4;
        // Type 7 gives family 1 + 6 / 4 = 2 and variant 6 % 4 = 2, which is CubicInOut.
        const int variant = type == 0 ? 0 : (type - 1) % 4;
        for (const auto& range : ranges) {
            for (const float t : times) {
                const double expected = reference::Ease(family, variant, range[0], range[1], t);
                const float actual = Easing::GetEase(static_cast<EaseType>(type), range[0], range[1], t);
                // The tolerance is absolute up to magnitude 1 and relative above it: an expected 5
                // allows an error of 1e-5.
                EXPECT_NEAR(actual, expected, 2e-6 * std::max(1.0, std::fabs(expected)))
                    << Easing::Name(static_cast<EaseType>(type)) << " from " << range[0] << " to " << range[1] << " at "
                    << t;
            }
        }
    }
}

TEST(EasingTest, HandWorkedValues) {
    EXPECT_FLOAT_EQ(Easing::GetEase(EaseType::QuadInOut, 0, 10, 0.25f), 1.25f);
    // Back first swings below its start: 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975.
    EXPECT_NEAR(Easing::GetEase(EaseType::BackIn, 0, 1, 0.5f), -0.0876975f, 1e-6f);
    EXPECT_EQ(Easing::GetEase(EaseType::BounceOut, 0, 1, 1), 1.0f);
    EXPECT_EQ(Easing::GetEase(EaseType::ElasticOut, 0, 1, 1), 1.0f);
    EXPECT_FLOAT_EQ(Easing::GetEase(EaseType::CubicOut, 0, 1, 0.25f), 0.578125f);  // 1 - 0.75^3
    EXPECT_FLOAT_EQ(Easing::GetEase(EaseType::ExpoIn, 0, 1, 0.5f), 0.03125f);  // 2^-5
    EXPECT_FLOAT_EQ(Easing::GetEase(EaseType::QuadOutIn, 0, 1, 0.25f), 0.375f);  // half of 1 - 0.5^2
    EXPECT_FLOAT_EQ(Easing::GetEase(EaseType::BounceOut, 0, 1, 0.5f), 0.765625f);  // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    // The third argument is the end value, not the change: 4 + (8 - 4) * 0.25 = 5.
    EXPECT_FLOAT_EQ(Easing::GetEase(EaseType::Linear, 4, 8, 0.25f), 5.0f);
    EXPECT_EQ(Easing::GetEase(EaseType::SineInOut, 3, 7, -1), 3.0f);  // clamped below
    EXPECT_EQ(Easing::GetEase(EaseType::BackOut, 3, 7, 2), 7.0f);  // clamped above
    // Composition with a duration other than 1.
    EXPECT_FLOAT_EQ(Easing::InOut(&Easing::Quad, 1, 0, 10, 4), 1.25f);
}

TEST(EasingTest, UnknownTypesGiveZero) {
    // 41 is the first number after BounceOutIn. A start of 5 makes a result of 0 distinct from
    // falling back to the start value.
    for (const int type : {41, 100, -1}) {
        EXPECT_EQ(Easing::GetEase(static_cast<EaseType>(type), 5, 10, 0.5f), 0.0f) << type;
        EXPECT_TRUE(Easing::Name(static_cast<EaseType>(type)).empty());
    }
}

TEST(EasingTest, NamesFollowTheEnumeration) {
    EXPECT_EQ(static_cast<int>(EaseType::QuadIn), 1);
    EXPECT_EQ(static_cast<int>(EaseType::CubicIn), 5);
    EXPECT_EQ(static_cast<int>(EaseType::BounceOutIn), 40);
    EXPECT_EQ(Easing::Name(EaseType::ElasticInOut), "ElasticInOut");
    const char* families[] = {"Quad", "Cubic", "Quart", "Quint", "Sine", "Expo", "Circ", "Elastic", "Back", "Bounce"};
    const char* variants[] = {"In", "Out", "InOut", "OutIn"};
    std::set<std::string> seen;
    for (int type = 0; type < Easing::EASE_TYPE_COUNT; ++type) {
        const auto name = std::string(Easing::Name(static_cast<EaseType>(type)));
        const std::string expected =
            type == 0 ? "Linear" : std::string(families[(type - 1) / 4]) + variants[(type - 1) % 4];
        EXPECT_EQ(name, expected);
        EaseType parsed{};
        ASSERT_TRUE(Easing::TryParse(name, parsed)) << name;
        EXPECT_EQ(static_cast<int>(parsed), type);
        seen.insert(name);
    }
    // One Linear plus ten families of four variants, with no name used twice.
    EXPECT_EQ(seen.size(), 41u);
    // A non-zero starting value shows that a failed parse leaves its output alone; the name also
    // has to match in case.
    EaseType untouched = EaseType::BackIn;
    EXPECT_FALSE(Easing::TryParse("quadin", untouched));
    EXPECT_EQ(untouched, EaseType::BackIn);
}

}  // namespace
