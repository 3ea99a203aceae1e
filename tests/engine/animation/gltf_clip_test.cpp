// Clips read from a glTF file: step and cubic-spline samplers, and the mirror of glTF's Z into
// ours, checked against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/animation/model_asset.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Encodes the raw bytes of the floats for a data URI, three bytes to four characters. The 28
// floats used below are 112 bytes: 37 full groups and one byte left over, which ends the text with
// two characters and "==".
std::string Base64(const std::vector<float>& floats) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes(floats.size() * 4, '\0');
    // Copies the floats in the machine's byte order. glTF buffers are little-endian, so the
    // encoded data is right on a little-endian host.
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte matters: a negative char would be sign-extended and
        // overwrite the other bits of the group.
        uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[n & 63] : '=';
    }
    return out;
}

TEST(GltfClips, StepAndCubicSplineSamplersReadAndMirror) {
    // Sine and cosine of 45 degrees, the half angle of the 90 degree turn; glTF stores quaternions
    // as x, y, z, w.
    const float s = std::sqrt(0.5f);
    std::vector<float> data = {
        0,
        1,  // times (2 floats, offset 0)
        // cubic translation: in-tangent, value, out-tangent per key (offset 8)
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        0,
        2,
        4,
        6,
        0,
        0,
        0,
        // step rotation: identity, then 90 degrees about X (offset 80)
        0,
        0,
        0,
        1,
        s,
        0,
        0,
        s,
    };
    // The views must match the layout of data: 8 bytes of times, 72 of translation (2 keys * 3
    // vectors * 12 bytes) and 32 of rotation, 112 in total. CUBICSPLINE needs three values per
    // key, hence count 6 for two keys.
    std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "Bone"}],
      "buffers": [{"byteLength": )" +
                       std::to_string(data.size() * 4) + R"(, "uri": "data:application/octet-stream;base64,)" +
                       Base64(data) + R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 8}, {"buffer": 0, "byteOffset": 8, "byteLength": 72},
                      {"buffer": 0, "byteOffset": 80, "byteLength": 32}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
                    {"bufferView": 1, "componentType": 5126, "count": 6, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": 2, "type": "VEC4"}],
      "animations": [{"name": "Move", "samplers": [{"input": 0, "output": 1, "interpolation": "CUBICSPLINE"},
                                                  {"input": 0, "output": 2, "interpolation": "STEP"}],
                      "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}},
                                   {"sampler": 1, "target": {"node": 0, "path": "rotation"}}]}]})";
    const testing_support::TempFolder folder("busdefense-gltf-clip");
    const fs::path file = folder.path() / "clip.gltf";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the loader opens it.
    std::ofstream(file) << json;
    std::string error;
    auto model = ModelAsset::LoadGltf(file, error);
    ASSERT_NE(model, nullptr) << error;
    AnimationClip* clip = model->FindClip("Move");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    ASSERT_EQ(clip->channels.size(), 2u);
    EXPECT_EQ(clip->channels[0].interpolation, KeyInterpolation::CubicSpline);
    EXPECT_EQ(clip->channels[1].interpolation, KeyInterpolation::Step);
    struct Row {
        float time;
        Vector3 position;  // smoothstep of (2, 4, 6) with Z mirrored
        float pitch;  // degrees about X; mirroring Z turns +90 into -90
    };
    // With zero tangents the spline is value * (3t^2 - 2t^3). At t = 0.25 the factor is 0.15625,
    // giving 0.3125, 0.625 and -0.9375. The step rotation stays at 0 even at 0.99 and changes only
    // at the second key.
    const Row rows[] = {{0, {0, 0, 0}, 0},
                        {0.25f, {0.3125f, 0.625f, -0.9375f}, 0},
                        {0.5f, {1, 2, -3}, 0},
                        {0.99f, {1.99941f, 3.99882f, -5.99823f}, 0},
                        {1, {2, 4, -6}, -90}};
    for (const Row& r : rows) {
        // Each row starts from a fresh bind pose, so a value the clip failed to write could not be
        // left over from the row before.
        Pose p = BindPose(model->skeleton);
        clip->SampleInto(model->skeleton, r.time, p);
        EXPECT_NEAR(p[0].position.x, r.position.x, 1e-4f) << r.time;
        EXPECT_NEAR(p[0].position.y, r.position.y, 1e-4f) << r.time;
        EXPECT_NEAR(p[0].position.z, r.position.z, 1e-4f) << r.time;
        EXPECT_LT(Quaternion::Angle(p[0].rotation, Quaternion::AngleAxis(r.pitch, Vector3::right)), 0.01f) << r.time;
    }
    // A sampler whose output does not hold three values a key is refused.
    std::string broken = json;
    // Only the translation accessor has count 6. Count 4 leaves two values for each of the two
    // keys; the search text is 10 characters long, as is its replacement.
    broken.replace(broken.find(R"("count": 6)"), 10, R"("count": 4)");
    std::ofstream(file) << broken;
    EXPECT_EQ(ModelAsset::LoadGltf(file, error), nullptr);
    EXPECT_NE(error.find("animation \"Move\": sampler output does not match its 2 keys"), std::string::npos) << error;
    fs::remove(file);
}

}  // namespace
