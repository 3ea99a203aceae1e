// Blend shapes: morph targets read from glTF (names, default weights, offsets with the axis
// flip, bad targets), and a skinned renderer's weights moving what is drawn.
#include <filesystem>
#include <fstream>

#include "engine/animation/model_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace render_test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// Writes a one-triangle glTF file, imports it, and checks its blend shape from the imported data
// through to the drawn pixels. Append and Base64 turn the vertex data into the buffer embedded in
// the JSON; TriangleModel saves that file, loads it and returns the model, or null with the error
// filled in. The import tests read the model's skin, while the weight tests hand the model to a
// SkinnedMeshRenderer as a raw pointer, so the test's own pointer has to stay alive while the
// renderer is in use.
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit digits. Bytes missing at the end count as
        // zero and their digits become '=': the single byte 0xFF gives digits 63 and 48, so
        // "/w==".
        uint32_t n = static_cast<uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= bytes[i + 2];
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Callers name T explicitly because plain literals would deduce int and take four bytes each,
// which would break the 16-bit joints and indices. The bytes go in as they lie in memory, and glTF
// expects little-endian.
template <class T> void Append(std::vector<uint8_t>& out, std::initializer_list<T> values) {
    for (T v : values) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(T));
    }
}

// A skinned triangle facing -Z after import (one bone), with a shape "Slide" that moves every
// vertex 2 to the right at its full weight; `targetCount` is the count its offsets claim.
ObjectPtr<ModelAsset> TriangleModel(std::string& error, int targetCount = 3, float defaultWeight = 0.25f,
                                    const std::string& extras = R"({"targetNames": ["Slide"]})") {
    // The number after each array is its byte offset, repeated in the bufferViews below. Three
    // vertices of three floats take 36 bytes, the weights 3 * 4 * 4 = 48 and the joints 3 * 4 * 2
    // = 24, so a change to one array moves each offset after it.
    std::vector<uint8_t> b;
    Append<float>(b, {-1, -1, 0, 1, -1, 0, 0, 1, 0});  // positions, 0
    Append<float>(b, {0, 0, 1, 0, 0, 1, 0, 0, 1});  // normals, 36
    Append<float>(b, {2, 0, 0.5f, 2, 0, 0.5f, 2, 0, 0.5f});  // shape offsets, 72
    Append<float>(b, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});  // weights, 108
    Append<uint16_t>(b, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // joints, 156
    // Three indices need 6 bytes, which is what their view covers; the fourth value only rounds
    // the buffer up to 188 bytes, a multiple of four.
    Append<uint16_t>(b, {0, 1, 2, 0});  // indices, 180 (padded)
    // Component type 5126 is a float and 5123 an unsigned short, matching the Append calls above.
    // Accessor 2 holds the shape's offsets: targetCount changes only the count claimed there,
    // while the buffer still holds three offsets.
    std::string json = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
      "nodes": [{"name": "Bone"}, {"name": "Skin", "mesh": 0, "skin": 0}],
      "skins": [{"joints": [0]}],
      "meshes": [{"name": "Tri", "weights": [)" +
                       std::to_string(defaultWeight) + R"(], "extras": )" + extras + R"(,
        "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "WEIGHTS_0": 3, "JOINTS_0": 4}, "indices": 5,
                        "targets": [{"POSITION": 2}]}]}],
      "buffers": [{"byteLength": )" +
                       std::to_string(b.size()) + R"(, "uri": "data:application/octet-stream;base64,)" + Base64(b) +
                       R"("}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 36},
                      {"buffer": 0, "byteOffset": 72, "byteLength": 36}, {"buffer": 0, "byteOffset": 108, "byteLength": 48},
                      {"buffer": 0, "byteOffset": 156, "byteLength": 24}, {"buffer": 0, "byteOffset": 180, "byteLength": 6}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [-1, -1, 0], "max": [1, 1, 0]},
                    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 2, "componentType": 5126, "count": )" +
                       std::to_string(targetCount) + R"(, "type": "VEC3"},
                    {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC4"},
                    {"bufferView": 4, "componentType": 5123, "count": 3, "type": "VEC4"},
                    {"bufferView": 5, "componentType": 5123, "count": 3, "type": "SCALAR"}]})";
    // A folder of this call's own: parallel test runs must not read each other's file.
    const testing_support::TempFolder folder("busdefense-blend-shape");
    const fs::path file = folder.path() / "triangle.gltf";
    // The temporary stream closes here, so the file is complete before it is loaded.
    std::ofstream(file) << json;
    // The folder object is destroyed only after LoadGltf has returned, so the file is there for
    // the whole import.
    return ModelAsset::LoadGltf(file, error);
}

