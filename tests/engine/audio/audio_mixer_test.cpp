// The software mixer on its own (no device): gain, resampling, 3D placement, mixer groups,
// clamping, and clips that end or loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/math/quaternion.h"

using namespace engine;

namespace {

// Output and voices share this rate by default, so at pitch 1 one output frame uses up exactly one
// clip frame and positions can be read as frame counts.
constexpr int RATE = 1000;

// A mono voice playing `samples` at the output rate.
MixerVoice Voice(std::vector<float> samples, int channels = 1) {
    MixerVoice v;
    // The samples are shared and const, so copying a voice copies the pointer and not the audio.
    v.samples = std::make_shared<const std::vector<float>>(std::move(samples));
    v.channels = channels;
    v.frequency = RATE;
    return v;
}

// Frame i holds i / 100, so an output value tells which clip position it was read from: 0.41 means
// frame 41.
std::vector<float> Ramp(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) out.push_back(static_cast<float>(i) / 100.0f);
    return out;
}

// `frames` stereo frames of the mix.
std::vector<float> Mix(std::vector<MixerVoice>& voices, int frames, const AudioListenerState& listener = {},
                       int channels = 2) {
    // The buffer starts out full of 123 so that a mixer that added to it, or left silent frames
    // unwritten, would show up in the results.
    std::vector<float> out(static_cast<size_t>(frames) * channels, 123.0f);
    // The voices are passed by reference because mixing moves their position and clears playing at
    // the end. Mixing the same vector again therefore carries on where the last call stopped.
    MixAudio(voices, listener, out, channels, RATE);
    return out;
}

// Stereo output is interleaved: frame 3 has its left value at index 6 and its right value at index
// 7.
float Left(const std::vector<float>& stereo, int frame) { return stereo[static_cast<size_t>(frame) * 2]; }
float Right(const std::vector<float>& stereo, int frame) { return stereo[static_cast<size_t>(frame) * 2 + 1]; }

AudioListenerState ListenerAt(Vector3 position, Quaternion rotation = Quaternion::identity) {
    AudioListenerState l;
    // A default listener state counts as no listener, so this flag must be set for 3D voices to be
    // heard.
    l.present = true;
    l.position = position;
    l.rotation = rotation;
    return l;
}

}  // namespace

TEST(AudioMixerTest, VolumesScaleAndVoicesAdd) {
    const std::vector<float> clip = {0.1f, -0.2f, 0.3f, -0.4f, 0.5f, 0.6f, -0.7f, 0.8f};
    std::vector<MixerVoice> half = {Voice(clip)};
    half[0].volume = 0.5f;
    std::vector<float> out = Mix(half, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(Left(out, i), clip[i] * 0.5f) << i;
        EXPECT_FLOAT_EQ(Right(out, i), clip[i] * 0.5f) << i;
    }

    std::vector<MixerVoice> two = {Voice(clip), Voice(Ramp(10))};
    two[1].volume = 0.25f;
    AudioListenerState master;
    // The listener's volume acts as a master volume and applies even when no listener is present.
    master.volume = 0.5f;
    out = Mix(two, 8, master);
    // Both voices are summed and then scaled. At frame 3 that is (-0.4 + 0.25 * 0.03) * 0.5 =
    // -0.19625.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(Left(out, i), (clip[i] + 0.25f * i / 100.0f) * 0.5f) << i;
    EXPECT_FALSE(two[0].playing) << "its 8 frames are over";
    EXPECT_TRUE(two[1].playing);
    // The ramp has ten frames and eight are used up, so this voice stays two frames short of its
    // end.
    EXPECT_DOUBLE_EQ(two[1].position, 8);
}

