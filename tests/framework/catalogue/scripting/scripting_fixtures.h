// What the tests of the variable actions, conditions and bindings share: actions run through a
// real action list for an invoker, and short reads of globals and locals.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/core/actions.h"
#include "framework/core/iaction.h"
#include "framework/variables/variables_manager.h"
#include "tests/framework/variables/variables_fixtures.h"

namespace scripting_fixtures {

class ScriptingTest : public variables_fixtures::VariablesTest {
protected:
    ~ScriptingTest() override { Orvane::Core::Actions::IS_BLOCKING_ACTION_RUNNING = false; }

    // A component on a new object of its own.
    template <class C> C* Make(const std::string& objectName = "Script") {
        return engine::GameObject::Create(objectName)->AddComponent<C>();
    }

    // Runs the action alone in an action list on its object, for the invoker, then steps.
    void Run(Orvane::Core::IAction* action, engine::GameObject* invoker = nullptr, int frames = 1) {
        auto* actions = action->gameObject()->GetComponent<Orvane::Core::Actions>();
        if (!actions) actions = action->gameObject()->AddComponent<Orvane::Core::Actions>();
        actions->actionsList->actions = {engine::Ref<Orvane::Core::IAction>(action)};
        actions->ExecuteWithTarget(invoker);
        Step(frames);
    }

    static engine::Value Global(const std::string& name) {
        return Orvane::Variables::VariablesManager::GetGlobal(name);
    }
    static float Number(const std::string& name) { return Global(name).Get<float>(); }
};

}  // namespace scripting_fixtures
