// The animation step of the frame and the per-engine owner of animators and graphs.
#include "engine/animation/animation_world.h"

#include "engine/animation/animator.h"
#include "engine/animation/playable_graph.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

namespace engine::animation_detail {

AnimationWorld::AnimationWorld(Engine& engine) {
    engine.AddPhaseHook(FramePhase::AfterUpdate, [this] { Step(); });
}

AnimationWorld* AnimationWorld::Find() { return FindCurrentLocal<AnimationWorld>(); }

AnimationWorld* AnimationWorld::Get() {
    Engine* engine = Engine::Current();
    if (!engine || engine->isQuitting()) return nullptr;
    return engine->Local<AnimationWorld>();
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
