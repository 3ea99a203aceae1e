// The base of the hotspot behaviours: each sits on its own child object of the hotspot and
// holds its data record; the hotspot forwards pointer events to the ones that want them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Orvane::Core {

class Hotspot;

// What every behaviour's data record holds besides its own settings.
struct HPData {
    engine::Ref<engine::Behaviour> hotspot;  // the Hotspot
    engine::Ref<engine::Behaviour> instance;
    bool enabled = false;
};

template <class T> class IHPBehaviour : public engine::Behaviour {
public:
    using Super = engine::Behaviour;
    static const engine::TypeInfo& StaticType() {
        static engine::TypeInfo info = engine::TypeInfo::Make<IHPBehaviour<T>>("Orvane.Core.IHPBehaviour", nullptr);
        return info;
    }
    const engine::TypeInfo& GetType() const override { return StaticType(); }

    static void ConfigureData(Hotspot* hotspot, T* instance) {
        instance->data.hotspot = hotspot;
        instance->data.instance = instance;
    }

    // True unless the hotspot's trigger limits its distance to the player and the player is
    // missing or farther than that from this behaviour.
    bool IsWithinConstrainedRadius() const;

    virtual void Initialize() {}
    virtual void HotspotMouseEnter() {}
    virtual void HotspotMouseExit() {}
    virtual void HotspotMouseOver() {}

protected:
    IHPBehaviour() = default;
};

namespace detail {
bool WithinConstrainedRadius(const engine::Behaviour* hotspot, const engine::Behaviour& behaviour);
// Puts the behaviour's object on `layer` (none: left as it is) with a sphere trigger of `radius`.
void AddSphereVolume(engine::Behaviour& behaviour, int layer, float radius);
}  // namespace detail

template <class T> bool IHPBehaviour<T>::IsWithinConstrainedRadius() const {
    return detail::WithinConstrainedRadius(static_cast<const T*>(this)->data.hotspot.Get(), *this);
}

}  // namespace Orvane::Core
