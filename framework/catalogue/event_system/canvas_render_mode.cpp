// The general render mode applied to a canvas.
#include "framework/catalogue/event_system/canvas_render_mode.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/core/databases.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(CanvasRenderMode, "Orvane.Core.CanvasRenderMode") {}

void CanvasRenderMode::Awake() {
    engine::Camera* camera = nullptr;
    if (HookCamera* hook = HookCamera::Instance()) camera = hook->Get<engine::Camera>();
    else camera = engine::Camera::main();
    // While a scene loads, its camera may not be enabled yet: find it by its tag.
    if (!camera)
        if (engine::GameObject* tagged = engine::GameObject::FindWithTag(engine::Camera::MAIN_CAMERA_TAG))
            camera = tagged->GetComponent<engine::Camera>();

    engine::Canvas* canvas = GetComponent<engine::Canvas>();
    DatabaseGeneral* settings = DatabaseGeneral::Load();
    if (!canvas || !settings) return;
    using Mode = DatabaseGeneral::GENERAL_SCREEN_SPACE;
    switch (settings->generalRenderMode) {
        case Mode::ScreenSpaceOverlay: canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay; break;
        case Mode::ScreenSpaceCamera:
            canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = camera;
            break;
        case Mode::WorldSpaceCamera:
            // A world-space canvas takes its event camera from worldCamera.
            canvas->renderMode = engine::RenderMode::WorldSpace;
            canvas->worldCamera = camera;
            break;
    }
}

}  // namespace Orvane::Core
