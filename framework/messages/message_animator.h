// The animator of the message templates until the engine has one: it takes the parameters the
// templates speak ("Show", "Hide", "IsOpen", "Close") and plays them as fades of the template's
// canvas group, with a slight grow as the message appears.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math/vector3.h"

namespace Orvane::Messages {

class MessageAnimator : public engine::Behaviour {
    ENGINE_OBJECT(MessageAnimator, engine::Behaviour)
public:
    // Seconds of real time for a whole fade in or out.
    float fadeTime = 0.2f;
    // Scale at which the message starts to appear (1: no grow).
    float hiddenScale = 0.85f;
    // Appears on creation (floating messages, which get no "Show").
    bool showOnAwake = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("fadeTime", fadeTime);
        v("hiddenScale", hiddenScale);
        v("showOnAwake", showOnAwake);
    }

    // The id of a parameter name, as the managers keep them.
    static int StringToHash(std::string_view name);

    // "Show" opens, "Hide" and "Close" close; other parameters are ignored.
    void SetTrigger(int id);
    // "IsOpen" opens or closes.
    void SetBool(int id, bool value);

    bool IsOpen() const { return target_ > 0.5f; }
    // 0 (hidden) .. 1 (shown).
    float Visibility() const { return visibility_; }

    void Awake() override;
    void Update() override;

private:
    void Apply();
    float target_ = 0;
    float visibility_ = 0;
    engine::Vector3 baseScale_ = engine::Vector3::one;
};

}  // namespace Orvane::Messages
