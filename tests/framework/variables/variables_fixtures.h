// What the variables tests share: a fresh engine and preference store per test, a variables
// database that each test fills with its own globals, objects with local and list variables,
// and a recorder of change events.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variable.h"
#include "tests/support/engine_fixture.h"

namespace variables_fixtures {

namespace fs = std::filesystem;
using Orvane::Variables::DataType;

using testing_support::TempFolder;

// Every change event it hears, as text: "global Money", "local hp", "add 0 null -> 3",
// "remove 2 3 -> null".
class EventRecorder {
public:
    explicit EventRecorder(engine::Object* receiver) : receiver_(receiver) {}
    void Global(const std::string& name);
    void Local(engine::GameObject* object, const std::string& name);
    void List(engine::GameObject* object);

    std::vector<std::string> seen;

private:
    engine::Object* receiver_;
};

class VariablesTest : public testing_support::EngineTest {
protected:
    VariablesTest();
    ~VariablesTest() override;

    // Adds a global to the database (before the first use of the globals).
    void AddGlobal(const std::string& name, DataType type, const engine::Value& value, bool save = true);

    // An object with a local variables component holding these variables (each through its
    // own MBVariable on the same object).
    Orvane::Variables::LocalVariables* MakeLocals(const std::string& objectName,
                                                  const std::vector<Orvane::Variables::Variable>& variables);
    // An object with a list of `type` holding these values.
    Orvane::Variables::ListVariables* MakeList(const std::string& objectName, DataType type,
                                               const std::vector<engine::Value>& values);

    Orvane::Core::SaveLoadManager* Saves() { return Orvane::Core::SaveLoadManager::Instance(); }

    engine::LogCapture log;
    engine::ObjectPtr<Orvane::Variables::DatabaseVariables> database;

private:
    bool previousSaveScenes_ = true;
};

}  // namespace variables_fixtures
