// The scripted step that switches the game's language.
#pragma once

#include "engine/core/system_language.h"
#include "framework/core/iaction.h"

namespace Orvane::Localization {

class ActionChangeLanguage : public Orvane::Core::IAction {
    ENGINE_OBJECT(ActionChangeLanguage, Orvane::Core::IAction)
public:
    using IAction::InstantExecute;

    engine::SystemLanguage language = engine::SystemLanguage::English;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("language", language);
    }

    bool InstantExecute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Localization
