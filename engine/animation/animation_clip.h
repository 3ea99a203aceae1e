// Animation clips: keyed translation, rotation and scale channels of named bones (linear, step
// or cubic-spline keys), named float curves, and events (time, function name, parameter).
#pragma once

#include <string>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"
#include "engine/core/value.h"

namespace engine {

enum class AnimationPath { Translation, Rotation, Scale };
enum class KeyInterpolation { Linear, Step, CubicSpline };

struct BoneChannel {
    std::string bone;
    AnimationPath path = AnimationPath::Translation;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;
    // 3 (translation, scale) or 4 (rotation x, y, z, w) floats a key; cubic-spline keys hold
    // in-tangent, value and out-tangent, in that order.
    std::vector<float> values;
};

// A curve read by name (the foot IK weights); linear between keys, held past the ends.
struct FloatCurve {
    std::string name;
    std::vector<float> times;
    std::vector<float> values;
    float Evaluate(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    Value parameter;

    template <class V> void Reflect(V& v) {
        v("time", time);
        v("functionName", functionName);
        v("parameter", parameter);
    }
};

class AnimationClip : public Object {
    ENGINE_OBJECT(AnimationClip, Object)
public:
    std::vector<BoneChannel> channels;
    std::vector<FloatCurve> curves;
    std::vector<AnimationEvent> events;  // kept sorted by time
    float length = 0;
    bool loop = false;

    // The channel's value at `time` (clamped to the keys). False when the channel has no keys.
    static bool SampleChannel(const BoneChannel& c, float time, float out[4]);
    // Writes the channels of bones the skeleton has into the pose; other bones keep their values.
    void SampleInto(const Skeleton& skeleton, float time, Pose& pose) const;
    // Time within the clip for an unbounded play time: wrapped when looping, else clamped.
    float WrapTime(float playTime) const;
    // The curve's value, or `fallback` when the clip has no curve of that name.
    float GetCurve(std::string_view name, float time, float fallback = 0.0f) const;
    bool HasCurve(std::string_view name) const;

    // Calls `fire` for each event whose time lies in (from, to] of play time (both unbounded,
    // to >= from): once per crossing, once per loop for looping clips, at most once for others.
    template <class F> void EventsBetween(double from, double to, F&& fire) const;

    void SortEvents();

private:
    // Channel index -> bone index, cached for the last skeleton sampled.
    mutable const Skeleton* boundSkeleton_ = nullptr;
    mutable size_t boundBones_ = 0;
    mutable std::vector<int> binding_;
};

template <class F> void AnimationClip::EventsBetween(double from, double to, F&& fire) const {
    if (events.empty() || !(to > from)) return;
    double len = length;
    if (!loop || len <= 0) {
        for (const AnimationEvent& e : events)
            if (e.time > from && e.time <= to) fire(e);
        return;
    }
    // Loops that the interval touches, each crossed event fired in time order.
    auto first = static_cast<long long>(std::floor(from / len));
    auto last = static_cast<long long>(std::floor(to / len));
    if (last - first > 1000) first = last - 1000;  // a frame that skips a thousand loops fires the last ones only
    for (long long k = first; k <= last; ++k)
        for (const AnimationEvent& e : events) {
            double t = static_cast<double>(k) * len + e.time;
            if (t > from && t <= to) fire(e);
        }
}

}  // namespace engine
