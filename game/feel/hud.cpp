// WaveHud, HudBar and CountUpText: the HUD reads the spawner and the global variables each frame
// and writes its texts only when they change.
#include "game/feel/hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "framework/variables/variables_manager.h"
#include "game/wave_spawner2.h"

ENGINE_DEFINE_TYPE(WaveHud, "WaveHud") { type.Method("CallEarly", &WaveHud::CallEarly); }
ENGINE_DEFINE_TYPE(HudBar, "HudBar") {}
ENGINE_DEFINE_TYPE(CountUpText, "CountUpText") {}

namespace {

float Global(const std::string& name) {
    engine::Value v = Orvane::Variables::VariablesManager::GetGlobal(name);
    return v.Is(engine::Value::Kind::Float) || v.Is(engine::Value::Kind::Int) ? v.AsFloat() : 0.0f;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

void Show(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// A format with its arguments; a bad translation shows the authored text rather than failing.
template <class... A> std::string Formatted(const Orvane::Localization::LocString& format, const A&... args) {
    try {
        return engine::Format(format.GetText(), args...);
    } catch (const std::exception&) {
        return engine::Format(format.content, args...);
    }
}

}  // namespace

bool WaveHud::Waiting() const {
    const WaveSpawner2* s = spawner.Get();
    return s && s->isActiveAndEnabled() && !s->IsSpawning() && WaveSpawner2::EnemiesAlive == 0 &&
           s->WaveIndex < static_cast<int>(s->waves.size()) && s->countdown > 0;
}

int WaveHud::EarlyBonus() const {
    const WaveSpawner2* s = spawner.Get();
    return s ? static_cast<int>(std::ceil(std::max(0.0f, s->countdown) * bonusPerSecond)) : 0;
}

void WaveHud::CallEarly() {
    if (!Waiting()) return;
    const int bonus = EarlyBonus();
    Orvane::Variables::VariablesManager::SetGlobal(moneyVariable, engine::Value(Global(moneyVariable) + bonus));
    spawner.Get()->countdown = 0;
    engine::Debug::Log(engine::Format("next wave called early: +{0} money", bonus));
}

void WaveHud::LateUpdate() {
    const WaveSpawner2* s = spawner.Get();
    if (!s) return;
    if (s->IsSpawning() && !wasSpawning_) onWaveStart.Invoke();
    wasSpawning_ = s->IsSpawning();
    const int count = static_cast<int>(s->waves.size());
    // The spawner counts a wave once all of it is sent: while it is being sent, and while the next
    // one waits, the number is one more than its index; while the sent wave walks, the index.
    const bool coming = Waiting() || s->IsSpawning();
    const int shown = std::clamp(coming ? s->WaveIndex + 1 : s->WaveIndex, 1, std::max(count, 1));
    SetText(waveText.Get(), Formatted(waveFormat, shown, count));
    const bool waiting = Waiting();
    if (engine::Text* timer = timerText.Get()) {
        if (timer->enabled() != waiting) timer->SetEnabled(waiting);
        if (waiting) SetText(timer, Formatted(timerFormat, static_cast<int>(std::ceil(s->countdown))));
    }
    // The first wave comes on its own: the early call is for the waits between waves.
    const bool early = waiting && s->WaveIndex > 0;
    Show(earlyButton.Get(), early);
    if (early) SetText(earlyText.Get(), Formatted(earlyFormat, EarlyBonus()));
}

void HudBar::LateUpdate() {
    const float value = Global(variable), max = Global(maxVariable);
    fraction_ = max > 0 ? std::clamp(value / max, 0.0f, 1.0f) : 0.0f;
    if (engine::RectTransform* f = fill.Get()) {
        engine::Vector2 size = f->sizeDelta;
        size.x = width * fraction_;
        if (size.x != f->sizeDelta.x) f->sizeDelta = size;
        if (auto* image = f->gameObject()->GetComponent<engine::Image>())
            image->color = engine::Color::Lerp(engine::Color(0.9f, 0.2f, 0.15f, 1), engine::Color(0.3f, 0.85f, 0.3f, 1),
                                               fraction_);
    }
    SetText(label.Get(),
            Formatted(format, static_cast<int>(std::max(0.0f, std::round(value))), static_cast<int>(std::round(max))));
}

void CountUpText::Start() {
    shown_ = from_ = target_ = Global(variable);
    started_ = true;
    Show();
}

void CountUpText::LateUpdate() {
    if (!started_) return;
    const float now = Global(variable);
    if (now != target_) {
        // Spending shows at once; earnings count up from what is shown.
        if (now < target_ || now < shown_) {
            shown_ = from_ = target_ = now;
            elapsed_ = duration;
        } else {
            from_ = shown_;
            target_ = now;
            elapsed_ = 0;
        }
    }
    if (shown_ != target_) {
        elapsed_ += engine::Time::unscaledDeltaTime();
        const float k = duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f;
        shown_ = k >= 1 ? target_ : from_ + (target_ - from_) * (1 - (1 - k) * (1 - k));
    }
    Show();
}

void CountUpText::Show() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    const std::string value = Formatted(format, static_cast<int>(std::round(shown_)));
    if (value != lastText_) {
        lastText_ = value;
        text->text = value;
    }
}
