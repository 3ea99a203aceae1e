// Clip sampling against hand-computed joint transforms: linear, step and cubic keys, rotations
// taking the short way, a looped clip across its end, and events once per crossing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/core/math/mathf.h"

namespace {

using namespace engine;

BoneChannel Channel(const char* bone, AnimationPath path, KeyInterpolation interp, std::vector<float> times,
                    std::vector<float> values) {
    return BoneChannel{bone, path, interp, std::move(times), std::move(values)};
}

std::vector<float> Q(Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// Two bones: "Arm" at the origin, "Hand" one unit ahead of it along +Z.
Skeleton ArmSkeleton() {
    Skeleton s;
    s.bones.push_back({"Arm", -1, {}});
    s.bones.push_back({"Hand", 0, {Vector3(0, 0, 1), Quaternion::identity, Vector3(1, 1, 1)}});
    return s;
}

Vector3 ModelPosition(const Skeleton& s, const Pose& p, int bone) {
    Matrix4x4 m = Matrix4x4::identity;
    for (int b = bone; b >= 0; b = s.bones[static_cast<size_t>(b)].parent)
        m = PoseMatrix(p[static_cast<size_t>(b)]) * m;
    return m.MultiplyPoint3x4(Vector3::zero);
}

float AngleTo(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }

TEST(ClipSampling, JointTransformsMatchHandComputedValues) {
    auto clip = MakeObject<AnimationClip>();
    clip->length = 2;
    // Arm turns from 0 to 90 degrees about Y over 1 s (linear), then holds.
    clip->channels.push_back(Channel("Arm", AnimationPath::Rotation, KeyInterpolation::Linear, {0, 1},
                                     {0, 0, 0, 1, 0, std::sin(Mathf::PI / 4), 0, std::cos(Mathf::PI / 4)}));
    // Arm rises 0 -> 2 -> 2 (linear), Hand scales by steps.
    clip->channels.push_back(
        Channel("Arm", AnimationPath::Translation, KeyInterpolation::Linear, {0, 1, 2}, {0, 0, 0, 0, 2, 0, 0, 2, 0}));
    clip->channels.push_back(
        Channel("Hand", AnimationPath::Scale, KeyInterpolation::Step, {0, 0.5f, 1.5f}, {1, 1, 1, 2, 2, 2, 3, 3, 3}));
    Skeleton s = ArmSkeleton();
    struct Row {
        float time;
        Vector3 handModel;  // where the hand ends up in model space
        float armHeight;
        float handScale;
    };
    const float r = std::sqrt(0.5f);
    const Row rows[] = {
        {-1.0f, {0, 0, 1}, 0, 1},  // before the first key: the first key
        {0.0f, {0, 0, 1}, 0, 1},
        {0.25f, {std::sin(22.5f * Mathf::Deg2Rad), 0.5f, std::cos(22.5f * Mathf::Deg2Rad)}, 0.5f, 1},
        {0.5f, {r, 1, r}, 1, 2},  // a step key takes effect at its own time
        {0.75f, {std::sin(67.5f * Mathf::Deg2Rad), 1.5f, std::cos(67.5f * Mathf::Deg2Rad)}, 1.5f, 2},
        {1.0f, {1, 2, 0}, 2, 2},
        {1.49f, {1, 2, 0}, 2, 2},
        {1.5f, {1, 2, 0}, 2, 3},
        {5.0f, {1, 2, 0}, 2, 3},  // past the last key: the last key
    };
    for (const Row& row : rows) {
        Pose p = BindPose(s);
        clip->SampleInto(s, row.time, p);
        Vector3 hand = ModelPosition(s, p, 1);
        EXPECT_NEAR(hand.x, row.handModel.x, 1e-4f) << "t=" << row.time;
        EXPECT_NEAR(hand.y, row.handModel.y, 1e-4f) << "t=" << row.time;
        EXPECT_NEAR(hand.z, row.handModel.z, 1e-4f) << "t=" << row.time;
        EXPECT_NEAR(p[0].position.y, row.armHeight, 1e-5f) << "t=" << row.time;
        EXPECT_FLOAT_EQ(p[1].scale.x, row.handScale) << "t=" << row.time;
    }
}

TEST(ClipSampling, RotationsTakeTheShortWay) {
    struct Row {
        Quaternion a, b;
        float u;
        float expectedYaw;  // degrees about Y
    };
    Quaternion y170 = Quaternion::AngleAxis(170, Vector3::up), yMinus170 = Quaternion::AngleAxis(-170, Vector3::up);
    Quaternion y30 = Quaternion::AngleAxis(30, Vector3::up);
    Quaternion negY30(-y30.x, -y30.y, -y30.z, -y30.w);  // the same turn, stored with the other sign
    const Row rows[] = {
        {y170, yMinus170, 0.5f, 180},  // across 180, not back through 0
        {y170, yMinus170, 0.25f, 175},
        {Quaternion::identity, negY30, 0.5f, 15},
        {Quaternion::identity, negY30, 1.0f, 30},
    };
    for (const Row& row : rows) {
        BoneChannel c = Channel("Arm", AnimationPath::Rotation, KeyInterpolation::Linear, {0, 1}, Q(row.a));
        auto b = Q(row.b);
        c.values.insert(c.values.end(), b.begin(), b.end());
        float v[4];
        ASSERT_TRUE(AnimationClip::SampleChannel(c, row.u, v));
        Quaternion got(v[0], v[1], v[2], v[3]);
        EXPECT_LT(AngleTo(got, Quaternion::AngleAxis(row.expectedYaw, Vector3::up)), 0.05f) << "u=" << row.u;
    }
}

TEST(ClipSampling, CubicSplineKeysReadInTangentValueOutTangent) {
    // Keys at 0 (value 0, out-tangent 0) and 1 (in-tangent 0, value 1): smoothstep.
    BoneChannel c = Channel("Arm", AnimationPath::Translation, KeyInterpolation::CubicSpline, {0, 1},
                            {9, 9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 9, 9, 9});
    const float rows[][2] = {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}, {2, 1}};
    for (const auto& row : rows) {
        float v[4];
        ASSERT_TRUE(AnimationClip::SampleChannel(c, row[0], v));
        EXPECT_NEAR(v[0], row[1], 1e-5f) << "t=" << row[0];
    }
    // Tangents are per second: with keys 2 s apart and slope 1 both ends, the curve is a line.
    BoneChannel line = Channel("Arm", AnimationPath::Translation, KeyInterpolation::CubicSpline, {0, 2},
                               {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 0});
    float v[4];
    ASSERT_TRUE(AnimationClip::SampleChannel(line, 0.5f, v));
    EXPECT_NEAR(v[0], 0.5f, 1e-5f);
}

TEST(ClipSampling, LoopedClipWrapsAcrossItsEnd) {
    auto clip = MakeObject<AnimationClip>();
    clip->length = 1;
    clip->loop = true;
    clip->channels.push_back(
        Channel("Arm", AnimationPath::Translation, KeyInterpolation::Linear, {0, 1}, {0, 0, 0, 1, 0, 0}));
    Skeleton s = ArmSkeleton();
    const float rows[][2] = {{0.75f, 0.75f}, {1.25f, 0.25f}, {3.5f, 0.5f}, {-0.25f, 0.75f}};
    for (const auto& row : rows) {
        Pose p = BindPose(s);
        clip->SampleInto(s, clip->WrapTime(row[0]), p);
        EXPECT_NEAR(p[0].position.x, row[1], 1e-5f) << "play time " << row[0];
    }
    clip->loop = false;
    EXPECT_FLOAT_EQ(clip->WrapTime(1.25f), 1.0f);
}

TEST(ClipEvents, FireOncePerCrossingAndOncePerLoop) {
    auto clip = MakeObject<AnimationClip>();
    clip->length = 1;
    clip->events.push_back({0.5f, "Step", Value(1)});
    clip->events.push_back({0.0f, "Start", Value()});
    clip->SortEvents();
    auto names = [&](double from, double to) {
        std::string out;
        clip->EventsBetween(from, to, [&](const AnimationEvent& e) { out += e.functionName + " "; });
        return out;
    };
    struct Row {
        bool loop;
        double from, to;
        const char* fired;
    };
    const Row rows[] = {
        {false, 0.1, 0.9, "Step "},  // a frame that jumps over the event
        {false, 0.4, 0.5, "Step "},  // landing on it fires it
        {false, 0.5, 0.6, ""},  // and the next frame does not again
        {false, 0.4, 2.6, "Step "},  // a clip that does not loop passes it once
        {false, -1e-9, 0.1, "Start "},  // the first frame of a play fires time 0
        {true, 0.6, 1.4, "Start "},  // across the end of a loop
        {true, 0.4, 2.6, "Step Start Step Start Step "},
        {true, 0.5, 0.5, ""},  // no time passed
    };
    for (const Row& row : rows) {
        clip->loop = row.loop;
        EXPECT_EQ(names(row.from, row.to), row.fired) << row.from << " -> " << row.to << " loop " << row.loop;
    }
}

}  // namespace
