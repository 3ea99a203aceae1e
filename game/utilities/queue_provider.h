// Template queue providers: QueueProvider gives an empty list of templates, and
// AdditionnalQueueProvider the list authored on it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Kivo {

class QueueProvider : public engine::Behaviour {
    ENGINE_OBJECT(QueueProvider, engine::Behaviour)
public:
    virtual std::vector<engine::Ref<engine::GameObject>> GetPrefabs() { return {}; }
};

}  // namespace Kivo

class AdditionnalQueueProvider : public Kivo::QueueProvider {
    ENGINE_OBJECT(AdditionnalQueueProvider, Kivo::QueueProvider)
public:
    std::vector<engine::Ref<engine::GameObject>> addPrefabList;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("addPrefabList", addPrefabList);
    }

    std::vector<engine::Ref<engine::GameObject>> GetPrefabs() override { return addPrefabList; }
};
