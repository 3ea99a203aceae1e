// 500 animated humanoids on one core: per frame each samples a 1D locomotion blend tree and an
// upper-body layer, blends them, runs foot IK and look-at, writes its bones, and fills its
// skinning matrices into an upload buffer; against a floor that only copies as many matrices.
// Then 200 skinned humanoids drawn at 1280x720 off screen.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/avatar_mask.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/offscreen_surface.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/serialization/asset_registry.h"

namespace bench_animation {

using namespace engine;

// Plants both feet a little lower than the animation has them and looks at a point ahead.
class FootPlanter : public Behaviour, public IAnimatorIK {
    ENGINE_OBJECT(FootPlanter, Behaviour)
public:
    bool lookAt = true;
    void OnAnimatorIK(int) override {
        Animator* a = GetComponent<Animator>();
        for (auto [goal, bone] : {std::pair{AvatarIKGoal::LeftFoot, HumanBodyBones::LeftFoot},
                                  std::pair{AvatarIKGoal::RightFoot, HumanBodyBones::RightFoot}}) {
            Transform* foot = a->GetBoneTransform(bone);
            a->SetIKPosition(goal, foot->position() - Vector3(0, 0.02f, 0));
            a->SetIKPositionWeight(goal, 0.8f);
        }
        if (!lookAt) return;
        a->SetLookAtPosition(transform()->position() + Vector3(1, 1.6f, 4));
        a->SetLookAtWeight(0.7f, 0.2f, 1.0f, 0, 0.5f);
    }
};
ENGINE_DEFINE_TYPE(FootPlanter, "Bench.FootPlanter") {}

constexpr int SKIN_FLOATS = 16;

struct Crowd {
    Engine engine;
    ModelAsset* model = nullptr;
    ObjectPtr<AnimatorController> controller;
    ObjectPtr<AvatarMask> mask;
    ObjectPtr<Material> material;
    std::vector<Animator*> animators;
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<float> upload;
    std::unique_ptr<OffscreenSurface> surface;
    std::string error;

    // ik: 0 none, 1 both feet, 2 both feet and look-at (head and body).
    explicit Crowd(int count, float spacing, int ik = 2) {
        model = dynamic_cast<ModelAsset*>(
            AssetRegistry::Load("models/humanoid.model.json", ModelAsset::StaticType(), error));
        if (!model) return;
        mask = MakeObject<AvatarMask>();
        mask->bones = {"RightShoulder"};
        controller = MakeObject<AnimatorController>();
        AnimatorParameter speed;
        speed.name = "Speed";
        controller->parameters = {speed};
        AnimatorStateDesc move;
        move.name = "Move";
        move.blendTree.parameter = "Speed";
        const std::string m = "models/humanoid.model.json#";
        move.blendTree.children = {{m + "Idle", 0, {}, 1}, {m + "Walk", 1, {}, 1}, {m + "Run", 2, {}, 1}};
        AnimatorLayerDesc base;
        base.name = "Base";
        base.ikPass = true;
        base.states = {move};
        AnimatorStateDesc wave;
        wave.name = "Wave";
        wave.clip = m + "Wave";
        AnimatorLayerDesc arms;
        arms.name = "Arms";
        arms.weight = 0.5f;
        arms.mask = mask.get();
        arms.states = {wave};
        controller->layers = {base, arms};
        material = Material::Create(ShaderKind::Lit, Color(0.8f, 0.6f, 0.45f, 1));
        std::mt19937 random(11);
        std::uniform_real_distribution<float> speeds(0.3f, 1.7f);
        int side = 1;
        while (side * side < count) ++side;
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("Humanoid");
            go->transform()->SetPosition(
                {(static_cast<float>(i % side) - side * 0.5f) * spacing, 0, static_cast<float>(i / side) * spacing});
            auto* r = go->AddComponent<SkinnedMeshRenderer>();
            r->model = model;
            r->sharedMaterial = material.get();
            auto* a = go->AddComponent<Animator>();
            a->avatar = model;
            a->controller = controller.get();
            if (ik > 0) go->AddComponent<FootPlanter>()->lookAt = ik > 1;
            a->SetFloat("Speed", speeds(random));
            animators.push_back(a);
            renderers.push_back(r);
        }
        upload.resize(static_cast<size_t>(count) * model->skeleton.bones.size() * SKIN_FLOATS);
        engine.Step(0.02);
    }

