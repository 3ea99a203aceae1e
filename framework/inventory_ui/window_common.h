// What the inventory windows share: the item list refresh (views of entries still listed are
// updated, new ones placed from the list's template, stale ones destroyed) and the window base.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/inventory/database_inventory.h"

namespace Orvane::Inventory {

// `entries` are (uuid, entry) pairs in list order; `setup(view, entry)` prepares a new view,
// `update(view)` refreshes a kept one. A template without a View component places nothing.
template <class View, class Entry, class Setup, class Update>
void RefreshItemList(std::map<int, engine::Ref<View>>& views, const std::vector<std::pair<int, Entry>>& entries,
                     engine::GameObject* prefab, engine::ScrollRect* scroll, Setup setup, Update update) {
    std::map<int, engine::Ref<View>> stale = views;
    for (const auto& [uuid, entry] : entries) {
        auto found = views.find(uuid);
        if (found != views.end() && found->second) {
            stale.erase(uuid);
            update(*found->second.Get());
            continue;
        }
        engine::Transform* parent = scroll && scroll->content ? scroll->content->transform() : nullptr;
        engine::GameObject* copy = prefab ? engine::Instantiate(prefab, parent, false) : nullptr;
        View* view = copy ? copy->GetComponentInChildren<View>(true) : nullptr;
        if (!view) {
            if (copy) engine::Object::Destroy(copy);
            continue;
        }
        stale.erase(uuid);
        views[uuid] = engine::Ref<View>(view);
        setup(*view, entry);
    }
    for (const auto& [uuid, view] : stale) {
        views.erase(uuid);
        if (View* v = view.Get()) engine::Object::Destroy(v->gameObject());
    }
}

class Item;
// The player's held entries whose item shares a type bit with `types`, in holding order.
std::vector<std::pair<int, Item*>> PlayerItemEntries(int types);

// What the container and shop windows share: showing the root, pausing their time layer,
// listening to the inventory, and placing the one window copy from the first template found.
class InventoryWindow : public engine::Behaviour {
    ENGINE_OBJECT(InventoryWindow, engine::Behaviour)
protected:
    InventoryWindow() = default;

    // The first child of the window's object, or none.
    engine::GameObject* FirstChild();
    // Shows or hides `root` (through its animator's "State" bool when it has one); false (and the
    // error logged) when the template has none.
    bool ShowRoot(engine::GameObject* root, bool toOpen, bool& isOpen, const char* error);
    // Scale 0 on `layer` while shown, when the database pauses on windows.
    void PauseTime(int layer, bool pause);
    void ListenInventory(std::function<void()> refresh);
    void UnlistenInventory();
    // Undoes the pause and the listeners of a window destroyed while open.
    void ReleaseWindow(int layer);

    // Loads the database when none; false (the error logged) without one. Wakes the event system.
    static bool PrepareDatabase(engine::Ref<DatabaseInventory>& database, const char* error);
    // A copy of the first of `own`, `fallback` and the resource at `path`, at the world origin;
    // none (the missing template logged once) when there is none.
    static engine::GameObject* PlaceCopy(engine::GameObject* own, engine::GameObject* fallback, const char* path,
                                         bool& logged, const char* missing);

private:
    engine::Connection currencyListener_ = 0, inventoryListener_ = 0;
    int pausedLayer_ = -1;
};

}  // namespace Orvane::Inventory
