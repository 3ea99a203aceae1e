// Actions on the running game: time scale, loading and unloading scenes of the build list,
// opening a web address, quitting.
#pragma once

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "engine/core/scene.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"

namespace Orvane::Core {

// Where the player character places itself after the next scene load; it consumes the record.
struct OnLoadSceneData {
    bool active = false;
    engine::Vector3 position;
    engine::Quaternion rotation;

    OnLoadSceneData() = default;
    OnLoadSceneData(engine::Vector3 position_, engine::Quaternion rotation_)
        : active(true), position(position_), rotation(rotation_) {}
    void Consume() { active = false; }
};

// Set by ActionLoadScenePlayer before it loads a scene; `active` until the player consumes it.
inline OnLoadSceneData ON_LOAD_SCENE_DATA;

class ActionTimescale : public IAction {
    ENGINE_OBJECT(ActionTimescale, IAction)
public:
    using IAction::InstantExecute;

    Variables::NumberProperty timeScale{1.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("timeScale", timeScale);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Names outside the build list are refused with a warning and the list goes on.
class ActionLoadScene : public IAction {
    ENGINE_OBJECT(ActionLoadScene, IAction)
public:
    using IAction::Execute;

    Variables::StringProperty sceneName;
    engine::LoadSceneMode mode = engine::LoadSceneMode::Single;
    bool async = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sceneName", sceneName);
        v("mode", mode);
        v("async", async);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionLoadScenePlayer : public IAction {
    ENGINE_OBJECT(ActionLoadScenePlayer, IAction)
public:
    using IAction::InstantExecute;

    Variables::StringProperty sceneName;
    engine::Vector3 playerPosition;
    engine::Quaternion playerRotation = engine::Quaternion::identity;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sceneName", sceneName);
        v("playerPosition", playerPosition);
        v("playerRotation", playerRotation);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionUnloadSceneAsync : public IAction {
    ENGINE_OBJECT(ActionUnloadSceneAsync, IAction)
public:
    using IAction::Execute;

    Variables::StringProperty sceneName;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("sceneName", sceneName);
    }

    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionOpenURL : public IAction {
    ENGINE_OBJECT(ActionOpenURL, IAction)
public:
    using IAction::InstantExecute;

    Variables::StringProperty link{std::string("https://example.com")};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("link", link);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

class ActionQuit : public IAction {
    ENGINE_OBJECT(ActionQuit, IAction)
public:
    using IAction::InstantExecute;
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
