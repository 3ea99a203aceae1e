// The one way the rest of the game reads, writes and watches variables of every scope. Missing
// variables, lists and targets read as none (or Null) and take no writes, without a message;
// writing a value of the wrong kind throws engine::InvalidCastError to the caller.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/variable.h"
#include "framework/variables/variables_events.h"

namespace Orvane::Variables {

class VariablesManager {
public:
    // Shared by every scope; listeners of destroyed receivers are skipped, so the events may
    // outlive the objects (and engines) that subscribed.
    static inline VariablesEvents events;

    // ---- globals ----------------------------------------------------------------------------
    static engine::Value GetGlobal(std::string_view name);
    // Raises the global's change event after the write; nothing for an unknown name.
    static void SetGlobal(const std::string& name, const engine::Value& value);
    static DataType GetGlobalType(std::string_view name, bool inChildren = false);
    static bool ExistsGlobal(std::string_view name);

    // ---- locals -------------------------------------------------------------------------------
    static engine::Value GetLocal(engine::GameObject* target, std::string_view name, bool inChildren = false);
    // Raises the change event of (target, name) after the write.
    static void SetLocal(engine::GameObject* target, const std::string& name, const engine::Value& value,
                         bool inChildren = false);
    static DataType GetLocalType(engine::GameObject* target, std::string_view name, bool inChildren = false);
    static bool ExistsLocal(engine::GameObject* target, std::string_view name, bool inChildren = false);

    // ---- lists --------------------------------------------------------------------------------
    using Position = ListVariables::Position;
    static Variable* GetListItem(engine::GameObject* target, Position position, int index = 0);
    static Variable* GetListItem(ListVariables* list, Position position, int index = 0);
    static void ListPush(engine::GameObject* target, int index, const engine::Value& value);
    static void ListPush(ListVariables* list, int index, const engine::Value& value);
    static void ListPush(engine::GameObject* target, Position position, const engine::Value& value);
    static void ListPush(ListVariables* list, Position position, const engine::Value& value);
    static void ListRemove(engine::GameObject* target, int index);
    static void ListRemove(ListVariables* list, int index);
    static void ListRemove(engine::GameObject* target, Position position);
    static void ListRemove(ListVariables* list, Position position);
    // Removes from the last element to the first, each removal raising its events.
    static void ListClear(engine::GameObject* target);
    static void ListClear(ListVariables* list);

    // Back to the database's globals and every live local's references; raises no events.
    static void Reset();

private:
    static ListVariables* ListOf(engine::GameObject* target);
};

}  // namespace Orvane::Variables
