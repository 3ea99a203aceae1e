// The object pool behind ActionInstantiatePool: copies of a template made ahead, handed out
// inactive-first, and returned by deactivating them (PoolObject does that after `duration`).
// Copies are made from an inactive clone kept by the pool, so the template itself is never
// deactivated or otherwise touched (beyond the PoolObject added to it).
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "framework/core/singleton.h"

namespace Orvane::Core {

class PoolObject : public engine::Behaviour {
    ENGINE_OBJECT(PoolObject, engine::Behaviour)
public:
    static constexpr int INIT_COUNT = 20;
    static constexpr float DURATION = 10;

    int initCount = INIT_COUNT;
    float duration = DURATION;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("initCount", initCount);
        v("duration", duration);
    }

    // Picked: back to the pool after `duration` seconds of the game clock. Only the pool's
    // copies return themselves; the template in the scene stays as it is.
    void OnEnable() override;
    void OnDisable() override;
    bool isPooledCopy() const { return pooledCopy_; }

private:
    friend class PoolManager;
    engine::Routine ReturnAfterDuration();
    bool pooledCopy_ = false;
    engine::Coroutine routine_;
};

class PoolManager : public Singleton<PoolManager> {
    ENGINE_OBJECT(PoolManager, Singleton<PoolManager>)
public:
    class PoolData {
    public:
        engine::Ref<PoolObject> prefab;
        engine::Ref<engine::Transform> container;
        std::vector<engine::Ref<engine::GameObject>> instances;

        PoolData(PoolObject* prefab, engine::Transform* poolRoot);
        // An inactive copy, or a new one when all are in use; none when the template is gone.
        engine::GameObject* Get();
        void Rebuild();

    private:
        // The inactive clone every copy is made from, under an inactive holder.
        engine::GameObject* Source();
        engine::GameObject* MakeCopy();
        engine::Ref<engine::GameObject> source_;
    };

    // By template identity.
    std::map<int, PoolData> pool;

    // None for none. Adds a PoolObject to a template that has none.
    engine::GameObject* Pick(engine::GameObject* prefab);
    engine::GameObject* Pick(PoolObject* prefab);
    PoolData& BuildPool(PoolObject* prefab);
};

}  // namespace Orvane::Core
