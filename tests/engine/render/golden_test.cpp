// Frames compared with committed golden images: the demo scene (lit meshes on a plane and an
// overlay canvas), and the UI's drawing features side by side.
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/serialization/asset_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

// Draws two fixed scenes and compares each whole frame with a stored image by name. The first
// scene comes ready-made from DemoScene; the second is laid out by hand on a canvas by UiFeatures,
// whose SetUp prepares the camera, canvas, sprite and font that the elements share. Elements are
// placed at fixed pixel positions, so moving, resizing or recolouring one changes the picture and
// calls for a new golden image.
TEST_F(RenderTest, DemoSceneMatchesGolden) {
    DemoScene scene;
    scene.Build3D();
    scene.BuildUI();
    // Stops here if the font is missing, which is clearer than a picture that differs only in its
    // text.
    ASSERT_NE(scene.font, nullptr);
    Frame frame = Draw();
    ExpectMatchesGolden(frame, "demo_scene");
}

class UiFeatures : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The base fixture may have skipped the test; nothing may be built then.
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0.1f, 0.1f, 0.12f, 1);
        canvas = GameObject::Create("Canvas");
        RequireRectTransform(canvas);
        canvas->AddComponent<Canvas>();
        texture = MakePanelTexture();
        // A border of 4 on each side of the 16 by 16 sprite leaves an 8 by 8 middle, which gives
        // the sliced and tiled images separate corners, edges and centre.
        sprite = Sprite::Create(texture.get(), Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100.0f, Vector4(4, 4, 4, 4));
        std::string error;
        font = dynamic_cast<Font*>(AssetRegistry::Load("fonts/DejaVuSans.ttf", Font::StaticType(), error));
    }

    // An element whose lower-left corner is at (x, y) pixels from the lower-left of the screen.
    GameObject* Element(const char* name, GameObject* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        RectTransform* rt = RequireRectTransform(go);
        // With both anchors and the pivot at the lower-left, the position is that corner and
        // sizeDelta is the full size. Inside another element it counts from the parent's corner:
        // Masked at (-20, -20) in Mask at (170, 50) starts at (150, 30).
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 0);
        rt->anchoredPosition = Vector2(x, y);
        rt->sizeDelta = Vector2(w, h);
        return go;
    }
    // Gives the element the shared sprite and returns the image, so that a test can go on to
    // change it.
    Image* AddImage(GameObject* go, Image::Type type) {
        auto* img = go->AddComponent<Image>();
        img->sprite = sprite.get();
        img->type = type;
        return img;
    }

    GameObject* canvas = nullptr;
    // Members are destroyed in reverse order, so the sprite is released before the texture it was
    // made from.
    ObjectPtr<Texture2D> texture;
    ObjectPtr<Sprite> sprite;
    Font* font = nullptr;
};

TEST_F(UiFeatures, ImagesTextsGroupsAndMasksMatchGolden) {
    AddImage(Element("Simple", canvas, 10, 170, 60, 60), Image::Type::Simple);
    AddImage(Element("Sliced", canvas, 80, 170, 110, 60), Image::Type::Sliced);
    AddImage(Element("Tiled", canvas, 200, 170, 110, 60), Image::Type::Tiled)->pixelsPerUnitMultiplier = 0.5f;

    const Image::FillMethod methods[] = {Image::FillMethod::Horizontal, Image::FillMethod::Vertical,
                                         Image::FillMethod::Radial90, Image::FillMethod::Radial180,
                                         Image::FillMethod::Radial360};
    // The images stand at x = 10, 72, 134, 196 and 258, 12 pixels apart. Origin and direction
    // alternate with i, so neighbours differ in more than their method.
    for (int i = 0; i < 5; ++i) {
        Image* img =
            AddImage(Element("Fill", canvas, 10.0f + 62.0f * static_cast<float>(i), 110, 50, 50), Image::Type::Filled);
        // Clears the sprite set by AddImage, leaving a plain colour in which the edge of the fill
        // is easy to see.
        img->sprite = Ref<Sprite>();
        img->fillMethod = methods[i];
        img->fillOrigin = i % 2;
        img->fillClockwise = i % 2 == 0;
        img->SetFillAmount(0.65f);
        // Runs from (0.3, 0.8, 0.9) for the first to (0.9, 0.8, 0.3) for the last.
        img->color = Color(0.3f + 0.15f * static_cast<float>(i), 0.8f, 0.9f - 0.15f * static_cast<float>(i), 1);
    }

    // Half-transparent group over a red bar.
    Element("Bar", canvas, 10, 60, 140, 40)->AddComponent<Image>()->color = Color(0.9f, 0.1f, 0.1f, 1);
    // Reaches 10 pixels above and below the bar, so the blend shows over both the red and the
    // background.
    GameObject* group = Element("Group", canvas, 30, 50, 100, 60);
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // The child's own alpha is 1; its transparency comes from the group alone.
    Element("Faded", group, 0, 0, 100, 60)->AddComponent<Image>()->color = Color(0.1f, 0.3f, 1.0f, 1);

    // A mask whose child is larger than it: only the mask's rect shows the child.
    GameObject* maskGo = Element("Mask", canvas, 170, 50, 60, 50);
    maskGo->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    // The white image still shapes the mask but is not drawn itself.
    maskGo->AddComponent<Mask>()->showMaskGraphic = false;
    // Covers x 150 to 250 and y 30 to 70, of which the mask lets through x 170 to 230 and y 50 to
    // 70: a strip along its bottom.
    Element("Masked", maskGo, -20, -20, 100, 40)->AddComponent<Image>()->color = Color(1.0f, 0.8f, 0.1f, 1);

    auto* raw = Element("Raw", canvas, 250, 50, 60, 50)->AddComponent<RawImage>();
    // Uses the texture directly, without the sprite; the uvRect below takes half of it in each
    // direction.
    raw->texture = texture.get();
    raw->uvRect = RectData(0, 0, 0.5f, 0.5f);

    auto* centred = Element("Centred", canvas, 0, 8, 320, 30)->AddComponent<Text>();
    centred->font = font;
    centred->fontSize = 16;
    centred->alignment = TextAnchor::MiddleCenter;
    // The letters g, y and j reach below the baseline, so the picture also shows how descenders
    // are placed.
    centred->text = "Centred text, g y j";

    Frame frame = Draw();
    ExpectMatchesGolden(frame, "ui_features");
}

}  // namespace
}  // namespace render_test
