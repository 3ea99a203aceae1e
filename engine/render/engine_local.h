// Per-engine state of the render module: made on first use for an Engine and destroyed with
// it (the state is owned by a phase hook, and the engine's hooks die with the engine).
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/engine.h"

namespace engine::render_detail {

// T is constructed with the Engine& it belongs to and may add phase hooks that capture `this`:
// they are destroyed together with the hook that owns T.
template <class T>
class EngineLocal {
public:
    // Creates the state on first use; none when there is no engine or it is being torn down.
    static T* Get(Engine* engine) {
        if (!engine) return nullptr;
        if (T* found = Find(engine)) return found;
        std::shared_ptr<T> owner(new T(*engine), [engine](T* state) {
            auto& map = Map();
            auto it = map.find(engine);
            if (it != map.end() && it->second == state) map.erase(it);
            delete state;
        });
        Map()[engine] = owner.get();
        T* state = owner.get();
        engine->AddPhaseHook(FramePhase::FrameEnd, [owner = std::move(owner)] {});
        return state;
    }
    static T* Get() { return Get(Engine::Current()); }

    // Never creates: for paths that run while things are torn down.
    static T* Find(const Engine* engine) {
        if (!engine) return nullptr;
        auto& map = Map();
        auto it = map.find(engine);
        return it == map.end() ? nullptr : it->second;
    }
    static T* Find() { return Find(Engine::Current()); }

private:
    static std::unordered_map<const Engine*, T*>& Map() {
        static std::unordered_map<const Engine*, T*> map;
        return map;
    }
};

}  // namespace engine::render_detail
