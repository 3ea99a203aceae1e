// The directional shadow map and the quality levels: what falls in shadow and what does not,
// the box fitted to the view, anti-aliased edges, reduced textures and the settings file.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/shadow_pass.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/texture_2d.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

// A grey floor lit at 60 degrees from the left, a box floating over its middle that shadows the
// floor to its right, the camera looking down at both from the front.
class Shadows : public RenderTest {
protected:
    // Builds the scene that the tests then change. The base SetUp comes first, since it resets the
    // settings and supplies the surface.
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        // Dim, so that a floor lit by ambient light alone stays far darker than one in the sun.
        RenderSettings::SetAmbientLight(Color(0.1f, 0.1f, 0.1f, 1));
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 10, -6});
        cam->transform()->LookAt(Vector3::zero);
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        GameObject* sun = GameObject::Create("Sun");
        // The light travels along about (0.5, -0.87, 0), so a point at height y throws its shadow
        // 0.58 * y to the right.
        sun->transform()->SetRotation(Quaternion::Euler(60, 90, 0));
        light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        light->shadows = LightShadows::Hard;
        material = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f, 1));
        floor = CreatePrimitive(PrimitiveType::Plane);
        floor->GetComponent<MeshRenderer>()->sharedMaterial = material.get();
        box = CreatePrimitive(PrimitiveType::Cube);
        box->transform()->SetPosition({0, 1.5f, 0});
        // The box spans heights 1 to 2 and x from -1 to 1, so its shadow covers the floor from
        // about x = -0.4 (lower left edge) to 2.15 (upper right edge).
        box->transform()->SetLocalScale({2, 1, 2});
        box->GetComponent<MeshRenderer>()->sharedMaterial = material.get();
    }
    // The floor's brightness under the box and well beside it.
    void Measure(int& under, int& beside) {
        // Measures at x = 1.7, inside the shadow but past the side of the box so that the box does
        // not hide it, and at x = -3.5, away from the shadow on the lit side.
        Frame f = Draw();
        Vector3 b = camera->WorldToScreenPoint({-3.5f, 0, 0});
        Vector3 c = camera->WorldToScreenPoint({1.7f, 0, 0});
        // Screen points count y up from the bottom and frame rows count down from the top, so
        // screen y = 0 is row 239. Green stands for brightness, as the material and the ambient
        // light are grey.
        under = f.At(static_cast<int>(c.x), HEIGHT - 1 - static_cast<int>(c.y)).g;
        beside = f.At(static_cast<int>(b.x), HEIGHT - 1 - static_cast<int>(b.y)).g;
    }

public:
    // Public because the case functions below reach these through a plain Shadows&, which C++ does
    // not allow for protected members even inside a test derived from the fixture.
    Camera* camera = nullptr;
    Light* light = nullptr;
    // Renderers are given the bare pointer, so this one keeps the material alive while they draw.
    ObjectPtr<Material> material;
    GameObject* floor = nullptr;
    GameObject* box = nullptr;
};

