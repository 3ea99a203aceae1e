// Base of the remembered scene objects: a global identifier that is also a save participant,
// registered before its first frame under that identifier and reporting its last record when
// it is destroyed.
#pragma once

#include <string>

#include "engine/core/scene.h"
#include "framework/core/global_id.h"
#include "framework/saves/igame_save.h"

namespace Orvane::Core {

class RememberBase : public GlobalID, public IGameSave {
    ENGINE_OBJECT(RememberBase, GlobalID)
public:
    // Set once the component is destroyed: it then ignores loads.
    bool isDestroyed = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Marks the component destroyed and hands the manager its last record.
    void OnDestroyGID() override;

    std::string GetUniqueName() override { return gid; }

    // Registers with the save manager, once, while the game runs: from Start, or earlier for
    // the components that get no Start yet (see RegisterDormant).
    void Register();
    bool isRegistered() const noexcept { return registered_; }

    // Objects that are inactive when their scene loads get no Awake or Start until they are
    // activated; their remembered components register from here instead, without running
    // Awake, so that saves and loads reach them meanwhile. Runs when every scene has loaded.
    static void RegisterDormant(engine::Scene& scene);

protected:
    RememberBase() = default;

    // A component that never woke gets no OnDestroy, yet the manager must still hear of it.
    void OnComponentDestroy() override;

    // The game runs and is not quitting: the only time the component talks to the manager.
    bool IsPlaying() const;
    // Destroyed because its scene goes away (an unload, a single-mode load), not by the game:
    // its state then is what it was, not "destroyed".
    bool IsSceneUnloading() const;

    // What the component takes from its object at creation; runs once, from Awake or from an
    // earlier registration, whichever comes first, so that a dormant object's later Awake
    // does not take it again from a state a load has changed.
    virtual void OnPrepare() {}

private:
    void Prepare();

    bool prepared_ = false;
    bool registered_ = false;
};

}  // namespace Orvane::Core
