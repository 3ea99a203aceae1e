// Container contents: initial merge, adding and removing units with their events, and the save
// record, which is checked entry by entry when it comes back.
#include "framework/inventory/container.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Inventory {

// Keeps item amounts by uuid, fills them from the initial list at start, and raises an event for
// each real addition or removal. Start builds the contents before registering with the save
// service, so a later load replaces the initial items instead of being overwritten by them. Adding
// and loading accept only positive amounts and removal erases used-up entries, so an item with
// none left has no entry.
ENGINE_DEFINE_TYPE(Container, "Orvane.Inventory.Container") {}

bool Container::IsPlaying() const {
    engine::Engine* engine = engine::Engine::Current();
    return engine && !engine->isQuitting() && !exitingApplication;
}

void Container::Start() {
    // Once registered, another Start must not rebuild the contents, as that would drop whatever
    // changed since.
    if (registered_ || !IsPlaying()) return;
    Initialize();
    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Instance()) {
        registered_ = true;
        saves->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
    }
}

void Container::OnDestroy() {
    if (!registered_ || !IsPlaying()) return;
    if (Orvane::Core::SaveLoadManager* saves = Orvane::Core::SaveLoadManager::Existing())
        saves->OnDestroyIGameSave(this);
}

void Container::Initialize() {
    data_ = std::make_shared<Data>();
    auto& items = data_->items.dictionary();
    for (const InitData& entry : initItems) {
        const Item* item = entry.item.item.Get();
        if (!item || item->uuid == 0 || entry.amount <= 0) continue;
        // An existing entry is kept, so repeated items add up: entries of 3 and 2 give 5.
        auto [it, created] = items.try_emplace(item->uuid, item->uuid, 0);
        // Saturate: two large initial entries must not wrap to a negative amount.
        const long long sum = static_cast<long long>(it->second.amount) + entry.amount;
        it->second.amount = sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
    }
}

// The entries are copied, so editing the list does not change the container.
std::vector<Container::ItemData> Container::GetItems() const {
    std::vector<ItemData> list;
    for (const auto& [uuid, entry] : data_->items.dictionary()) list.push_back(entry);
    return list;
}

int Container::GetAmount(int uuid) const {
    const auto& items = data_->items.dictionary();
    auto it = items.find(uuid);
    return it == items.end() ? 0 : it->second.amount;
}

void Container::AddItem(int uuid, int amount) {
    if (amount <= 0) return;
    auto& items = data_->items.dictionary();
    auto [it, created] = items.try_emplace(uuid, uuid, 0);
    // Added in 64 bits and capped at INT32_MAX, since overflow in int would be undefined.
    const long long sum = static_cast<long long>(it->second.amount) + amount;
    it->second.amount = sum > INT32_MAX ? INT32_MAX : static_cast<int>(sum);
    eventAdd.Invoke(uuid, amount);
}

void Container::RemoveItem(int uuid, int amount) {
    if (amount <= 0) return;
    auto& items = data_->items.dictionary();
    auto it = items.find(uuid);
    if (it == items.end()) return;
    // Asking for 5 when 3 are held removes 3, erases the entry and reports 3 to the listeners.
    if (amount > it->second.amount) amount = it->second.amount;
    it->second.amount -= amount;
    if (it->second.amount <= 0) items.erase(it);
    // Raised after the table has changed, so a listener that calls GetAmount sees the new amount.
    // The iterator may be erased by now; only the local values are used.
    eventRmv.Invoke(uuid, amount);
}

std::string Container::GetUniqueName() { return engine::Format(UNIQUE_NAME_FMT, gid); }

const Orvane::Core::SaveRecordType& Container::GetSaveDataType() { return Orvane::Core::SaveRecordType::Of<Data>(); }

std::shared_ptr<Orvane::Core::SaveRecord> Container::GetSaveData() {
    if (!saveContainer) return nullptr;
    // This is the live table, not a copy: later additions and removals show in the record until a
    // load replaces data_.
    return data_;
}

void Container::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    auto fresh = std::make_shared<Data>();
    // A null record, one of another type, or saving turned off leaves the container empty; the
    // initial items are not put back.
    const auto* stored = dynamic_cast<const Data*>(record.get());
    if (stored && saveContainer) {
        auto& items = fresh->items.dictionary();
        // A hand-edited or damaged record may hold empty or negative entries: they are not kept.
        for (const auto& [key, entry] : stored->items.dictionary()) {
            if (entry.uuid == 0 || entry.amount <= 0) continue;
            // Filed under the entry's own uuid, not the stored key; if two entries share a uuid,
            // the later one wins.
            items[entry.uuid] = ItemData(entry.uuid, entry.amount);
        }
    }
    // Swapped in only when complete, and without raising add or remove events.
    data_ = std::move(fresh);
}

}  // namespace Orvane::Inventory
