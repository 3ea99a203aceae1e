// Frame time of a level-sized scene drawn at 1280x720 off screen (Mesa's software renderer on
// machines without a GPU): 1,000 walking enemies (capsules) on a road with turrets, a sun and
// point lights, and a HUD canvas. Simulation (the frame without drawing) and drawing are timed
// apart; the drawing figure includes waiting for the renderer to finish.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_surface.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace bench_render {

using namespace engine;

// Walks down the road and wraps round, turning as it goes: the per-enemy work of a frame.
class Walker : public Behaviour {
    ENGINE_OBJECT(Walker, Behaviour)
public:
    // The Level constructor overwrites this for each enemy with a value between 0.5 and 2, so the
    // walkers spread out instead of moving as one block.
    float speed = 1;
    void Update() override {
        Transform* t = transform();
        Vector3 p = t->position();
        p.z -= speed * Time::deltaTime();
        // Adding 60 carries a walker from one end of the -10 to 50 stretch to the other, the same
        // stretch enemies are placed on: -10.01 becomes 49.99. One addition is enough, since at
        // the top speed of 2 a 0.02 s step covers only 0.04.
        if (p.z < -10) p.z += 60;
        t->SetPosition(p);
        t->Rotate({0, 30 * Time::deltaTime(), 0});
    }
};
ENGINE_DEFINE_TYPE(Walker, "Bench.Walker") {}

constexpr int ENEMIES = 1000;
constexpr int WIDTH = 1280, HEIGHT = 720;

// The engine is declared first so that it exists before the constructor creates any object and is
// destroyed last, after the surface and the material handles. Keep that order when adding members.
struct Level {
    Engine engine;
    std::vector<ObjectPtr<Material>> materials;
    std::unique_ptr<OffscreenSurface> surface;
    std::string error;

    Material* Mat(ShaderKind kind, Color c) {
        // The vector holds a handle on each material for as long as the level lives. The raw
        // pointer returned refers to the material, not to the vector's slot, so growth of the
        // vector does not disturb it.
        materials.push_back(Material::Create(kind, c));
        return materials.back().get();
    }
    GameObject* Prim(PrimitiveType type, Material* m, Vector3 pos, Vector3 scale) {
        GameObject* go = CreatePrimitive(type);
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        // The renderer is used without a null check, so the primitive must come with one. Passing
        // the same material again makes objects share it: the ten turrets use one between them.
        go->GetComponent<MeshRenderer>()->sharedMaterial = m;
        return go;
    }

