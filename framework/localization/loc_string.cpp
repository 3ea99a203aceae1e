#include "framework/localization/loc_string.h"

#include "framework/localization/database_localization.h"
#include "framework/localization/localization_manager.h"
#include "framework/localization/text_case.h"

namespace Orvane::Localization {

engine::Ref<DatabaseLocalization> LocString::LOCAL_DATABASE;

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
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
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "\\\"", "\"");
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
