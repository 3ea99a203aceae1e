// The variables database: the tag palette and the global variables of the game, found by
// resource lookup at "Orvane/Databases/DatabaseVariables". Its Container is the save record of
// every variable scope.
#pragma once

#include <memory>
#include <vector>

#include "framework/core/idatabase.h"
#include "framework/saves/save_record.h"
#include "framework/variables/tag.h"
#include "framework/variables/variable.h"
#include "framework/variables/variable_assets.h"

namespace Orvane::Variables {

class DatabaseVariables : public Orvane::Core::IDatabase {
    ENGINE_OBJECT(DatabaseVariables, Orvane::Core::IDatabase)
public:
    // One variable of a save record. The record shares the variable with the scope that
    // listed it, and its JSON is the variable's own fields.
    struct SharedVariable {
        std::shared_ptr<Variable> variable;

        SharedVariable() = default;
        SharedVariable(std::shared_ptr<Variable> v) : variable(std::move(v)) {}

        Variable* operator->() const { return variable.get(); }
        Variable& operator*() const { return *variable; }

        template <class V> void Reflect(V& v) {
            if (!variable) variable = std::make_shared<Variable>();
            variable->Reflect(v);
        }
    };

    // {"variables":[{"name":..,"save":..,"type":..,"tags":..,"varStr":{"value":..},...}]}
    class Container : public Orvane::Core::Serializable<Container> {
    public:
        std::vector<SharedVariable> variables;

        template <class V> void Reflect(V& v) { v("variables", variables); }

        bool IsEmpty() const override { return variables.empty(); }
    };

    GlobalTags tags;
    GlobalVariables variables;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("tags", tags);
        v("variables", variables);
    }

    GlobalVariables* GetGlobalVariables() { return &variables; }

    // The shared database, or an empty one when the game has none.
    static DatabaseVariables* Load() { return LoadDatabase<DatabaseVariables>(false); }
};

}  // namespace Orvane::Variables
