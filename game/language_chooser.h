// The start screen's language chooser: the language picked last is kept on the device (the
// localization manager starts in it at the next run), and the button of the current language
// is highlighted. The buttons switch the language through authored ActionChangeLanguage steps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/system_language.h"
#include "engine/ui/image.h"
#include "framework/localization/localization_manager.h"

class LanguageChooser : public engine::Behaviour {
    ENGINE_OBJECT(LanguageChooser, engine::Behaviour)
public:
    static constexpr const char* PREFERENCE_KEY = Orvane::Localization::LocalizationManager::PREFERENCE_KEY;

    struct Option {
        engine::SystemLanguage language = engine::SystemLanguage::English;
        engine::Ref<engine::Image> background;

        template <class V> void Reflect(V& v) {
            v("language", language);
            v("background", background);
        }
    };

    std::vector<Option> options;
    engine::Color normalColor = engine::Color(0.15f, 0.18f, 0.25f, 0.85f);
    engine::Color selectedColor = engine::Color(0.15f, 0.45f, 0.8f, 1.0f);

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("options", options);
        v("normalColor", normalColor);
        v("selectedColor", selectedColor);
    }

    // Keeps every later change.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChangeLanguage();
    void Highlight();
};
