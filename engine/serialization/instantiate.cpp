/*
 * Copies a hierarchy of game objects in passes: list the sources, create their counterparts, link
 * and place the transforms, then copy the fields. The Remap filled in the second pass ties
 * originals to copies, and the field pass uses it to turn references inside the hierarchy towards
 * the copy. The Instantiate overloads for game objects differ only in the arguments they give
 * Copy. Copy needs a current Engine; CopyFields does not ask for one and can be used alone on two
 * objects of one type.
 */
#include "engine/serialization/instantiate.h"

#include <unordered_map>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "engine/serialization/json_fields.h"

namespace engine {

namespace {

using Remap = std::unordered_map<const Object*, Object*>;

// An object with no entry is returned unchanged, so the copy and the original both refer to it.
Object* Mapped(Object* o, const Remap& remap) {
    if (!o) return nullptr;
    auto it = remap.find(o);
    return it == remap.end() ? o : it->second;
}

void CopyValue(const FieldType& type, void* dst, const void* src, const Remap& remap);

// Both sides are collected with the same FieldType, so slot i is the same field in each. The
// source is not const because reflection takes a plain pointer; its values are only read.
void CopyRecord(const FieldType& type, void* dst, void* src, const Remap& remap) {
    auto d = CollectRecordFields(dst, type);
    auto s = CollectRecordFields(src, type);
    for (size_t i = 0; i < d.size() && i < s.size(); ++i) CopyValue(*d[i].type, d[i].ptr, s[i].ptr, remap);
}

void CopyValue(const FieldType& type, void* dst, const void* src, const Remap& remap) {
    switch (type.kind) {
        case FieldKind::Bool: *static_cast<bool*>(dst) = *static_cast<const bool*>(src); return;
        case FieldKind::Int: *static_cast<int*>(dst) = *static_cast<const int*>(src); return;
        case FieldKind::Int64: *static_cast<int64_t*>(dst) = *static_cast<const int64_t*>(src); return;
        case FieldKind::Float: *static_cast<float*>(dst) = *static_cast<const float*>(src); return;
        case FieldKind::Double: *static_cast<double*>(dst) = *static_cast<const double*>(src); return;
        case FieldKind::String: *static_cast<std::string*>(dst) = *static_cast<const std::string*>(src); return;
        case FieldKind::Enum: type.setEnum(dst, type.getEnum(src)); return;
        case FieldKind::Vector2: *static_cast<Vector2*>(dst) = *static_cast<const Vector2*>(src); return;
        case FieldKind::Vector3: *static_cast<Vector3*>(dst) = *static_cast<const Vector3*>(src); return;
        case FieldKind::Vector4: *static_cast<Vector4*>(dst) = *static_cast<const Vector4*>(src); return;
        case FieldKind::Quaternion: *static_cast<Quaternion*>(dst) = *static_cast<const Quaternion*>(src); return;
        case FieldKind::Color: *static_cast<Color*>(dst) = *static_cast<const Color*>(src); return;
        case FieldKind::Value: {
            const Value& v = *static_cast<const Value*>(src);
            if (v.kind() == Value::Kind::Object) *static_cast<Value*>(dst) = Value(Mapped(v.GetObject(), remap));
            else *static_cast<Value*>(dst) = v;
            return;
        }
        case FieldKind::ObjectRef: type.setRef(dst, Mapped(type.getRef(src), remap)); return;
        case FieldKind::Record: CopyRecord(type, dst, const_cast<void*>(src), remap); return;
        case FieldKind::List: {
            size_t n = type.size(src);
            // The destination must have its n elements before at() hands out addresses into it.
            type.resize(dst, n);
            const FieldType& e = type.element();
            for (size_t i = 0; i < n; ++i) CopyValue(e, type.at(dst, i), type.at(const_cast<void*>(src), i), remap);
            return;
        }
        case FieldKind::Event: {
            auto& out = *type.calls(dst);
            // The whole list is assigned first, replacing the old calls, and then each target is
            // remapped in place.
            out = *type.calls(const_cast<void*>(src));
            for (PersistentCall& c : out) c.target = Ref<Object>(Mapped(c.target.Get(), remap));
            return;
        }
    }
}

// Lists a parent before its children with the start object first; Copy relies on that order to
// find each parent's copy and to treat index 0 as the root.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) Collect(c->gameObject(), out);
}

GameObject* Copy(GameObject* original, Transform* parent, bool usePose, Vector3 position, Quaternion rotation,
                 bool worldPositionStays, Remap* remapOut = nullptr) {
    Engine* engine = Engine::Current();
    if (!engine) {
        Debug::LogError("Instantiate needs a running engine");
        return nullptr;
    }
    if (!IsAlive(original)) {
        Debug::LogError("Instantiate: the object to copy is none or destroyed");
        return nullptr;
    }
    // A parent decides the scene, then the active scene, then the original's own. The template
    // store is refused as a destination, so a template can be copied only when a parent or an
    // active scene supplies another scene.
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    if (!scene) scene = original->scene();
    if (!scene || scene->isTemplateStore()) {
        Debug::LogError("Instantiate: there is no scene to put the copy in");
        return nullptr;
    }

    std::vector<GameObject*> sources;
    Collect(original, sources);
    Remap remap;
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    std::vector<std::pair<Object*, Object*>> componentPairs;

    // From here to EndConstruction nothing returns early. The copies wake in that call, by which
    // time they are linked, placed and hold remapped fields; waking them sooner would show Awake a
    // half-built hierarchy.
    engine->BeginConstruction();
    for (GameObject* src : sources) {
        GameObject* dst =
            GameObject::CreateIn(scene, src == original ? src->name + "(Clone)" : src->name, src->activeSelf());
        dst->SetTag(src->tag());
        dst->layer = src->layer;
        dst->navigationStatic = src->navigationStatic;
        remap[src] = dst;
        remap[src->transform()] = dst->transform();
        copies.push_back(dst);
        for (const auto& c : src->components()) {
            // CreateIn has already given the copy a transform, mapped above, so making another
            // would double it.
            if (c.get() == src->transform() || c->IsDestroyed()) continue;
            Component* made =
                dst->AttachComponent(static_cast<Component*>(c->GetType().Create()), c->GetType().Callbacks());
            if (!made) continue;
            if (auto* sb = dynamic_cast<Behaviour*>(c.get()))
                if (!sb->enabled()) static_cast<Behaviour*>(made)->SetEnabled(false);
            remap[c.get()] = made;
            componentPairs.emplace_back(made, c.get());
        }
    }
    // Hierarchy and local placement as in the original.
    for (size_t i = 0; i < sources.size(); ++i) {
        Transform* st = sources[i]->transform();
        Transform* dt = copies[i]->transform();
        // The root is left out because its parent has no entry in the map; each later object's
        // parent was handled earlier in the list.
        if (i > 0) dt->SetParent(static_cast<Transform*>(remap[st->parent()]), false);
        dt->SetLocalPosition(st->localPosition());
        dt->SetLocalRotation(st->localRotation());
        dt->SetLocalScale(st->localScale());
    }
    Transform* root = copies.front()->transform();
    if (parent) {
        // The local placement is kept: under a parent at (10, 0, 0), an original with local
        // position (2, 0, 0) lands at world (12, 0, 0) if the parent is neither turned nor scaled.
        // A given pose, or the original's when worldPositionStays is set, then replaces position
        // and rotation in world space.
        root->SetParent(parent, false);
        if (usePose) {
            root->SetPosition(position);
            root->SetRotation(rotation);
        } else if (worldPositionStays) {
            root->SetPosition(original->transform()->position());
            root->SetRotation(original->transform()->rotation());
        }
    } else {
        // With no parent, local is world, so the original's world values are used: a child at
        // local (2, 0, 0) under a plain parent at (10, 0, 0) is copied to (12, 0, 0), not to (2,
        // 0, 0).
        root->SetLocalPosition(usePose ? position : original->transform()->position());
        root->SetLocalRotation(usePose ? rotation : original->transform()->rotation());
        root->SetLocalScale(original->transform()->lossyScale());
    }
    // Fields wait until the counterparts exist, since a component may refer to one that comes
    // later in the list.
    for (auto& [dst, src] : componentPairs) CopyFields(*dst, *src, remap);
    if (remapOut) *remapOut = remap;  // before the copies wake, which may destroy some of them
    engine->EndConstruction(copies);
    return copies.front();
}

}  // namespace

