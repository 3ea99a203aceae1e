/*
 * Keeps one message panel under the manager. OnCreate makes it from the settings' prefab or the
 * fallback resource and remembers its animator and text, which ShowText fills and opens. HideText
 * only clears MESSAGE_STATE_OPEN and starts a delayed check that closes the panel if the flag is
 * still clear, so a message shown in between keeps it open.
 */
#include "framework/messages/simple_message_manager.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/serialization/instantiate.h"
#include "framework/catalogue/event_system/event_system_manager.h"
#include "framework/core/databases.h"

namespace Orvane::Messages {

ENGINE_DEFINE_TYPE(SimpleMessageManager, "Orvane.Messages.SimpleMessageManager") {}

void SimpleMessageManager::OnCreate() {
    if (auto* events = Orvane::Core::EventSystemManager::Instance()) events->Wakeup();
    ANIMATOR_HASH_SHOW = MessageAnimator::StringToHash("Show");
    ANIMATOR_HASH_HIDE = MessageAnimator::StringToHash("Hide");
    ANIMATOR_HASH_OPEN = MessageAnimator::StringToHash("IsOpen");

    engine::GameObject* prefab = nullptr;
    if (auto* general = Orvane::Core::DatabaseGeneral::Load()) prefab = general->prefabSimpleMessage.Get();
    if (!prefab) prefab = engine::Resources::Load<engine::GameObject>(CANVAS_ASSET_PATH);
    if (!prefab) {
        engine::Debug::LogError(
            std::string("SimpleMessageManager: there is no message template at ") + CANVAS_ASSET_PATH, this);
        // The manager lives on without a panel: its refs stay empty, and later calls to ShowText
        // and HideText change nothing on screen.
        return;
    }
    // The panel is a child of the manager, so it goes away together with it.
    engine::GameObject* instance = engine::Instantiate(prefab, transform(), false);
    if (!instance) return;
    panel_ = instance;
    messageAnimator = instance->GetComponentInChildren<MessageAnimator>(true);
    text = instance->GetComponentInChildren<engine::Text>(true);
}

void SimpleMessageManager::ShowText(const std::string& message, engine::Color color) {
    if (engine::Text* shown = text.Get()) {
        shown->text = message;
        shown->color = color;
    }
    MESSAGE_STATE_OPEN = true;
    if (MessageAnimator* animator = messageAnimator.Get()) {
        // In MessageAnimator the trigger and the bool set the same target, so their order does not
        // matter.
        animator->SetTrigger(ANIMATOR_HASH_SHOW);
        animator->SetBool(ANIMATOR_HASH_OPEN, true);
    }
}

void SimpleMessageManager::HideText() {
    MESSAGE_STATE_OPEN = false;
    StartCoroutine(HideAfterDelay());
}

engine::Routine SimpleMessageManager::HideAfterDelay() {
    co_yield engine::WaitForSeconds{HIDE_DELAY};
    // If one message is hidden and another is shown 0.05 s later, the check at 0.1 s finds the
    // flag set and leaves the panel open.
    if (MESSAGE_STATE_OPEN) co_return;
    if (MessageAnimator* animator = messageAnimator.Get()) {
        animator->SetTrigger(ANIMATOR_HASH_HIDE);
        animator->SetBool(ANIMATOR_HASH_OPEN, false);
    }
}

}  // namespace Orvane::Messages
