/*
 * Keeps the local position, rotation and scale as the stored state and derives world values from
 * them on demand. A local setter writes its value and calls MarkDirty, which flags the subtree;
 * position(), rotation() and lossyScale() first call UpdateWorld, which refills the cache from the
 * topmost dirty ancestor down. World setters convert through the parent and end in the local
 * setters. Both halves rely on one invariant: below a dirty transform everything is dirty too.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

ENGINE_DEFINE_TYPE(Transform, "Transform") {}

namespace {
// An axis scaled to about zero inverts to 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25).
// Points on a flattened axis therefore map back to local 0.
Vector3 SafeInverseScale(Vector3 s) {
    auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

namespace {
uint64_t g_transformChanges = 0;
}

uint64_t Transform::ChangeCount() noexcept { return g_transformChanges; }

void Transform::MarkDirty() {
    // Counted before the early return, so moving an already dirty transform still shows up in
    // ChangeCount.
    ++g_transformChanges;
    hasChanged = true;
    if (worldDirty_) return;  // a dirty transform's descendants are dirty already
    // By an explicit stack: hierarchies may be deeper than the call stack.
    std::vector<Transform*> pending{this};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        t->hasChanged = true;
        // Its own subtree is dirty by the invariant, so the walk stops here.
        if (t->worldDirty_) continue;
        t->worldDirty_ = true;
        for (Transform* c : t->children_) pending.push_back(c);
    }
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // The dirty ancestors, nearest first, then computed from the top down without recursion.
    std::vector<const Transform*> chain;
    // The first clean ancestor ends the walk: nothing above it can be dirty, and its cached values
    // are valid.
    for (const Transform* t = this; t && t->worldDirty_; t = t->parent_) chain.push_back(t);
    // Parents come first because each child reads its parent's cached rotation and scale;
    // TransformPoint needs no cache, as it works from local values.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        if (const Transform* p = t->parent_) {
            t->worldPosition_ = p->TransformPoint(t->localPosition_);
            t->worldRotation_ = Quaternion::Normalize(p->worldRotation_ * t->localRotation_);
            // Multiplied per axis, ignoring rotation: parent (2, 1, 1) and child (3, 1, 1) give
            // (6, 1, 1). Under a rotated, unevenly scaled parent this is only an approximation.
            t->worldScale_ = Vector3::Scale(p->worldScale_, t->localScale_);
        } else {
            t->worldPosition_ = t->localPosition_;
            t->worldRotation_ = t->localRotation_;
            t->worldScale_ = t->localScale_;
        }
        t->worldDirty_ = false;
    }
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetLocalPosition(Vector3 v) {
    localPosition_ = v;
    MarkDirty();
    hasChanged = true;
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = Quaternion::Normalize(q);
    MarkDirty();
    hasChanged = true;
}
void Transform::SetLocalScale(Vector3 v) {
    localScale_ = v;
    MarkDirty();
    hasChanged = true;
}

void Transform::SetPosition(Vector3 v) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(v) : v); }

// World rotation is parent * local, so the local one is the parent's inverse times the world one.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// These walk the ancestors in loops, not by recursion: hierarchies may be deeper than the stack.
Vector3 Transform::TransformPoint(Vector3 p) const {
    // Each level scales, rotates, then moves, from this transform out to the root. With scale 2,
    // no rotation and local position (1, 0, 0), the point (3, 0, 0) becomes (7, 0, 0).
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localRotation_ * Vector3::Scale(t->localScale_, p) + t->localPosition_;
    return p;
}

Vector3 Transform::TransformVector(Vector3 v) const {
    // Positions are left out, since a vector has no origin to move.
    for (const Transform* t = this; t; t = t->parent_) v = t->localRotation_ * Vector3::Scale(t->localScale_, v);
    return v;
}

namespace {
std::vector<const Transform*> AncestorsFromRoot(const Transform* t) {
    std::vector<const Transform*> chain;
    for (; t; t = t->parent()) chain.push_back(t);
    return {chain.rbegin(), chain.rend()};
}
}  // namespace

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes TransformPoint from the root inwards, each level's steps in reverse order: (7 - 1) /
    // 2 gives back 3.
    for (const Transform* t : AncestorsFromRoot(this))
        p = Vector3::Scale(SafeInverseScale(t->localScale_),
                           Quaternion::Inverse(t->localRotation_) * (p - t->localPosition_));
    return p;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    for (const Transform* t : AncestorsFromRoot(this))
        v = Vector3::Scale(SafeInverseScale(t->localScale_), Quaternion::Inverse(t->localRotation_) * v);
    return v;
}

void Transform::Translate(Vector3 t, Space relativeTo) {
    // In Self space only the rotation is applied to t, so the distance moved does not depend on
    // scale.
    if (relativeTo == Space::World) SetPosition(position() + t);
    else SetPosition(position() + TransformDirection(t));
}

void Transform::Translate(Vector3 t, const Transform* relativeTo) {
    if (relativeTo) SetPosition(position() + relativeTo->TransformDirection(t));
    else Translate(t, Space::World);
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion r = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Only the offset from the point is turned: position (3, 0, 0) around (1, 0, 0) by 180 degrees
    // about y ends at (-1, 0, 0). SetPosition leaves the local rotation alone, so the next line
    // still reads the old orientation.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

// ---- hierarchy ----------------------------------------------------------------------------

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds", gameObject());
        return nullptr;
    }
    return children_[index];
}

// Takes one path segment per pass. An empty path returns this transform, and so a trailing slash
// is harmless: "a/" finds "a".
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first match in sibling order wins without backtracking: if it lacks the next
        // segment, a later sibling of the same name is not tried.
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject()->scene()) {
        s->CompactRoots();
        return gameObject()->rootIndex_;
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // The index applies to the list without the item: moving a to 1 in [a, b, c] leaves [b,
        // c], then gives [b, a, c].
        int i = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + i, item);
    };
    if (parent_) {
        move(parent_->children_, this);
    } else if (Scene* s = gameObject()->scene()) {
        s->CompactRoots();
        move(s->roots_, gameObject());
        // GetSiblingIndex reads rootIndex_ for roots, so it must follow the new order.
        for (size_t i = 0; i < s->roots_.size(); ++i) s->roots_[i]->rootIndex_ = static_cast<int>(i);
    }
}

// Relies on the clamp in SetSiblingIndex to land at the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::DetachFromParent() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go || go->IsDestroyed() || newParent == parent_) return;
    if (newParent && (newParent->IsDestroyed() || newParent->gameObject()->IsDestroyed())) {
        Debug::LogError("SetParent: the new parent was destroyed", go);
        return;
    }
    // A leaf can only be its own ancestor: loads attach leaves, and skip the walk to the root.
    if (newParent && (newParent == this || (!children_.empty() && newParent->IsChildOf(this)))) {
        Debug::LogError("SetParent: cannot parent '" + go->name + "' under itself or one of its children", go);
        return;
    }
    Vector3 pos, scale;
    Quaternion rot;
    // Read before any relinking, because the old ancestors define these world values.
    if (worldPositionStays) {
        pos = position();
        rot = rotation();
        scale = lossyScale();
    }

    Scene* oldScene = go->scene();
    if (parent_) DetachFromParent();
    else if (oldScene) oldScene->RemoveRoot(go);

    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
        // A child lives in its parent's scene.
        Scene* target = newParent->gameObject()->scene();
        if (target && target != oldScene) {
            std::vector<GameObject*> subtree{go};
            // The list grows while it is walked, hence the index loop; parents end up ahead of
            // their children.
            for (size_t i = 0; i < subtree.size(); ++i)
                for (Transform* c : subtree[i]->transform()->children_) subtree.push_back(c->gameObject());
            for (GameObject* g : subtree) {
                // Holds a reference so that leaving the old scene cannot release the object before
                // the new one takes it.
                ObjectPtr<GameObject> hold(g);
                if (oldScene) oldScene->RemoveObject(g);
                target->AddObject(g);
            }
        }
    } else if (oldScene) {
        oldScene->AddRoot(go);
    }
    // Cleared so MarkDirty does not return early: the children get hasChanged even if this
    // transform was already dirty.
    worldDirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        if (parent_) {
            // Fields are written directly, followed by a single MarkDirty, and solved against the
            // new parent: world scale 6 under a parent scale of 2 becomes local 3.
            localPosition_ = parent_->InverseTransformPoint(pos);
            localRotation_ = Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * rot);
            Vector3 ps = parent_->lossyScale();
            localScale_ = Vector3::Scale(SafeInverseScale(ps), scale);
        } else {
            localPosition_ = pos;
            localRotation_ = rot;
            localScale_ = scale;
        }
        worldDirty_ = false;
        MarkDirty();
    }
    // A root counts as having an active parent.
    bool parentActive = parent_ ? parent_->gameObject()->activeInHierarchy() : true;
    go->UpdateActiveInHierarchy(parentActive);
}

}  // namespace engine
