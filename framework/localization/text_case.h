// Case changes of UTF-8 texts by fixed rules that do not depend on the machine's locale
// (Latin, Greek and Cyrillic letters change case; everything else is kept).
#pragma once

#include <string>
#include <string_view>

namespace Orvane::Localization {

std::string ToUpperInvariant(std::string_view text);
std::string ToLowerInvariant(std::string_view text);
// Every word starts upper case and goes on lower case; a word written all in capitals (an
// acronym) is kept.
std::string ToTitleCaseInvariant(std::string_view text);
// Only the first letter upper-cased; leading spaces, digits and signs are kept.
std::string FirstLetterUpper(std::string_view text);

}  // namespace Orvane::Localization
