// The save participant: anything with state worth keeping registers with the SaveLoadManager
// and hands over (and takes back) one record under its unique name.
#pragma once

#include <memory>
#include <string>

#include "framework/saves/save_record.h"

namespace Orvane::Core {

class IGameSave {
public:
    virtual ~IGameSave() = default;

    // The participant's key within a profile ("variables:global", a global identifier...).
    virtual std::string GetUniqueName() = 0;
    // The class of its records, used to read the stored JSON back.
    virtual const SaveRecordType& GetSaveDataType() = 0;
    // The record to save; none saves nothing.
    virtual std::shared_ptr<SaveRecord> GetSaveData() = 0;
    // Back to the initial state (before a load).
    virtual void ResetData() = 0;
    // Takes over a loaded record (of GetSaveDataType(), or a record kept from this run).
    virtual void OnLoad(const std::shared_ptr<SaveRecord>& record) = 0;

    // Expires when the participant is deleted: the manager drops participants that are gone
    // even when they are not engine objects.
    std::weak_ptr<const void> Lifetime() const noexcept { return lifetime_; }

protected:
    IGameSave() = default;
    IGameSave(const IGameSave&) : lifetime_(std::make_shared<int>(0)) {}
    IGameSave& operator=(const IGameSave&) { return *this; }

private:
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
};

}  // namespace Orvane::Core
