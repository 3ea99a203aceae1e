#include "framework/localization/loc_string.h"

#include "framework/localization/database_localization.h"
#include "framework/localization/localization_manager.h"
#include "framework/localization/text_case.h"

namespace Orvane::Localization {

engine::Ref<DatabaseLocalization> LocString::LOCAL_DATABASE;

namespace {

// Backslash-n becomes a line break and backslash-quote a quote; other backslashes stay.
std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '"')) {
            out.push_back(text[i + 1] == 'n' ? '\n' : '"');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace

std::string LocString::GetText() const {
    if (content.empty()) return {};
    if (!LOCAL_DATABASE) LOCAL_DATABASE = DatabaseLocalization::Load();
    DatabaseLocalization* database = LOCAL_DATABASE.Get();
    LocalizationManager* manager = LocalizationManager::Instance();
    const engine::SystemLanguage language = manager ? manager->GetCurrentLanguage() : engine::SystemLanguage::Unknown;
    std::string text = database ? database->GetText(*this, language) : content;
    return PostProcessText(std::move(text), postProcess);
}

std::string LocString::PostProcessText(std::string text, PostProcess postProcess) {
    if (text.empty()) return text;
    text = Unescape(text);
    switch (postProcess) {
        case PostProcess::FirstUppercase: return FirstLetterUpper(text);
        case PostProcess::TitleCase: return ToTitleCaseInvariant(text);
        case PostProcess::AllUppercase: return ToUpperInvariant(text);
        case PostProcess::AllLowercase: return ToLowerInvariant(text);
        case PostProcess::None: break;
    }
    return text;
}

}  // namespace Orvane::Localization
