// The shared demo scene.
#include "tests/engine/render/demo_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/serialization/asset_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace render_test {

using namespace engine;

// Builds a small fixed scene in the running engine, in two independent halves: lit 3D objects with
// a camera and lights, and an overlay canvas with a panel, a label and a radial fill. DemoScene
// keeps the materials, panel texture and sprite in owning pointers, while the components are given
// raw pointers to them. The scene object should therefore outlive its use for drawing. Positions,
// colours and sizes are constants, so repeated builds describe the same picture.
ObjectPtr<Texture2D> MakePanelTexture() {
    auto t = MakeObject<Texture2D>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // True for columns and rows 0, 1, 14 and 15, which makes the border two pixels wide on
            // each side.
            bool edge = x < 2 || y < 2 || x > 13 || y > 13;
            t->SetPixel(x, y, edge ? Color(0.95f, 0.9f, 0.7f, 1) : Color(0.15f, 0.2f, 0.3f, 0.85f));
        }
    // Point sampling keeps the border's edge sharp when the panel is scaled, instead of blending
    // it into the middle.
    t->filterMode = Texture2D::FilterMode::Point;
    return t;
}

// The vector keeps the material alive and the caller gets a raw pointer. When the vector grows it
// moves the pointers, not the materials, so results handed out earlier stay valid.
Material* DemoScene::NewMaterial(ShaderKind kind, Color color) {
    materials.push_back(Material::Create(kind, color));
    return materials.back().get();
}

void DemoScene::Build3D() {
    GameObject* cam = GameObject::Create("Main Camera");
    // Camera::main() finds cameras by this tag.
    cam->SetTag(Camera::MAIN_CAMERA_TAG);
    cam->transform()->SetPosition({0, 3.2f, -7});
    // Must follow SetPosition, since the direction is worked out from where the camera stands:
    // down 2.8 over 7 units, a tilt of about 22 degrees.
    cam->transform()->LookAt(Vector3(0, 0.4f, 0));
    cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* sunLight = sun->AddComponent<Light>();
    sunLight->type = LightType::Directional;
    sunLight->color = Color(1.0f, 0.96f, 0.88f, 1);
    sunLight->intensity = 0.9f;

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->SetPosition({2.4f, 1.2f, -1.4f});
    auto* lampLight = lamp->AddComponent<Light>();
    lampLight->type = LightType::Point;
    lampLight->color = Color(1.0f, 0.55f, 0.2f, 1);
    lampLight->intensity = 1.5f;
    // The sphere's centre is about 1.9 from the lamp and well within range. The cube's centre is
    // about 4.02 away, so the light reaches only its nearer side.
    lampLight->range = 4.0f;

    GameObject* ground = CreatePrimitive(PrimitiveType::Plane);
    ground->GetComponent<MeshRenderer>()->sharedMaterial = NewMaterial(ShaderKind::Lit, Color(0.5f, 0.56f, 0.45f, 1));

    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->SetPosition({-1.3f, 0.5f, 0});
    cube->transform()->SetEulerAngles({0, 30, 0});
    cube->GetComponent<MeshRenderer>()->sharedMaterial = NewMaterial(ShaderKind::Lit, Color(0.85f, 0.2f, 0.15f, 1));

    GameObject* sphere = CreatePrimitive(PrimitiveType::Sphere);
    sphere->transform()->SetPosition({1.2f, 0.6f, 0});
    // Half of 1.2 is the 0.6 height above, so a sphere one unit across rests on the ground.
    sphere->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
    Material* blue = NewMaterial(ShaderKind::Lit, Color(0.2f, 0.4f, 0.9f, 1));
    blue->smoothness = 0.8f;
    sphere->GetComponent<MeshRenderer>()->sharedMaterial = blue;
}

void DemoScene::BuildUI() {
    std::string error;
    // The cast gives null if the loaded asset is not a Font.
    font = dynamic_cast<Font*>(AssetRegistry::Load("fonts/DejaVuSans.ttf", Font::StaticType(), error));
    panelTexture = MakePanelTexture();
    // The border of 4 on each side encloses the two-pixel light edge and leaves an 8x8 middle.
    // Slicing stretches that middle while the corners keep their shape.
    panelSprite = Sprite::Create(panelTexture.get(), Rect(0, 0, 16, 16), {0.5f, 0.5f}, 100.0f, Vector4(4, 4, 4, 4));

    GameObject* canvasGo = GameObject::Create("Canvas");
    RequireRectTransform(canvasGo);
    canvasGo->AddComponent<Canvas>();

    auto rect = [&](const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(canvasGo->transform(), false);
        RectTransform* rt = RequireRectTransform(go);
        // With both anchors at one point, sizeDelta is the element's actual size. Using the same
        // point as pivot makes the position an inset from that corner: the panel covers x 8 to
        // 158, and 8 to 48 below the top.
        rt->anchorMin = rt->anchorMax = anchor;
        rt->pivot = anchor;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return go;
    };

    GameObject* panel = rect("Panel", {0, 1}, {8, -8}, {150, 40});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->sprite = panelSprite.get();
    panelImage->type = Image::Type::Sliced;

    // Created after the panel as its sibling, so it draws over it. It starts 6 units inside the
    // panel's left edge and ends 4 before its right one.
    GameObject* label = rect("Label", {0, 1}, {14, -8}, {140, 40});
    auto* text = label->AddComponent<Text>();
    text->font = font;
    text->fontSize = 18;
    text->alignment = TextAnchor::MiddleLeft;
    text->text = "Wave 3  $120";
    text->color = Color(1, 0.95f, 0.6f, 1);

    GameObject* cooldown = rect("Cooldown", {1, 0}, {-12, 12}, {48, 48});
    auto* fill = cooldown->AddComponent<Image>();
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    // 0.7 of a full turn fills 252 of 360 degrees.
    fill->SetFillAmount(0.7f);
    fill->color = Color(0.3f, 0.9f, 0.4f, 0.9f);
}

}  // namespace render_test