TEST(AudioMixerTest, PitchAndClipRateResampleByLinearInterpolation) {
    struct Case {
        const char* name;
        float pitch;
        int clipRate;
        // The step is pitch times clip rate over output rate: 1.5 * 2000 / 1000 = 3 in the last
        // case.
        double step;  // clip frames per output frame
    };
    for (const Case& c :
         {Case{"same rate", 1, RATE, 1}, Case{"pitch 2", 2, RATE, 2}, Case{"pitch 0.5", 0.5f, RATE, 0.5},
          Case{"clip at half the rate", 1, RATE / 2, 0.5}, Case{"pitch 1.5, double rate", 1.5f, RATE * 2, 3}}) {
        SCOPED_TRACE(c.name);
        // The largest step uses 20 * 3 = 60 frames, so a hundred are enough for no case to reach
        // the end and stop.
        std::vector<MixerVoice> voices = {Voice(Ramp(100))};
        voices[0].pitch = c.pitch;
        voices[0].frequency = c.clipRate;
        const std::vector<float> out = Mix(voices, 20);
        // The ramp is linear, so interpolation between its frames lands on it exactly.
        for (int i = 0; i < 20; ++i) EXPECT_NEAR(Left(out, i), i * c.step / 100.0, 1e-6) << i;
        EXPECT_NEAR(voices[0].position, 20 * c.step, 1e-9) << "consumed";
        EXPECT_TRUE(voices[0].playing);
    }

    // A negative pitch plays backwards from where it is.
    std::vector<MixerVoice> back = {Voice(Ramp(100))};
    back[0].pitch = -1;
    // Ten frames backwards read clip frames 50 down to 41, and the position is left on 40, the
    // next one to play.
    back[0].position = 50;
    const std::vector<float> out = Mix(back, 10);
    EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
    EXPECT_FLOAT_EQ(Left(out, 9), 0.41f);
    EXPECT_DOUBLE_EQ(back[0].position, 40);
}

