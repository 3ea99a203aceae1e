// Tests of the identities that scene objects without an authored gid take: the same in every
// run (so their saved state finds them again), distinct per object and component, and fresh for
// copies made at run time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/serialization/instantiate.h"
#include "engine/serialization/scene_file.h"
#include "tests/framework/saves/remember/remember_fixtures.h"

namespace {

using namespace remember_fixtures;
using Orvane::Core::GlobalID;
using Orvane::Core::RememberActive;
using Orvane::Core::SaveLoadManager;

// Must stay the same text as the gid of the object "Named" in LEVEL, because the first test
// expects that component to report it unchanged.
constexpr const char* AUTHORED = "9e1f2a3b-4c5d-4e6f-8a7b-9c0d1e2f3a4b";

// The level covers three ways to get an identity. Crate's component has neither id nor gid, so its
// identity comes from the type and an index, as in "IdentityLevel:1:RememberActive#0". Barrel's
// second component has the id 20, which takes their place: "IdentityLevel:2:20". Named carries its
// own gid. Changing an id here changes the texts the tests hash.
const char* LEVEL = R"({"format": "busdefense-scene/1", "objects": [
  {"id": 1, "name": "Crate", "components": [{"type": "RememberActive"}]},
  {"id": 2, "name": "Barrel", "components": [{"type": "RememberActive"}, {"type": "RememberTransform", "id": 20}]},
  {"id": 3, "name": "Named", "components": [{"type": "RememberActive", "gid": "9e1f2a3b-4c5d-4e6f-8a7b-9c0d1e2f3a4b"}]}
]})";

class SceneIdentityTest : public RememberTest {
protected:
    void SetUp() override {
        // Both names load the same JSON, so the scene name is the one thing that can make their
        // identities differ.
        for (const char* name : {"IdentityLevel", "IdentityLevelCopy"})
            engine::SceneManager::RegisterScene(name, [name](engine::Scene& scene) {
                engine::SceneFile::Load(engine::ParseJson(LEVEL, "level"), name, scene);
            });
    }
    static std::string IdOf(const std::string& object, int component = 0) {
        // The index counts the object's GlobalID components in order, so 1 on Barrel is its
        // RememberTransform. A missing object gives an empty string, while an index past the end
        // makes at() throw.
        engine::GameObject* go = FindObject(object);
        if (!go) return "";
        return go->GetComponents<GlobalID>().at(static_cast<size_t>(component))->GetID();
    }
    // A new run: no manager, no records in memory, no profile loaded.
    void NewRun() {
        engine::Object::DestroyImmediate(Manager()->gameObject());
        SaveLoadManager::ResetStaticState();
    }
};

TEST_F(SceneIdentityTest, AnObjectWithoutAGidTakesTheSameIdInEveryRunAndEachComponentItsOwn) {
    ReloadScene("IdentityLevel");
    const std::string crate = IdOf("Crate"), barrelActive = IdOf("Barrel", 0), barrelTransform = IdOf("Barrel", 1);
    EXPECT_EQ(crate, GlobalID::IDFromText("IdentityLevel:1:RememberActive#0"));
    EXPECT_EQ(barrelTransform, GlobalID::IDFromText("IdentityLevel:2:20"));
    EXPECT_EQ(IdOf("Named"), AUTHORED);
    // A set drops equal values, so a size of 4 proves that no two of the four identities are the
    // same.
    EXPECT_EQ((std::set<std::string>{crate, barrelActive, barrelTransform, AUTHORED}).size(), 4u);
    ASSERT_EQ(crate.size(), 36u);
    EXPECT_EQ(crate[8], '-');

    NewRun();
    ReloadScene("IdentityLevel");
    EXPECT_EQ(IdOf("Crate"), crate);
    EXPECT_EQ(IdOf("Barrel", 1), barrelTransform);
    // Another scene with the same objects is another place.
    ReloadScene("IdentityLevelCopy");
    EXPECT_NE(IdOf("Crate"), crate);
}

TEST_F(SceneIdentityTest, ACrateHiddenAndSavedInOneRunComesBackHiddenInTheNext) {
    SetSaveScenes(false);
    ReloadScene("IdentityLevel");
    FindObject("Crate")->SetActive(false);
    Manager()->Save(1);
    Step();

    NewRun();
    ReloadScene("IdentityLevel");
    // The rebuilt scene starts with an active crate. Without this check the test could not tell
    // that it was the load that hid it.
    ASSERT_TRUE(FindObject("Crate")->activeSelf());
    ASSERT_TRUE(LoadAndWait(1));
    EXPECT_FALSE(FindObject("Crate")->activeSelf());
    EXPECT_TRUE(FindObject("Barrel")->activeSelf());
}

TEST_F(SceneIdentityTest, ACopyMadeAtRunTimeTakesAFreshId) {
    ReloadScene("IdentityLevel");
    engine::GameObject* crate = FindObject("Crate");
    engine::GameObject* copy = engine::Instantiate(crate);
    Step();
    const std::string copied = copy->GetComponent<GlobalID>()->GetID();
    EXPECT_NE(copied, IdOf("Crate"));
    EXPECT_EQ(copied.size(), 36u);
    // Copying must leave the original's identity alone, or its saved state would no longer find
    // it.
    EXPECT_EQ(crate->GetComponent<GlobalID>()->GetID(), GlobalID::IDFromText("IdentityLevel:1:RememberActive#0"));
}

}  // namespace
