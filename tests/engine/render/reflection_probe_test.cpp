// Reflection probes: a mirror at the centre of a box of coloured walls shows, in each
// direction it is turned to, the wall the probe captured there; an assigned cube map shows
// instead of a capture; captures are counted by render id.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/reflection_probe.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

constexpr float WALL = 6;

// The walls' colours: one each, and the -Z wall in quarters by the signs of x and y.
Color32 WallColour(Vector3 dir) {
    Vector3 a(std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z));
    if (a.x >= a.y && a.x >= a.z) return dir.x > 0 ? Color32{255, 0, 0} : Color32{0, 255, 0};
    if (a.y >= a.z) return dir.y > 0 ? Color32{0, 0, 255} : Color32{255, 255, 0};
    if (dir.z > 0) return {255, 0, 255};
    if (dir.x < 0) return dir.y > 0 ? Color32{0, 255, 255} : Color32{255, 128, 0};
    return dir.y > 0 ? Color32{255, 255, 255} : Color32{128, 128, 128};
}

class Probes : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -3});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 1);
        struct Wall {
            Vector3 at, euler;
            float size;
        };
        const float h = WALL / 2;
        const Wall walls[] = {{{WALL, 0, 0}, {0, 90, 0}, 2 * WALL},  {{-WALL, 0, 0}, {0, -90, 0}, 2 * WALL},
                              {{0, WALL, 0}, {-90, 0, 0}, 2 * WALL}, {{0, -WALL, 0}, {90, 0, 0}, 2 * WALL},
                              {{0, 0, WALL}, {0, 0, 0}, 2 * WALL},   {{-h, h, -WALL}, {0, 180, 0}, WALL},
                              {{h, h, -WALL}, {0, 180, 0}, WALL},    {{-h, -h, -WALL}, {0, 180, 0}, WALL},
                              {{h, -h, -WALL}, {0, 180, 0}, WALL}};
        for (const Wall& w : walls) {
            GameObject* go = CreatePrimitive(PrimitiveType::Quad);
            go->transform()->SetPosition(w.at);
            go->transform()->SetRotation(Quaternion::Euler(w.euler.x, w.euler.y, w.euler.z));
            go->transform()->SetLocalScale({w.size, w.size, 1});
            Color32 c = WallColour(w.at);
            materials.push_back(
                Material::Create(ShaderKind::Unlit, Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1)));
            go->GetComponent<MeshRenderer>()->sharedMaterial = materials.back().get();
        }
        mirror = CreatePrimitive(PrimitiveType::Quad);
        mirror->transform()->SetLocalScale({0.5f, 0.5f, 1});
        materials.push_back(Material::Create(ShaderKind::Lit, Color(0, 0, 0, 1)));
        materials.back()->smoothness = 1;
        mirror->GetComponent<MeshRenderer>()->sharedMaterial = materials.back().get();
        probe = GameObject::Create("Probe")->AddComponent<ReflectionProbe>();
        probe->size = Vector3(20, 20, 20);
        probe->resolution = 64;
    }
    Color32 MirrorCentre() {
        Frame f = Draw();
        return f.At(WIDTH / 2, HEIGHT / 2);
    }

    Camera* camera = nullptr;
    GameObject* mirror = nullptr;
    ReflectionProbe* probe = nullptr;
    std::vector<ObjectPtr<Material>> materials;
};

TEST_F(Probes, TheMirrorShowsTheCapturedWallInEachDirection) {
    // Straight on would hit the corner of the -Z quarters: each turn lands clear of the edges.
    const Vector3 turns[] = {{-8, 10, 0}, {8, 10, 0}, {-8, -10, 0}, {8, -10, 0}, {0, 45, 0},
                             {0, -45, 0}, {45, 0, 0}, {-45, 0, 0},  {0, 160, 0}};
    for (Vector3 e : turns) {
        mirror->transform()->SetRotation(Quaternion::Euler(e.x, e.y, e.z));
        Vector3 n = -mirror->transform()->forward();
        Vector3 view(0, 0, 1);
        Vector3 r = view - n * (2 * Vector3::Dot(view, n));
        SCOPED_TRACE(testing::Message() << "turned " << e.x << " " << e.y << ", reflecting " << r.x << " " << r.y << " "
                                        << r.z);
        if (Vector3::Dot(view, n) >= 0) continue;  // seen from behind: culled
        EXPECT_TRUE(Near(MirrorCentre(), WallColour(r), 40));
    }
}

TEST_F(Probes, RenderIdsFinishWithTheFrameThatDrewThem) {
    Draw();  // the first capture
    int id = probe->RenderProbe();
    EXPECT_FALSE(probe->IsFinishedRendering(id));
    Draw();
    EXPECT_TRUE(probe->IsFinishedRendering(id));
    EXPECT_FALSE(probe->IsFinishedRendering(id + 1));
    // Nothing is drawn without a surface: waiting must not hang.
    Graphics::SetSurface(nullptr);
    EXPECT_TRUE(probe->IsFinishedRendering(probe->RenderProbe()));
}

TEST_F(Probes, AnAssignedCubeMapShowsAndABadOneIsLoggedAndNotUsed) {
    auto cube = MakeObject<Cubemap>();
    std::vector<ObjectPtr<Texture2D>> faces;
    for (int i = 0; i < 6; ++i) {
        faces.push_back(MakeObject<Texture2D>(4, 4));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) faces.back()->SetPixel(x, y, i == 5 ? Color(1, 0.5f, 0, 1) : Color(0, 0, 0, 1));
        cube->faces.push_back(faces.back().get());
    }
    probe->mode = ReflectionProbeMode::Custom;
    probe->customCubemap = cube.get();
    EXPECT_TRUE(Near(MirrorCentre(), {255, 128, 0}, 30));  // -Z, toward the camera
    cube->faces.pop_back();
    EXPECT_TRUE(Near(MirrorCentre(), {0, 0, 0}, 10));  // no reflection: the black mirror
    EXPECT_EQ(cube->Problem(), "a cube map needs 6 faces, not 5");
}

}  // namespace
}  // namespace render_test
