// Keyframe sampling: binary search of the key pair, then linear (rotations by slerp, the short
// way), step, or cubic Hermite with tangents scaled by the key spacing.
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"

namespace engine {

ENGINE_DEFINE_TYPE(AnimationClip, "AnimationClip") {}

namespace {

// Index of the last key at or before t (0 when t is before the first).
size_t KeyBefore(const std::vector<float>& times, float t) {
    // upper_bound finds the first key later than t, and the key before it is the answer. Where
    // times repeat, the last of the equal keys wins: for times 0, 1, 1, 2 and t = 1 the iterator
    // stands at index 3 and the result is 2.
    auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin()) return 0;
    return static_cast<size_t>(it - times.begin()) - 1;
}

Quaternion Q(const float* v) { return Quaternion(v[0], v[1], v[2], v[3]); }

// Spherical interpolation the short way, in floats: keys sit close together, so most spans
// take the normalised-lerp branch, which agrees with the arc to well under a thousandth.
void Slerp(const float* a, const float* b, float u, float* out) {
    float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    float sign = d < 0 ? -1.0f : 1.0f;
    d *= sign;
    float wa, wb;
    // As the angle nears zero so does sinTheta, and the division below would lose its precision.
    // The plain lerp weights don't give a unit quaternion; SampleChannel normalises the result in
    // finish().
    if (d > 0.9995f) {
        wa = 1 - u;
        wb = u;
    } else {
        // d is not negative here, but rounding can push the dot product of two unit quaternions
        // slightly above 1, where acos yields NaN.
        float theta = std::acos(std::min(d, 1.0f));
        float sinTheta = std::sin(theta);
        wa = std::sin((1 - u) * theta) / sinTheta;
        wb = std::sin(u * theta) / sinTheta;
    }
    // q and -q are the same rotation, so when the dot product was negative the second key is
    // blended in negated, which takes the shorter arc.
    wb *= sign;
    for (int k = 0; k < 4; ++k) out[k] = wa * a[k] + wb * b[k];
}

}  // namespace

float FloatCurve::Evaluate(float time) const {
    // Surplus values are tolerated but missing ones are not. That is why the last key is looked up
    // below by times.size() - 1 and not with values.back().
    if (times.empty() || values.size() < times.size()) return 0.0f;
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values[times.size() - 1];
    // The returns above leave a time strictly between the first and the last key, so key i + 1
    // exists.
    size_t i = KeyBefore(times, time);
    float span = times[i + 1] - times[i];
    float u = span > 0 ? (time - times[i]) / span : 0.0f;
    return values[i] + (values[i + 1] - values[i]) * u;
}

bool AnimationClip::SampleChannel(const BoneChannel& c, float time, float out[4]) {
    const size_t n = c.times.size();
    const int width = c.path == AnimationPath::Rotation ? 4 : 3;
    const bool cubic = c.interpolation == KeyInterpolation::CubicSpline;
    // Floats stored for one key. A cubic rotation key takes 4 * 3 = 12, so the value of key 2
    // starts at 2 * 12 + 4 = 28, past that key's in-tangent.
    const size_t keyFloats = static_cast<size_t>(width) * (cubic ? 3 : 1);
    if (n == 0 || c.values.size() < n * keyFloats) return false;
    // The value of key k (the middle of a cubic triple).
    auto value = [&](size_t k) { return c.values.data() + k * keyFloats + (cubic ? width : 0); };
    // Each successful return goes through here, because neither the lerp branch of Slerp nor the
    // Hermite sum keeps a quaternion at unit length. Translation and scale pass unchanged.
    auto finish = [&] {
        if (c.path == AnimationPath::Rotation) {
            Quaternion q = Quaternion::Normalize(Q(out));
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        }
        return true;
    };
    if (n == 1 || time <= c.times.front()) {
        std::copy_n(value(0), width, out);
        return finish();
    }
    if (time >= c.times.back()) {
        std::copy_n(value(n - 1), width, out);
        return finish();
    }
    size_t i = KeyBefore(c.times, time);
    const float t0 = c.times[i], t1 = c.times[i + 1];
    const float span = t1 - t0;
    const float u = span > 0 ? (time - t0) / span : 0.0f;
    const float* a = value(i);
    const float* b = value(i + 1);
    switch (c.interpolation) {
        case KeyInterpolation::Step: std::copy_n(a, width, out); break;
        case KeyInterpolation::Linear:
            if (c.path == AnimationPath::Rotation) {
                Slerp(a, b, u, out);
            } else {
                for (int k = 0; k < width; ++k) out[k] = a[k] + (b[k] - a[k]) * u;
            }
            break;
        case KeyInterpolation::CubicSpline: {
            const float* outTangent = a + width;  // key i's out-tangent follows its value
            const float* inTangent = b - width;  // key i+1's in-tangent precedes its value
            float u2 = u * u, u3 = u2 * u;
            // Hermite weights of start value, start tangent, end value and end tangent. At u = 0.5
            // they are 0.5, 0.125, 0.5 and -0.125; at u = 0 and u = 1 just the one key value
            // remains.
            float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
            for (int k = 0; k < width; ++k)
                out[k] = h00 * a[k] + h10 * span * outTangent[k] + h01 * b[k] + h11 * span * inTangent[k];
            break;
        }
    }
    return finish();
}

void AnimationClip::SampleInto(const Skeleton& skeleton, float time, Pose& pose) const {
    // Looking bones up by name is done once and reused while the skeleton's address, its bone
    // count and the channel count stay the same. The cache is written from a const method, so
    // calls on one clip must not overlap between threads.
    if (boundSkeleton_ != &skeleton || boundBones_ != skeleton.bones.size() || binding_.size() != channels.size()) {
        binding_.resize(channels.size());
        for (size_t i = 0; i < channels.size(); ++i) binding_[i] = skeleton.Find(channels[i].bone);
        boundSkeleton_ = &skeleton;
        boundBones_ = skeleton.bones.size();
    }
    float v[4];
    for (size_t i = 0; i < channels.size(); ++i) {
        int bone = binding_[i];
        if (bone < 0 || static_cast<size_t>(bone) >= pose.size()) continue;
        const BoneChannel& c = channels[i];
        if (!SampleChannel(c, time, v)) continue;
        BonePose& p = pose[static_cast<size_t>(bone)];
        switch (c.path) {
            case AnimationPath::Translation: p.position = Vector3(v[0], v[1], v[2]); break;
            case AnimationPath::Rotation: p.rotation = Quaternion(v[0], v[1], v[2], v[3]); break;
            case AnimationPath::Scale: p.scale = Vector3(v[0], v[1], v[2]); break;
        }
    }
}

float AnimationClip::WrapTime(float playTime) const {
    if (length <= 0) return 0.0f;
    if (!loop) return std::clamp(playTime, 0.0f, length);
    // fmod keeps the sign of its first argument, so a negative play time needs one length added:
    // -0.25 in a clip of length 1 becomes 0.75. A looping clip at exactly its length gives 0,
    // while one that does not loop holds its length.
    float t = std::fmod(playTime, length);
    if (t < 0) t += length;
    return t;
}

float AnimationClip::GetCurve(std::string_view name, float time, float fallback) const {
    for (const FloatCurve& c : curves)
        if (c.name == name) return c.Evaluate(time);
    return fallback;
}

bool AnimationClip::HasCurve(std::string_view name) const {
    return std::any_of(curves.begin(), curves.end(), [name](const FloatCurve& c) { return c.name == name; });
}

void AnimationClip::SortEvents() {
    // The stable sort keeps events of equal time in the order they were added, which is also the
    // order EventsBetween fires them in.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
