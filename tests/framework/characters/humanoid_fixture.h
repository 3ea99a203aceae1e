// Characters with the generated humanoid as their model: a controller with an IK pass and the
// stand-up states, a floor, and a character whose model is a child object.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/model_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/serialization/asset_registry.h"
#include "framework/characters/animation/character_animator.h"
#include "framework/characters/character.h"
#include "tests/support/engine_fixture.h"

namespace characters_test {

// Builds the scene for tests that need an animated humanoid: a floor, a model with its animator,
// and a character that carries the model as a child. Make assembles the character while it is
// inactive and calls Model, which takes the avatar from the model asset and the controller from
// Controller. That controller is built on first use and then shared by the models of the same
// test. Failed asset loads are reported as test failures, but the helpers still go on with the
// null result.
class HumanoidTest : public testing_support::EngineTest {
protected:
    engine::ModelAsset* Humanoid() {
        std::string error;
        // The cast gives null both when loading fails and when the asset is of another type;
        // `error` then explains the failure.
        auto* m = dynamic_cast<engine::ModelAsset*>(
            engine::AssetRegistry::Load("models/humanoid.model.json", engine::ModelAsset::StaticType(), error));
        EXPECT_NE(m, nullptr) << error;
        return m;
    }
    static engine::AnimatorStateDesc State(const char* name, const char* clip) {
        engine::AnimatorStateDesc s;
        s.name = name;
        // The part after # picks one clip by name out of the model file.
        s.clip = std::string("models/humanoid.model.json#") + clip;
        return s;
    }
    engine::AnimatorController* Controller() {
        // gtest makes a new fixture object for each test, so sharing ends with the test and
        // changes to the controller do not reach the next one.
        if (controller_.get()) return controller_.get();
        controller_ = engine::MakeObject<engine::AnimatorController>();
        controller_->name = "test humanoid";
        engine::AnimatorLayerDesc base;
        base.name = "Base";
        // The head tracking tests depend on this layer's IK pass; their before and after events
        // come with layer 0.
        base.ikPass = true;
        base.states = {State("Idle", "Idle"), State("StandUpFaceUp", "StandUpFaceUp"),
                       State("StandUpFaceDown", "StandUpFaceDown")};
        controller_->layers = {base};
        EXPECT_EQ(controller_->Check(), "");
        return controller_.get();
    }
    // A model object with a humanoid animator, under `parent` when given.
    engine::Animator* Model(engine::GameObject* parent, const char* name = "Model") {
        auto* go = engine::GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* a = go->AddComponent<engine::Animator>();
        a->avatar = Humanoid();
        a->controller = Controller();
        return a;
    }
    engine::GameObject* Floor(float top = 0, engine::Vector3 at = {0, 0, 0}) {
        auto* go = engine::GameObject::Create("Floor");
        // The box is 1 thick, so its centre lies half below the wanted top: top = 2 gives y = 1.5.
        // The height in `at` is added to that.
        go->transform()->SetPosition(at + engine::Vector3(0, top - 0.5f, 0));
        go->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
        return go;
    }
    // With `characterAnimator`, a character animator playing the default state on the model, set
    // up by `setup`; the object wakes once everything is on it, as a scene file's would.
    template <class C = Orvane::Characters::Character>
    C* Make(engine::Vector3 at = {0, 0.08f, 0}, const char* name = "Npc", bool model = true,
            bool characterAnimator = false,
            const std::function<void(Orvane::Characters::CharacterAnimator&)>& setup = {}) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        // Here `at` is the feet, as the collider's centre is 1 above the object. The default
        // starts them 0.08 over a floor at 0.
        go->transform()->SetPosition(at);
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->center = engine::Vector3(0, 1, 0);
        cc->radius = 0.3f;
        C* c = go->AddComponent<C>();
        c->save = false;
        engine::Animator* a = model ? Model(go) : nullptr;
        if (characterAnimator) {
            auto* ca = go->AddComponent<Orvane::Characters::CharacterAnimator>();
            ca->animator = a;
            std::string error;
            ca->defaultState = dynamic_cast<Orvane::Characters::CharacterState*>(engine::AssetRegistry::Load(
                "animation/character_default_state.asset.json", Orvane::Characters::CharacterState::StaticType(),
                error));
            EXPECT_NE(ca->defaultState.Get(), nullptr) << error;
            // Setup runs last, so it can override the values set above, and still before the
            // object wakes.
            if (setup) setup(*ca);
        }
        go->SetActive(true);
        return c;
    }

    engine::ObjectPtr<engine::AnimatorController> controller_;
};

}  // namespace characters_test
