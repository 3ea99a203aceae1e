// Meshes without a GPU: the primitives' shapes and winding, mesh edits, glTF files, materials
// by property name and as data assets, renderer bounds and what they tell visibility.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visibility.h"
#include "engine/serialization/asset_file.h"
#include "engine/serialization/json_fields.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// The size is the expected extent of the mesh's bounds, with 0 along the axis in which a flat
// shape has no thickness.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Winding is checked twice: against the mesh's own normals, and for solids against the direction
// away from the origin. The second check catches normals and winding that are both turned inwards
// and so still agree with each other.
TEST_P(Primitives, HaveTheirSizeAndFaceOutwardsClockwise) {
    Mesh* m = Mesh::Primitive(GetParam().type);
    ASSERT_NE(m, nullptr);
    // One mesh serves every caller asking for the same type, so an edit made through this pointer
    // would reach all of them.
    EXPECT_EQ(m, Mesh::Primitive(GetParam().type)) << "shared";
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, GetParam().size.x, 1e-4f);
    EXPECT_NEAR(size.y, GetParam().size.y, 1e-4f);
    EXPECT_NEAR(size.z, GetParam().size.z, 1e-4f);
    // The loop below looks normals up by vertex index, so a shorter list has to end the test here.
    ASSERT_EQ(m->normals().size(), m->vertices().size());
    ASSERT_EQ(m->uv().size(), m->vertices().size());
    // With no triangles the loop would check nothing and the test would pass.
    ASSERT_GT(m->triangles().size(), 0u);
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 face = Vector3::Cross(b - a, c - a);
        // Clockwise from the front means this cross product points the way the surface faces.
        Vector3 outward = m->normals()[t[i]] + m->normals()[t[i + 1]] + m->normals()[t[i + 2]];
        // Strictly greater than zero, so a triangle with no area fails as well: its cross product
        // is the zero vector.
        ASSERT_GT(Vector3::Dot(face, outward), 0.0f) << "triangle " << i / 3;
        // A flat shape has no inside for its triangles to face away from. On a solid built around
        // the origin, an outward face points the same way as its centre.
        if (GetParam().type != PrimitiveType::Plane && GetParam().type != PrimitiveType::Quad) {
            Vector3 centre = (a + b + c) / 3.0f;
            ASSERT_GT(Vector3::Dot(face, centre), 0.0f) << "triangle " << i / 3 << " faces into the solid";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}}));

// Vector3::back points against the view of a camera looking along +Z, so such a camera sees the
// quad's front. The plane faces up instead, as a floor does.
TEST(Mesh, QuadFacesACameraThatLooksAlongZ) {
    for (const Vector3& n : Mesh::Primitive(PrimitiveType::Quad)->normals()) EXPECT_EQ(n, Vector3::back);
    for (const Vector3& n : Mesh::Primitive(PrimitiveType::Plane)->normals()) EXPECT_EQ(n, Vector3::up);
}

TEST(Mesh, EditsBumpTheVersionAndBadIndicesAreRefused) {
    auto m = MakeObject<Mesh>();
    m->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    // Taken after SetVertices, so that only the triangle edits below can move it.
    uint64_t v = m->version();
    LogCapture log;
    // Three vertices allow the indices 0 to 2, so the 5 makes the whole list invalid.
    m->SetTriangles({0, 1, 5});
    EXPECT_TRUE(log.Contains(LogType::Error, "out of range"));
    // This refusal has its own message, so the error already captured from the first call cannot
    // satisfy the check.
    m->SetTriangles({0, 1});
    EXPECT_TRUE(log.Contains(LogType::Error, "multiple of 3"));
    EXPECT_TRUE(m->triangles().empty());
    // A refused edit must leave the version alone as well as the triangles, because the mesh has
    // not changed.
    EXPECT_EQ(m->version(), v);
    m->SetTriangles({0, 1, 2});
    // Only growth is asked for, so an edit may raise the version by more than one.
    EXPECT_GT(m->version(), v);
    m->RecalculateNormals();
    // (0,0,0) -> (0,1,0) -> (1,0,0) is clockwise seen from -Z.
    EXPECT_EQ(m->normals()[0], Vector3::back);
    // The test never asks for the bounds to be recalculated; the mesh has to derive them from its
    // vertices, which span 0 to 1 in x and y and lie flat in z.
    EXPECT_EQ(m->bounds().size(), Vector3(1, 1, 0));
}