    Level() {
        GameObject* cam = GameObject::Create("Camera");
        cam->SetTag(Camera::MAIN_CAMERA_TAG);
        cam->transform()->SetPosition({0, 14, -18});
        cam->transform()->LookAt(Vector3(0, 0, 12));
        cam->AddComponent<Camera>()->fieldOfView = 55;
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        for (int i = 0; i < 6; ++i) {
            GameObject* l = GameObject::Create("Lamp");
            // Odd lamps stand at x = 4 and even ones at x = -4, eight units apart along the road:
            // i = 3 gives (4, 2, 24).
            l->transform()->SetPosition({i % 2 ? 4.0f : -4.0f, 2, static_cast<float>(i) * 8});
            l->AddComponent<Light>()->range = 8;
        }
        Prim(PrimitiveType::Plane, Mat(ShaderKind::Lit, Color(0.4f, 0.55f, 0.35f, 1)), {0, 0, 20}, {5, 1, 5});
        Prim(PrimitiveType::Cube, Mat(ShaderKind::Lit, Color(0.3f, 0.3f, 0.32f, 1)), {0, 0.01f, 20}, {8, 0.02f, 60});
        Material* turret = Mat(ShaderKind::Lit, Color(0.35f, 0.4f, 0.5f, 1));
        for (int i = 0; i < 10; ++i)
            Prim(PrimitiveType::Cylinder, turret, {i % 2 ? 6.0f : -6.0f, 0.5f, static_cast<float>(i) * 5},
                 {1.2f, 0.5f, 1.2f});
        // Enemies alternate between these two by the parity of their index, 500 each.
        Material* kinds[2] = {Mat(ShaderKind::Lit, Color(0.45f, 0.65f, 0.35f, 1)),
                              Mat(ShaderKind::Lit, Color(0.75f, 0.3f, 0.25f, 1))};
        // The fixed seed gives the three benchmarks the same crowd. Each enemy draws x, z and
        // speed in that order, so an extra draw in the loop would shift all the enemies after it.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-3.5f, 3.5f), z(-10, 50), speed(0.5f, 2);
        for (int i = 0; i < ENEMIES; ++i) {
            GameObject* e =
                Prim(PrimitiveType::Capsule, kinds[i % 2], {x(random), 0.9f, z(random)}, {0.6f, 0.45f, 0.6f});
            e->AddComponent<Walker>()->speed = speed(random);
        }
        GameObject* canvas = GameObject::Create("HUD");
        RequireRectTransform(canvas);
        canvas->AddComponent<Canvas>();
        GameObject* label = GameObject::Create("Wave");
        label->transform()->SetParent(canvas->transform(), false);
        RectTransform* rt = RequireRectTransform(label);
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0, 1);
        rt->sizeDelta = Vector2(400, 50);
        auto* text = label->AddComponent<Text>();
        text->fontSize = 28;
        text->text = "Wave 7 / 10   1000 infected";
        GameObject* bar = GameObject::Create("Health");
        bar->transform()->SetParent(canvas->transform(), false);
        RequireRectTransform(bar)->sizeDelta = Vector2(400, 24);
        bar->AddComponent<Image>()->color = Color(0.9f, 0.3f, 0.25f, 0.9f);
        engine.Step(0.02);  // Start every walker before timing
    }

    // Kept out of the constructor so that the simulation can be timed with no surface set. On
    // false nothing has been handed to Graphics, and callers report the error text and stop.
    bool Attach() {
        surface = OffscreenSurface::Create(WIDTH, HEIGHT, error);
        if (!surface) return false;
        Graphics::SetSurface(surface.get());
        return true;
    }
};

void BM_Simulation(benchmark::State& state) {
    Level level;
    // The level is built before the loop, so only the step counts.
    for (auto _ : state) level.engine.Step(0.02);
    state.counters["enemies"] = ENEMIES;
}
BENCHMARK(BM_Simulation)->Unit(benchmark::kMillisecond);

void BM_Drawing(benchmark::State& state) {
    Level level;
    if (!level.Attach()) {
        state.SkipWithError(("no off-screen OpenGL context: " + level.error).c_str());
        return;
    }
    Graphics::RenderNow();  // warm the caches: shaders, meshes, glyphs
    Graphics::Finish();
    // Nothing steps the engine here, so each iteration draws the same frame. Without Finish inside
    // the loop, work still queued in the renderer would escape the timing.
    for (auto _ : state) {
        Graphics::RenderNow();
        Graphics::Finish();
    }
    // These counters describe the last frame alone, not an average, which is enough because the
    // scene stands still.
    const FrameStats& s = Graphics::lastFrameStats();
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["drawn"] = s.renderersDrawn;
    state.counters["culled"] = s.renderersCulled;
    state.SetLabel(level.surface->description());
}
BENCHMARK(BM_Drawing)->Unit(benchmark::kMillisecond);

// Simulation and drawing together, as the window runs them.
void BM_Frame(benchmark::State& state) {
    Level level;
    if (!level.Attach()) {
        state.SkipWithError(("no off-screen OpenGL context: " + level.error).c_str());
        return;
    }
    // The constructor's own step ran before a surface was attached, so this is the first one with
    // a surface, and its one-off costs stay out of the loop.
    level.engine.Step(0.02);
    for (auto _ : state) {
        level.engine.Step(0.02);
        Graphics::Finish();
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace bench_render

BENCHMARK_MAIN();
