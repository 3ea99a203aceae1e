// Per-engine platform services: one service of a kind for each Engine, released with it. The
// service is owned by a phase hook of its engine (an engine's hooks die with it), and that hook
// is also the service's per-frame tick, so nothing outlives the engine or ticks without it.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/engine.h"

template <class I>
class EngineService {
public:
    using Tick = std::function<void()>;

    // Never creates: for teardown paths and for callers that must not make a service.
    static I* Find(const engine::Engine* engine) {
        if (!engine) return nullptr;
        auto& map = Map();
        auto it = map.find(engine);
        return it == map.end() ? nullptr : it->second.service.get();
    }

    // Makes `service` the engine's service (dropping the one it had), ticked once per frame
    // after every Update, and at the end of every frame (the commit point) with `frameEnd`.
    static I* Install(engine::Engine& engine, std::shared_ptr<I> service, Tick tick = {}, Tick frameEnd = {}) {
        auto& map = Map();
        auto it = map.find(&engine);
        if (it != map.end()) {
            const int old = it->second.hookKey;
            const int oldEnd = it->second.frameEndKey;
            map.erase(it);
            engine.RemovePhaseHook(old);
            if (oldEnd) engine.RemovePhaseHook(oldEnd);
        }
        auto holder = std::make_shared<Holder>(&engine, service, std::move(tick));
        I* raw = service.get();
        const int key = engine.AddPhaseHook(engine::FramePhase::AfterUpdate, [holder] {
            if (holder->tick) holder->tick();
        });
        int endKey = 0;
        if (frameEnd) endKey = engine.AddPhaseHook(engine::FramePhase::FrameEnd, [holder, frameEnd] { frameEnd(); });
        map[&engine] = Entry{std::move(service), key, endKey};
        return raw;
    }

private:
    struct Entry {
        std::shared_ptr<I> service;
        int hookKey = 0;
        int frameEndKey = 0;
    };
    // Lives in the hook: when the engine drops its hooks, the map forgets the service.
    struct Holder {
        Holder(const engine::Engine* e, std::shared_ptr<I> s, Tick t)
            : engine(e), service(std::move(s)), tick(std::move(t)) {}
        ~Holder() {
            auto& map = Map();
            auto it = map.find(engine);
            if (it != map.end() && it->second.service == service) map.erase(it);
        }
        const engine::Engine* engine;
        std::shared_ptr<I> service;
        Tick tick;
    };

    static std::unordered_map<const engine::Engine*, Entry>& Map() {
        static std::unordered_map<const engine::Engine*, Entry> map;
        return map;
    }
};
