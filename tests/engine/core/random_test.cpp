// The seedable random source: fixed sequences per seed, range ends, state save and restore.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Checks the generator from three sides: exact number sequences for fixed seeds, the ends of the
// integer and float ranges, and the shape of the geometric draws. The tests use local RandomSource
// objects with fixed seeds, so a run repeats exactly. One test also goes through the global Random
// facade and compares it with a local source of the same seed. Draw advances the source it is
// given, so a second call on that source continues the sequence instead of repeating it.
std::vector<uint32_t> Draw(RandomSource& source, int count) {
    std::vector<uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(source.NextUInt());
    return values;
}

TEST(RandomSource, SeedGivesAFixedSequence) {
    // Saved games and replays depend on these: computed independently from the xorshift128
    // definition with s[i] = 1812433253 * (s[i-1] ^ (s[i-1] >> 30)) + i.
    RandomSource zero(0), answer(42), minusOne(-1);
    EXPECT_EQ(Draw(zero, 4), (std::vector<uint32_t>{1900725608u, 1900725064u, 559296695u, 107079455u}));
    EXPECT_EQ(Draw(answer, 4), (std::vector<uint32_t>{3900408612u, 3041846442u, 3457494728u, 4029378588u}));
    EXPECT_EQ(Draw(minusOne, 4), (std::vector<uint32_t>{3241346346u, 2151718355u, 4245402445u, 2763453090u}));

    // Equal seeds must agree over a long run, and a neighbouring seed must already give a
    // different sequence.
    RandomSource a(12345), b(12345), other(12346);
    const std::vector<uint32_t> first = Draw(a, 1000);
    EXPECT_EQ(first, Draw(b, 1000));
    EXPECT_NE(first, Draw(other, 1000));

    RandomSource values(12345);
    EXPECT_FLOAT_EQ(values.value(), 0.45174079558143565f);
    EXPECT_FLOAT_EQ(values.value(), 0.5004498363077445f);
}

TEST(RandomSource, GlobalFacadeAndStateRestore) {
    // Random is shared by the whole process, so its state is put back on the last line; otherwise
    // later users would continue from seed 7.
    const RandomState saved = Random::state();
    Random::InitState(7);
    RandomSource reference(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));

    // Taken after ten draws, so the restore has to reproduce a position in the middle of a
    // sequence, not just a fresh seed.
    const RandomState mid = Random::state();
    std::vector<float> expected;
    for (int i = 0; i < 50; ++i) expected.push_back(Random::value());
    Random::SetState(mid);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::value(), expected[i]);

    RandomSource zeroState;
    zeroState.SetState(RandomState{});  // would be stuck at zero: replaced by seed 0
    EXPECT_EQ(zeroState.state(), RandomSource(0).state());
    Random::SetState(saved);
}

TEST(RandomSource, IntRangeExcludesMaxAndCoversTheRange) {
    RandomSource source(99);
    std::set<int> seen;
    // With five possible values, 100,000 draws leave practically no chance of missing one, so the
    // exact set comparison is stable.
    for (int i = 0; i < 100'000; ++i) {
        const int v = source.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    // Reversed bounds mirror the range: (max, min].
    seen.clear();
    // Here min is 5 and max is 2: max stays the excluded end, which leaves 3, 4 and 5.
    for (int i = 0; i < 10'000; ++i) seen.insert(source.Range(5, 2));
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));

    EXPECT_EQ(source.Range(4, 4), 4);
    for (int i = 0; i < 1000; ++i) {
        // The span is 4294967295, more than an int can hold, so a width computed in int would
        // overflow.
        const int wide = source.Range(INT_MIN, INT_MAX);
        ASSERT_NE(wide, INT_MAX);
        const int reversed = source.Range(INT_MAX, INT_MIN);
        ASSERT_NE(reversed, INT_MIN);
    }
}

TEST(RandomSource, FloatRangeIncludesBothEnds) {
    RandomSource source(3);
    // Both start outside the range on the far side, so the first draw replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 100'000; ++i) {
        const float v = source.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float reversed = source.Range(2.5f, -1.5f);
        ASSERT_GE(reversed, -1.5f);
        ASSERT_LE(reversed, 2.5f);
        const float unit = source.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // The range is 4 wide, so about 25 of the 100,000 draws are expected within 0.001 of each end.
    EXPECT_LT(lowest, -1.5f + 0.001f);
    EXPECT_GT(highest, 2.5f - 0.001f);
    EXPECT_EQ(source.Range(1.25f, 1.25f), 1.25f);
    EXPECT_GE(source.Range(0, 2.5f), 0.0f);  // a float argument picks the float range
}

TEST(RandomSource, GeometricDraws) {
    RandomSource source(11);
    double sumX = 0;
    for (int i = 0; i < 10'000; ++i) {
        const RandomPoint2 c = source.insideUnitCircle();
        // The slack covers float rounding for points drawn at the rim.
        ASSERT_LE(c.x * c.x + c.y * c.y, 1.0f + 1e-6f);
        const RandomPoint3 b = source.insideUnitSphere();
        ASSERT_LE(b.x * b.x + b.y * b.y + b.z * b.z, 1.0f + 1e-6f);
        const RandomPoint3 s = source.onUnitSphere();
        ASSERT_NEAR(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 1.0f, 1e-5f);
        sumX += s.x;
    }
    // One coordinate of a uniform point on the sphere has a deviation of about 0.577, so the mean
    // of 10,000 deviates by about 0.006; 0.05 leaves ample room.
    EXPECT_NEAR(sumX / 10'000, 0.0, 0.05);  // no side favoured
}

}  // namespace
}  // namespace engine