TEST(AudioMixerTest, ClipsThatDoNotLoopEndAndLoopingOnesWrap) {
    const std::vector<float> clip = {0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<MixerVoice> voices = {Voice(clip), Voice(clip)};
    voices[1].loop = true;
    voices[1].volume = 0.5f;
    std::vector<float> out = Mix(voices, 10);
    for (int i = 0; i < 10; ++i) {
        // The first voice falls silent after four frames while the looping one goes on at half
        // volume. At i = 5 only 0.5 * 0.2 = 0.1 is left.
        const float once = i < 4 ? clip[i] : 0.0f;
        EXPECT_FLOAT_EQ(Left(out, i), once + 0.5f * clip[i % 4]) << i;
    }
    EXPECT_FALSE(voices[0].playing);
    EXPECT_EQ(voices[0].position, 0) << "an ended voice rewinds";
    EXPECT_TRUE(voices[1].playing);
    // Ten frames over a clip of four wrap twice and leave 10 - 8 = 2.
    EXPECT_DOUBLE_EQ(voices[1].position, 2);

    // Ending exactly at the end of a buffer ends it now, not one buffer late; the loop wraps
    // mid-interpolation from the last frame to the first.
    std::vector<MixerVoice> exact = {Voice(clip), Voice(clip)};
    exact[1].loop = true;
    exact[1].pitch = 0.5f;
    // At half speed from frame 3 the looping voice reads positions 3, 3.5, 0 and 0.5, and stops at
    // 1. Output frame 1 thus blends 0.4 and 0.1 into 0.25, on top of 0.2 from the other voice.
    exact[1].position = 3;
    out = Mix(exact, 4);
    EXPECT_FALSE(exact[0].playing);
    EXPECT_NEAR(Left(out, 1), clip[1] + (clip[3] + clip[0]) / 2, 1e-6);
    EXPECT_DOUBLE_EQ(exact[1].position, 1);

    // Backwards, a clip that does not loop ends at its start.
    std::vector<MixerVoice> back = {Voice(clip)};
    back[0].pitch = -1;
    // Frames 2, 1 and 0 play as 0.3, 0.2 and 0.1; the fourth output frame lies before the start
    // and is silent.
    back[0].position = 2;
    out = Mix(back, 4);
    EXPECT_FLOAT_EQ(Left(out, 2), 0.1f);
    EXPECT_FLOAT_EQ(Left(out, 3), 0.0f);
    EXPECT_FALSE(back[0].playing);
}

TEST(AudioMixerTest, PausedVoicesAndAPausedListenerHoldStill) {
    std::vector<MixerVoice> voices = {Voice(Ramp(100)), Voice(Ramp(100))};
    voices[0].paused = true;
    std::vector<float> out = Mix(voices, 10);
    EXPECT_EQ(voices[0].position, 0);
    EXPECT_FLOAT_EQ(Left(out, 5), 0.05f) << "only the other voice";

    AudioListenerState paused;
    paused.paused = true;
    out = Mix(voices, 10, paused);
    // Ten stereo frames are twenty floats, all written as zero over the 123 that Mix puts there.
    EXPECT_EQ(out, std::vector<float>(20, 0.0f));
    // The position is still the 10 reached in the first mix, so the paused mix did not move it.
    EXPECT_DOUBLE_EQ(voices[1].position, 10);
}

TEST(AudioMixerTest, DistanceGainRollsOffFromMinToMaxDistance) {
    struct Case {
        float distance, min, max;
        AudioRolloffMode mode;
        float expected;
    };
    const auto LOG = AudioRolloffMode::Logarithmic;
    const auto LIN = AudioRolloffMode::Linear;
    // The linear curve is (max - distance) / (max - min): (10 - 5.5) / 9 = 0.5. When min equals
    // max, the distance 3 itself is still at full gain and anything past it is silent. A
    // logarithmic min of 0 gives silence at 5, and a NaN distance counts as full gain.
    for (const Case& c :
         {Case{0, 1, 10, LOG, 1}, Case{1, 1, 10, LOG, 1}, Case{10, 1, 10, LOG, 0}, Case{50, 1, 10, LOG, 0},
          // 1/2 falls to 0.1 at max; rescaled: (0.5 - 0.1) / 0.9
          Case{2, 1, 10, LOG, 0.4f / 0.9f}, Case{5.5f, 1, 10, LIN, 0.5f}, Case{1, 1, 10, LIN, 1},
          Case{10, 1, 10, LIN, 0}, Case{3, 3, 3, LIN, 1}, Case{3.01f, 3, 3, LOG, 0}, Case{5, 0, 10, LOG, 0},
          Case{std::numeric_limits<float>::quiet_NaN(), 1, 10, LOG, 1}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " in " << c.min << ".." << c.max);
        EXPECT_NEAR(AudioDistanceGain(c.distance, c.min, c.max, c.mode), c.expected, 1e-6);
    }
    // The logarithmic curve drops fast near the source and keeps a quiet tail far from it.
    EXPECT_LT(AudioDistanceGain(3, 1, 10, LOG), 0.5f * AudioDistanceGain(3, 1, 10, LIN));
    // At 9 the rescaled curve still gives (1/9 - 0.1) / 0.9, about 0.012. At 3 it gives about 0.26
    // against 0.78 for the linear one.
    EXPECT_GT(AudioDistanceGain(9, 1, 10, LOG), 0.0f);
}

TEST(AudioMixerTest, SpatialVoicesArePlacedAgainstTheListener) {
    const std::vector<float> ones(10, 0.5f);
    // With a linear rolloff from 1 to 11 the gain falls by 0.1 for each unit of distance past the
    // first. The clip is a constant 0.5, so the expected values are 0.5 times gain and pan.
    auto Spatial = [&](Vector3 at, float blend = 1) {
        MixerVoice v = Voice(ones);
        v.spatialBlend = blend;
        v.minDistance = 1;
        v.maxDistance = 11;
        v.rolloffMode = AudioRolloffMode::Linear;
        v.worldPosition = at;
        return v;
    };
    // The listener stands at z = 5, so distances are measured from there and not from the origin:
    // the voice at {0, 6, 5} is 6 away and has gain (11 - 6) / 10 = 0.5.
    const AudioListenerState ear = ListenerAt({0, 0, 5});
    struct Case {
        const char* name;
        MixerVoice voice;
        AudioListenerState listener;
        // Panning takes from the far ear and leaves the near one at full level. For the front-left
        // voice the direction has x = -0.707, so the right side keeps 1 - 0.707. Its distance of
        // about 0.85 is under the minimum and costs nothing.
        float left, right;
    };
    for (const Case& c : {
             Case{"at min distance: full", Spatial({0, 0, 6}), ear, 0.5f, 0.5f},
             Case{"at max distance: silent", Spatial({0, 0, -6}), ear, 0, 0},
             Case{"half way", Spatial({0, 6, 5}), ear, 0.25f, 0.25f},
             Case{"flat voices ignore distance", Spatial({0, 0, 100}, 0), ear, 0.5f, 0.5f},
             Case{"half 3D, beyond max", Spatial({0, 0, 100}, 0.5f), ear, 0.25f, 0.25f},
             Case{"no listener: the 3D part is silent", Spatial({0, 0, 0}), AudioListenerState{}, 0, 0},
             Case{"to the right pans right", Spatial({1, 0, 5}), ear, 0, 0.5f},
             Case{"to the front-left", Spatial({-0.6f, 0, 5.6f}), ear, 0.5f, 0.5f * (1 - std::sqrt(0.5f))},
             Case{"the listener turned around hears right as left", Spatial({1, 0, 5}),
                  ListenerAt({0, 0, 5}, Quaternion::Euler(0, 180, 0)), 0.5f, 0},
         }) {
        SCOPED_TRACE(c.name);
        // Mixing changes the voice, so each case works on its own copy.
        std::vector<MixerVoice> voices = {c.voice};
        const std::vector<float> out = Mix(voices, 4, c.listener);
        EXPECT_NEAR(Left(out, 3), c.left, 1e-5);
        EXPECT_NEAR(Right(out, 3), c.right, 1e-5);
        EXPECT_DOUBLE_EQ(voices[0].position, 4) << "silent or not, the voice moves on";
    }

    // The flat part pans by panStereo; a voice out of earshot still ends on time.
    std::vector<MixerVoice> voices = {Voice(ones), Spatial({0, 0, 1000})};
    voices[0].panStereo = -0.5f;
    // Twelve frames are two more than the clips hold, so the distant voice has to end within this
    // mix although it is never heard.
    std::vector<float> out = Mix(voices, 12, ear);
    EXPECT_FLOAT_EQ(Left(out, 0), 0.5f);
    // A pan of -0.5 halves the right side and leaves the left as it was.
    EXPECT_FLOAT_EQ(Right(out, 0), 0.25f);
    EXPECT_FALSE(voices[1].playing);
}

TEST(AudioMixerTest, ClipChannelsMapToTheOutput) {
    const std::vector<float> stereo = {0.2f, -0.4f, 0.6f, -0.8f};  // two frames: L, R
    std::vector<MixerVoice> voices = {Voice(stereo, 2)};
    std::vector<float> out = Mix(voices, 2);
    EXPECT_EQ(out, stereo);
    voices[0].position = 0;
    // The first mix used up both frames and ended the voice, so it has to be set playing again or
    // the next mix would be silent.
    voices[0].playing = true;
    out = Mix(voices, 2, {}, 1);
    // Folding down averages the channels: (0.2 - 0.4) / 2 and (0.6 - 0.8) / 2 both give -0.1.
    EXPECT_NEAR(out[0], -0.1f, 1e-6) << "folded down to mono";
    EXPECT_NEAR(out[1], -0.1f, 1e-6);

    std::vector<MixerVoice> mono = {Voice({0.3f})};
    out = Mix(mono, 1, {}, 4);
    EXPECT_EQ(out, std::vector<float>(4, 0.3f)) << "mono reaches every channel";
}

TEST(AudioMixerTest, TheOutputIsClampedAndBadDataStaysOutOfIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<MixerVoice> voices = {Voice({0.8f, -0.8f, 0.5f, nan}), Voice({0.8f, -0.8f, 0.4f, 0})};
    std::vector<float> out = Mix(voices, 4, {}, 1);
    // The sums are 1.6 and -1.6, which are cut to the ends of the range; the third, 0.9, is inside
    // it and passes unchanged.
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
    EXPECT_NEAR(out[2], 0.9f, 1e-6);
    EXPECT_EQ(out[3], 0.0f) << "NaN";

    std::vector<MixerVoice> broken = {Voice({0.5f}), Voice({}), MixerVoice{}};
    // A NaN volume turns a good sample into NaN, and the output must still be 0.
    broken[0].volume = nan;
    out = Mix(broken, 1, {}, 1);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FALSE(broken[1].playing) << "an empty clip ends";
    EXPECT_FALSE(broken[2].playing) << "no samples at all";

    // Positions from nowhere: NaN starts over; far beyond the end, backwards starts from the end.
    std::vector<MixerVoice> lost = {Voice({0.25f, 0.5f}), Voice({0.25f, 0.5f})};
    lost[0].position = nan;
    lost[0].loop = true;
    lost[1].position = 1e300;
    lost[1].pitch = -1;
    out = Mix(lost, 2, {}, 1);
    // The first voice plays 0.25 and 0.5 from the start. The second is brought back to position 2,
    // just past its last frame, so it adds nothing to the first output frame, then 0.5 from frame
    // 1, and is left on frame 0.
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.5f + 0.5f}));
    EXPECT_DOUBLE_EQ(lost[1].position, 0);
    EXPECT_TRUE(lost[1].playing);
}

