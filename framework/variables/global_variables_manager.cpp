// Building, saving and loading the global variables.
#include "framework/variables/global_variables_manager.h"

#include "framework/saves/save_load_manager.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Keeps the live globals in one dictionary that starts from the database's values and is then read
// by name, saved and loaded. Get, GetNames, GetSaveData and OnLoad each call RequireInit first, so
// whichever comes first builds the dictionary. OnLoad swaps stored variables in by name, while
// ResetData builds everything again from the database.
ENGINE_DEFINE_TYPE(GlobalVariablesManager, "Orvane.Variables.GlobalVariablesManager") {}

void GlobalVariablesManager::InitializeOnLoad() {
    if (GlobalVariablesManager* manager = Instance()) manager->WakeUp();
}

void GlobalVariablesManager::OnCreate() { RequireInit(false); }

void GlobalVariablesManager::RequireInit(bool force) {
    using Orvane::Core::SaveLoadManager;
    // The optional tells "not built" from "built but empty": a game without globals gets an empty
    // dictionary once and is not rebuilt on each call.
    if (variables && !force) {
        // Deleting the active profile dropped every registration: the globals live on, so
        // they register again, or the progress would never be saved again in this run.
        if (igamesaveInitialized && registrationEpoch_ != SaveLoadManager::RegistrationEpoch())
            if (auto* saves = SaveLoadManager::Instance()) {
                // The epoch is stored before registering, because Initialize may call OnLoad at
                // once, and OnLoad comes back through RequireInit. With the old epoch still in
                // place, that inner call would register again.
                registrationEpoch_ = SaveLoadManager::RegistrationEpoch();
                saves->Initialize(this, SaveLoadManager::Normal, false);
            }
        return;
    }
    // Built before registering: the save manager may hand over a record during registration,
    // and that record must land on the built globals, not be wiped by the build.
    VariableDictionary built;
    // Each global is copied into a new Variable, so changes during play stay out of the database
    // and a forced rebuild finds the starting values there.
    if (DatabaseVariables* database = DatabaseVariables::Load())
        if (GlobalVariables* globals = database->GetGlobalVariables())
            for (const SOVariable& reference : globals->references)
                built.Add(std::make_shared<Variable>(reference.variable));
    variables = std::move(built);

    if (!igamesaveInitialized) {
        if (auto* saves = Orvane::Core::SaveLoadManager::Instance()) {
            igamesaveInitialized = true;
            registrationEpoch_ = Orvane::Core::SaveLoadManager::RegistrationEpoch();
            saves->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
        }
    }
}

// The dictionary owns the result. A forced rebuild or a load can put another Variable under the
// same name, so look it up again instead of keeping the pointer.
Variable* GlobalVariablesManager::Get(std::string_view name) {
    RequireInit(false);
    return variables->Find(name);
}

std::vector<std::string> GlobalVariablesManager::GetNames() {
    RequireInit(false);
    std::vector<std::string> names;
    names.reserve(variables->size());
    for (const auto& variable : variables->entries()) names.push_back(variable->name);
    return names;
}

// ---- saves --------------------------------------------------------------------------------

const Orvane::Core::SaveRecordType& GlobalVariablesManager::GetSaveDataType() {
    return Orvane::Core::SaveRecordType::Of<DatabaseVariables::Container>();
}

std::shared_ptr<Orvane::Core::SaveRecord> GlobalVariablesManager::GetSaveData() {
    RequireInit(false);
    auto container = std::make_shared<DatabaseVariables::Container>();
    // The record shares these variables instead of copying them, so a change made after this call
    // also shows in the record.
    for (const std::shared_ptr<Variable>& variable : variables->entries())
        if (variable->CanSave() && variable->save) container->variables.emplace_back(variable);
    return container;
}

// Puts new Variable objects in place of the old ones and raises no change events.
void GlobalVariablesManager::ResetData() { RequireInit(true); }

void GlobalVariablesManager::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    RequireInit(false);
    if (!record) return;
    auto* container = dynamic_cast<DatabaseVariables::Container*>(record.get());
    if (!container)
        throw engine::InvalidCastError(std::string("Specified cast is not valid: the record of ") + UNIQUE_NAME +
                                       " is not a DatabaseVariables.Container");
    for (const DatabaseVariables::SharedVariable& stored : container->variables) {
        if (!stored.variable) continue;
        const std::shared_ptr<Variable>* current = variables->FindShared(stored->name);
        if (!current) continue;
        // A record made by GetSaveData may come back holding the very variable that is live here;
        // skipping it avoids an event for a value that did not change.
        if (!(*current)->CanSave() || !(*current)->save || *current == stored.variable) continue;
        const std::string name = stored->name;
        variables->Replace(name, stored.variable);
        // Raised after the replacement, so a listener that looks the name up gets the loaded
        // value.
        VariablesManager::events.OnChangeGlobal(name);
    }
}

}  // namespace Orvane::Variables