TEST_F(Shadows, WhatShadowsTheFloorAndWhatDoesNot) {
    // A change to the scene and whether the floor point is then still in shadow. The change is
    // made on a scene put back to its defaults.
    struct Case {
        const char* what;
        std::function<void(Shadows&)> change;
        bool shadowed;
    };
    const Case cases[] = {
        {"a casting box under a shadowing light", [](Shadows&) {}, true},
        {"soft shadows", [](Shadows& t) { t.light->shadows = LightShadows::Soft; }, true},
        {"a light without shadows", [](Shadows& t) { t.light->shadows = LightShadows::None; }, false},
        {"a box that casts none", [](Shadows& t) { t.box->GetComponent<MeshRenderer>()->castShadows = false; }, false},
        {"a floor that receives none",
         [](Shadows& t) { t.floor->GetComponent<MeshRenderer>()->receiveShadows = false; }, false},
        {"shadows disabled by the quality level", [](Shadows&) { QualitySettings::SetShadows(ShadowQuality::Disable); },
         false},
        {"a shadow distance shorter than the camera's near plane",
         [](Shadows&) { QualitySettings::SetShadowDistance(0.1f); }, false},
        {"strength 0", [](Shadows& t) { t.light->shadowStrength = 0; }, false},
        {"the box on a layer the light leaves out",
         [](Shadows& t) {
             // The mask has every bit set but bit 3, the box's layer, so this light passes over
             // the box while the floor on layer 0 stays lit.
             t.box->layer = 3;
             t.light->cullingMask = ~(1 << 3);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back whatever the cases change, so that they do not depend on their order. A new
        // case that touches another property needs its reset here.
        light->shadows = LightShadows::Hard;
        light->shadowStrength = 1;
        light->cullingMask = -1;
        box->layer = 0;
        box->GetComponent<MeshRenderer>()->castShadows = true;
        floor->GetComponent<MeshRenderer>()->receiveShadows = true;
        QualitySettings::Reset();
        c.change(*this);
        int under = 0, beside = 0;
        Measure(under, beside);
        // The open floor must be bright in all cases; a black frame would otherwise pass as a
        // shadow.
        EXPECT_GT(beside, 120);
        if (c.shadowed) {
            // Only the ambient light is left in the shadow.
            EXPECT_LT(under, 50) << "beside " << beside;
        } else {
            // With no shadow the two points have the same light, so only a small difference is
            // allowed.
            EXPECT_NEAR(under, beside, 8);
        }
    }
}

// Softness, strength and the shadow setting are fixed here, so the picture does not take them from
// the default quality level.
TEST_F(Shadows, SoftShadowMatchesGolden) {
    light->shadows = LightShadows::Soft;
    light->shadowStrength = 0.8f;
    QualitySettings::SetShadows(ShadowQuality::All);
    ExpectMatchesGolden(Draw(), "shadow_soft");
}

TEST_F(Shadows, LitSurfacesDoNotShadowThemselves) {
    // The floor's own depth is in the map: without the offsets it would speckle itself.
    box->SetActive(false);
    Frame f = Draw();
    int darkest = 255;
    // 33 x 33 points a quarter unit apart; 0.25 is exact in binary, so the loops do reach 4. The
    // points have to stay in the camera's view, since At does not check its range.
    for (float z = -4; z <= 4; z += 0.25f)
        for (float x = -4; x <= 4; x += 0.25f) {
            Vector3 p = camera->WorldToScreenPoint({x, 0, z});
            darkest = std::min<int>(darkest, f.At(static_cast<int>(p.x), HEIGHT - 1 - static_cast<int>(p.y)).g);
        }
    // The darkest sample decides, so a single speckled point is enough to fail.
    EXPECT_GT(darkest, 120);
}

TEST_F(Shadows, TheLightsBoxHoldsTheViewUpToTheShadowDistanceAndEveryCasterTowardTheLight) {
    // A caster far up toward the light, outside the view's slice, still shadows it.
    light->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    // At height 40 the box is far above the camera at height 10, which looks down, so only its
    // shadow could matter to the view.
    box->transform()->SetPosition({0, 40, 0});
    std::vector<Renderer*> casters = {box->GetComponent<MeshRenderer>(), floor->GetComponent<MeshRenderer>()};
    // Calls the fitting directly, without drawing, with a shadow distance of 20 and a map of 1024
    // texels.
    render_detail::ShadowFrame f = render_detail::FitShadow(*camera, *light, 20, 1024, casters);
    ASSERT_TRUE(f.active);
    EXPECT_EQ(f.casters, 2);
    // The origin, the raised box's centre and a point on the floor must all fall within the map's
    // range of -1 to 1 on each axis, depth included.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(0, 40, 0), Vector3(4, 0, 4)}) {
        Vector3 c = f.lightViewProj.MultiplyPoint(p);
        EXPECT_TRUE(std::fabs(c.x) <= 1 && std::fabs(c.y) <= 1 && std::fabs(c.z) <= 1)
            << p.x << " " << p.y << " " << p.z;
    }
    // The camera 11 units away: the view past the shadow distance is outside.
    Vector3 far = camera->transform()->position() + camera->transform()->forward() * 60.0f;
    // The point lies near (0, -41, 25). The light shines straight down, so the 25 units along z
    // take it out sideways; depth is left out of the check.
    Vector3 c = f.lightViewProj.MultiplyPoint(far);
    EXPECT_GT(std::max(std::fabs(c.x), std::fabs(c.y)), 1.0f);
    // Moving the camera sideways by less than a texel keeps the box where it was.
    Vector3 before = f.lightViewProj.MultiplyPoint(Vector3::zero);
    // A hundredth of a texel. If the box simply followed the camera, shadow edges would crawl as
    // the camera moves.
    camera->transform()->SetPosition(camera->transform()->position() + Vector3(f.texelWorld * 0.01f, 0, 0));
    render_detail::ShadowFrame g = render_detail::FitShadow(*camera, *light, 20, 1024, casters);
    Vector3 after = g.lightViewProj.MultiplyPoint(Vector3::zero);
    // With 1024 texels across a range of 2, an unsnapped box would move the origin by 0.01 * 2 /
    // 1024, about 0.00002, which is over this tolerance. The camera moved along x only, so x is
    // enough.
    EXPECT_NEAR(before.x, after.x, 1e-5f);
}

TEST_F(Shadows, OnlyTheBrightestShadowingDirectionalLightCastsAndOnlyWhenTheQualityAllows) {
    // A second directional light, brighter than the sun but at first without shadows.
    GameObject* other = GameObject::Create("Moon");
    auto* moon = other->AddComponent<Light>();
    moon->type = LightType::Directional;
    moon->intensity = 2;
    // The list holds pointers, so the changes made to the moon below are seen without fetching it
    // again.
    std::vector<Light*> lights = Light::allLights();
    EXPECT_EQ(render_detail::ShadowLight(lights, Light::MAX_DIRECTIONAL), light);  // the moon has none
    moon->shadows = LightShadows::Soft;
    // Now that both lights have shadows, brightness decides.
    EXPECT_EQ(render_detail::ShadowLight(lights, Light::MAX_DIRECTIONAL), moon);
    // With a limit of 1 only the brightest light is considered, and that is the moon.
    EXPECT_EQ(render_detail::ShadowLight(lights, 1), moon);
    moon->shadows = LightShadows::None;
    EXPECT_EQ(render_detail::ShadowLight(lights, 1), nullptr);  // the sun is not among the lights drawn
    QualitySettings::SetShadows(ShadowQuality::Disable);
    // The sun still has hard shadows and is within the limit, so the quality setting alone rules
    // it out.
    EXPECT_EQ(render_detail::ShadowLight(lights, Light::MAX_DIRECTIONAL), nullptr);
}

TEST_F(Shadows, AShadowFrameCountsItsDrawCalls) {
    Draw();
    // At least one, so the test does not depend on how casters are split into draw calls.
    EXPECT_GE(Graphics::lastFrameStats().shadowDrawCalls, 1);
    QualitySettings::SetShadows(ShadowQuality::Disable);
    Draw();
    // Zero means the shadow pass draws nothing at all, not that its result goes unused.
    EXPECT_EQ(Graphics::lastFrameStats().shadowDrawCalls, 0);
}

// ---- anti-aliasing and texture quality ---------------------------------------------------

class Quality : public RenderTest {
protected:
    // A white unlit square turned 30 degrees on black: its edges are stairs without
    // anti-aliasing and ramps of grey with it.
    void BuildEdges() {
        // Nothing is lit or textured and the background is black, so grey can come only from the
        // edges of the square.
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -5});
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0, 0, 0, 1);
        material = Material::Create(ShaderKind::Unlit, Color::white);
        GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
        quad->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
        quad->transform()->SetLocalScale({2.5f, 2.5f, 1});
        quad->GetComponent<MeshRenderer>()->sharedMaterial = material.get();
    }
    // Counts pixels from 41 to 214. Four samples a pixel give about 64, 128 and 191 for partly
    // covered pixels, all inside the range, while near black and near white stay out.
    static int GreyPixels(const Frame& f) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                int g = f.At(x, y).g;
                if (g > 40 && g < 215) ++n;
            }
        return n;
    }
    // Held by the fixture because the frames are drawn after BuildEdges has returned.
    ObjectPtr<Material> material;
};

