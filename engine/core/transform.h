// Position, rotation and scale of a game object, and the parent/child hierarchy.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
    ENGINE_OBJECT(Transform, Component)
public:
    Transform() = default;

    Transform* parent() const noexcept { return parent_; }
    // Refused with an error when it would make the object its own ancestor.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    const std::vector<Transform*>& children() const noexcept { return children_; }
    int childCount() const noexcept { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;  // a child by name, or a "a/b/c" path
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 localPosition() const noexcept { return localPosition_; }
    Quaternion localRotation() const noexcept { return localRotation_; }
    Vector3 localScale() const noexcept { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 v);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 v);
    void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 v);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(Vector3 v) { SetRotation(Quaternion::LookRotation(v)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Translate(Vector3 translation, const Transform* relativeTo);
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up);
    void LookAt(const Transform* target, Vector3 worldUp = Vector3::up);

    // True once something moved the transform since the flag was last cleared.
    bool hasChanged = false;

    // Counts every change to any transform of the process: systems that mirror transforms
    // (physics) skip their sync when it has not moved since they last looked.
    static uint64_t ChangeCount() noexcept;

private:
    friend class GameObject;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};

    mutable bool worldDirty_ = true;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace engine
