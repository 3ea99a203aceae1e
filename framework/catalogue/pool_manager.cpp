// The object pool and its pooled objects.
#include "framework/catalogue/pool_manager.h"

#include "engine/core/scheduler.h"
#include "engine/serialization/instantiate.h"

namespace Orvane::Core {

// Hands out copies of prefabs and reuses them once they are inactive. Pick finds or builds the
// pool for a prefab, and its Get returns an idle copy or makes a new one. Deactivating a copy is
// what gives it back: a pooled copy does so itself through a coroutine started in OnEnable, and
// any other code may do it earlier. Copies are made from an inactive clone of the prefab, so they
// stay asleep until Get activates them.
ENGINE_DEFINE_TYPE(PoolObject, "Orvane.Core.PoolObject") {}
ENGINE_DEFINE_TYPE(PoolManager, "Orvane.Core.PoolManager") {}

// ---- PoolObject ---------------------------------------------------------------------------

void PoolObject::OnEnable() {
    // Only copies made by the pool time out; a prefab placed directly in the scene stays active.
    if (pooledCopy_) routine_ = StartCoroutine(ReturnAfterDuration());
}

void PoolObject::OnDisable() {
    // A copy given back early must drop its timer, or the old one could cut short its next use.
    if (routine_) StopCoroutine(routine_);
    routine_ = engine::Coroutine();
}

engine::Routine PoolObject::ReturnAfterDuration() {
    co_yield engine::WaitForSeconds{duration};
    // Cleared before SetActive, which leads to OnDisable: that would otherwise stop this coroutine
    // from within itself.
    routine_ = engine::Coroutine();
    if (gameObject()) gameObject()->SetActive(false);
}

// ---- PoolData -----------------------------------------------------------------------------

PoolManager::PoolData::PoolData(PoolObject* prefab_, engine::Transform* poolRoot) : prefab(prefab_) {
    engine::GameObject* go = engine::GameObject::Create(prefab_->gameObject()->name);
    go->transform()->SetParent(poolRoot, false);
    go->transform()->SetLocalPosition(engine::Vector3::zero);
    go->transform()->SetLocalRotation(engine::Quaternion::identity);
    // Must be set before Rebuild, since Source and MakeCopy return null without a container.
    container = go->transform();
    Rebuild();
}

engine::GameObject* PoolManager::PoolData::Source() {
    // The clone is made once and then kept as the source of later copies.
    if (engine::GameObject* existing = source_.Get()) return existing;
    PoolObject* template_ = prefab.Get();
    engine::Transform* parent = container.Get();
    if (!template_ || !parent) return nullptr;
    // Cloned under an inactive holder: the clone gets no Awake or OnEnable before it is made
    // inactive itself, and the template keeps its own active state.
    engine::GameObject* holder = engine::GameObject::Create("(pool source)");
    holder->SetActive(false);
    holder->transform()->SetParent(parent, false);
    engine::GameObject* clone = engine::Instantiate(template_->gameObject(), holder->transform(), false);
    if (!clone) return nullptr;
    clone->SetActive(false);
    clone->name = template_->gameObject()->name;
    source_ = clone;
    return clone;
}

engine::GameObject* PoolManager::PoolData::MakeCopy() {
    engine::GameObject* source = Source();
    engine::Transform* parent = container.Get();
    if (!source || !parent) return nullptr;
    engine::GameObject* copy = engine::Instantiate(source, parent, false);
    if (!copy) return nullptr;
    copy->name = source->name + "(Clone)";
    // Set while the copy is still inactive, because OnEnable reads it on the first activation.
    if (auto* poolObject = copy->GetComponent<PoolObject>()) poolObject->pooledCopy_ = true;
    return copy;
}

void PoolManager::PoolData::Rebuild() {
    instances.clear();
    PoolObject* template_ = prefab.Get();
    if (!template_) return;
    // With an initCount of 0 or less the pool starts empty and grows on demand.
    for (int i = 0; i < template_->initCount; ++i)
        if (engine::GameObject* copy = MakeCopy()) instances.emplace_back(copy);
}

engine::GameObject* PoolManager::PoolData::Get() {
    if (instances.empty()) {
        Rebuild();
    } else {
        // Runs backwards so that erasing doesn't skip an entry: removing index 1 of three shifts
        // only index 2, which has been looked at already.
        for (size_t i = instances.size(); i-- > 0;) {
            engine::GameObject* go = instances[i].Get();
            if (!go) {
                instances.erase(instances.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!go->activeSelf()) {
                // Moves the copy back under the container, in case it was given another parent
                // while in use.
                if (engine::Transform* parent = container.Get()) go->transform()->SetParent(parent);
                go->SetActive(true);
                return go;
            }
        }
    }
    // Reached when no copy is idle, so the pool has no upper limit; the new copy joins the list
    // for reuse.
    engine::GameObject* copy = MakeCopy();
    if (!copy) return nullptr;
    instances.emplace_back(copy);
    copy->SetActive(true);
    return copy;
}

// ---- PoolManager --------------------------------------------------------------------------

engine::GameObject* PoolManager::Pick(engine::GameObject* prefab) {
    if (!prefab) return nullptr;
    PoolObject* poolObject = prefab->GetComponent<PoolObject>();
    // Added to the prefab itself, so the next Pick finds it there.
    if (!poolObject) poolObject = prefab->AddComponent<PoolObject>();
    return Pick(poolObject);
}

engine::GameObject* PoolManager::Pick(PoolObject* prefab) {
    if (!prefab || !prefab->gameObject()) return nullptr;
    auto it = pool.find(prefab->gameObject()->GetInstanceID());
    PoolData& data = it != pool.end() ? it->second : BuildPool(prefab);
    return data.Get();
}

PoolManager::PoolData& PoolManager::BuildPool(PoolObject* prefab) {
    const int key = prefab->gameObject()->GetInstanceID();
    // emplace doesn't replace an existing entry, so an old pool under this key has to go first.
    pool.erase(key);
    return pool.emplace(key, PoolData(prefab, gameObject()->transform())).first->second;
}

}  // namespace Orvane::Core