TEST_F(Quality, AntiAliasingRampsTheEdgesAndEachLevelAppliesItsSamples) {
    BuildEdges();
    // A level lists its name, shadow setting, shadow distance, shadow resolution, sample count and
    // texture limit. The final 0 makes "Sharp" the current one.
    QualitySettings::SetLevels(
        {{"Sharp", ShadowQuality::Disable, 0, 256, 0, 0}, {"Smooth", ShadowQuality::All, 50, 1024, 4, 0}}, 0);
    int stairs = GreyPixels(Draw());
    EXPECT_LT(stairs, 20);
    // A cheap switch leaves the sample count until an expensive one applies it.
    QualitySettings::SetQualityLevel(1, false);
    // The level has changed already, as the new shadow distance shows; just the sample count is
    // held back.
    EXPECT_EQ(QualitySettings::antiAliasing(), 0);
    EXPECT_EQ(QualitySettings::shadowDistance(), 50);
    // The level number is the same as before, so the call must not return early on that ground: it
    // still has the sample count to apply.
    QualitySettings::SetQualityLevel(1, true);
    EXPECT_EQ(QualitySettings::antiAliasing(), 4);
    // One frame serves both the count and the golden image.
    Frame smooth = Draw();
    EXPECT_GT(GreyPixels(smooth), 200);
    ExpectMatchesGolden(smooth, "quality_antialiased");
    // Back without: the multisampled target is dropped and the edges are stairs again.
    QualitySettings::SetQualityLevel(0);
    // The call above left out the second argument, so by default the expensive settings are
    // applied too.
    EXPECT_LT(GreyPixels(Draw()), 20);
}

