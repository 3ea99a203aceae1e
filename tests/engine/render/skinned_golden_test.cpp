// Skinned drawing compared with committed golden images: the generated humanoid in its bind pose
// and half way through a walk, skinned on the GPU; its bounds follow the pose.
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/serialization/asset_registry.h"
#include "tests/engine/render/render_fixture.h"

namespace render_test {
namespace {

using namespace engine;

class SkinnedDrawing : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({1.6f, 1.4f, 2.6f});
        cam->transform()->LookAt(Vector3(0, 0.85f, 0));
        auto* c = cam->AddComponent<Camera>();
        c->clearFlags = CameraClearFlags::SolidColor;
        c->backgroundColor = Color(0.12f, 0.14f, 0.18f, 1);
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({40, 200, 0});
        auto* light = sun->AddComponent<Light>();
        light->type = LightType::Directional;
        light->intensity = 1.0f;
        std::string error;
        model = dynamic_cast<ModelAsset*>(
            AssetRegistry::Load("models/humanoid.model.json", ModelAsset::StaticType(), error));
        ASSERT_NE(model, nullptr) << error;
        skin = Material::Create(ShaderKind::Lit, Color(0.85f, 0.6f, 0.45f, 1));
        skin->smoothness = 0.3f;
        hero = GameObject::Create("Hero");
        renderer = hero->AddComponent<SkinnedMeshRenderer>();
        renderer->model = model;
        renderer->sharedMaterial = skin.get();
    }

    // The hero plays the walk.
    Animator* Walk() {
        controller = MakeObject<AnimatorController>();
        AnimatorLayerDesc base;
        base.name = "Base";
        AnimatorStateDesc walk;
        walk.name = "Walk";
        walk.clip = "models/humanoid.model.json#Walk";
        base.states = {walk};
        controller->layers = {base};
        auto* animator = hero->AddComponent<Animator>();
        animator->avatar = model;
        animator->controller = controller.get();
        return animator;
    }

    ModelAsset* model = nullptr;
    ObjectPtr<AnimatorController> controller;
    ObjectPtr<Material> skin;
    GameObject* hero = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
};

// Both poses in one test: alone, the bind-pose frame made the sanitizer's leak checker crash in
// its thread tracer at exit (while it scans the drivers' thread-local storage); this order does not.
TEST_F(SkinnedDrawing, BindPoseAndMidWalkMatchGoldenAndBoundsFollowThePose) {
    Frame bindFrame = Draw();
    EXPECT_EQ(Graphics::lastFrameStats().renderersDrawn, 1);
    EXPECT_GT(Graphics::lastFrameStats().triangles, 2000);
    EXPECT_TRUE(renderer->isVisible());
    ExpectMatchesGolden(bindFrame, "humanoid_bind");
    Bounds bind = renderer->bounds();

    Walk();
    for (int i = 0; i < 12; ++i) engine.Step(0.02);
    Frame walkFrame = Draw();  // 0.26 s into the walk: legs and arms apart
    ExpectMatchesGolden(walkFrame, "humanoid_walk");
    // The arms hang down in the walk, so the posed box is narrower than the T pose's.
    Bounds walking = renderer->bounds();
    EXPECT_LT(walking.size().x, bind.size().x - 0.5f);
    EXPECT_GT(walking.size().z, 0.3f);
}

TEST_F(SkinnedDrawing, SkinOutsideTheViewIsCulledAndSoIsItsAnimator) {
    Animator* animator = Walk();
    animator->cullingMode = AnimatorCullingMode::CullCompletely;
    Draw();  // not seen yet when it first evaluates: it starts once drawn
    Draw();
    float seen = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_GT(seen, 0.0f);
    hero->transform()->SetPosition({0, 0, 50});  // behind the camera
    Draw();  // drawn once more from where it was seen, then left out
    Draw();
    EXPECT_EQ(Graphics::lastFrameStats().renderersDrawn, 0);
    EXPECT_EQ(Graphics::lastFrameStats().renderersCulled, 1);
    EXPECT_FALSE(renderer->isVisible());
    float culled = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
    Draw();
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, culled);  // not animated while unseen
    // Culling only the bone writes: time goes on, the bones stay.
    animator->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
    Transform* leg = animator->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
    Quaternion held = leg->localRotation();
    Draw();
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, culled);
    EXPECT_EQ(leg->localRotation(), held);
    animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    Draw();
    EXPECT_NE(leg->localRotation(), held);
}

}  // namespace
}  // namespace render_test
