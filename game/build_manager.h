// The scene's one build manager: which turret template the build nodes build.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class BuildManager : public engine::Behaviour {
    ENGINE_OBJECT(BuildManager, engine::Behaviour)
public:
    static constexpr const char* DUPLICATE_MESSAGE = "il y a deja un buildManager dans la scenes";

    // The first build manager created; reads as none once it is destroyed.
    static inline engine::Ref<BuildManager> instance;

    engine::Ref<engine::GameObject> standardTurretPrefab;
    engine::Ref<engine::GameObject> turretToBuild;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("standardTurretPrefab", standardTurretPrefab);
        v("turretToBuild", turretToBuild);
    }

    // A second one logs an error and leaves the first in place.
    void Awake() override;
    void Start() override;

    engine::GameObject* GetTurretToBuild() const { return turretToBuild.Get(); }
};
