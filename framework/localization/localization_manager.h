// The localization service: knows the current language, switches it, tells its listeners,
// starts in the device's chosen language, and keeps the language with the game save under
// "localization".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/system_language.h"
#include "framework/core/singleton.h"
#include "framework/localization/database_localization.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Localization {

class LocalizationManager : public Orvane::Core::Singleton<LocalizationManager>, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(LocalizationManager, Orvane::Core::Singleton<LocalizationManager>)
public:
    using Language = engine::SystemLanguage;

    static constexpr const char* UNIQUE_NAME = "localization";
    static constexpr const char* MSG_NOT_AVAILABLE = "Language {0} not available";
    // The device's chosen language (a language number) in the preference store, taken at
    // creation: every run starts in it, whichever scene it starts in.
    static constexpr const char* PREFERENCE_KEY = "settings:language";

    // The save record: {"language":10}. -1 (a record without the member) keeps the current
    // language on load.
    struct LanguageData : Orvane::Core::Serializable<LanguageData> {
        int language = -1;

        template <class V> void Reflect(V& v) { v("language", language); }
    };

    // Its own copy of the localization asset.
    engine::ObjectPtr<DatabaseLocalization> databaseLocalization;
    Language currentLanguage = Language::Unknown;
    // Called after every ChangeLanguage (not after a load).
    engine::Event<> onChangeLanguage;

    void OnCreate() override;
    void OnDestroy() override;

    Language GetCurrentLanguage() const { return currentLanguage; }
    // Switches to a language the asset lists and calls every listener (also when it is the
    // current one); another language logs a warning and changes nothing.
    void ChangeLanguage(Language language);

    // ---- IGameSave --------------------------------------------------------------------------
    std::string GetUniqueName() override { return UNIQUE_NAME; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    // Takes the saved language without calling the listeners: shown texts refresh at the next
    // change. An empty record, or a language that is unknown or not offered, keeps the language
    // of before the load (the reset that precedes a load does not lose it).
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

private:
    DatabaseLocalization* Database();
    void TakeChosenLanguage();
    bool registered_ = false;
    std::optional<Language> languageBeforeReset_;
};

}  // namespace Orvane::Localization
