/*
 * Plays the opening and closing of a message from hashed parameter ids. SetTrigger and SetBool
 * only choose a target of 0 or 1, Update moves the visibility toward it, and Apply turns the
 * visibility into alpha, raycast blocking and scale. Awake sets the target afresh, so triggers
 * count only after it has run.
 */
#include "framework/messages/message_animator.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/math/mathf.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"

namespace Orvane::Messages {

ENGINE_DEFINE_TYPE(MessageAnimator, "Orvane.Messages.MessageAnimator") {}

int MessageAnimator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // The cast gives bytes above 127 the same value whether char is signed or not, which keeps the
    // ids equal across platforms.
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return static_cast<int>(hash);
}

void MessageAnimator::SetTrigger(int id) {
    static const int SHOW = StringToHash("Show");
    static const int HIDE = StringToHash("Hide");
    static const int CLOSE = StringToHash("Close");
    if (id == SHOW) target_ = 1;
    else if (id == HIDE || id == CLOSE) target_ = 0;
}

void MessageAnimator::SetBool(int id, bool value) {
    static const int IS_OPEN = StringToHash("IsOpen");
    if (id == IS_OPEN) target_ = value ? 1.0f : 0.0f;
}

void MessageAnimator::Awake() {
    // Taken before the first Apply, which overwrites the local scale with a multiple of it.
    baseScale_ = transform()->localScale();
    target_ = showOnAwake ? 1.0f : 0.0f;
    visibility_ = 0;
    Apply();
}

void MessageAnimator::Update() {
    if (visibility_ == target_) return;
    // Real time: messages fade at the same pace in slow motion and in a paused game.
    const float step = fadeTime > 0 ? engine::Time::unscaledDeltaTime() / fadeTime : 1.0f;
    // With a fadeTime of 0.2 a frame of 0.05 s moves the visibility by 0.25, so a full fade takes
    // four such frames.
    visibility_ = engine::Mathf::MoveTowards(visibility_, target_, step);
    Apply();
}

void MessageAnimator::Apply() {
    if (auto* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        group->alpha = visibility_;
        group->blocksRaycasts = visibility_ > 0.5f;
    }
    // Eased, so that the grow settles softly.
    const float eased = 1 - (1 - visibility_) * (1 - visibility_);
    // At visibility 0.5 the eased value is 0.75, and a hiddenScale of 0.85 gives 0.85 + 0.15 *
    // 0.75 = 0.9625 of the base scale.
    transform()->SetLocalScale(baseScale_ * (hiddenScale + (1 - hiddenScale) * eased));
}

}  // namespace Orvane::Messages
