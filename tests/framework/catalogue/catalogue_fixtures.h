// What the catalogue tests share: running one action in a list for an invoker, an object whose
// local variables receive what actions store, and the clean-up of process-wide hooks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/value.h"
#include "framework/core/actions.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variable.h"
#include "framework/variables/variable_property.h"
#include "tests/framework/core/core_fixtures.h"

namespace catalogue_fixtures {

class CatalogueActionsTest : public fixtures::RuntimeTest {
protected:
    CatalogueActionsTest();
    ~CatalogueActionsTest() override;

    // Adds T to a new object named `name` (the action's own object).
    template <class T> T* NewAction(const std::string& name = "Action") {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // Starts a list holding just this action, for the invoker.
    Orvane::Core::Actions* Run(Orvane::Core::IAction* action, engine::GameObject* invoker = nullptr);
    static bool Running(const Orvane::Core::Actions* actions) { return actions->actionsList->isExecuting; }
    // Steps 0.02 s frames until the list has finished (at most `limit` frames).
    int StepUntilDone(Orvane::Core::Actions* actions, int limit = 500) {
        return StepUntil([&] { return !Running(actions); }, limit);
    }
    void StepSeconds(double seconds, double dt = 0.02);

    // An object with local variables: "found" (object), "score" (number), "label" (text).
    engine::GameObject* MakeStore(const std::string& name = "Store");
    Orvane::Variables::VariableProperty Local(engine::GameObject* holder, const std::string& variable) const;
    engine::Value Read(engine::GameObject* holder, const std::string& variable) const;
    // The object a local variable holds, or none.
    engine::GameObject* ReadObject(engine::GameObject* holder, const std::string& variable) const;
};

}  // namespace catalogue_fixtures
