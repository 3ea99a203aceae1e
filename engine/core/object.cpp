#include "engine/core/object.h"

#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct RegistryState {
    std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
    std::vector<uint32_t> freeSlots;
    int nextInstanceId = 1;
    int live = 0;
};

// Never destroyed: caches that hold objects (assets) are torn down at exit after this would be.
RegistryState& Registry() {
    static RegistryState* state = new RegistryState;
    return *state;
}

}  // namespace

Object* ObjectRegistry::Lookup(uint32_t slot, uint32_t generation) noexcept {
    if (slot == 0) return nullptr;
    const auto& slots = Registry().slots;
    if (slot >= slots.size()) return nullptr;
    const Slot& s = slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

int ObjectRegistry::LiveCount() noexcept { return Registry().live; }

void ObjectRegistry::Register(Object* obj) {
    RegistryState& r = Registry();
    uint32_t slot;
    if (!r.freeSlots.empty()) {
        slot = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[slot].object = obj;
    obj->slot_ = slot;
    obj->generation_ = r.slots[slot].generation;
    obj->instanceId_ = r.nextInstanceId++;
    ++r.live;
}

void ObjectRegistry::Unregister(Object* obj) {
    RegistryState& r = Registry();
    if (obj->slot_ == 0) return;
    Slot& s = r.slots[obj->slot_];
    s.object = nullptr;
    ++s.generation;  // every Ref to this slot now reads as none
    if (s.generation == 0) s.generation = 1;
    r.freeSlots.push_back(obj->slot_);
    obj->slot_ = 0;
    --r.live;
}

ENGINE_DEFINE_TYPE(Object, "Object") {}

Object::Object() { ObjectRegistry::Register(this); }

const TypeInfo& Object::GetType() const { return StaticType(); }

Object::~Object() {
    if (!destroyed_) MarkDestroyed();
}

void Object::Release() const noexcept {
    if (--refs_ == 0) delete this;
}

void Object::MarkDestroyed() noexcept {
    if (destroyed_) return;
    destroyed_ = true;
    ObjectRegistry::Unregister(this);
}

void Object::DestroyNow() { MarkDestroyed(); }

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (obj->destroyed_) {
        Debug::LogError("Destroy: the object was already destroyed");
        return;
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        DestroyImmediate(obj);
        return;
    }
    engine->QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (obj->destroyed_) {
        Debug::LogError("DestroyImmediate: the object was already destroyed");
        return;
    }
    if (obj->destroying_) return;  // already being torn down further up the stack
    // Hold the memory until this call is over even if the owner lets go during DestroyNow.
    ObjectPtr<Object> hold(obj);
    obj->destroying_ = true;
    obj->DestroyNow();  // marks the object destroyed, unless it refuses (a Transform alone)
    if (!obj->destroyed_) obj->destroying_ = false;
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!IsAlive(obj)) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;  // assets are never unloaded with scenes anyway
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects or components on them", go);
        return;
    }
    Engine* engine = Engine::Current();
    if (!engine) return;
    Scene* target = engine->persistentScene();
    if (go->scene() == target) return;
    go->MoveToScene(target);
}

}  // namespace engine
