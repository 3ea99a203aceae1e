/*
 * Keeps UI texts in step with the chosen language: each component resolves its LocString when it
 * wakes or is enabled, and registers a callback on the localization manager's onChangeLanguage
 * that resolves it again. A plain text writes the result straight into its text, while a variable
 * text writes it into its format and lets the inherited UpdateText build what is shown. Disabling
 * and destroying remove the callback under the same object and key, except while the application
 * is quitting.
 */
#include "framework/localization/text_localized.h"

#include "engine/core/engine.h"
#include "framework/localization/localization_manager.h"

namespace Orvane::Localization {

ENGINE_DEFINE_TYPE(TextLocalized, "Orvane.Localization.TextLocalized") {
    type.Method("UpdateText", &TextLocalized::UpdateText);
    type.Method("ChangeKey", &TextLocalized::ChangeKey);
}
ENGINE_DEFINE_TYPE(TextVariableLocalized, "Orvane.Localization.TextVariableLocalized") {
    type.Method("UpdateFormat", &TextVariableLocalized::UpdateFormat);
}

namespace {

constexpr const char* LISTENER_KEY = "UpdateText";

// A missing engine counts as quitting, so StopListening leaves the manager alone when texts are
// torn down after the engine has gone.
bool Quitting(bool exitingApplication) {
    engine::Engine* engine = engine::Engine::Current();
    return exitingApplication || !engine || engine->isQuitting();
}

// The callback holds a bare pointer to the text, so it has to be removed before the text is
// destroyed. StopListening finds it by the same pair of text and LISTENER_KEY.
template <class T> void Listen(T* text, void (T::*update)()) {
    if (LocalizationManager* manager = LocalizationManager::Instance())
        manager->onChangeLanguage.AddListener(text, LISTENER_KEY, [text, update] { (text->*update)(); });
}

// One registration: creation and enabling each add one, disabling and destroying each take one.
void StopListening(const engine::Object* text, bool exitingApplication) {
    if (Quitting(exitingApplication)) return;
    if (LocalizationManager* manager = LocalizationManager::Existing())
        manager->onChangeLanguage.RemoveListener(text, LISTENER_KEY);
}

}  // namespace

// ---- TextLocalized ------------------------------------------------------------------------

void TextLocalized::UpdateText() {
    // With empty content the text already on the component stays, also after ChangeKey with an
    // empty string.
    if (!locString.content.empty()) text = locString.GetText();
}

void TextLocalized::ChangeKey(const std::string& textKey) {
    locString.content = textKey;
    UpdateText();
}

void TextLocalized::Awake() {
    Super::Awake();
    UpdateText();
    Listen(this, &TextLocalized::UpdateText);
}

void TextLocalized::OnEnable() {
    Super::OnEnable();
    Listen(this, &TextLocalized::UpdateText);
    UpdateText();
}

void TextLocalized::OnDisable() {
    Super::OnDisable();
    StopListening(this, exitingApplication);
}

void TextLocalized::OnDestroy() {
    Super::OnDestroy();
    StopListening(this, exitingApplication);
}

void TextLocalized::OnApplicationQuit() {
    Super::OnApplicationQuit();
    exitingApplication = true;
}

// ---- TextVariableLocalized ----------------------------------------------------------------

void TextVariableLocalized::UpdateFormat() {
    format = formatLocalized.GetText();
    UpdateText();
}

void TextVariableLocalized::Awake() {
    // The format is set before Super::Awake, so that anything the base shows on waking already
    // uses the current language.
    format = formatLocalized.GetText();
    Super::Awake();
    Listen(this, &TextVariableLocalized::UpdateFormat);
}

void TextVariableLocalized::OnEnable() {
    format = formatLocalized.GetText();
    Super::OnEnable();
    Listen(this, &TextVariableLocalized::UpdateFormat);
}

void TextVariableLocalized::OnDisable() {
    Super::OnDisable();
    StopListening(this, exitingApplication);
}

void TextVariableLocalized::OnDestroy() {
    Super::OnDestroy();
    StopListening(this, exitingApplication);
}

}  // namespace Orvane::Localization
