// The start screen's language chooser: the language picked last is kept on the device and
// taken again at the next start, and the button of the current language is highlighted. The
// buttons themselves switch the language through authored ActionChangeLanguage steps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math/color.h"
#include "engine/core/system_language.h"
#include "engine/ui/image.h"

class LanguageChooser : public engine::Behaviour {
    ENGINE_OBJECT(LanguageChooser, engine::Behaviour)
public:
    static constexpr const char* PREFERENCE_KEY = "settings:language";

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

    // Takes the kept language (one the game offers) and follows every later change.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnChangeLanguage();
    void Highlight();
};
