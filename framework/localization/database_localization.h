// The localization settings asset: the available languages (the first is the main language)
// and, per translation key, the text in each language. Found at
// "Orvane/Databases/DatabaseLocalization".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/system_language.h"
#include "framework/core/idatabase.h"
#include "framework/localization/loc_string.h"

namespace Orvane::Localization {

class DatabaseLocalization : public Orvane::Core::IDatabase {
    ENGINE_OBJECT(DatabaseLocalization, Orvane::Core::IDatabase)
public:
    using Language = engine::SystemLanguage;

    struct TranslationLanguage {
        Language language = Language::English;
        std::string updateDate;

        template <class V> void Reflect(V& v) {
            v("language", language);
            v("updateDate", updateDate);
        }
    };

    struct TranslationContent {
        Language language = Language::English;
        std::string text;

        template <class V> void Reflect(V& v) {
            v("language", language);
            v("text", text);
        }
    };

    struct TranslationStrings {
        int key = 0;
        std::string placeholder;  // what the key is for, for authors
        std::vector<TranslationContent> content;

        template <class V> void Reflect(V& v) {
            v("key", key);
            v("placeholder", placeholder);
            v("content", content);
        }
    };

    static constexpr const char* MSG_MISSING_KEY = "Can't find localization key {0}";
    static constexpr const char* MSG_MISSING_LANGUAGE = "Can't find localization language {0} for key {1}";
    static constexpr const char* MSG_DUPLICATE_KEY =
        "Localization key {0} appears more than once in {1}: the first entry is kept";

    // Built from translationList on first use; not stored.
    std::optional<std::map<int, std::map<Language, std::string>>> _content;
    std::vector<TranslationLanguage> languages;
    std::vector<TranslationStrings> translationList;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("languages", languages);
        v("translationList", translationList);
    }

    // The text of the LocString in that language, falling back on its content (the
    // main-language text) with a warning when the key or the language has no text.
    std::string GetText(const LocString& locString, Language language);
    // The language of the first entry of `languages`; Unknown when there is none.
    Language GetMainLanguage() const;
    bool HasLanguage(Language language) const;
    // Rebuilds _content. A key listed twice is logged once, naming the key and this table; its
    // first entry is kept and the rest of the table loads.
    void BuildContentDictionary();

    // The shared asset, or an empty default when the game has none.
    static DatabaseLocalization* Load() { return LoadDatabase<DatabaseLocalization>(false); }

private:
    std::string TableName() const;
};

}  // namespace Orvane::Localization
