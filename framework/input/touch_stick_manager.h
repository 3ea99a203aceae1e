// The touch-stick service: puts the stick on screen from its template, shows it while the
// player can be controlled, and answers the player's question for the stick's direction.
#pragma once

#include "engine/core/math/vector2.h"
#include "framework/core/singleton.h"
#include "framework/input/touch_stick.h"

namespace Orvane::Characters {
class Character;
}

namespace Orvane::Core {

class TouchStickManager : public Singleton<TouchStickManager> {
    ENGINE_OBJECT(TouchStickManager, Singleton<TouchStickManager>)
public:
    static constexpr const char* RESOURCE_PATH = "Orvane/Input/TouchStick";
    // The player reads the stick even where the device is not a touch screen.
    static inline bool FORCE_USAGE = false;

    engine::Ref<TouchStick> touchStick;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("touchStick", touchStick);
    }

    // A touch screen without a mouse (a phone), or forced.
    static bool IsMobile();
    static bool UsesTouchStick() { return FORCE_USAGE || IsMobile(); }

    // The stick's direction while the player is controllable (showing the stick); otherwise
    // the stick is hidden and the direction is zero.
    virtual engine::Vector2 GetDirection(Characters::Character* player);
    virtual void SetVisibility(bool visible);
    void OnChangeIsControllable(bool value) { SetVisibility(value); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void UpdatePlayerEvents();
};

}  // namespace Orvane::Core
