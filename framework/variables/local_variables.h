// The variables of one scene object, by name, built from its MBVariable components and saved
// under "variables:local:{global id}".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/core/global_id.h"
#include "framework/saves/igame_save.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/variable_assets.h"
#include "framework/variables/variable_dictionary.h"

namespace Orvane::Variables {

class LocalVariables : public Orvane::Core::GlobalID, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(LocalVariables, Orvane::Core::GlobalID)
public:
    // Every initialised local (and list) variables component, by global identifier.
    static inline std::unordered_map<std::string, engine::Ref<LocalVariables>> REGISTER;

    std::vector<engine::Ref<MBVariable>> references;
    bool initalized = false;
    VariableDictionary variables;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("references", references);
    }

    // None when there is no such variable.
    Variable* Get(std::string_view name);

    void Initialize(bool force = false);
    // Builds the variables from fresh copies of the references' variables (the first of a name
    // wins); nothing when already built and not forced.
    virtual void RequireInit(bool force = false);

    void Start() override;
    void OnDestroy() override;

    // ---- IGameSave --------------------------------------------------------------------------
    std::string GetUniqueName() override;
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override;
    // Takes the stored value of every saved variable that still exists and saves, raising its
    // change event. Throws engine::InvalidCastError for a record of another class.
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

protected:
    void RegisterForSaves();
    void UnregisterFromSaves();
};

}  // namespace Orvane::Variables
