// The level scene and stepping helpers of the remembered-object tests.
#include "tests/framework/saves/remember/remember_fixtures.h"

namespace remember_fixtures {

using Orvane::Core::RememberActive;
using Orvane::Core::RememberTransform;
using Orvane::Core::SaveLoadManager;

// Builds the level of the remembered-object tests and steps the engine through its reloads and
// loads. LoadLevel registers a scene builder, so a later ReloadScene of that name makes new
// objects with the same identities, which lets them meet their earlier records. Objects are looked
// up by name, since pointers do not carry over to the new copies.
void RememberTest::LoadLevel(const std::string& name, std::function<void(engine::Scene&)> more) {
    // The builder keeps its own copy of `more`, because it runs again on reloads, after this
    // method has returned.
    engine::SceneManager::RegisterScene(name, [more](engine::Scene& scene) {
        engine::GameObject::CreateIn(&scene, "Crate")->AddComponent<RememberActive>()->gid = CRATE_GID;
        engine::GameObject::CreateIn(&scene, "Barrel")->AddComponent<RememberActive>()->gid = BARREL_GID;
        engine::GameObject::CreateIn(&scene, "Box")->AddComponent<RememberTransform>()->gid = BOX_GID;
        if (more) more(scene);
    });
    SaveLoadManager::InitializeOnLoad();
    ASSERT_TRUE(engine.LoadSceneNow(name));
    Step();
}

engine::GameObject* RememberTest::AddHidden(engine::Scene& scene, const std::string& name) {
    // Created inactive by the last argument, so adding the component does not run its Awake.
    engine::GameObject* go = engine::GameObject::CreateIn(&scene, name, false);
    go->AddComponent<RememberActive>()->gid = HIDDEN_GID;
    return go;
}

engine::GameObject* RememberTest::FindObject(const std::string& name) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* go : engine::SceneManager::GetSceneAt(i)->GetAllGameObjects())
            if (go && !go->IsDestroyed() && go->name == name) return go;
    return nullptr;
}

void RememberTest::ReloadScene(const std::string& name) {
    StepCalling([&] { engine::SceneManager::LoadScene(name); });
    Step();  // Start of the new scene's objects: they register
}

bool RememberTest::LoadAndWait(int profile) {
    bool done = false;
    StepCalling([&] { Manager()->Load(profile, [&] { done = true; }); });
    for (int i = 0; i < 20 && !done; ++i) Step();
    return done;
}

}  // namespace remember_fixtures
