#include "game/language_chooser.h"

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "framework/localization/localization_manager.h"

using Orvane::Localization::LocalizationManager;

ENGINE_DEFINE_TYPE(LanguageChooser, "LanguageChooser") {}

namespace {
constexpr const char* LISTENER_KEY = "LanguageChooser";
}

void LanguageChooser::Awake() {
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) return;
    if (engine::PlayerPrefs::HasKey(PREFERENCE_KEY)) {
        const int stored = engine::PlayerPrefs::GetInt(PREFERENCE_KEY, -1);
        std::optional<engine::SystemLanguage> language = engine::LanguageFromNumber(stored);
        if (language && manager->databaseLocalization->HasLanguage(*language)) {
            if (*language != manager->GetCurrentLanguage()) {
                manager->ChangeLanguage(*language);
                engine::Debug::Log("language: " + engine::LanguageName(*language) + ", as chosen in an earlier run");
            }
        } else {
            // A language this version does not ship: the game's own stays.
            engine::Debug::LogWarning(engine::Format("The kept language {0} is not offered; keeping {1}", stored,
                                                     engine::LanguageName(manager->GetCurrentLanguage())),
                                      this);
        }
    }
    manager->onChangeLanguage.AddListener(this, LISTENER_KEY, [this] { OnChangeLanguage(); });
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