TEST(BlendShapeImport, NamesDefaultWeightsAndOffsetsWithTheAxisFlip) {
    std::string error;
    auto model = TriangleModel(error);
    ASSERT_NE(model, nullptr) << error;
    ASSERT_EQ(model->skin.blendShapes.size(), 1u);
    const BlendShape& shape = model->skin.blendShapes[0];
    EXPECT_EQ(shape.name, "Slide");
    EXPECT_FLOAT_EQ(shape.defaultWeight, 0.25f);
    ASSERT_EQ(shape.deltaVertices.size(), 3u);
    // The file stores (2, 0, 0.5) for this vertex.
    EXPECT_EQ(shape.deltaVertices[1], Vector3(2, 0, -0.5f));  // Z mirrored as the vertices are
    EXPECT_EQ(shape.deltaNormals[1], Vector3::zero);  // the target moves no normals
    EXPECT_EQ(model->skin.BlendShapeIndex("Slide"), 0);
    EXPECT_EQ(model->skin.BlendShapeIndex("Frown"), -1);
}

TEST(BlendShapeImport, WithoutNamesTheShapesAreNumbered) {
    // A number, an array, names that are not a list, and an object without names: each is valid
    // JSON, so the import must succeed and fall back to "shape" plus the index.
    for (const char* extras : {"7", "[1, 2]", R"({"targetNames": 3})", R"({"other": true})"}) {
        SCOPED_TRACE(extras);
        std::string error;
        auto model = TriangleModel(error, 3, 0.0f, extras);
        ASSERT_NE(model, nullptr) << error;
        ASSERT_EQ(model->skin.blendShapes.size(), 1u);
        EXPECT_EQ(model->skin.blendShapes[0].name, "shape0");
    }
}

TEST(BlendShapeImport, ATargetOfAnotherLengthIsAnErrorNamingTheShape) {
    std::string error;
    // The offsets claim two entries against the mesh's three vertices.
    EXPECT_EQ(TriangleModel(error, 2), nullptr);
    EXPECT_NE(error.find("blend shape \"Slide\""), std::string::npos) << error;
}

TEST(BlendShapeWeights, DefaultsUntilSetAndOutOfRangeIsIgnored) {
    std::string error;
    auto model = TriangleModel(error);
    ASSERT_NE(model, nullptr) << error;
    // Declared after the model, so it is destroyed first, and the renderer goes while the model it
    // points to still exists.
    Engine engine;
    auto* skin = GameObject::Create("Tri")->AddComponent<SkinnedMeshRenderer>();
    skin->model = model.get();
    EXPECT_EQ(skin->blendShapeCount(), 1);
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 0.25f);
    skin->SetBlendShapeWeight(0, 0.75f);
    // With one shape, only index 0 exists. Indices 3 and -1 are dropped, and so is a NaN for a
    // valid index, which leaves the 0.75 set before.
    skin->SetBlendShapeWeight(3, 1.0f);
    skin->SetBlendShapeWeight(-1, 1.0f);
    skin->SetBlendShapeWeight(0, std::nanf(""));
    EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 0.75f);
    EXPECT_EQ(skin->GetBlendShapeWeight(3), 0.0f);
    // One entry per shape of the model: the ignored calls must not have made the list longer.
    EXPECT_EQ(skin->EffectiveBlendShapeWeights(), std::vector<float>{0.75f});
}

TEST_F(RenderTest, BlendShapeWeightsMoveTheDrawnSkin) {
    std::string error;
    // A default weight of 0 makes the first frame show the unmoved triangle.
    auto model = TriangleModel(error, 3, 0.0f);
    ASSERT_NE(model, nullptr) << error;
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -5});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 1);
    auto material = Material::Create(ShaderKind::Unlit, Color::white);
    auto* skin = GameObject::Create("Tri")->AddComponent<SkinnedMeshRenderer>();
    skin->model = model.get();
    skin->sharedMaterial = material.get();
    skin->boundsMargin = 5;  // the shape moves the triangle beyond its bone
    // Projects a world point and reads the pixel there. Screen y counts up from the bottom and
    // frame rows down from the top, hence the flip. White on black makes the green channel enough
    // to tell.
    auto lit = [&](const Frame& f, Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        return f.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y)).g > 128;
    };
    Frame rest = Draw();
    // At y = -0.5 the triangle reaches from x = -0.75 to 0.75, so x = 0 is inside it and x = 2 is
    // not. At full weight it moves right by 2 and the two points change places.
    EXPECT_TRUE(lit(rest, {0, -0.5f, 0}));
    EXPECT_FALSE(lit(rest, {2, -0.5f, 0}));
    skin->SetBlendShapeWeight(0, 1);
    Frame full = Draw();
    EXPECT_FALSE(lit(full, {0, -0.5f, 0}));
    EXPECT_TRUE(lit(full, {2, -0.5f, 0}));
    skin->SetBlendShapeWeight(0, 0.5f);
    Frame half = Draw();
    EXPECT_TRUE(lit(half, {1, -0.5f, 0}));
    // This corner is inside the triangle at rest, where it reaches about x = -0.95 at this height.
    // Moved right by 1, the triangle has left it.
    EXPECT_FALSE(lit(half, {-0.9f, -0.9f, 0}));
    // Back to zero draws the model's own vertices again.
    skin->SetBlendShapeWeight(0, 0);
    EXPECT_TRUE(lit(Draw(), {0, -0.5f, 0}));
}

}  // namespace
}  // namespace render_test