    // What the animation step and the skinning upload cost per frame, without the engine's
    // other phases.
    void Animate(std::vector<Matrix4x4>& matrices) {
        float* out = upload.data();
        for (size_t i = 0; i < animators.size(); ++i) {
            animators[i]->Evaluate(0.02f);
            renderers[i]->ComputeSkinMatrices(matrices);
            for (const Matrix4x4& mm : matrices) {
                std::memcpy(out, &mm, sizeof(float) * SKIN_FLOATS);
                out += SKIN_FLOATS;
            }
        }
    }

    bool Attach() {
        surface = OffscreenSurface::Create(1280, 720, error);
        if (!surface) return false;
        Graphics::SetSurface(surface.get());
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 9, -9});
        cam->transform()->LookAt(Vector3(0, 0, 12));
        cam->AddComponent<Camera>()->fieldOfView = 60;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        return true;
    }
};

static_assert(sizeof(Matrix4x4) == sizeof(float) * SKIN_FLOATS, "matrices copy as 16 floats");

void BM_AnimateHumanoids(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), 1.5f, static_cast<int>(state.range(1)));
    if (!crowd.model) {
        state.SkipWithError(crowd.error.c_str());
        return;
    }
    std::vector<Matrix4x4> matrices;
    for (auto _ : state) {
        crowd.Animate(matrices);
        benchmark::DoNotOptimize(crowd.upload.data());
    }
    state.counters["characters"] = static_cast<double>(crowd.animators.size());
    state.counters["per_character_us"] = benchmark::Counter(
        static_cast<double>(crowd.animators.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
// Second argument: 0 no IK, 1 foot IK, 2 foot IK and look-at.
BENCHMARK(BM_AnimateHumanoids)->Args({500, 0})->Args({500, 1})->Args({500, 2})->Unit(benchmark::kMillisecond);

// The floor: the same number of matrices copied into the same upload buffer, nothing computed.
void BM_CopyMatricesFloor(benchmark::State& state) {
    const size_t characters = static_cast<size_t>(state.range(0)), bones = 23;
    std::vector<Matrix4x4> source(characters * bones, Matrix4x4::identity);
    std::vector<float> upload(characters * bones * SKIN_FLOATS);
    for (auto _ : state) {
        float* out = upload.data();
        for (const Matrix4x4& m : source) {
            std::memcpy(out, &m, sizeof(float) * SKIN_FLOATS);
            out += SKIN_FLOATS;
        }
        benchmark::DoNotOptimize(upload.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyMatricesFloor)->Arg(500)->Unit(benchmark::kMillisecond);

// 200 skinned humanoids walking, drawn at 1280x720 (animation runs in the frame too; the
// drawing figure waits for the renderer to finish).
void BM_DrawSkinnedHumanoids(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), 1.2f);
    if (!crowd.model || !crowd.Attach()) {
        state.SkipWithError(("cannot draw: " + crowd.error).c_str());
        return;
    }
    Graphics::RenderNow();
    Graphics::Finish();
    for (auto _ : state) {
        Graphics::RenderNow();
        Graphics::Finish();
    }
    const FrameStats& s = Graphics::lastFrameStats();
    state.counters["drawn"] = s.renderersDrawn;
    state.counters["triangles"] = s.triangles;
    state.SetLabel(crowd.surface->description());
}
BENCHMARK(BM_DrawSkinnedHumanoids)->Arg(200)->Unit(benchmark::kMillisecond);

// The whole frame with the 200: animation in the frame's step, then drawing.
void BM_FrameSkinnedHumanoids(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), 1.2f);
    if (!crowd.model || !crowd.Attach()) {
        state.SkipWithError(("cannot draw: " + crowd.error).c_str());
        return;
    }
    crowd.engine.Step(0.02);
    for (auto _ : state) {
        crowd.engine.Step(0.02);
        Graphics::Finish();
    }
}
BENCHMARK(BM_FrameSkinnedHumanoids)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace bench_animation

BENCHMARK_MAIN();
