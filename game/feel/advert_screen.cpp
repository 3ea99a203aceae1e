// AdvertScreen: follows the local advertising service's advert on screen.
#include "game/feel/advert_screen.h"

#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "game/platform/local_advertising_service.h"

// Polls the advertising service each frame and mirrors its state: the panel is switched only when
// that state changes, and the countdown is rewritten only when its string does. Close goes back to
// the same service to skip the advert.
ENGINE_DEFINE_TYPE(AdvertScreen, "AdvertScreen") { type.Method("Close", &AdvertScreen::Close); }

namespace {
// Null when the service found is of another kind, which LateUpdate treats as no advert showing and
// Close ignores.
LocalAdvertisingService* Local() { return dynamic_cast<LocalAdvertisingService*>(AdvertisingService::Find()); }
}  // namespace

void AdvertScreen::LateUpdate() {
    LocalAdvertisingService* service = Local();
    const auto showing = service ? service->Showing() : std::nullopt;
    if (engine::GameObject* p = panel.Get(); p && p->activeSelf() != showing.has_value())
        p->SetActive(showing.has_value());
    if (!showing) return;
    if (engine::Text* text = countdownText.Get()) {
        std::string value;
        try {
            // Rounded up, so 2.1 s left reads 3 and 0 appears only once no time remains.
            value = engine::Format(countdownFormat.GetText(), static_cast<int>(std::ceil(showing->remaining)));
        } catch (const std::exception&) {
            value = engine::Format(countdownFormat.content, static_cast<int>(std::ceil(showing->remaining)));
        }
        if (text->text != value) text->text = value;
    }
}

void AdvertScreen::Close() {
    if (LocalAdvertisingService* service = Local(); service && service->Showing()) {
        service->SkipShowing();
        engine::Debug::Log("advert closed before its end: no reward");
    }
}
