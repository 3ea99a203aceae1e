// Base of the remembered scene objects: a global identifier that is also a save participant,
// registered before its first frame under that identifier and reporting its last record when
// it is destroyed.
#pragma once

#include <string>

#include "framework/core/global_id.h"
#include "framework/saves/igame_save.h"

namespace Orvane::Core {

class RememberBase : public GlobalID, public IGameSave {
    ENGINE_OBJECT(RememberBase, GlobalID)
public:
    // Set once the component is destroyed: it then ignores loads.
    bool isDestroyed = false;

    void Start() override;
    void OnDestroy() override;
    // Marks the component destroyed and hands the manager its last record.
    void OnDestroyGID() override;

    std::string GetUniqueName() override { return gid; }

protected:
    RememberBase() = default;

    // The game runs and is not quitting: the only time the component talks to the manager.
    bool IsPlaying() const;
    // Destroyed because its scene is being replaced by a scene load, not by the game: its
    // state then is what it was, not "destroyed".
    static bool IsSceneUnloading();
};

}  // namespace Orvane::Core
