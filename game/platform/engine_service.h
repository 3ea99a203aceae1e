// Per-engine platform services: one service of a kind for each Engine, released with it (the
// service sits in one of the engine's local states) and ticked once per frame by that engine.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/engine.h"

template <class I> class EngineService {
public:
    using Tick = std::function<void()>;

    // Never creates: for teardown paths and for callers that must not make a service.
    static I* Find(const engine::Engine* engine) {
        const Slot* slot = engine ? engine->FindLocal<Slot>() : nullptr;
        return slot ? slot->service.get() : nullptr;
    }

    // Makes `service` the engine's service (dropping the one it had), ticked once per frame
    // after every Update, and at the end of every frame (the commit point) with `frameEnd`;
    // none once the engine is being torn down.
    static I* Install(engine::Engine& engine, std::shared_ptr<I> service, Tick tick = {}, Tick frameEnd = {}) {
        Slot* slot = engine.Local<Slot>();
        if (!slot) return nullptr;
        // A new service ticks after the hooks added meanwhile, as a newly added hook would.
        if (slot->hookKey) engine.RemovePhaseHook(slot->hookKey);
        if (slot->frameEndKey) engine.RemovePhaseHook(slot->frameEndKey);
        slot->service = std::move(service);
        slot->tick = std::move(tick);
        slot->frameEnd = std::move(frameEnd);
        slot->hookKey = engine.AddPhaseHook(engine::FramePhase::AfterUpdate, [slot] {
            if (slot->tick) slot->tick();
        });
        slot->frameEndKey = slot->frameEnd ? engine.AddPhaseHook(engine::FramePhase::FrameEnd,
                                                                 [slot] {
                                                                     if (slot->frameEnd) slot->frameEnd();
                                                                 })
                                           : 0;
        return slot->service.get();
    }

private:
    struct Slot {
        explicit Slot(engine::Engine&) {}
        std::shared_ptr<I> service;
        Tick tick;
        Tick frameEnd;
        int hookKey = 0;
        int frameEndKey = 0;
    };
};
