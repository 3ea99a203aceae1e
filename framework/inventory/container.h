// A box in the world (chest, locker, corpse) holding units of items apart from the player: its
// initial contents, its current contents and their save record "container:{gid}".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "framework/core/global_id.h"
#include "framework/core/serializable_dictionary.h"
#include "framework/inventory/item.h"
#include "framework/saves/igame_save.h"
#include "framework/saves/save_record.h"

namespace Orvane::Inventory {

class Container : public Orvane::Core::GlobalID, public Orvane::Core::IGameSave {
    ENGINE_OBJECT(Container, Orvane::Core::GlobalID)
public:
    static constexpr const char* UNIQUE_NAME_FMT = "container:{0}";

    struct ItemData {
        int uuid = 0;
        int amount = 0;

        ItemData() = default;
        ItemData(int uuid, int amount) : uuid(uuid), amount(amount) {}

        bool operator==(const ItemData& o) const { return uuid == o.uuid && amount == o.amount; }
        template <class V> void Reflect(V& v) {
            v("uuid", uuid);
            v("amount", amount);
        }
    };

    // Stored as the keys and values arrays; an entry exists only while its amount is >= 1.
    using ItemsContainer = Orvane::Core::SerializableDictionaryBase<int, ItemData>;

    struct Data : Orvane::Core::Serializable<Data> {
        ItemsContainer items;

        template <class V> void Reflect(V& v) { v("items", items); }
    };

    struct InitData {
        ItemHolder item;
        int amount = 0;

        template <class V> void Reflect(V& v) {
            v("item", item);
            v("amount", amount);
        }
    };

    using EventAdd = engine::Event<int, int>;
    using EventRmv = engine::Event<int, int>;
    using Listener = std::function<void(int, int)>;

    std::vector<InitData> initItems;
    bool saveContainer = true;
    engine::Ref<engine::GameObject> containerUI;  // falls back to the database's containerUIPrefab
    EventAdd eventAdd;  // (uuid, amount added)
    EventRmv eventRmv;  // (uuid, amount removed)

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("initItems", initItems);
        v("saveContainer", saveContainer);
        v("containerUI", containerUI);
        v("eventAdd", eventAdd);
        v("eventRmv", eventRmv);
    }

    Data& data() { return *data_; }
    void set_data(std::shared_ptr<Data> value) { data_ = value ? std::move(value) : std::make_shared<Data>(); }

    void Start() override;
    void OnDestroy() override;

    // The initial items, merged by uuid; entries without an item or with amount <= 0 are dropped.
    void Initialize();
    // Copies of the entries in uuid order: callers may change the container while walking it.
    std::vector<ItemData> GetItems() const;
    int GetAmount(int uuid) const;
    void AddItem(int uuid, int amount);
    void RemoveItem(int uuid, int amount);

    engine::Connection AddOnAddListener(Listener callback) { return eventAdd.AddListener(std::move(callback)); }
    void RemoveOnAddListener(engine::Connection id) { eventAdd.RemoveListener(id); }
    engine::Connection AddOnRemoveListener(Listener callback) { return eventRmv.AddListener(std::move(callback)); }
    void RemoveOnRemoveListener(engine::Connection id) { eventRmv.RemoveListener(id); }

    std::string GetUniqueName() override;
    const Orvane::Core::SaveRecordType& GetSaveDataType() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    void ResetData() override { Initialize(); }
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

private:
    bool IsPlaying() const;

    std::shared_ptr<Data> data_ = std::make_shared<Data>();
    bool registered_ = false;
};

}  // namespace Orvane::Inventory
