// A UI authored in a scene file: every component by its name, fields by their names, and
// bound events calling methods of other components by name when the UI is used.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/serialization/scene_file.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Ids are shared by objects and components: "parent" names an object, while "ref" names a
// component such as Text 11. Both refs point to a component further down, so they can be resolved
// only once the later objects exist. Vectors may be written as arrays or as x/y objects, and enums
// as numbers. Fields left out, such as Sound's anchors, keep their defaults.
const char* MENU = R"({
  "format": "busdefense-scene/1",
  "objects": [
    { "id": 1, "name": "EventSystem", "components": [ { "type": "EventSystem" }, { "type": "StandaloneInputModule" } ] },
    { "id": 2, "name": "Canvas", "components": [
        { "type": "RectTransform" },
        { "type": "Canvas", "renderMode": 0, "sortingOrder": 2 },
        { "type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": {"x": 960, "y": 540}, "matchWidthOrHeight": 0.5 },
        { "type": "GraphicRaycaster" } ] },
    { "id": 3, "name": "Play", "parent": 2, "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [100, 40], "anchoredPosition": [0, 50] },
        { "type": "Image", "color": [0.2, 0.6, 1, 1] },
        { "type": "Button", "id": 4, "colors": { "fadeDuration": 0.25 },
          "onClick": { "calls": [ { "target": { "ref": 11 }, "method": "set_text", "argument": "Playing" } ] } } ] },
    { "id": 5, "name": "Sound", "parent": 2, "components": [
        { "type": "RectTransform", "sizeDelta": [40, 40], "anchoredPosition": [0, -50] },
        { "type": "Image" },
        { "type": "Toggle", "isOn": true,
          "onValueChanged": { "calls": [ { "target": { "ref": 12 }, "method": "set_text" } ] } } ] },
    { "id": 10, "name": "Status", "parent": 2, "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 30] },
        { "type": "Text", "id": 11, "text": "Menu", "fontSize": 24, "alignment": 4, "raycastTarget": false },
        { "type": "Text", "id": 12, "raycastTarget": false } ] }
  ]
})";

// Takes the scene through its whole life: load, run, use by clicks, and write back. The clicks
// change the live objects, so the written scene is checked for field names and not for equality
// with the input.
TEST_F(UITest, AUIBuiltFromASceneFileWorks) {
    Scene* scene = SceneManager::CreateScene("menu");
    std::vector<GameObject*> objects = SceneFile::Load(ParseJson(MENU, "menu.scene.json"), "menu.scene.json", *scene);
    // Loading only builds the objects. Construction is ended for the whole batch before the first
    // frame, and clicks come after that frame has laid out the canvas.
    engine.EndConstruction(objects);
    Step();

    GameObject* play = GameObject::Find("Canvas/Play");
    ASSERT_NE(play, nullptr);
    auto* button = play->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->colors.fadeDuration, 0.25f);
    // 1920 / 960 and 1080 / 540 are both 2, so the match value of 0.5 gives 2 as well.
    EXPECT_FLOAT_EQ(GameObject::Find("Canvas")->GetComponent<Canvas>()->scaleFactor, 2.0f);
    auto texts = GameObject::Find("Canvas/Status")->GetComponents<Text>();
    // Stops the test here if a Text is missing, as both are indexed below. They come in authored
    // order: 0 is id 11, the target of the button, and 1 is id 12, the target of the toggle.
    ASSERT_EQ(texts.size(), 2u);
    // Authored as the number 4.
    EXPECT_EQ(texts[0]->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(GameObject::Find("Canvas/Sound")->GetComponent<Toggle>()->isOn());

    // The canvas is 960 x 540 units at a scale of 2: Play's centre is 100 px above the screen's.
    Click(Centre(0, 100));
    // The text comes from the "argument" stored with the call, since a click has no value of its
    // own.
    EXPECT_EQ(texts[0]->text, "Playing");
    // Sound is 50 units below the centre, so 100 pixels at a scale of 2. It starts on, so one
    // click turns it off. Its call has no argument, and the new value reaches set_text as a
    // string.
    Click(Centre(0, -100));
    EXPECT_EQ(texts[1]->text, "False") << "the toggle's new value is passed on";

    // Writing the scene back keeps the authored names.
    Json written = SceneFile::Write(*scene);
    // The names are searched for with their quotes, so a longer name that merely contains one of
    // them does not count.
    std::string dump = written.dump();
    for (const char* field :
         {"\"onClick\"", "\"set_text\"", "\"referenceResolution\"", "\"anchoredPosition\"", "\"fadeDuration\""})
        EXPECT_NE(dump.find(field), std::string::npos) << field;
}

// Scene files name components by these strings, so renaming a registered type would stop existing
// scenes from loading it. No Engine is made here: the registry alone has to answer.
TEST(UITypes, EveryComponentIsRegisteredByItsClassName) {
    for (const char* name : {"RectTransform",
                             "Canvas",
                             "CanvasScaler",
                             "CanvasGroup",
                             "Image",
                             "RawImage",
                             "Text",
                             "Mask",
                             "RectMask2D",
                             "Selectable",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "Slider",
                             "Scrollbar",
                             "ScrollRect",
                             "InputField",
                             "Dropdown",
                             "EventSystem",
                             "StandaloneInputModule",
                             "GraphicRaycaster",
                             "PhysicsRaycaster",
                             "EventTrigger",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "GridLayoutGroup",
                             "ContentSizeFitter",
                             "LayoutElement"}) {
        const TypeInfo* type = TypeRegistry::Find(name);
        // The pointer is used right below, so a missing name ends the test here and later names go
        // unchecked.
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->IsComponent()) << name;
        EXPECT_FALSE(type->IsAbstract()) << name;
    }
    // Shared bases are registered too, so they can be looked up by name, but they must be marked
    // abstract.
    for (const char* name : {"Graphic", "LayoutGroup", "BaseRaycaster", "BaseInputModule"}) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->IsAbstract()) << name << " cannot be added on its own";
    }
    // Assets are in the same registry as components, and the component flag is what tells them
    // apart.
    for (const char* name : {"Texture2D", "Sprite", "Font"}) {
        const TypeInfo* type = TypeRegistry::Find(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_FALSE(type->IsComponent()) << name;
    }
}

}  // namespace
