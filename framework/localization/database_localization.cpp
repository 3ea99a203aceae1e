#include "framework/localization/database_localization.h"

#include <set>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/serialization/asset_registry.h"

namespace Orvane::Localization {

ENGINE_DEFINE_TYPE(DatabaseLocalization, "Orvane.Localization.DatabaseLocalization") {}

DatabaseLocalization::Language DatabaseLocalization::GetMainLanguage() const {
    return languages.empty() ? Language::Unknown : languages.front().language;
}

bool DatabaseLocalization::HasLanguage(Language language) const {
    for (const TranslationLanguage& entry : languages)
        if (entry.language == language) return true;
    return false;
}

std::string DatabaseLocalization::TableName() const {
    if (const std::string* path = engine::AssetRegistry::PathOf(this)) return *path;
    return name.empty() ? std::string("DatabaseLocalization") : name;
}

void DatabaseLocalization::BuildContentDictionary() {
    std::map<int, std::map<Language, std::string>> content;
    std::set<int> reported;
    for (const TranslationStrings& strings : translationList) {
        auto [entry, added] = content.try_emplace(strings.key);
        if (!added) {
            if (reported.insert(strings.key).second)
                engine::Debug::LogError(engine::Format(MSG_DUPLICATE_KEY, strings.key, TableName()), this);
            continue;
        }
        for (const TranslationContent& text : strings.content) entry->second[text.language] = text.text;
    }
    _content = std::move(content);
}

std::string DatabaseLocalization::GetText(const LocString& locString, Language language) {
    if (!_content) BuildContentDictionary();
    if (locString.translationID == 0) return locString.content;
    const Language main = GetMainLanguage();
    if (language == Language::Unknown) language = main;
    if (language == main) return locString.content;
    auto entry = _content->find(locString.translationID);
    if (entry == _content->end()) {
        engine::Debug::LogWarning(engine::Format(MSG_MISSING_KEY, locString.translationID), this);
        return locString.content;
    }
    auto text = entry->second.find(language);
    if (text == entry->second.end()) {
        engine::Debug::LogWarning(
            engine::Format(MSG_MISSING_LANGUAGE, engine::LanguageName(language), locString.translationID), this);
        return locString.content;
    }
    return text->second;
}

}  // namespace Orvane::Localization
