#include "framework/localization/action_change_language.h"

#include "framework/localization/localization_manager.h"

namespace Orvane::Localization {

ENGINE_DEFINE_TYPE(ActionChangeLanguage, "Orvane.Localization.ActionChangeLanguage") {}

bool ActionChangeLanguage::InstantExecute(engine::GameObject*, const Orvane::Core::ActionArray&, int) {
    if (LocalizationManager* manager = LocalizationManager::Instance()) manager->ChangeLanguage(language);
    return true;
}

}  // namespace Orvane::Localization
