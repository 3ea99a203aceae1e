// What a frame shows, read back pixel by pixel: camera clears, viewports and depth order,
// culling masks, unlit and transparent materials, lights, masks and groups, image effects,
// and what renderers learn about being drawn.
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace render_test {
namespace {

using namespace engine;

// Sets up small scenes, draws a frame and compares single pixels with the colour that should be
// there. MakeCamera and Quad build most scenes, with this colour as the usual clear, so a pixel
// showing it means nothing was drawn over it. Draw returns a copy of the pixels, which Near
// compares within a tolerance per channel. Frame rows count from the top, while the camera's
// screen points count from the bottom, so projected points are flipped before a pixel is read.
// Changes to the scene show only in the next Draw.
constexpr Color32 BACKGROUND{20, 40, 60};

class Drawing : public RenderTest {
protected:
    // The default view looks along +Z from z = -5, towards the front of a quad at the origin. The
    // byte colour is divided by 255 because the camera takes channels from 0 to 1.
    Camera* MakeCamera(Vector3 position = {0, 0, -5},
                       Color background = Color(BACKGROUND.r / 255.0f, BACKGROUND.g / 255.0f, BACKGROUND.b / 255.0f,
                                                1)) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(position);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }
    // An unlit quad facing the camera, filling the middle of the view.
    GameObject* Quad(Color color, Vector3 position = {0, 0, 0}, float size = 2, ShaderKind kind = ShaderKind::Unlit) {
        GameObject* go = CreatePrimitive(PrimitiveType::Quad);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale({size, size, 1});
        // The renderer is handed a raw pointer, so the fixture keeps the owning one for the length
        // of the test. The last entry belongs to the quad made last, which a test below relies on.
        materials.push_back(Material::Create(kind, color));
        go->GetComponent<MeshRenderer>()->sharedMaterial = materials.back().get();
        return go;
    }
    Color32 Centre(const Frame& f) const { return f.At(f.width / 2, f.height / 2); }

    std::vector<ObjectPtr<Material>> materials;
};

TEST_F(Drawing, SolidColorCameraClearsAndUnlitQuadShowsItsColour) {
    MakeCamera();
    Quad(Color(1, 0, 0, 1));
    Frame f = Draw();
    EXPECT_TRUE(Near(Centre(f), {255, 0, 0}, 2));
    // A corner pixel, outside the quad, still has the clear colour.
    EXPECT_TRUE(Near(f.At(2, 2), BACKGROUND, 2));
}

TEST_F(Drawing, NoCameraGivesABlackFrame) {
    Quad(Color(1, 0, 0, 1));
    Frame f = Draw();
    // A tolerance of 0: with no camera the frame must be exactly black, even though a quad exists.
    EXPECT_TRUE(Near(Centre(f), {0, 0, 0}, 0));
}

TEST_F(Drawing, QuadSeenFromBehindIsCulled) {
    // Stands on the far side and turns round, so the quad is in view but shows its back.
    Camera* cam = MakeCamera({0, 0, 5});
    cam->transform()->LookAt(Vector3::zero);
    Quad(Color(1, 0, 0, 1));
    EXPECT_TRUE(Near(Centre(Draw()), BACKGROUND, 2));
}

TEST_F(Drawing, NearerSurfaceHidesFartherWhateverTheOrder) {
    MakeCamera();
    Quad(Color(0, 1, 0, 1), {0, 0, 1});  // far, made first
    // The nearest quad is made neither first nor last, so drawing in creation order, forward or
    // reversed, would not leave it on top.
    Quad(Color(1, 0, 0, 1), {0, 0, 0}, 1);  // near, smaller
    Quad(Color(0, 0, 1, 1), {0, 0, 2}, 3);  // farthest, largest
    Frame f = Draw();
    EXPECT_TRUE(Near(Centre(f), {255, 0, 0}, 2));
    // Between the sizes of the near and far quads: the green one shows.
    EXPECT_TRUE(Near(f.At(f.width / 2 + 30, f.height / 2), {0, 255, 0}, 2));
}

TEST_F(Drawing, CamerasDrawByDepthIntoTheirViewports) {
    Camera* full = MakeCamera();
    full->depth = 0;
    Camera* right = MakeCamera({0, 0, -5}, Color(1, 1, 0, 1));
    right->depth = 1;
    // The viewport is the right half of the screen, so this camera's own centre is at three
    // quarters of the width.
    right->rect = ViewportRect(0.5f, 0, 0.5f, 1);
    Quad(Color(1, 0, 0, 1), {0, 0, 0}, 0.5f);
    Frame f = Draw();
    // The deeper camera covers the right half with its own clear and its own view of the quad.
    EXPECT_TRUE(Near(f.At(f.width * 3 / 4 - 30, 5), {255, 255, 0}, 2));
    EXPECT_TRUE(Near(f.At(f.width * 3 / 4, f.height / 2), {255, 0, 0}, 2));
    // Still in the first camera's half. Its quad is centred on the middle of the screen, and the
    // right half of it is covered by the second camera.
    EXPECT_TRUE(Near(f.At(f.width / 2 - 5, f.height / 2), {255, 0, 0}, 2)) << "the left half of the quad";
    EXPECT_TRUE(Near(f.At(5, 5), BACKGROUND, 2));
    // Swapping the depths puts the full-screen camera on top.
    full->depth = 2;
    f = Draw();
    EXPECT_TRUE(Near(f.At(f.width * 3 / 4 - 30, 5), BACKGROUND, 2));
}

TEST_F(Drawing, CullingMaskLeavesOutOtherLayers) {
    Camera* cam = MakeCamera();
    GameObject* quad = Quad(Color(1, 0, 0, 1));
    quad->layer = 5;
    // Every bit except 5, so the quad's layer is the only one left out; the mask below is the
    // reverse.
    cam->cullingMask = ~(1 << 5);
    EXPECT_TRUE(Near(Centre(Draw()), BACKGROUND, 2));
    cam->cullingMask = 1 << 5;
    EXPECT_TRUE(Near(Centre(Draw()), {255, 0, 0}, 2));
}

TEST_F(Drawing, TransparentSurfaceBlendsOverWhatIsBehind) {
    MakeCamera();
    Quad(Color(0, 0, 1, 1), {0, 0, 1}, 3);
    Quad(Color(1, 0, 0, 0.5f), {0, 0, 0}, 2, ShaderKind::UnlitTransparent);
    // Half of red over blue is 0.5 * 255 = 127.5 in both channels.
    EXPECT_TRUE(Near(Centre(Draw()), {128, 0, 128}, 3));
}

TEST_F(Drawing, LitSurfaceFollowsTheLight) {
    MakeCamera();
    // Without ambient light, whatever brightness is measured below comes from the light under
    // test.
    RenderSettings::SetAmbientLight(Color(0, 0, 0, 1));
    GameObject* quad = Quad(Color(1, 1, 1, 1), {0, 0, 0}, 2, ShaderKind::Lit);
    quad->GetComponent<MeshRenderer>()->sharedMaterial->smoothness = 0;  // diffuse only
    EXPECT_TRUE(Near(Centre(Draw()), {0, 0, 0}, 2)) << "no light, no ambient";

    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    // A light shines along its forward direction. The quad's front faces -Z, so light travelling
    // along +Z meets it head on.
    sun->transform()->SetForward(Vector3::forward);  // straight at the quad's front
    light->intensity = 0.5f;
    Color32 half = Centre(Draw());
    // White at an intensity of 0.5, met head on, gives 127.5.
    EXPECT_TRUE(Near(half, {128, 128, 128}, 4));

    sun->transform()->SetForward(Vector3::back);  // from behind: the front stays dark
    EXPECT_TRUE(Near(Centre(Draw()), {0, 0, 0}, 2));

    // Turned, the quad faces where its rotation says, and a light straight into it is full.
    quad->transform()->SetEulerAngles({0, 45, 0});
    // The quad's forward points away from its front, so this light is head on again and the result
    // is 128 as before. Normals left unturned would give about 0.71 * 128 = 90.
    sun->transform()->SetForward(quad->transform()->forward());
    EXPECT_TRUE(Near(Centre(Draw()), {128, 128, 128}, 4));
    // Turned back, because the point light below is placed on the Z axis in front of the unturned
    // quad.
    quad->transform()->SetEulerAngles({0, 0, 0});

    light->type = LightType::Point;
    light->range = 3;
    light->intensity = 1;
    // The quad is at z = 0, so the light is 1, then 2.9, then 3.5 away, against a range of 3.
    sun->transform()->SetPosition({0, 0, -1});
    Color32 near = Centre(Draw());
    sun->transform()->SetPosition({0, 0, -2.9f});
    Color32 far = Centre(Draw());
    EXPECT_GT(near.r, far.r + 50) << "a point light fades with distance";
    sun->transform()->SetPosition({0, 0, -3.5f});
    EXPECT_TRUE(Near(Centre(Draw()), {0, 0, 0}, 2)) << "and reaches nothing past its range";
}

TEST_F(Drawing, MaterialTextureAndTilingAreSampled) {
    MakeCamera();
    GameObject* q = Quad(Color(1, 1, 1, 1));
    auto tex = MakeObject<Texture2D>(2, 1);
    tex->SetPixel(0, 0, Color(1, 0, 0, 1));
    tex->SetPixel(1, 0, Color(0, 1, 0, 1));
    // Point filtering gives each of the two texels a hard-edged half of the quad. With blending,
    // the pixels probed near the middle would be mixtures.
    tex->filterMode = Texture2D::FilterMode::Point;
    Material* m = q->GetComponent<MeshRenderer>()->sharedMaterial.Get();
    m->mainTexture = tex.get();
    Frame f = Draw();
    EXPECT_TRUE(Near(f.At(f.width / 2 - 20, f.height / 2), {255, 0, 0}, 2));
    EXPECT_TRUE(Near(f.At(f.width / 2 + 20, f.height / 2), {0, 255, 0}, 2));
    // Editing the pixels shows on the next frame.
    tex->SetPixel(0, 0, Color(0, 0, 1, 1));
    f = Draw();
    EXPECT_TRUE(Near(f.At(f.width / 2 - 20, f.height / 2), {0, 0, 255}, 2));
    // An offset of half the texture swaps the halves.
    m->mainTextureOffset = Vector2(0.5f, 0);
    f = Draw();
    EXPECT_TRUE(Near(f.At(f.width / 2 - 20, f.height / 2), {0, 255, 0}, 2));
}

TEST_F(Drawing, RendererInstanceMaterialChangesOnlyItsObject) {
    MakeCamera();
    GameObject* a = Quad(Color(1, 0, 0, 1), {-1, 0, 0}, 1);
    Quad(Color(1, 0, 0, 1), {1, 0, 0}, 1);
    Material* shared = materials.back().get();
    // Both quads now use one material, so any difference between them must come from material()
    // below.
    a->GetComponent<MeshRenderer>()->sharedMaterial = shared;
    // material() gives this renderer an instance of its own, so the shared material stays red for
    // the other quad.
    a->GetComponent<MeshRenderer>()->material()->color = Color(0, 1, 0, 1);
    Frame f = Draw();
    Camera* cam = Camera::allCameras().front();
    Vector3 sa = cam->WorldToScreenPoint({-1, 0, 0}), sb = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(Near(f.At(static_cast<int>(sa.x), f.height - 1 - static_cast<int>(sa.y)), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(f.At(static_cast<int>(sb.x), f.height - 1 - static_cast<int>(sb.y)), {255, 0, 0}, 2));
    EXPECT_EQ(shared->color, Color(1, 0, 0, 1));
}

TEST_F(Drawing, DrawnRenderersReadVisibleAndStatsCountThem) {
    MakeCamera();
    auto* seen = Quad(Color(1, 0, 0, 1))->GetComponent<MeshRenderer>();
    // At z = -10 it is behind the camera, which stands at z = -5.
    auto* behind = Quad(Color(1, 0, 0, 1), {0, 0, -10})->GetComponent<MeshRenderer>();
    auto* hidden = Quad(Color(1, 0, 0, 1), {0, 0, 2})->GetComponent<MeshRenderer>();
    hidden->SetEnabled(false);
    // Visibility and statistics describe the last drawn frame, so a frame must be drawn before
    // they are read.
    Draw();
    EXPECT_TRUE(seen->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    const FrameStats& stats = Graphics::lastFrameStats();
    // The disabled renderer counts as neither drawn nor culled, which is why three quads give one
    // of each. The drawn quad is two triangles.
    EXPECT_EQ(stats.renderersDrawn, 1);
    EXPECT_EQ(stats.renderersCulled, 1);
    EXPECT_EQ(stats.triangles, 2);
}

TEST_F(Drawing, SkyboxClearShowsSkyAboveAndGroundBelowTheHorizon) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::Skybox;
    Frame f = Draw();
    // Rows count from the top, so row 2 is sky and the third row from the end is ground.
    Color32 top = f.At(f.width / 2, 2), bottom = f.At(f.width / 2, f.height - 3);
    EXPECT_GT(top.b, top.r + 30) << "blue sky";
    // Widened to int so that the difference can be negative before abs.
    EXPECT_LT(std::abs(int(bottom.r) - int(bottom.b)), 20) << "grey ground";
}

// Turns what the camera drew grey, then brightens it.
class GreyEffect : public Behaviour, public IImageEffect {
    ENGINE_OBJECT(GreyEffect, Behaviour)
public:
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        // Kept so that the test can check that the source is as wide as the camera's viewport, not
        // the screen.
        seenWidth = source.width();
        material->SetFloat("_Saturation", 0);
        Graphics::Blit(source, destination, material.get());
    }
    ObjectPtr<Material> material = Material::Create(ShaderKind::ImageColorAdjust);
    int seenWidth = 0;
};
ENGINE_DEFINE_TYPE(GreyEffect, "RenderTest.GreyEffect") {}

TEST_F(Drawing, ImageEffectsPostProcessTheirCameraOnly) {
    Camera* cam = MakeCamera();
    cam->rect = ViewportRect(0, 0, 0.5f, 1);
    Camera* other = MakeCamera();
    other->rect = ViewportRect(0.5f, 0, 0.5f, 1);
    Quad(Color(1, 0, 0, 1), {0, 0, 0}, 3);
    // Added to the left camera's object only; the right half is the control.
    auto* effect = cam->gameObject()->AddComponent<GreyEffect>();
    Frame f = Draw();
    Color32 left = f.At(f.width / 4, f.height / 2), right = f.At(f.width * 3 / 4, f.height / 2);
    // Luma weighs red at 0.299, and 0.299 * 255 is about 76.
    EXPECT_TRUE(Near(left, {76, 76, 76}, 3)) << "red at zero saturation is its luma";
    EXPECT_TRUE(Near(right, {255, 0, 0}, 2));
    EXPECT_EQ(effect->seenWidth, f.width / 2);
    // Disabled effects leave the frame alone.
    effect->SetEnabled(false);
    EXPECT_TRUE(Near(Draw().At(f.width / 4, f.height / 2), {255, 0, 0}, 2));
}

TEST_F(Drawing, BlitOutsideAFrameIsRefusedWithAnError) {
    RenderTexture a, b;
    LogCapture log;
    // No frame is being drawn at this point. The call must return with a logged error, which is
    // why the capture is set up first.
    Graphics::Blit(a, b);
    EXPECT_TRUE(log.Contains(LogType::Error, "Graphics.Blit"));
}

TEST_F(Drawing, ScreenTakesTheSurfaceSizeAndScreenshotsAreWritten) {
    MakeCamera();
    Quad(Color(1, 0, 0, 1));
    // Only the surface is resized; the Screen size is expected to follow once a frame is drawn.
    surface->Resize(200, 100);
    Frame f = Draw();
    EXPECT_EQ(f.width, 200);
    EXPECT_EQ(f.height, 100);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    const testing_support::TempFolder folder("busdefense-render-test");
    const std::filesystem::path file = folder.path() / "shot.png";
    std::string error;
    // Taken after Draw, so the file should hold the frame just read.
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(file, error)) << error;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(ScreenCapture::ReadPng(file, rgba, w, h, error)) << error;
    // PNG is lossless, so the bytes must match exactly, including the order of the rows and the
    // alpha.
    EXPECT_EQ(rgba, f.rgba);
    std::filesystem::remove_all(file.parent_path());
}