TEST(AudioMixerTest, MixerGroupVolumesMultiplyDownTheirParents) {
    auto clip = AudioClip::Create("c", 4, 1, RATE);
    const std::vector<float> samples = {0.4f, 0.4f, 0.4f, 0.4f};
    // Writing the samples makes the clip a constant 0.4, so the mixed value depends only on the
    // volumes and not on the position.
    clip->SetData(samples, 0);
    auto master = MakeObject<AudioMixerGroup>();
    auto effects = MakeObject<AudioMixerGroup>();
    master->volume = 0.5f;
    effects->volume = 0.5f;

    AudioVoice voice;
    voice.id = 7;
    voice.clip = clip;
    voice.volume = 0.8f;
    voice.outputGroup = master.get();
    MixerVoice mixed;
    // The last argument is true for a voice the mixer has not had before and false for the updates
    // below, where the position is taken over only if positionChanged is set.
    CopyToMixerVoice(voice, mixed, true);
    std::vector<MixerVoice> voices = {mixed};
    EXPECT_FLOAT_EQ(Mix(voices, 1)[0], 0.4f * 0.8f * 0.5f) << "a group at 0.5 halves";

    effects->parent = master.get();
    voice.outputGroup = effects.get();
    voice.positionChanged = false;
    CopyToMixerVoice(voice, voices[0], false);
    // Both groups are at 0.5, so together they give 0.25 and the result is 0.08.
    EXPECT_FLOAT_EQ(Mix(voices, 1)[0], 0.4f * 0.8f * 0.25f) << "through its parent";
    EXPECT_DOUBLE_EQ(voices[0].position, 2) << "an update keeps the mixer's position";

    voice.samplePosition = 0;
    voice.positionChanged = true;
    // The local pointer still holds the object, but once destroyed it no longer counts as a
    // parent. Only the 0.5 of the effects group is left, which brings the result back to 0.16.
    Object::DestroyImmediate(master.get());
    CopyToMixerVoice(voice, voices[0], false);
    EXPECT_FLOAT_EQ(Mix(voices, 1)[0], 0.4f * 0.8f * 0.5f) << "a destroyed parent drops out";
    // The seek put the position back to 0 and one frame was mixed since; without it the position
    // would be 3.
    EXPECT_DOUBLE_EQ(voices[0].position, 1) << "a seek reaches the mixer";
}
