#include "engine/core/system_language.h"

#include <array>
#include <string>

namespace engine {

namespace {
constexpr std::array<std::string_view, 43> NAMES = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown"};
}  // namespace

std::string LanguageName(SystemLanguage language) {
    const int number = static_cast<int>(language);
    if (number < 0 || number >= static_cast<int>(NAMES.size())) return std::to_string(number);
    return std::string(NAMES[static_cast<size_t>(number)]);
}

std::optional<SystemLanguage> LanguageFromNumber(int number) {
    if (number < 0 || number >= static_cast<int>(NAMES.size())) return std::nullopt;
    return static_cast<SystemLanguage>(number);
}

std::optional<SystemLanguage> LanguageFromName(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace engine