TEST_F(Quality, TheTextureLimitDrawsSurfaceTexturesSmaller) {
    // A one-texel checker: at full size its texels show, at an eighth they average to grey.
    GameObject* cam = GameObject::Create("Camera");
    // Close enough that the square fills the middle of the picture, where the samples are taken.
    cam->transform()->SetPosition({0, 0, -1.2f});
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    auto texture = MakeObject<Texture2D>(64, 64);
    // Point filtering keeps the texels pure black or white; blending between them would narrow the
    // spread even at full size.
    texture->filterMode = Texture2D::FilterMode::Point;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, (x + y) % 2 ? Color::white : Color::black);
    material = Material::Create(ShaderKind::Unlit, Color::white);
    material->mainTexture = texture.get();
    GameObject* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->GetComponent<MeshRenderer>()->sharedMaterial = material.get();
    // The difference between the brightest and darkest green in the 20 x 20 pixels at the centre:
    // near 255 for a visible checker, near 0 for flat grey.
    auto spread = [](const Frame& f) {
        int lo = 255, hi = 0;
        for (int y = HEIGHT / 2 - 10; y < HEIGHT / 2 + 10; ++y)
            for (int x = WIDTH / 2 - 10; x < WIDTH / 2 + 10; ++x) {
                lo = std::min<int>(lo, f.At(x, y).g);
                hi = std::max<int>(hi, f.At(x, y).g);
            }
        return hi - lo;
    };
    EXPECT_GT(spread(Draw()), 200);
    // Each step halves the sides, so 3 takes 64 texels to 8. The texture has been drawn at full
    // size by now, so the new limit must also reach a texture already in use.
    QualitySettings::SetMasterTextureLimit(3);
    Frame reduced = Draw();
    EXPECT_LT(spread(reduced), 10);
    // An 8 x 8 block has 32 white and 32 black texels, which average to 127.5.
    EXPECT_NEAR(reduced.At(WIDTH / 2, HEIGHT / 2).g, 128, 6);
}

// Works on plain bytes, so it needs neither the fixture nor a surface.
TEST(TextureDownscale, AveragesBlocksAndKeepsAtLeastOneTexel) {
    std::vector<uint8_t> rgba = {0, 0, 0, 255, 255, 255, 255, 255, 100, 100, 100, 255, 100, 100, 100, 255};
    int w = 2, h = 2;
    // w and h go in as the old size and come back as the new one.
    std::vector<uint8_t> one = render_detail::Downscale(rgba, w, h, 1);
    ASSERT_EQ(w, 1);
    ASSERT_EQ(h, 1);
    // The sum is 455, and 455 / 4 = 113.75; cutting the fraction off would give 113.
    EXPECT_EQ(one[0], 114);  // (0 + 255 + 100 + 100) / 4, rounded
    EXPECT_EQ(one[3], 255);
    // The call above changed both to 1, so they are set again.
    w = 2, h = 2;
    render_detail::Downscale(rgba, w, h, 3);
    // Three halvings of 2 would reach 0; the size stops at 1.
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
    // An odd width and a height that cannot be halved: 3 x 1 becomes 1 x 1.
    w = 3, h = 1;
    std::vector<uint8_t> odd(12, 60);
    std::vector<uint8_t> out = render_detail::Downscale(odd, w, h, 1);
    EXPECT_EQ(w, 1);
    // The average must be over the texels really read: adding two of them and dividing by 4 would
    // give 30.
    EXPECT_EQ(out[0], 60);
}

