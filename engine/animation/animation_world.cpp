// The animation step of the frame and the per-engine owner of animators and graphs.
#include "engine/animation/animation_world.h"

#include <memory>
#include <unordered_map>

#include "engine/animation/animator.h"
#include "engine/animation/playable_graph.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine::animation_detail {

namespace {
std::unordered_map<const Engine*, AnimationWorld*>& Worlds() {
    static std::unordered_map<const Engine*, AnimationWorld*> map;
    return map;
}
}  // namespace

AnimationWorld::AnimationWorld(Engine& engine) {
    engine.AddPhaseHook(FramePhase::AfterUpdate, [this] { Step(); });
}

AnimationWorld* AnimationWorld::Find() {
    auto& map = Worlds();
    auto it = map.find(Engine::Current());
    return it == map.end() ? nullptr : it->second;
}

AnimationWorld* AnimationWorld::Get() {
    Engine* engine = Engine::Current();
    if (!engine || engine->isQuitting()) return nullptr;
    if (AnimationWorld* w = Find()) return w;
    // The world dies with the engine's hooks: the FrameEnd hook owns it.
    std::shared_ptr<AnimationWorld> owner(new AnimationWorld(*engine), [engine](AnimationWorld* w) {
        auto& map = Worlds();
        if (auto it = map.find(engine); it != map.end() && it->second == w) map.erase(it);
        delete w;
    });
    AnimationWorld* world = owner.get();
    Worlds()[engine] = world;
    engine->AddPhaseHook(FramePhase::FrameEnd, [owner = std::move(owner)] {});
    return world;
}

void AnimationWorld::Step() {
    float dt = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Graphs whose animator is gone still advance, so their clip nodes finish on time.
    for (size_t i = 0; i < graphs.size(); ++i) {
        PlayableGraph* g = graphs[i].get();
        if (!g || g->IsDestroyed() || !g->IsPlaying() || g->updateMode == DirectorUpdateMode::Manual) continue;
        g->PrepareFrame(g->updateMode == DirectorUpdateMode::GameTime ? dt : unscaled);
    }
    std::vector<Ref<Animator>> list = animators;  // evaluation may enable or disable animators
    for (const Ref<Animator>& ref : list)
        if (Animator* a = ref.Get(); a && a->isActiveAndEnabled()) a->Evaluate(dt);
    std::erase_if(graphs, [](const ObjectPtr<PlayableGraph>& g) { return !g || g->IsDestroyed(); });
}

}  // namespace engine::animation_detail
