// The base of Kivo behaviours: OnAwake at creation, OnStart before the first frame, OnUpdate
// every frame, all empty unless a derived type fills them.
#pragma once

#include "engine/core/component.h"

namespace Kivo {

class KivoBehaviour : public engine::Behaviour {
    ENGINE_OBJECT(KivoBehaviour, engine::Behaviour)
public:
    void Awake() override { OnAwake(); }
    void Start() override { OnStart(); }
    void Update() override { OnUpdate(); }

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
};

}  // namespace Kivo