// ---- the settings file -------------------------------------------------------------------

class QualityFile : public ::testing::Test {
protected:
    // The quality settings are global, so a loaded file would otherwise carry over into later
    // tests.
    void TearDown() override { QualitySettings::Reset(); }
};

TEST_F(QualityFile, ReadsLevelsAndTheCurrentOne) {
    // LoadText returns an empty string on success and the error text otherwise. The second
    // argument is the name that errors give the file.
    std::string error = QualitySettings::LoadText(R"({"format": "busdefense-quality/1", "current": 0, "levels": [
        {"name": "Phone", "shadows": "HardOnly", "shadowDistance": 35, "shadowResolution": 512, "antiAliasing": 2,
         "masterTextureLimit": 1},
        {"name": "Desktop"}]})",
                                                  "quality.json");
    ASSERT_EQ(error, "");
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Phone", "Desktop"}));
    // The file's "current" is applied on loading, so the getters below read the fields of "Phone".
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadowDistance(), 35);
    EXPECT_EQ(QualitySettings::shadowResolution(), 512);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 1);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);  // a level's unwritten fields keep their defaults
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);  // clamped
    QualitySettings::SetQualityLevel(-5);
    // Levels are clamped at the low end too, so -5 becomes 0.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(QualityFile, BadFilesNameTheFieldAndChangeNothing) {
    // `error` is a piece of the message to look for, not the whole of it.
    struct Case {
        const char* text;
        const char* error;
    };
    // Where "format" is left out the expected message names another field, so its absence is not
    // what gets reported. The last cases are a key given twice, broken syntax and a list in place
    // of an object.
    const Case cases[] = {
        {R"({"format": "other/1", "levels": [{"name": "A"}]})", "field 'format'"},
        {R"({"levels": []})", "field 'levels': expected a list of one or more levels"},
        {R"({"levels": [{"name": "A", "shadowResolution": 1000}]})",
         "levels[0].shadowResolution': expected one of 256, 512"},
        {R"({"levels": [{"name": "A", "antiAliasing": 3}]})", "levels[0].antiAliasing"},
        {R"({"levels": [{"name": "A", "shadows": "Some"}]})", "levels[0].shadows"},
        {R"({"levels": [{"name": "A", "shadowDistance": -1}]})", "levels[0].shadowDistance"},
        {R"({"levels": [{"name": "A", "masterTextureLimit": 4}]})", "levels[0].masterTextureLimit"},
        {R"({"levels": [{"name": "A", "fog": true}]})", "levels[0].fog': unknown field"},
        {R"({"levels": [{"shadowDistance": 3}]})", "levels[0].name': every level needs a name"},
        {R"({"levels": [{"name": "A"}, {"name": "A"}]})", "levels[1].name': the name 'A' is used twice"},
        {R"({"levels": [{"name": "A"}], "current": 1})", "field 'current': expected a level index from 0 to 0"},
        {R"({"levels": [{"name": "A"}], "current": 0, "current": 0})", "current"},
        {R"({"levels": [{"name": "A"})", "syntax error"},
        {R"([1])", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Only the text is parsed; the path is there to appear in the message.
        std::string error = QualitySettings::LoadText(c.text, "assets/quality.json");
        EXPECT_NE(error.find("assets/quality.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // The settings are not reset between cases, so a file applied in part would show here. The
        // built-in levels must remain, with number 1, "Medium", current.
        EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    }
    // A missing file comes back as an error text like the others, not as an exception.
    EXPECT_NE(QualitySettings::LoadFile("/no/such/quality.json").find("cannot open"), std::string::npos);
}

TEST_F(QualityFile, TheShippedFileLoads) {
    // The source folder is found as for the golden images: from the variable, or else the current
    // folder.
    const char* dir = std::getenv("BUSDEFENSE_SOURCE_DIR");
    std::string path = std::string(dir ? dir : ".") + "/assets/quality.json";
    // Comparing with the empty string makes a failure print the loader's own message.
    EXPECT_EQ(QualitySettings::LoadFile(path), "");
    EXPECT_GE(QualitySettings::levels().size(), 2u);
}

}  // namespace
}  // namespace render_test
