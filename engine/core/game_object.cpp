/*
 * Runs the life of a scene object: creation, attached components, activation, destruction,
 * messages by method name and lookups. The effective state activeInHierarchy_ is cached from the
 * object's own flag and its parent's, and is updated for a whole subtree before the callbacks of
 * that change run. Behaviour flags such as awoken_ and activeEnabled_ are set before the matching
 * callback, so a nested call does not repeat it. Callbacks may reshape the hierarchy, so
 * activation and message delivery work on owning copies of the component lists and recheck state.
 * Objects in a template store stay out of the tag index and get no activation callbacks.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_DEFINE_TYPE(GameObject, "GameObject") { type.Method("SetActive", &GameObject::SetActive); }

GameObject* GameObject::Create(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Debug::LogError("GameObject::Create needs a running engine");
        return nullptr;
    }
    return CreateIn(engine->DefaultScene(), name, true);
}

GameObject* GameObject::CreateIn(Scene* scene, std::string_view name, bool active) {
    Engine* engine = Engine::Current();
    if (!engine || !scene) return nullptr;
    auto* go = new GameObject();
    go->name = std::string(name);
    go->activeSelf_ = active;
    scene->AddObject(go);  // the scene owns it from here
    scene->AddRoot(go);
    // Attached like other components, so components_ owns the Transform and transform_ is only a
    // shortcut to it.
    go->transform_ = static_cast<Transform*>(go->AttachComponent(new Transform(), 0));
    if (scene->isTemplateStore()) return go;  // templates are never active nor searched
    engine->TagAdd(go);
    // Set directly, without UpdateActiveInHierarchy: a new root has no parent or children to
    // consider, so its own flag decides.
    go->activeInHierarchy_ = active;
    return go;
}

GameObject::~GameObject() {
    // A negative tagSlot_ means the object has no index entry. The index holds raw pointers, so an
    // entry must not outlive its object.
    if (Engine* e = Engine::Current(); e && tagSlot_ >= 0) e->TagRemove(this);
}

void GameObject::SetTag(std::string_view tag) {
    if (tag_ == tag) return;
    Engine* e = Engine::Current();
    // TagRemove is given only the object, so it runs while tag_ still holds the old tag; TagAdd
    // below then sees the new one.
    if (e && tagSlot_ >= 0) e->TagRemove(this);
    tag_ = std::string(tag);
    if (e && !IsDestroyed() && !(scene_ && scene_->isTemplateStore())) e->TagAdd(this);
}

Component* GameObject::AttachComponent(Component* component, uint32_t callbacks) {
    if (!component) return nullptr;
    // Ownership is taken before the first check that can refuse the component, so a refused one is
    // released on return.
    ObjectPtr<Component> owned(component);
    if (IsDestroyed()) {
        Debug::LogError("Cannot add a component to a destroyed game object");
        return nullptr;
    }
    component->gameObject_ = this;
    components_.push_back(owned);
    auto* b = dynamic_cast<Behaviour*>(component);
    Engine* engine = Engine::Current();
    if (!b || !engine) return component;
    b->callbacks_ = callbacks;
    if (scene_ && scene_->isTemplateStore()) return component;
    engine->RegisterBehaviour(b);
    // On an inactive object awoken_ stays false, and UpdateActiveInHierarchy runs Awake at the
    // first activation. While the engine is constructing, no callback runs from here.
    if (activeInHierarchy_ && !engine->isConstructing()) {
        b->awoken_ = true;
        try {
            b->Awake();
        } catch (const std::exception& e) {
            Debug::LogException(e, b);
        }
        // Awake may have disabled or destroyed the component or deactivated the object. It may
        // also have toggled the object off and on, in which case the nested update already called
        // OnEnable and set activeEnabled_.
        if (b->enabled_ && !b->IsDestroyed() && activeInHierarchy_ && !b->activeEnabled_) {
            b->activeEnabled_ = true;
            try {
                b->OnEnable();
            } catch (const std::exception& e) {
                Debug::LogException(e, b);
            }
            engine->QueueStart(b);
        }
    }
    return component;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.IsComponent() || type.IsAbstract()) {
        Debug::LogError("AddComponent: " + type.FullName() + " is not a component type that can be created", this);
        return nullptr;
    }
    // A second Transform would sit in components_ while transform_ and the hierarchy kept using
    // the first.
    if (type.IsA(Transform::StaticType())) {
        Debug::LogError("AddComponent: a game object has exactly one Transform", this);
        return nullptr;
    }
    return AttachComponent(static_cast<Component*>(type.Create()), type.Callbacks());
}

// The first match in attach order wins, and derived types match too. Destroyed components can
// still be in the list, hence the check.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (!c->IsDestroyed() && c->GetType().IsA(type)) return c.get();
    return nullptr;
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // Erasing may drop the last other reference; this one keeps the component alive until Bury has
    // its own.
    ObjectPtr<Component> hold = *it;
    components_.erase(it);
    if (Engine* e = Engine::Current()) e->Bury(ObjectPtr<Object>(hold.get()));
}

namespace detail {

const std::vector<ObjectPtr<Component>>* ComponentListOf(const GameObject* go) {
    return go ? &go->components() : nullptr;
}

// Depth first: the object's own components, then each child's subtree in order. cast returns null
// for a component that does not match. An inactive object ends the search of its branch, since
// everything below it is inactive as well.
void* FindComponentInChildren(const GameObject* go, bool includeInactive, void* (*cast)(Component*)) {
    if (!go || (!includeInactive && !go->activeInHierarchy())) return nullptr;
    for (const auto& c : go->components())
        if (!c->IsDestroyed())
            if (void* t = cast(c.get())) return t;
    for (Transform* child : go->transform()->children())
        if (void* t = FindComponentInChildren(child->gameObject(), includeInactive, cast)) return t;
    return nullptr;
}

// Starts at the object itself and goes up to the root; inactive objects are searched too.
void* FindComponentInParent(const GameObject* go, void* (*cast)(Component*)) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (!c->IsDestroyed())
                if (void* r = cast(c.get())) return r;
    return nullptr;
}

}  // namespace detail

// ---- activation ---------------------------------------------------------------------------

void GameObject::SetActive(bool value) {
    if (IsDestroyed() || activeSelf_ == value) {
        activeSelf_ = value;
        return;
    }
    activeSelf_ = value;
    Transform* parent = transform_->parent();
    // A root counts as having an active parent, so its own flag alone decides.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    if (scene_ && scene_->isTemplateStore()) return;
    bool now = parentActive && activeSelf_;
    // If this object's state stays the same, so does everything below it. Example: activeSelf_
    // turns true under an inactive parent, so now is false, equal to the cached false, and no
    // callback runs.
    if (now == activeInHierarchy_) return;
    Engine* engine = Engine::Current();
    // Collect the subtree whose state changes first: callbacks may reshape the hierarchy.
    std::vector<ObjectPtr<GameObject>> changed;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go != this && !go->activeSelf_) continue;  // stays inactive either way
        changed.emplace_back(go);
        auto& kids = go->transform_->children_;
        // Pushed in reverse so the first child is popped first: for children A and B, A and its
        // whole subtree come before B, and parents come before children.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // All flags change before the first callback, so a callback sees the whole subtree in its new
    // state.
    for (auto& go : changed) go->activeInHierarchy_ = now;
    if (!engine || engine->isConstructing()) return;
    for (auto& go : changed) {
        // An earlier callback may have switched this object back; that nested update has already
        // run the callbacks it needed.
        if (go->IsDestroyed() || go->activeInHierarchy_ != now) continue;
        // Awake or OnEnable may add components, which would invalidate iteration over components_.
        // AttachComponent wakes those itself, as the object already counts as active.
        std::vector<ObjectPtr<Component>> comps = go->components_;
        for (auto& c : comps) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || b->IsDestroyed()) continue;
            if (now) {
                // A callback of an earlier component deactivated the object, so the remaining ones
                // must not be enabled.
                if (!go->activeInHierarchy_) break;
                // Awake runs once in a behaviour's life, OnEnable at each activation. A throwing
                // Awake still counts as done.
                if (!b->awoken_) {
                    b->awoken_ = true;
                    try {
                        b->Awake();
                    } catch (const std::exception& e) {
                        Debug::LogException(e, b);
                    }
                }
                if (b->enabled_ && !b->activeEnabled_ && !b->IsDestroyed() && go->activeInHierarchy_) {
                    b->activeEnabled_ = true;
                    try {
                        b->OnEnable();
                    } catch (const std::exception& e) {
                        Debug::LogException(e, b);
                    }
                    // A behaviour that has not started is queued for Start; one that has resumes
                    // updates at once, unless OnEnable led to it being disabled again.
                    if (!b->started_) engine->QueueStart(b);
                    else if (b->activeEnabled_) b->updatable_ = true;
                }
            } else {
                if (b->activeEnabled_) {
                    b->activeEnabled_ = false;
                    b->updatable_ = false;
                    try {
                        b->OnDisable();
                    } catch (const std::exception& e) {
                        Debug::LogException(e, b);
                    }
                }
                // Outside the activeEnabled_ test, so work scheduled by a behaviour that was
                // already disabled stops too.
                engine->scheduler().StopAll(b);
            }
        }
    }
}

// ---- destruction --------------------------------------------------------------------------

void GameObject::DestroyNow() {
    // Children first, each subtree before the next sibling: the order is gathered by an explicit
    // stack, since hierarchies may be deeper than the call stack.
    struct Frame {
        GameObject* go;
        std::vector<Transform*> kids;
        size_t next = 0;
    };
    // Returns a copy, so the walk does not depend on later changes to children_.
    auto kidsOf = [](GameObject* go) { return go->transform_ ? go->transform_->children_ : std::vector<Transform*>{}; };
    std::vector<ObjectPtr<GameObject>> order;
    std::vector<Frame> stack;
    destroying_ = true;
    stack.push_back({this, kidsOf(this)});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.kids.size()) {
            // An object is recorded once its children are exhausted. A root with children A
            // (holding A1) and B gives A1, A, B, root. The destroying_ mark keeps an object from
            // being gathered twice.
            GameObject* cg = top.kids[top.next++]->gameObject();
            if (cg && !cg->IsDestroyed() && !cg->IsBeingDestroyed()) {
                cg->destroying_ = true;
                // push_back may move the frames, so top must not be used after this.
                stack.push_back({cg, kidsOf(cg)});
            }
            continue;
        }
        order.emplace_back(top.go);
        stack.pop_back();
    }
    // A callback of an earlier object may already have destroyed a later one; order keeps it alive
    // for this check.
    for (auto& go : order)
        if (!go->IsDestroyed()) go->DestroySelf();
}

void GameObject::DestroySelf() {
    Engine* engine = Engine::Current();
    // Removal from the scene below may drop the last other reference while this method is still
    // running.
    ObjectPtr<GameObject> hold(this);
    // OnDisable for every enabled behaviour, then OnDestroy, in component order.
    std::vector<ObjectPtr<Component>> comps = components_;
    for (auto& c : comps) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && !b->IsDestroyed() && b->activeEnabled_) {
            b->activeEnabled_ = false;
            b->updatable_ = false;
            try {
                b->OnDisable();
            } catch (const std::exception& e) {
                Debug::LogException(e, b);
            }
        }
    }
    // A second pass, so each OnDisable has run before the first component is destroyed.
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        c->destroying_ = true;
        c->OnComponentDestroy();
        c->MarkDestroyed();
    }
    // Components added by OnDestroy callbacks die too.
    for (auto& c : components_)
        if (!c->IsDestroyed()) {
            c->OnComponentDestroy();
            c->MarkDestroyed();
        }
    if (engine) engine->TagRemove(this);
    if (transform_) transform_->DetachFromParent();
    MarkDestroyed();
    if (scene_) {
        // The local copy keeps the scene at hand for both calls, even if the first resets scene_.
        Scene* s = scene_;
        s->RemoveRoot(this);
        s->RemoveObject(this);
    }
    if (engine)
        for (auto& c : components_) engine->Bury(ObjectPtr<Object>(c.get()));
}

// ---- messages -----------------------------------------------------------------------------

int GameObject::Deliver(std::string_view method, const Value& arg, bool hasArg) {
    int receivers = 0;
    std::vector<ObjectPtr<Component>> comps = components_;
    for (auto& c : comps) {
        if (c->IsDestroyed()) continue;
        const MethodInfo* m = c->GetType().FindMethod(method);
        if (!m) continue;
        // Counted before the call, so a receiver that throws still counts and no missing-receiver
        // error follows.
        ++receivers;
        try {
            m->invoke(*c, hasArg ? arg : Value());
        } catch (const std::exception& e) {
            Debug::LogException(e, c.get());
        }
    }
    return receivers;
}

void GameObject::SendMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
    if (IsDestroyed()) return;
    int n = Deliver(method, arg, true);
    if (n == 0 && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessage " + std::string(method) + " has no receiver!", this);
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& arg, SendMessageOptions options) {
    int n = 0;
    // The parent is read after delivery, so a receiver that reparents its object changes the rest
    // of the walk.
    for (Transform* t = transform_; t; t = t->parent()) n += t->gameObject()->Deliver(method, arg, true);
    if (n == 0 && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("SendMessageUpwards " + std::string(method) + " has no receiver!", this);
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg, SendMessageOptions options) {
    int n = 0;
    std::vector<ObjectPtr<GameObject>> order;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        // An inactive child is skipped with its whole subtree, but the starting object receives
        // the message even when inactive.
        if (!go->activeInHierarchy_ && go != this) continue;
        order.emplace_back(go);
        auto& kids = go->transform_->children_;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Receivers are fixed before the first delivery: children added meanwhile get nothing, and
    // destroyed objects are skipped.
    for (auto& go : order)
        if (!go->IsDestroyed()) n += go->Deliver(method, arg, true);
    if (n == 0 && options == SendMessageOptions::RequireReceiver)
        Debug::LogError("BroadcastMessage " + std::string(method) + " has no receiver!", this);
}

// ---- lookups ------------------------------------------------------------------------------

GameObject* GameObject::Find(std::string_view name) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    auto slash = name.find('/');
    for (Scene* scene : engine->LoadedScenes()) {
        if (slash != std::string_view::npos) {
            // A leading slash is optional, as paths start at a root either way.
            // "/Level/Door/Handle" gives first "Level" and rest "Door/Handle", which the root's
            // Transform resolves.
            bool rooted = slash == 0;
            std::string_view path = rooted ? name.substr(1) : name;
            auto first = path.substr(0, path.find('/'));
            auto rest = path.find('/') == std::string_view::npos ? std::string_view{} : path.substr(path.find('/') + 1);
            for (GameObject* root : scene->roots_) {
                if (!root || root->name != first) continue;
                Transform* t = rest.empty() ? root->transform_ : root->transform_->Find(rest);
                // An inactive or missing match does not end the search; another root of the same
                // name is tried, then the next scene.
                if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
            }
            continue;
        }
        for (const auto& go : scene->objects_)
            if (go && !go->IsDestroyed() && go->activeInHierarchy_ && go->name == name) return go.get();
    }
    return nullptr;
}

// The reference is to the live index, so changing tags or destroying objects while iterating over
// it can invalidate the loop. Without an engine the shared empty list is returned.
const std::vector<GameObject*>& GameObject::TaggedObjects(std::string_view tag) {
    static const std::vector<GameObject*> none;
    Engine* engine = Engine::Current();
    return engine ? engine->Tagged(tag) : none;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : TaggedObjects(tag))
        if (go->activeInHierarchy_ && !go->IsDestroyed()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : TaggedObjects(tag))
        if (go->activeInHierarchy_ && !go->IsDestroyed()) out.push_back(go);
    return out;
}

void GameObject::MoveToScene(Scene* target) {
    if (!target || IsDestroyed() || target == scene_) return;
    if (transform_->parent()) {
        Debug::LogError("Only root game objects can move to another scene", this);
        return;
    }
    Scene* from = scene_;
    std::vector<GameObject*> subtree{this};
    // Indexed because push_back may reallocate subtree; the loop also visits the children it
    // appends until the whole hierarchy is listed.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform_->children_) subtree.push_back(c->gameObject());
    from->RemoveRoot(this);
    for (GameObject* go : subtree) {
        // Between leaving one scene and joining the other no scene owns the object, so this
        // reference keeps it alive.
        ObjectPtr<GameObject> hold(go);
        from->RemoveObject(go);
        target->AddObject(go);
    }
    // Only the moved object becomes a root; its descendants stay attached to their parents.
    target->AddRoot(this);
}

}  // namespace engine
