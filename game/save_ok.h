// The start screen's continue button: shown before the first frame exactly when the cloud save
// says a game was saved ("SaveOK" above 0).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class SaveOk : public engine::Behaviour {
    ENGINE_OBJECT(SaveOk, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> BtnContinue;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("BtnContinue", BtnContinue);
    }

    void Start() override;
};
