// UI texts that show a LocString in the current language and refresh when it changes: a plain
// text, and a variable text whose format ("Money: {0}") is localized.
#pragma once

#include <string>

#include "engine/ui/text.h"
#include "framework/localization/loc_string.h"
#include "framework/variables/text_variable.h"

namespace Orvane::Localization {

class TextLocalized : public engine::Text {
    ENGINE_OBJECT(TextLocalized, engine::Text)
public:
    LocString locString = LocString("My Text...");
    bool exitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("locString", locString);
    }

    // Shows locString.GetText() when the content is not empty.
    void UpdateText();
    // Shows another main-language text (its key is kept).
    void ChangeKey(const std::string& textKey);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    void Unregister();
};

class TextVariableLocalized : public Orvane::Variables::TextVariable {
    ENGINE_OBJECT(TextVariableLocalized, Orvane::Variables::TextVariable)
public:
    // The format, "{0}" standing for the variable's value.
    LocString formatLocalized = LocString("{0}");

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("formatLocalized", formatLocalized);
    }

    // Takes the format of the current language and shows it.
    void UpdateFormat();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Orvane::Localization
