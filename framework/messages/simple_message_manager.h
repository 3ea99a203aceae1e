// The on-screen message panel of a scene: one instance of the simple-message template, shown
// with a text and a colour and hidden shortly after, without flicker between two messages.
#pragma once

#include "engine/core/math/color.h"
#include "engine/ui/text.h"
#include "framework/core/singleton.h"
#include "framework/messages/message_animator.h"

namespace Orvane::Messages {

class SimpleMessageManager : public Orvane::Core::Singleton<SimpleMessageManager> {
    ENGINE_OBJECT(SimpleMessageManager, Orvane::Core::Singleton<SimpleMessageManager>)
public:
    static constexpr const char* CANVAS_ASSET_PATH = "Orvane/Messages/SimpleMessage";
    static constexpr float HIDE_DELAY = 0.1f;

    static inline int ANIMATOR_HASH_SHOW = 0;
    static inline int ANIMATOR_HASH_HIDE = 0;
    static inline int ANIMATOR_HASH_OPEN = 0;
    static inline bool MESSAGE_STATE_OPEN = false;

    // Of the panel made from the template; none when the template lacks them.
    engine::Ref<MessageAnimator> messageAnimator;
    engine::Ref<engine::Text> text;

    // A panel per scene: a scene load takes it away and the next message makes a new one.
    bool ShouldNotDestroyOnLoad() override { return false; }
    void OnCreate() override;

    void ShowText(const std::string& message, engine::Color color);
    // Closes the panel after HIDE_DELAY seconds of game time unless a message is shown meanwhile.
    void HideText();

    engine::GameObject* Panel() const { return panel_.Get(); }

private:
    engine::Routine HideAfterDelay();
    engine::Ref<engine::GameObject> panel_;
};

}  // namespace Orvane::Messages
