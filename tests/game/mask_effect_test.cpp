// MaskEffect is one of the camera's image effects: its material's pass reaches the screen.
#include "game/mask_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace engine;
using render_test::Near;

// Draws an empty scene twice through a camera carrying a MaskEffect, first without a material and
// then with a red one, and compares the middle pixel of each frame.
class MaskEffectTest : public render_test::RenderTest {};

TEST_F(MaskEffectTest, ItsPassMaterialTintsWhatTheCameraDrew) {
    GameObject* camera = GameObject::Create("Camera");
    camera->transform()->SetPosition({0, 0, -5});
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // White shows the tint at full strength: with (1, 0, 0) the pixel is expected to go from (255,
    // 255, 255) to (255, 0, 0).
    cam->backgroundColor = Color(1, 1, 1, 1);
    auto* mask = camera->AddComponent<MaskEffect>();

    render_test::Frame plain = Draw();  // no material: a plain copy
    EXPECT_TRUE(Near(plain.At(plain.width / 2, plain.height / 2), {255, 255, 255}, 2));

    ObjectPtr<Material> tint = Material::Create(ShaderKind::ImageColorAdjust, Color(1, 0, 0, 1));
    // The local tint stays in scope past the second Draw(), which uses the material.
    mask->mat = tint.get();
    render_test::Frame tinted = Draw();
    EXPECT_TRUE(Near(tinted.At(tinted.width / 2, tinted.height / 2), {255, 0, 0}, 3));
}

}  // namespace
