#include "framework/localization/localization_manager.h"

#include <utility>

#include "engine/assets/player_prefs.h"
#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Localization {

ENGINE_DEFINE_TYPE(LocalizationManager, "Orvane.Localization.LocalizationManager") {}

DatabaseLocalization* LocalizationManager::Database() {
    if (!databaseLocalization) databaseLocalization = Orvane::Core::IDatabase::LoadDatabaseCopy<DatabaseLocalization>();
    return databaseLocalization.get();
}

void LocalizationManager::OnCreate() {
    currentLanguage = Database()->GetMainLanguage();
    TakeChosenLanguage();
    if (registered_) return;
    if (auto* saves = Orvane::Core::SaveLoadManager::Instance()) {
        registered_ = true;
        saves->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
    }
}

void LocalizationManager::TakeChosenLanguage() {
    if (!engine::PlayerPrefs::HasKey(PREFERENCE_KEY)) return;
    const int stored = engine::PlayerPrefs::GetInt(PREFERENCE_KEY, -1);
    std::optional<Language> language = engine::LanguageFromNumber(stored);
    if (!language || *language == Language::Unknown || !Database()->HasLanguage(*language)) {
        // A language this version does not ship: the game's own stays.
        engine::Debug::LogWarning(engine::Format("The kept language {0} is not offered; keeping {1}", stored,
                                                 engine::LanguageName(currentLanguage)),
                                  this);
        return;
    }
    if (*language == currentLanguage) return;
    currentLanguage = *language;
    engine::Debug::Log("language: " + engine::LanguageName(currentLanguage) + ", as chosen in an earlier run");
}

void LocalizationManager::OnDestroy() {
    if (registered_)
        if (auto* saves = Orvane::Core::SaveLoadManager::Existing()) saves->OnDestroyIGameSave(this);
}

void LocalizationManager::ChangeLanguage(Language language) {
    if (!Database()->HasLanguage(language)) {
        engine::Debug::LogWarning(engine::Format(MSG_NOT_AVAILABLE, engine::LanguageName(language)), this);
        return;
    }
    currentLanguage = language;
    languageBeforeReset_.reset();
    onChangeLanguage.Invoke();
}

const Orvane::Core::SaveRecordType& LocalizationManager::GetSaveDataType() {
    return Orvane::Core::SaveRecordType::Of<LanguageData>();
}

std::shared_ptr<Orvane::Core::SaveRecord> LocalizationManager::GetSaveData() {
    auto record = std::make_shared<LanguageData>();
    record->language = static_cast<int>(currentLanguage);
    return record;
}

void LocalizationManager::ResetData() {
    languageBeforeReset_ = currentLanguage;
    currentLanguage = Database()->GetMainLanguage();
}

void LocalizationManager::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    // A load resets first: a record that names no usable language gives back the language the
    // player had before the load.
    std::optional<Language> before = std::exchange(languageBeforeReset_, std::nullopt);
    auto keep = [&] {
        if (before) currentLanguage = *before;
    };
    auto* data = dynamic_cast<LanguageData*>(record.get());
    if (!data || data->language == -1) return keep();
    std::optional<Language> language = engine::LanguageFromNumber(data->language);
    if (!language || *language == Language::Unknown || !Database()->HasLanguage(*language)) {
        engine::Debug::LogWarning(
            engine::Format("Saved language {0} is not available: the language stays {1}",
                           language ? engine::LanguageName(*language) : std::to_string(data->language),
                           engine::LanguageName(before.value_or(currentLanguage))),
            this);
        return keep();
    }
    currentLanguage = *language;
}

}  // namespace Orvane::Localization