void CopyFields(Object& destination, Object& source, const Remap& remap) {
    auto d = CollectFields(destination);
    auto s = CollectFields(source);
    // Slots are paired by index, which is only sure to mean the same field when both objects have
    // the very same TypeInfo; a derived type is refused too.
    if (&destination.GetType() != &source.GetType()) {
        Debug::LogError("CopyFields: " + destination.GetType().Name() + " and " + source.GetType().Name() + " differ");
        return;
    }
    for (size_t i = 0; i < d.size() && i < s.size(); ++i) CopyValue(*d[i].type, d[i].ptr, s[i].ptr, remap);
}

GameObject* Instantiate(GameObject* original) { return Copy(original, nullptr, false, {}, {}, false); }
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation) {
    return Copy(original, nullptr, true, position, rotation, false);
}
GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    return Copy(original, parent, false, {}, {}, worldPositionStays);
}
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return Copy(original, parent, true, position, rotation, false);
}

Object* InstantiateContaining(Object* member) {
    GameObject* go = dynamic_cast<GameObject*>(member);
    if (!go)
        if (auto* component = dynamic_cast<Component*>(member)) go = component->gameObject();
    if (!IsAlive(go)) {
        Debug::LogError("Instantiate: the object to copy is none or destroyed");
        return nullptr;
    }
    Transform* root = go->transform();
    while (root->parent()) root = root->parent();
    Remap remap;
    if (!Copy(root->gameObject(), nullptr, false, {}, {}, false, &remap)) return nullptr;
    auto it = remap.find(member);
    // Awake code may have destroyed the counterpart by now, so being in the map is not enough.
    if (it == remap.end() || !IsAlive(it->second)) return nullptr;
    return it->second;
}

}  // namespace engine
