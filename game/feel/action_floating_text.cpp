// ActionFloatingText: formats the value into the text, shows it as any floating message, and
// sizes the shown copy.
#include "game/feel/action_floating_text.h"

#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "framework/messages/floating_message_manager.h"
#include "game/feel/short_lived.h"

// Execute builds the string through Text, hands it to the floating message manager, and then
// restyles the object that comes back. Size, bold and font size are applied to that shown object,
// so the message has to exist first. The routine then stays alive for the message's time, unless
// forceStop ends the wait.
ENGINE_DEFINE_TYPE(ActionFloatingText, "ActionFloatingText") {}

std::string ActionFloatingText::Text(engine::GameObject* invoker) const {
    std::string text = message.GetText();
    if (!showVariable) return text;
    const engine::Value value = variable.Get(invoker);
    std::string number;
    if (!value.IsNone()) {
        const float f = value.AsFloat();
        char buffer[32];
        // Float error must not show as a decimal: 9.99996 is within 0.0001 of 10 and prints "10",
        // while 2.5 prints "2.5".
        if (std::fabs(f - std::round(f)) < 1e-4f) std::snprintf(buffer, sizeof buffer, "%.0f", f);
        else std::snprintf(buffer, sizeof buffer, "%.1f", f);
        number = buffer;
    }
    // Only the first "{0}" is replaced; a variable without a value leaves number empty, so the
    // placeholder just disappears.
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, number);
    return text;
}

engine::Routine ActionFloatingText::Execute(engine::GameObject* invoker, const Orvane::Core::ActionArray&, int) {
    // A stop left over from an earlier run would otherwise end this run's wait at once.
    forceStop = false;
    engine::Transform* on = target.GetTransform(invoker);
    if (on) {
        if (engine::GameObject* shown =
                Orvane::Messages::FloatingMessageManager::Show(Text(invoker), color, on, offset, time)) {
            if (size != 1) {
                // The message's animator owns its scale: the size goes on a holder around it, which
                // goes away with the message.
                engine::GameObject* holder = engine::GameObject::Create("FloatingTextSize");
                holder->transform()->SetParent(on, false);
                holder->transform()->SetLocalPosition(offset);
                holder->transform()->SetLocalScale(engine::Vector3::one * size);
                holder->AddComponent<ShortLived>()->lifetime = time + 0.1f;
                shown->transform()->SetParent(holder->transform(), false);
                // The holder already stands at offset, so keeping it here as well would count it
                // twice.
                shown->transform()->SetLocalPosition(engine::Vector3::zero);
            }
            if (auto* label = shown->GetComponentInChildren<engine::Text>(true)) {
                if (bold) label->fontStyle = engine::FontStyle::Bold;
                if (fontSize > 0) {
                    label->fontSize = fontSize;
                    label->resizeTextMaxSize = fontSize;
                }
            }
        }
    }
    // Waits on the game clock like the framework's floating message.
    const double until = engine::Time::timeAsDouble() + time;
    while (on && engine::Time::timeAsDouble() < until && !forceStop) co_yield 0;
    // Reached on every path, so the routine yields at least once even without a target.
    co_yield 0;
}
