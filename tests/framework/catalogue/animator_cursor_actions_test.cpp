// The animator and cursor actions authored in a scene file by their field names: parameters of
// each kind and a layer weight on an animator, and the cursor's image, lock and visibility,
// each changed only under its flag.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/render/cursor.h"
#include "engine/render/texture_2d.h"
#include "engine/serialization/json_fields.h"
#include "engine/serialization/scene_file.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

namespace {

// Builds small scenes from JSON text, lets their triggers run lists of animator and cursor
// actions, and checks the resulting engine state. Both tests go the same way: Load creates the
// objects, StepSeconds runs the frames in which the lists execute, and the expectations read the
// animator or the static cursor. The cursor's state belongs to the process, not to a scene, so the
// fixture resets it before and after each test.
class AnimatorCursorActionsTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    // The cursor test expects a visible, unlocked cursor where no flag changes it, which holds
    // only from a known starting state.
    AnimatorCursorActionsTest() { engine::Cursor::Reset(); }
    // The cursor test ends with a hidden, confined cursor, which would otherwise carry over into
    // later tests of the same process.
    ~AnimatorCursorActionsTest() override { engine::Cursor::Reset(); }
    // Loading returns the created objects, and EndConstruction takes that list. Both calls come
    // before a test looks up objects or steps frames.
    void Load(const std::string& text) {
        engine::Scene* scene = engine::SceneManager::CreateScene("Authored");
        auto objects =
            engine::SceneFile::Load(engine::ParseJson(text, "authored.scene.json"), "authored.scene.json", *scene);
        engine.EndConstruction(objects);
    }
};

// Dancer owns the animator and Runner owns the list. The first three actions reach the animator
// through its game object, the fifth by the component's own id 2. The fourth aims at Runner, which
// has no Animator, and the sixth names no animator at all.
TEST_F(AnimatorCursorActionsTest, AnimatorParametersAndLayerWeight) {
    Load(R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Dancer", "components": [
          { "type": "Animator", "id": 2, "controller": { "asset": "animation/humanoid_locomotion.asset.json" } } ] },
        { "id": 3, "name": "Runner", "components": [
          { "type": "Trigger", "items": [ { "option": 1, "actions": { "ref": 4 } } ] },
          { "type": "Actions", "id": 4, "actionsList": { "type": "IActionsList", "actions": [
            { "type": "ActionAnimate", "animator": { "gameObject": { "ref": 1 } }, "parameterName": "MoveForward",
              "parameterType": 0, "parameterFloat": 0.75 },
            { "type": "ActionAnimate", "animator": { "gameObject": { "ref": 1 } }, "parameterName": "JumpChain",
              "parameterType": 1, "parameterInteger": 3 },
            { "type": "ActionAnimate", "animator": { "gameObject": { "ref": 1 } }, "parameterName": "Jump" },
            { "type": "ActionAnimate", "animator": { "gameObject": { "ref": 3 } }, "parameterName": "Jump" },
            { "type": "ActionAnimatorLayer", "animator": { "ref": 2 }, "layerIndex": 1, "weight": 0.25 },
            { "type": "ActionAnimatorLayer", "layerIndex": 1, "weight": 0.5 }
          ] } } ] }
      ]
    })");
    auto* animator = engine::GameObject::Find("Dancer")->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // 0.04 s at the default 0.02 s is two frames.
    StepSeconds(0.04);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveForward"), 0.75f);
    EXPECT_EQ(animator->GetInteger("JumpChain"), 3);
    EXPECT_TRUE(animator->GetBool("Jump")) << "the trigger is set (the default kind)";
    // The action without an animator runs last, so if it fell back on Dancer's animator the weight
    // would read 0.5.
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f) << "the action without an animator does nothing";
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 0)
        << "an object without an animator is skipped quietly";
}

// Runner's list sets only the image, though it also carries a lock mode and a visibility. Hider
// starts inactive, so its list waits until the first state has been checked.
TEST_F(AnimatorCursorActionsTest, CursorImageLockAndVisibilityUnderTheirFlags) {
    Load(R"({
      "format": "busdefense-scene/1",
      "objects": [
        { "id": 1, "name": "Runner", "components": [
          { "type": "Trigger", "items": [ { "option": 1, "actions": { "ref": 2 } } ] },
          { "type": "Actions", "id": 2, "actionsList": { "type": "IActionsList", "actions": [
            { "type": "ActionCursor", "changeTexture": true,
              "texture": { "value": { "asset": "Resources/Orvane/Input/cursor_hand.png" } }, "hotspot": [2, 3],
              "isVisible": false, "cursorLockMode": 1 }
          ] } } ] },
        { "id": 3, "name": "Hider", "active": false, "components": [
          { "type": "Trigger", "items": [ { "option": 1, "actions": { "ref": 4 } } ] },
          { "type": "Actions", "id": 4, "actionsList": { "type": "IActionsList", "actions": [
            { "type": "ActionCursor", "changeCursorLock": true, "cursorLockMode": 2,
              "changeVisibility": true, "isVisible": false, "hotspot": [9, 9] },
            { "type": "ActionCursor", "changeTexture": true }
          ] } } ] }
      ]
    })");
    StepSeconds(0.04);
    engine::Texture2D* image = engine::Cursor::texture();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 32);
    EXPECT_EQ(engine::Cursor::hotspot(), engine::Vector2(2, 3));
    EXPECT_TRUE(engine::Cursor::visible()) << "visibility and lock keep their values without their flags";
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);

    // Hider is still inactive, so the search has to include inactive objects. Activating it is
    // what lets its trigger run the second list.
    for (auto* actions : engine::FindObjectsOfType<Orvane::Core::Actions>(true))
        if (actions->gameObject()->name == "Hider") actions->gameObject()->SetActive(true);
    StepSeconds(0.04);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Confined);
    EXPECT_FALSE(engine::Cursor::visible());
    EXPECT_EQ(engine::Cursor::texture(), nullptr) << "no texture: the system cursor comes back";
    // The hotspot goes with the image: the last action authors neither, so (2, 3) gives way to (0,
    // 0), and the (9, 9) of the action without changeTexture leaves no trace.
    EXPECT_EQ(engine::Cursor::hotspot(), engine::Vector2(0, 0));
}

}  // namespace
