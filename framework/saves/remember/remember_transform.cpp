// Remembered transform: recorded on save, restored (the chosen parts only) on load.
#include "framework/saves/remember/remember_transform.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/transform.h"

namespace Orvane::Core {

// Copies the object's transform into a record when the manager saves, and writes it back when a
// record arrives. A save captures position, rotation and scale whatever the three remember flags
// say. The flags are consulted only on load, so switching one off still leaves that part in the
// save.
ENGINE_DEFINE_TYPE(RememberTransform, "Orvane.Core.RememberTransform") {}

namespace {
// The scale as the variables show vectors: "(1.0, 2.0, 3.0)".
std::string ScaleText(engine::Vector3 v) { return engine::Format("({0:F1}, {1:F1}, {2:F1})", v.x, v.y, v.z); }
}  // namespace

std::shared_ptr<SaveRecord> RememberTransform::GetSaveData() {
    engine::Transform* t = transform();
    auto memory = std::make_shared<Memory>();
    memory->position = t->position();
    memory->rotation = t->rotation();
    memory->scale = t->localScale();
    engine::Debug::Log("Saving data: " + ScaleText(memory->scale));
    return memory;
}

void RememberTransform::OnLoad(const std::shared_ptr<SaveRecord>& record) {
    auto* memory = dynamic_cast<Memory*>(record.get());
    if (!memory || isDestroyed) return;
    engine::Debug::Log("On Load Memory Transform: " + ScaleText(memory->scale));
    engine::Transform* t = transform();
    if (rememberPosition) t->SetPosition(memory->position);
    if (rememberRotation) {
        // A hand-edited or damaged record must not turn the object's rotation into NaN.
        const engine::Quaternion& q = memory->rotation;
        const float norm = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (std::isfinite(norm) && norm > 1e-6f)
            t->SetRotation(engine::Quaternion(q.x / norm, q.y / norm, q.z / norm, q.w / norm));
        else
            engine::Debug::LogWarning(
                "RememberTransform: the stored rotation of " + gid + " is not a rotation; it is left as it is", this);
    }
    if (rememberScale) t->SetLocalScale(memory->scale);
}

}  // namespace Orvane::Core
