// Keeps whether a scene object is active, inactive or destroyed across saves and scene loads.
#pragma once

#include <memory>
#include <string>

#include "framework/saves/remember/remember_base.h"
#include "framework/saves/save_record.h"

namespace Orvane::Core {

class RememberActive : public RememberBase {
    ENGINE_OBJECT(RememberActive, RememberBase)
public:
    enum class State : int { Active = 0, Inactive = 1, Destroyed = 2 };

    // Stored as {"state":1}.
    struct Memory : Serializable<Memory> {
        State state = State::Active;

        template <class V> void Reflect(V& v) { v("state", state); }
    };

    // Whether the object was active itself when it was created; a load resets to it first.
    bool defaultState = true;
    State state = State::Active;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyGID() override;

    const SaveRecordType& GetSaveDataType() override { return SaveRecordType::Of<Memory>(); }
    std::shared_ptr<SaveRecord> GetSaveData() override;
    void ResetData() override;
    void OnLoad(const std::shared_ptr<SaveRecord>& record) override;

    static std::string StateName(State state);

protected:
    void OnPrepare() override;

private:
    void FollowActiveSelf();
};

}  // namespace Orvane::Core
