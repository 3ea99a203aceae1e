// Igniters that fire their trigger after a game is saved or loaded, for any profile.
#pragma once

#include "framework/core/igniter.h"
#include "framework/core/trigger.h"

namespace Orvane::Core {

class IgniterOnSave : public Igniter {
    ENGINE_OBJECT(IgniterOnSave, Igniter)
public:
    void Start() override;
    void OnDestroy() override;
};

// Fires once a load has completed (scenes restored and every participant fed).
class IgniterOnLoad : public Igniter {
    ENGINE_OBJECT(IgniterOnLoad, Igniter)
public:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Orvane::Core
