// The service that holds the global variables of the game: fresh copies of the variables
// database's globals, built on first use, saved under "variables:global".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/singleton.h"
#include "framework/saves/igame_save.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/variable_dictionary.h"

namespace Orvane::Variables {

class GlobalVariablesManager : public Orvane::Core::Singleton<GlobalVariablesManager>, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(GlobalVariablesManager, Orvane::Core::Singleton<GlobalVariablesManager>)
public:
    static constexpr const char* UNIQUE_NAME = "variables:global";

    // Absent until first built.
    std::optional<VariableDictionary> variables;
    bool igamesaveInitialized = false;
    int registrationEpoch_ = 0;  // the save manager's epoch when this registered

    // Makes the service exist (the program may call it once at start-up).
    static void InitializeOnLoad();
    void OnCreate() override;

    // Rebuilds from the database when forced or not built yet; the first build also registers
    // with the save manager, which may hand over a record at once.
    void RequireInit(bool force = false);

    // None when there is no such global.
    Variable* Get(std::string_view name);
    std::vector<std::string> GetNames();

    // ---- IGameSave --------------------------------------------------------------------------
    std::string GetUniqueName() override { return UNIQUE_NAME; }
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    // Takes the stored value of every saved global that still exists and saves, raising its
    // change event. Throws engine::InvalidCastError for a record of another class.
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;
};

}  // namespace Orvane::Variables