TEST_F(Drawing, OverlayCanvasDrawsOverEveryCameraInSortingOrder) {
    MakeCamera();
    Quad(Color(1, 0, 0, 1), {0, 0, 0}, 5);
    // Makes an overlay canvas filled with one colour. Anchors at 0 and 1 with a sizeDelta of 0
    // stretch the child over its whole parent.
    auto canvas = [](const char* name, int order, Color color) {
        GameObject* go = GameObject::Create(name);
        RequireRectTransform(go);
        go->AddComponent<Canvas>()->sortingOrder = order;
        GameObject* child = GameObject::Create("Fill");
        child->transform()->SetParent(go->transform(), false);
        RectTransform* rt = RequireRectTransform(child);
        rt->anchorMin = Vector2(0, 0);
        rt->anchorMax = Vector2(1, 1);
        rt->sizeDelta = Vector2(0, 0);
        child->AddComponent<Image>()->color = color;
        return go;
    };
    // The top canvas is made first, so drawing in creation order would end with green; only
    // sorting by order gives blue.
    canvas("Top", 5, Color(0, 0, 1, 1));
    canvas("Bottom", 1, Color(0, 1, 0, 1));
    EXPECT_TRUE(Near(Centre(Draw()), {0, 0, 255}, 2));
}

TEST_F(Drawing, CameraAndWorldCanvasesDrawInTheSceneWithDepth) {
    Camera* cam = MakeCamera();
    // Stretches a coloured image over the given canvas, whatever its render mode.
    auto fill = [](GameObject* canvasGo, Color color) {
        GameObject* child = GameObject::Create("Fill");
        child->transform()->SetParent(canvasGo->transform(), false);
        RectTransform* rt = RequireRectTransform(child);
        rt->anchorMin = Vector2(0, 0);
        rt->anchorMax = Vector2(1, 1);
        rt->sizeDelta = Vector2(0, 0);
        child->AddComponent<Image>()->color = color;
    };
    // A screen-space camera canvas 3 in front of the camera, behind a quad 1 in front of it.
    GameObject* screen = GameObject::Create("ScreenCanvas");
    RequireRectTransform(screen);
    auto* sc = screen->AddComponent<Canvas>();
    sc->renderMode = RenderMode::ScreenSpaceCamera;
    sc->worldCamera = cam;
    // With the camera at z = -5 this puts the canvas at z = -2, and the quad below at z = -4 is
    // nearer.
    sc->planeDistance = 3;
    fill(screen, Color(0, 0, 1, 1));
    // Small enough to leave the corner of the view to the canvas.
    Quad(Color(1, 0, 0, 1), {0, 0, -4}, 0.2f);
    Frame f = Draw();
    EXPECT_TRUE(Near(Centre(f), {255, 0, 0}, 2)) << "the nearer quad hides the canvas";
    EXPECT_TRUE(Near(f.At(10, 10), {0, 0, 255}, 2)) << "the canvas covers the view";

    // A world-space canvas is a 2x2 board at the origin, seen only by cameras drawing its layer.
    sc->SetEnabled(false);
    GameObject* world = GameObject::Create("WorldCanvas");
    // 200 units at a scale of 0.01 make a side 2 long.
    RequireRectTransform(world)->sizeDelta = Vector2(200, 200);
    world->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    fill(world, Color(0, 1, 0, 1));
    f = Draw();
    // Read beside the middle, because the small red quad still covers the centre.
    EXPECT_TRUE(Near(f.At(f.width / 2 + 30, f.height / 2), {0, 255, 0}, 2));
    EXPECT_TRUE(Near(f.At(5, 5), BACKGROUND, 2));
    // Only the canvas object changes layer and its child does not, so the canvas's layer must
    // decide for all it draws.
    world->layer = 3;
    cam->cullingMask = ~(1 << 3);
    EXPECT_TRUE(Near(Draw().At(f.width / 2 + 30, f.height / 2), BACKGROUND, 2));
}

}  // namespace
}  // namespace render_test
