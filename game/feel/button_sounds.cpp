// ButtonSounds: each button's onClick also clicks, keyed by this component so it can let go.
#include "game/feel/button_sounds.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/audio/audio_manager.h"

// Start hooks Click onto the buttons that exist at that moment and remembers them, so buttons
// created later stay silent. OnDestroy uses that list to unhook.
ENGINE_DEFINE_TYPE(ButtonSounds, "ButtonSounds") { type.Method("Click", &ButtonSounds::Click); }

namespace {
constexpr const char* LISTENER_KEY = "ButtonSounds";
}

void ButtonSounds::Start() {
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>(true)) {
        // The lambda holds a bare this, so the listener must be removed before this component is
        // gone.
        button->onClick.AddListener(this, LISTENER_KEY, [this] { Click(); });
        buttons_.emplace_back(button);
    }
}

void ButtonSounds::OnDestroy() {
    // A button destroyed earlier yields null here and is skipped.
    for (const engine::Ref<engine::Object>& ref : buttons_)
        if (auto* button = dynamic_cast<engine::Button*>(ref.Get())) button->onClick.RemoveListener(this, LISTENER_KEY);
    buttons_.clear();
}

void ButtonSounds::Click() {
    ++clicks_;
    if (auto* manager = Orvane::Core::AudioManager::Instance())
        manager->PlaySound2D(clip.Get(), 0, volume, mixerGroup.Get());
}
