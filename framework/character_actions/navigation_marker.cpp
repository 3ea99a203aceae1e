// Drawing navigation markers while debugging: a flat disc and a forward arrow in the marker's
// colour, and the label kept above it on a screen overlay shared by every marker.
#include "framework/character_actions/navigation_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/hooks.h"

namespace Orvane::Characters {

using engine::GameObject;
using engine::Vector3;

ENGINE_DEFINE_TYPE(NavigationMarker, "Orvane.Characters.NavigationMarker") {}

namespace {

constexpr float LABEL_HEIGHT = 0.4f;  // metres above the marker

// The overlay canvas of every marker label, made when the first label is.
engine::Ref<engine::Canvas>& LabelCanvas() {
    static engine::Ref<engine::Canvas> canvas;
    return canvas;
}

engine::Canvas* RequireLabelCanvas() {
    engine::Ref<engine::Canvas>& canvas = LabelCanvas();
    if (!canvas) {
        GameObject* go = GameObject::Create("Navigation marker labels");
        engine::RequireRectTransform(go);
        canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingOrder = 1000;  // over the game's own windows
    }
    return canvas.Get();
}

GameObject* Shape(engine::PrimitiveType type, engine::Transform* parent, Vector3 at, Vector3 scale,
                  engine::Material* material) {
    GameObject* go = engine::CreatePrimitive(type);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale(scale);
    go->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return go;
}

}  // namespace

void NavigationMarker::Show() {
    if (!gizmo_) {
        material_ = engine::Material::Create(engine::ShaderKind::Unlit, color);
        GameObject* disc = Shape(engine::PrimitiveType::Cylinder, transform(), {0, 0.01f, 0}, {0.6f, 0.01f, 0.6f},
                                 material_.get());
        disc->name = "Marker gizmo";
        // The arrow is a child of the disc, so the whole drawing goes at once.
        Shape(engine::PrimitiveType::Cube, disc->transform(), {0, 1, 0.7f}, {0.2f, 2, 0.6f}, material_.get());
        gizmo_ = disc;
    }
    material_->color = color;
    if (!text_) {
        GameObject* go = GameObject::Create("Label " + label);
        go->transform()->SetParent(RequireLabelCanvas()->transform(), false);
        engine::RectTransform* rt = engine::RequireRectTransform(go);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {240, 30};
        text_ = go->AddComponent<engine::Text>();
        text_->fontSize = 18;
        text_->alignment = engine::TextAnchor::MiddleCenter;
    }
    engine::Text* text = text_.Get();
    text->text = label;
    text->color = color;
    engine::Camera* camera = nullptr;
    if (Core::HookCamera* hook = Core::HookCamera::Instance()) camera = hook->GetComponent<engine::Camera>();
    if (!camera) camera = engine::Camera::main();
    const Vector3 screen = camera ? camera->WorldToScreenPoint(transform()->position() + Vector3::up * LABEL_HEIGHT)
                                  : Vector3(0, 0, -1);
    // Behind the camera the label would show mirrored: it is hidden then.
    text->gameObject()->SetActive(screen.z > 0 && !label.empty());
    auto* rt = text->GetComponent<engine::RectTransform>();
    const float scale = RequireLabelCanvas()->scaleFactor;
    rt->anchoredPosition = {screen.x / scale, screen.y / scale};
}

void NavigationMarker::Hide() {
    if (GameObject* g = gizmo_.Get()) engine::Object::Destroy(g);
    if (engine::Text* t = text_.Get()) engine::Object::Destroy(t->gameObject());
    gizmo_ = nullptr;
    text_ = nullptr;
}

void NavigationMarker::LateUpdate() {
    if (debugDraw)
        Show();
    else
        Hide();
}

void NavigationMarker::OnDisable() { Hide(); }
void NavigationMarker::OnDestroy() { Hide(); }

}  // namespace Orvane::Characters
