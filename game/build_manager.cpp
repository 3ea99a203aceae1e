// BuildManager: the static instance and the turret to build.
#include "game/build_manager.h"

#include "engine/core/debug.h"

ENGINE_DEFINE_TYPE(BuildManager, "BuildManager") {}

void BuildManager::Awake() {
    if (instance) {
        engine::Debug::LogError(DUPLICATE_MESSAGE, this);
        return;
    }
    instance = this;
}

void BuildManager::Start() { turretToBuild = standardTurretPrefab; }
