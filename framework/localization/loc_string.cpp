#include "framework/localization/loc_string.h"

namespace Orvane::Localization {

std::string LocString::GetText() const { return content; }

}  // namespace Orvane::Localization
