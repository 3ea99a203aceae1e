/*
 * Keeps a set of language options in step with the localization manager: the current language's
 * background gets the selected colour and the others the normal one. A language change also saves
 * the new language as an integer preference.
 */
#include "game/language_chooser.h"

#include "engine/assets/player_prefs.h"

using Orvane::Localization::LocalizationManager;

ENGINE_DEFINE_TYPE(LanguageChooser, "LanguageChooser") {}

namespace {
// Awake and OnDestroy must use the same key, or the listener would not be found for removal.
constexpr const char* LISTENER_KEY = "LanguageChooser";
}

void LanguageChooser::Awake() {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;
    manager->onChangeLanguage.AddListener(this, LISTENER_KEY, [this] { OnChangeLanguage(); });
    // Marks the language already in use, without waiting for a change.
    Highlight();
}

void LanguageChooser::OnDestroy() {
    if (LocalizationManager* manager = LocalizationManager::Existing())
        manager->onChangeLanguage.RemoveListener(this, LISTENER_KEY);
}

void LanguageChooser::OnChangeLanguage() {
    if (LocalizationManager* manager = LocalizationManager::Existing())
        engine::PlayerPrefs::SetInt(PREFERENCE_KEY, static_cast<int>(manager->GetCurrentLanguage()));
    Highlight();
}

void LanguageChooser::Highlight() {
    LocalizationManager* manager = LocalizationManager::Existing();
    if (!manager) return;
    for (const Option& option : options)
        if (engine::Image* image = option.background.Get())
            image->color = option.language == manager->GetCurrentLanguage() ? selectedColor : normalColor;
}
