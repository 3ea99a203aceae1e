// Igniters that fire their trigger when a stat, an attribute or a status effect of a Stats
// component changes. They bind to the component once, before the first frame.
#pragma once

#include "framework/catalogue/target_game_object.h"
#include "framework/core/igniter.h"
#include "framework/stats/stats.h"

namespace Orvane::Stats {

class IgniterStatChange : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IgniterStatChange, Orvane::Core::Igniter)
public:
    enum class Detection { OnChange = 0, OnIncrease = 1, OnDecrease = 2 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<StatAsset> stat;
    Detection detect = Detection::OnChange;
    engine::Ref<Stats> component;
    float value = 0;  // the value seen last

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("stat", stat);
        v("detect", detect);
    }

    void Start() override;
    void OnDestroy() override;
    void OnNotification();

private:
    engine::Connection connection_ = 0;
};

class IgniterAttrChange : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IgniterAttrChange, Orvane::Core::Igniter)
public:
    enum class Detection { OnChange = 0, OnIncrease = 1, OnDecrease = 2 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<AttrAsset> attribute;
    Detection detect = Detection::OnChange;
    engine::Ref<Stats> component;
    float value = 0;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("attribute", attribute);
        v("detect", detect);
    }

    void Start() override;
    void OnDestroy() override;
    void OnNotification();

private:
    engine::Connection connection_ = 0;
};

// Fires on an added stack (OnIncrease), a removed or expired one (OnDecrease), or an effect
// restored by a load (OnChange). With an effect set, only notifications about that effect count.
class IgniterStefChange : public Orvane::Core::Igniter {
    ENGINE_OBJECT(IgniterStefChange, Orvane::Core::Igniter)
public:
    enum class Detection { OnChange = 0, OnIncrease = 1, OnDecrease = 2 };

    Orvane::Core::TargetGameObject target{Orvane::Core::TargetGameObject::Target::Player};
    engine::Ref<StatusEffectAsset> statusEffect;
    Detection detect = Detection::OnChange;
    engine::Ref<Stats> component;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("statusEffect", statusEffect);
        v("detect", detect);
    }

    void Start() override;
    void OnDestroy() override;
    void OnNotification(const Stats::EventArgs& args);

private:
    engine::Connection connection_ = 0;
};

}  // namespace Orvane::Stats
