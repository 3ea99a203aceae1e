// The start screen's continue button: shown exactly when a game was saved, on the device or in
// the cloud ("SaveOK" above 0), checked before the first frame and again whenever a cloud load
// completes (the cloud save arrives a few frames after start).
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
    void OnDestroy() override;

private:
    void Refresh();
    bool subscribed_ = false;
};
