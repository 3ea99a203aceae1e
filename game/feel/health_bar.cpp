// HealthBar: the fill follows the health, green to red, hidden at full health and at zero.
#include "game/feel/health_bar.h"

#include <algorithm>

#include "engine/core/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "framework/variables/local_variables.h"

ENGINE_DEFINE_TYPE(HealthBar, "HealthBar") {}

void HealthBar::LateUpdate() {
    auto* locals = gameObject()->GetComponentInParent<Orvane::Variables::LocalVariables>();
    Orvane::Variables::Variable* health = locals ? locals->Get(variable) : nullptr;
    const float value = health ? health->varNum.Get() : 0.0f;
    // The spawn sets the health after the first frame: the first positive value is the full one.
    if (full_ <= 0 && value > 0) full_ = value;
    fraction_ = full_ > 0 ? std::clamp(value / full_, 0.0f, 1.0f) : 1.0f;
    engine::GameObject* shown = bar.Get();
    if (!shown) return;
    const bool visible = full_ > 0 && fraction_ < 0.999f && fraction_ > 0.0f;
    if (shown->activeSelf() != visible) shown->SetActive(visible);
    if (!visible) return;
    if (engine::Camera* camera = engine::Camera::main())
        shown->transform()->SetRotation(camera->transform()->rotation());
    if (engine::Transform* f = fill.Get()) {
        engine::Vector3 scale = f->localScale();
        scale.x = std::max(0.001f, width * fraction_);
        f->SetLocalScale(scale);
        engine::Vector3 at = f->localPosition();
        at.x = -0.5f * width * (1.0f - fraction_);
        f->SetLocalPosition(at);
        if (auto* renderer = f->gameObject()->GetComponent<engine::MeshRenderer>())
            renderer->material()->SetMainColor(engine::Color::Lerp(engine::Color(0.95f, 0.15f, 0.1f, 1),
                                                                   engine::Color(0.2f, 0.9f, 0.25f, 1), fraction_));
    }
}