// Each test passes its own name to get its own directory. The directory is not emptied, so files
// from an earlier run are still there and get overwritten.
fs::path TempDir(const char* name) {
    fs::path dir = fs::temp_directory_path() / "busdefense-mesh-test" / name;
    fs::create_directories(dir);
    return dir;
}

// One triangle, counter-clockwise from +Z as glTF files are, in an embedded buffer.
const char* TRIANGLE_GLTF = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0]}], "scene": 0,
  "nodes": [{"mesh": 0, "translation": [0, 0, 2]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 42, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIA"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ]
})";

// The file gives positions and indices but no normals, so the normals checked at the end are ones
// the loader made.
TEST(Gltf, TriangleIsMirroredIntoOurAxesAndKeepsFacingItsViewer) {
    fs::path file = TempDir("ok") / "tri.gltf";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before LoadGltf opens it.
    std::ofstream(file) << TRIANGLE_GLTF;
    std::string error;
    auto mesh = Mesh::LoadGltf(file, error);
    ASSERT_TRUE(mesh) << error;
    ASSERT_EQ(mesh->vertexCount(), 3);
    // The node moves it 2 along glTF's +Z, which is our -Z.
    EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, -2));
    // Only z changes sign in the mirroring: with the node's move the point is at (1, 0, 2) in the
    // file's axes and at (1, 0, -2) here.
    EXPECT_EQ(mesh->vertices()[1], Vector3(1, 0, -2));
    // Seen from glTF's +Z (our -Z) the triangle was counter-clockwise: now its normal points to -Z.
    for (const Vector3& n : mesh->normals()) EXPECT_EQ(n, Vector3::back);
    // The name is the file's name without its extension.
    EXPECT_EQ(mesh->name, "tri");
}

