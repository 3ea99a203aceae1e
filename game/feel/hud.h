// The level HUD's live pieces: the wave count and the labelled countdown with its early call
// (and an event as each wave begins),
// a bar for a global Number against its maximum (the bus's health), and a number that counts up
// to its variable (the money) instead of jumping.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/localization/loc_string.h"

class WaveSpawner2;

class WaveHud : public engine::Behaviour {
    ENGINE_OBJECT(WaveHud, engine::Behaviour)
public:
    engine::Ref<WaveSpawner2> spawner;
    engine::Ref<engine::Text> waveText;  // "Wave 2/5": the wave being fought or coming next
    Orvane::Localization::LocString waveFormat = Orvane::Localization::LocString("Wave {0}/{1}");
    engine::Ref<engine::Text> timerText;  // "Next wave in 3 s", shown while the next wave waits
    Orvane::Localization::LocString timerFormat = Orvane::Localization::LocString("Next wave in {0} s");
    engine::Ref<engine::GameObject> earlyButton;  // shown while the next wave waits
    engine::Ref<engine::Text> earlyText;  // "Call it now +{0}"
    Orvane::Localization::LocString earlyFormat = Orvane::Localization::LocString("Send now +{0}");
    std::string moneyVariable = "Money";
    float bonusPerSecond = 4;  // money for each second of countdown skipped
    engine::Event<> onWaveStart;  // as each wave begins to be sent (the horn)

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("spawner", spawner);
        v("waveText", waveText);
        v("waveFormat", waveFormat);
        v("timerText", timerText);
        v("timerFormat", timerFormat);
        v("earlyButton", earlyButton);
        v("earlyText", earlyText);
        v("earlyFormat", earlyFormat);
        v("moneyVariable", moneyVariable);
        v("bonusPerSecond", bonusPerSecond);
        v("onWaveStart", onWaveStart);
    }

    void LateUpdate() override;

    // Whether the next wave is waiting for its countdown (none on the road, none being sent).
    bool Waiting() const;
    // The money calling the next wave now would pay.
    int EarlyBonus() const;
    // The early call: pays the bonus and sends the next wave at once; nothing while not waiting.
    void CallEarly();

private:
    bool wasSpawning_ = false;
};

class HudBar : public engine::Behaviour {
    ENGINE_OBJECT(HudBar, engine::Behaviour)
public:
    std::string variable = "Bus-Life";
    std::string maxVariable = "Bus-LifeMax";
    engine::Ref<engine::RectTransform> fill;  // its width follows the part left, from the left
    float width = 300;
    engine::Ref<engine::Text> label;  // "Bus 7/10", never below 0
    Orvane::Localization::LocString format = Orvane::Localization::LocString("{0}/{1}");

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("maxVariable", maxVariable);
        v("fill", fill);
        v("width", width);
        v("label", label);
        v("format", format);
    }

    void LateUpdate() override;
    float Fraction() const { return fraction_; }

private:
    float fraction_ = 1;
};

class CountUpText : public engine::Behaviour {
    ENGINE_OBJECT(CountUpText, engine::Behaviour)
public:
    std::string variable = "Money";
    Orvane::Localization::LocString format = Orvane::Localization::LocString("{0}");
    float duration = 0.4f;  // seconds of real time a change takes to show in full

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
        v("format", format);
        v("duration", duration);
    }

    void Start() override;
    void LateUpdate() override;
    // The number shown now.
    float Shown() const { return shown_; }

private:
    void Show();
    float shown_ = 0, from_ = 0, target_ = 0, elapsed_ = 0;
    bool started_ = false;
    std::string lastText_;
};
