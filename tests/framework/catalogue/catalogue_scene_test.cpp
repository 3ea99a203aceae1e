// Catalogue actions authored in a scene file: types by bare name, fields by their authored
// names, selectors and properties as records, enums as numbers.
#include <gtest/gtest.h>

#include "engine/serialization/json_fields.h"
#include "engine/serialization/scene_file.h"
#include "framework/catalogue/platform_services.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

namespace {

// Runs one authored list of seven actions from JSON to its effects on two objects, the log and the
// URL handler. Load builds the scene, the Runner's trigger starts the list, and the test steps
// past the longest action before checking everything at once. The list is sequential in effect:
// the rotation starts from the facing that the move left behind.
class CatalogueSceneTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    // Takes the scene text through parsing, object creation and EndConstruction, so that a test
    // can look objects up as soon as it returns.
    void Load(const std::string& text) {
        engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
        auto objects =
            engine::SceneFile::Load(engine::ParseJson(text, "authored.scene.json"), "authored.scene.json", *scene);
        engine.EndConstruction(objects);
    }
};

TEST_F(CatalogueSceneTest, AuthoredListRunsTheCatalogueActions) {
    std::vector<std::string> opened;
    // Stands in for the platform's browser: it records each address it is given and reports
    // success, so no page opens.
    Orvane::Core::PlatformServices::SetOpenUrlHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The move has duration 0 and the rotation 0.1 s, or five frames of 0.02 s. Selectors in the
    // move, rotate and name actions carry a target number beside the object, while those of the
    // tag and active actions give the object alone.
    Load(R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Mover", "components": [] },
        { "id": 2, "name": "Lamp", "components": [] },
        { "id": 3, "name": "Runner", "components": [
          { "type": "Trigger", "items": [ { "option": 1, "actions": { "ref": 4 } } ] },
          { "type": "Actions", "id": 4, "actionsList": { "type": "IActionsList", "actions": [
            { "type": "ActionTransformMove", "target": { "target": 3, "gameObject": { "ref": 1 } },
              "moveTo": { "target": 4, "targetPosition": [0, 0, 5] }, "rotate": true,
              "duration": { "value": 0 }, "easing": 3 },
            { "type": "ActionChangeTag", "target": { "gameObject": { "ref": 2 } }, "newTag": "Finish" },
            { "type": "ActionSetActive", "target": { "gameObject": { "ref": 2 } }, "active": false },
            { "type": "ActionTransformRotate", "target": { "target": 3, "gameObject": { "ref": 1 } },
              "space": 0, "rotation": [0, 90, 0], "duration": { "value": 0.1 }, "easing": 0 },
            { "type": "ActionDebugName", "_object": { "target": 3, "gameObject": { "ref": 1 } } },
            { "type": "ActionOpenURL", "link": { "value": "https://example.com/help" } },
            { "type": "ActionOpenURL", "link": { "value": "file:///etc/passwd" } }
          ] } } ] }
      ]
    })");
    // Both objects are looked up before any frame runs, while Lamp is still active; the list
    // switches it off.
    engine::GameObject* mover = engine::GameObject::Find("Mover");
    engine::GameObject* lamp = engine::GameObject::Find("Lamp");
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(lamp, nullptr);
    // 15 frames, well beyond the five that the rotation needs.
    StepSeconds(0.3);
    EXPECT_EQ(mover->transform()->position(), engine::Vector3(0, 0, 5));
    // Facing (0, 0, 5) from the origin means looking along +z, and a 90 degree yaw turns that to
    // +x. Without the rotation x would be 0.
    EXPECT_NEAR(mover->transform()->forward().x, 1, 1e-4f);  // turned toward the end, then to 90 degrees
    EXPECT_EQ(lamp->tag(), "Finish");
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogType::Info, "Mover"));
    // The whole list is compared, so this also proves that the file link never reached the
    // handler; it leaves a warning instead.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/help"});
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "file:///etc/passwd"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

}  // namespace