// Three ways to fail: text that does not parse, valid JSON without a mesh, and a file that is not
// there. The last name must never be written to this directory.
TEST(Gltf, BadFilesGiveMessagesNamingThem) {
    fs::path dir = TempDir("bad");
    std::ofstream(dir / "junk.gltf") << "not json";
    std::ofstream(dir / "empty.gltf") << R"({"asset": {"version": "2.0"}})";
    for (const char* name : {"junk.gltf", "empty.gltf", "missing.glb"}) {
        // A new string for each file, so a message left by the previous one cannot pass the check.
        std::string error;
        EXPECT_FALSE(Mesh::LoadGltf(dir / name, error));
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

// Names that stand for a built-in field write that field: _Color sets color and _Glossiness sets
// smoothness. Other names are kept in the material's lists and read back from there.
TEST(Material, NamedPropertiesReachTheFieldsOrTheLists) {
    auto m = Material::Create(ShaderKind::Lit);
    m->SetColor("_Color", Color::red);
    m->SetColor("_RimColor", Color::green);
    m->SetFloat("_Glossiness", 0.9f);
    m->SetFloat("_Cutoff", 0.3f);
    EXPECT_EQ(m->color, Color::red);
    EXPECT_EQ(m->smoothness, 0.9f);
    EXPECT_EQ(m->GetColor("_RimColor"), Color::green);
    EXPECT_EQ(m->GetFloat("_Cutoff"), 0.3f);
    // The second argument is what an unset name returns; reading it does not add the property, as
    // HasProperty shows below.
    EXPECT_EQ(m->GetFloat("_Unknown", 7.0f), 7.0f);
    EXPECT_TRUE(m->HasProperty("_Cutoff"));
    EXPECT_FALSE(m->HasProperty("_Unknown"));
    m->SetFloat("_Cutoff", 0.5f);
    // Setting _Cutoff again replaces its entry. The count of 1 also shows that _Glossiness went to
    // the field and not into the list.
    EXPECT_EQ(m->floats.size(), 1u);
    EXPECT_FALSE(m->isTransparent());
    m->shader = ShaderKind::UnlitTransparent;
    EXPECT_TRUE(m->isTransparent());
    // An explicit queue decides before the shader does, so even the transparent shader kind counts
    // as opaque at 2450.
    m->renderQueue = 2450;
    EXPECT_FALSE(m->isTransparent()) << "an explicit queue wins";
}

TEST(Material, LoadsFromADataAssetAndRejectsUnknownFields) {
    Json doc = ParseJson(R"({"format": "busdefense-asset/1", "type": "Material", "shader": 3,
        "color": {"r": 1, "g": 0.5, "b": 0, "a": 0.5}, "floats": [{"name": "_Speed", "value": 2}]})",
                         "materials/a.asset.json");
    ObjectPtr<Object> obj = AssetFile::Load(doc, "materials/a.asset.json");
    // A plain pointer into obj, which has to stay in scope while m is used.
    auto* m = dynamic_cast<Material*>(obj.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, ShaderKind::UnlitTransparent);
    EXPECT_EQ(m->color, Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(m->GetFloat("_Speed"), 2.0f);
    // The misspelt key must throw rather than be skipped, or a typing error in an asset would
    // silently leave the default colour.
    Json bad = ParseJson(R"({"format": "busdefense-asset/1", "type": "Material", "colour": {}})", "b.asset.json");
    EXPECT_THROW(AssetFile::Load(bad, "materials/b.asset.json"), SerializationError);
}

TEST(Renderer, BoundsFollowTheTransformAndTellVisibility) {
    Engine engine;
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->SetPosition({10, 0, 0});
    cube->transform()->SetLocalScale({2, 4, 2});
    cube->transform()->SetEulerAngles({0, 45, 0});
    auto* r = cube->GetComponent<MeshRenderer>();
    Bounds b = r->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-4f);
    // The scale of 4 makes the unit cube reach 2 up and down, and a turn about y leaves that as it
    // is.
    EXPECT_NEAR(b.extents.y, 2, 1e-4f);
    // The half sizes in x and z are both 1, so after 45 degrees the reach along x is cos 45 + sin
    // 45, about 1.414.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f) << "a turned box's box is wider";

    // BoundsOf fills this in, and its return value says whether the object has bounds to give.
    Bounds seen;
    ASSERT_TRUE(Visibility::BoundsOf(*cube, seen));
    EXPECT_EQ(seen.center, b.center);
    r->SetEnabled(false);
    EXPECT_FALSE(Visibility::BoundsOf(*cube, seen)) << "a disabled renderer says nothing";

    GameObject* empty = GameObject::Create("NoMesh");
    empty->AddComponent<MeshRenderer>();
    // With no MeshFilter beside it the renderer reports bounds of zero size instead of failing.
    EXPECT_EQ(empty->GetComponent<MeshRenderer>()->bounds().size(), Vector3::zero);
}

TEST(Renderer, OwnMaterialIsACopyAndSharedAssignmentDropsIt) {
    // Declared before the material, so the material is released while the engine still exists.
    Engine engine;
    auto shared = Material::Create(ShaderKind::Lit, Color::red);
    auto* r = CreatePrimitive(PrimitiveType::Sphere)->GetComponent<MeshRenderer>();
    // With nothing assigned, drawing falls back to the default material.
    EXPECT_EQ(r->drawnMaterial(), Material::Default());
    r->sharedMaterial = shared.get();
    // The first call copies the shared material and keeps the copy, which from then on is what
    // gets drawn. Later calls return the same copy, so changes made to it last and do not touch
    // the shared one.
    Material* own = r->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(own->color, Color::red);
    EXPECT_EQ(r->material(), own) << "made once";
    EXPECT_EQ(r->drawnMaterial(), own);
    // Goes through the setter because a copy now exists and has to be dropped; while it is kept,
    // it wins over the shared material.
    r->SetSharedMaterial(shared.get());
    EXPECT_EQ(r->drawnMaterial(), shared.get());
}

TEST(MeshFilter, AssetMeshWinsOverThePrimitive) {
    Engine engine;
    auto* f = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshFilter>();
    EXPECT_EQ(f->sharedMesh(), Mesh::Primitive(PrimitiveType::Cube));
    auto own = MakeObject<Mesh>();
    // The primitive is still Cube here, so this shows which of the two takes precedence.
    f->mesh = own.get();
    EXPECT_EQ(f->sharedMesh(), own.get());
    f->primitive = PrimitiveType::None;
    // With neither a mesh nor a primitive there is nothing to draw, and callers of sharedMesh get
    // null.
    f->mesh = Ref<Mesh>();
    EXPECT_EQ(f->sharedMesh(), nullptr);
}

}  // namespace
