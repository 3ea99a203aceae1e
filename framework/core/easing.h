// Easing curves for the timed actions: 41 ease types built from ten base curves and four ways of
// composing them (In, Out, InOut, OutIn). All arithmetic is single precision.
#pragma once

#include <string_view>

namespace Orvane::Core {

struct Easing {
    // The numbers are stored in scene and save files: never reorder.
    enum class EaseType : int {
        Linear = 0,
        QuadIn,
        QuadOut,
        QuadInOut,
        QuadOutIn,
        CubicIn,
        CubicOut,
        CubicInOut,
        CubicOutIn,
        QuartIn,
        QuartOut,
        QuartInOut,
        QuartOutIn,
        QuintIn,
        QuintOut,
        QuintInOut,
        QuintOutIn,
        SineIn,
        SineOut,
        SineInOut,
        SineOutIn,
        ExpoIn,
        ExpoOut,
        ExpoInOut,
        ExpoOutIn,
        CircIn,
        CircOut,
        CircInOut,
        CircOutIn,
        ElasticIn,
        ElasticOut,
        ElasticInOut,
        ElasticOutIn,
        BackIn,
        BackOut,
        BackInOut,
        BackOutIn,
        BounceIn,
        BounceOut,
        BounceInOut,
        BounceOutIn = 40,
    };
    static constexpr int EASE_TYPE_COUNT = 41;

    // A base curve: progress at time t of a duration d, 0 at t = 0 and 1 at t = d.
    using Curve = float (*)(float t, float d);

    // The value between `from` (t <= 0) and `to` (t >= 1); an unknown type gives 0.
    static float GetEase(EaseType type, float from, float to, float t);

    // The enumerator's name ("QuadInOut"), empty for an unknown type; and back, exact case.
    static std::string_view Name(EaseType type);
    static bool TryParse(std::string_view name, EaseType& type);

    // Composition over a curve f, starting value b, change c and duration d.
    static float In(Curve f, float t, float b, float c, float d);
    static float Out(Curve f, float t, float b, float c, float d);
    static float InOut(Curve f, float t, float b, float c, float d);
    static float OutIn(Curve f, float t, float b, float c, float d);

    // Base curves.
    static float Linear(float t, float d);
    static float Quad(float t, float d);
    static float Cubic(float t, float d);
    static float Quart(float t, float d);
    static float Quint(float t, float d);
    static float Sine(float t, float d);
    static float Expo(float t, float d);
    static float Circ(float t, float d);
    static float Elastic(float t, float d);
    static float Back(float t, float d);
    static float Bounce(float t, float d);

    // One operation per ease type, as GetEase answers for it.
    static float Linear(float from, float to, float t);
    static float QuadIn(float from, float to, float t);
    static float QuadOut(float from, float to, float t);
    static float QuadInOut(float from, float to, float t);
    static float QuadOutIn(float from, float to, float t);
    static float CubicIn(float from, float to, float t);
    static float CubicOut(float from, float to, float t);
    static float CubicInOut(float from, float to, float t);
    static float CubicOutIn(float from, float to, float t);
    static float QuartIn(float from, float to, float t);
    static float QuartOut(float from, float to, float t);
    static float QuartInOut(float from, float to, float t);
    static float QuartOutIn(float from, float to, float t);
    static float QuintIn(float from, float to, float t);
    static float QuintOut(float from, float to, float t);
    static float QuintInOut(float from, float to, float t);
    static float QuintOutIn(float from, float to, float t);
    static float SineIn(float from, float to, float t);
    static float SineOut(float from, float to, float t);
    static float SineInOut(float from, float to, float t);
    static float SineOutIn(float from, float to, float t);
    static float ExpoIn(float from, float to, float t);
    static float ExpoOut(float from, float to, float t);
    static float ExpoInOut(float from, float to, float t);
    static float ExpoOutIn(float from, float to, float t);
    static float CircIn(float from, float to, float t);
    static float CircOut(float from, float to, float t);
    static float CircInOut(float from, float to, float t);
    static float CircOutIn(float from, float to, float t);
    static float ElasticIn(float from, float to, float t);
    static float ElasticOut(float from, float to, float t);
    static float ElasticInOut(float from, float to, float t);
    static float ElasticOutIn(float from, float to, float t);
    static float BackIn(float from, float to, float t);
    static float BackOut(float from, float to, float t);
    static float BackInOut(float from, float to, float t);
    static float BackOutIn(float from, float to, float t);
    static float BounceIn(float from, float to, float t);
    static float BounceOut(float from, float to, float t);
    static float BounceInOut(float from, float to, float t);
    static float BounceOutIn(float from, float to, float t);
};

}  // namespace Orvane::Core
