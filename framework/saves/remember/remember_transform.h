// Keeps where a scene object is (world position and rotation, local scale) across saves.
#pragma once

#include <memory>

#include "engine/core/math/quaternion.h"
#include "engine/core/math/vector3.h"
#include "framework/saves/remember/remember_base.h"
#include "framework/saves/save_record.h"

namespace Orvane::Core {

// Stores an object's world position, world rotation and local scale in one record and, on load,
// writes back only the parts whose flag is set. GetSaveData records all three whatever the flags
// say, so a flag switched on later finds its value in an older save. The record's name, the
// registration and the report on destruction come from RememberBase.
class RememberTransform : public RememberBase {
    ENGINE_OBJECT(RememberTransform, RememberBase)
public:
    // {"position":{"x":..},"rotation":{"x":..,"w":..},"scale":{"x":..}}
    struct Memory : Serializable<Memory> {
        engine::Vector3 position;
        engine::Quaternion rotation;
        engine::Vector3 scale{1, 1, 1};

        template <class V> void Reflect(V& v) {
            v("position", position);
            v("rotation", rotation);
            v("scale", scale);
        }
    };

    bool rememberPosition = true;
    bool rememberRotation = true;
    bool rememberScale = true;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("rememberPosition", rememberPosition);
        v("rememberRotation", rememberRotation);
        v("rememberScale", rememberScale);
    }

    const SaveRecordType& GetSaveDataType() override { return SaveRecordType::Of<Memory>(); }
    std::shared_ptr<SaveRecord> GetSaveData() override;
    // Without a record in the loaded profile the object stays where it is at that moment.
    void ResetData() override {}
    void OnLoad(const std::shared_ptr<SaveRecord>& record) override;
};

}  // namespace Orvane::Core
