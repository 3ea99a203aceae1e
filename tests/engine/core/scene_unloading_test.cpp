// Scene::isUnloading: what an OnDestroy sees when its scene goes away (an unload, a single-mode
// load replacing it) and when the game destroys the object.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

using namespace engine;

namespace {

// Writes down, by object name, whether its scene was unloading when it was destroyed; may
// destroy another object at once from its OnDestroy.
class UnloadProbe : public Behaviour {
public:
    // Shared by all probes and kept across tests, which is why the fixture empties it. Entries are
    // keyed by name, so probed objects in one test need distinct names.
    static std::map<std::string, bool>& Seen() {
        static std::map<std::string, bool> seen;
        return seen;
    }
    // Once its target has been destroyed this reads as none, so OnDestroy does not destroy it a
    // second time.
    Ref<GameObject> destroyAlongside;

    void OnDestroy() override {
        Scene* scene = gameObject()->scene();
        // Recorded before the other object is destroyed, since that call runs the other probe's
        // OnDestroy inside this one. An object without a scene counts as not unloading.
        Seen()[gameObject()->name] = scene && scene->isUnloading();
        if (GameObject* other = destroyAlongside.Get()) Object::DestroyImmediate(other);
    }
};

// Creates the object in the given scene, so the scene setup functions below fill the scene being
// loaded.
GameObject* Probed(Scene& scene, const std::string& name) {
    GameObject* go = GameObject::CreateIn(&scene, name);
    go->AddComponent<UnloadProbe>();
    return go;
}

class SceneUnloadingTest : public ::testing::Test {
protected:
    SceneUnloadingTest() { UnloadProbe::Seen().clear(); }
    Engine engine;
};

TEST_F(SceneUnloadingTest, AnUnloadAndASingleLoadTearDownTheirScenesAsUnloading) {
    SceneManager::RegisterScene("UnloadingFirst", [](Scene& s) {
        GameObject* root = Probed(s, "Root");
        // Only Root stays at the top of the scene, so the later teardown has to reach Child
        // through its parent.
        Probed(s, "Child")->transform()->SetParent(root->transform());
        Probed(s, "Doomed");
    });
    SceneManager::RegisterScene("UnloadingExtra", [](Scene& s) { Probed(s, "Extra"); });
    SceneManager::RegisterScene("UnloadingNext", [](Scene& s) { Probed(s, "Next"); });
    ASSERT_TRUE(engine.LoadSceneNow("UnloadingFirst"));
    // Additive keeps the first scene loaded, so that one of two scenes can be unloaded alone.
    ASSERT_TRUE(engine.LoadSceneNow("UnloadingExtra", LoadSceneMode::Additive));
    engine.Step(0.02);
    Scene* first = SceneManager::GetSceneByName("UnloadingFirst");
    Scene* extra = SceneManager::GetSceneByName("UnloadingExtra");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(first->isUnloading());

    // Destroyed by the game in the frame that also unloads a scene: destroys flush first.
    Object::Destroy(GameObject::Find("Doomed"));
    SceneManager::UnloadSceneAsync(extra);
    engine.Step(0.02);
    EXPECT_EQ(UnloadProbe::Seen(), (std::map<std::string, bool>{{"Doomed", false}, {"Extra", true}}));
    EXPECT_FALSE(first->isUnloading());

    // Drops Doomed and Extra, so the next comparison holds just what the single-mode load tears
    // down.
    UnloadProbe::Seen().clear();
    // No mode is given, and the load replaces the loaded scene: Root and Child go, whereas Doomed
    // went a frame earlier.
    SceneManager::LoadScene("UnloadingNext");
    engine.Step(0.02);
    EXPECT_EQ(UnloadProbe::Seen(), (std::map<std::string, bool>{{"Root", true}, {"Child", true}}));
    Scene* next = SceneManager::GetSceneByName("UnloadingNext");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->isUnloading());
}

TEST_F(SceneUnloadingTest, AnObjectOfAnotherSceneDestroyedDuringAnUnloadIsNotUnloading) {
    SceneManager::RegisterScene("UnloadingStays", [](Scene& s) { Probed(s, "Survivor"); });
    SceneManager::RegisterScene("UnloadingLeaves", [](Scene& s) { Probed(s, "Leaver"); });
    ASSERT_TRUE(engine.LoadSceneNow("UnloadingStays"));
    ASSERT_TRUE(engine.LoadSceneNow("UnloadingLeaves", LoadSceneMode::Additive));
    // Survivor is destroyed from inside Leaver's OnDestroy, in the middle of the other scene's
    // unload. Its entry must still be false, because the flag belongs to each scene and is not a
    // global state.
    GameObject::Find("Leaver")->GetComponent<UnloadProbe>()->destroyAlongside = GameObject::Find("Survivor");

    SceneManager::UnloadSceneAsync("UnloadingLeaves");
    engine.Step(0.02);
    EXPECT_EQ(UnloadProbe::Seen(), (std::map<std::string, bool>{{"Leaver", true}, {"Survivor", false}}));
}

TEST_F(SceneUnloadingTest, QuittingTearsTheScenesDownAsUnloading) {
    GameObject* go = GameObject::Create("Quitter");
    go->AddComponent<UnloadProbe>();
    engine.Step(0.02);
    // No step follows, so Quit itself must have run the OnDestroy. A true entry also shows that an
    // object created without naming a scene belongs to one.
    engine.Quit();
    EXPECT_EQ(UnloadProbe::Seen(), (std::map<std::string, bool>{{"Quitter", true}}));
}

}  // namespace
