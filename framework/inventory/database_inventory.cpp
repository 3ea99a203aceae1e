// Catalogue look-ups that the authoring tools and the windows use.
#include "framework/inventory/database_inventory.h"

#include <cctype>

namespace Orvane::Inventory {

// Read-only searches and listings over the catalogue held in the settings asset. Each call walks
// the catalogue afresh and returns new vectors, so nothing is cached or changed. The two type
// listings keep catalogue order, which lets a position in either result serve as the type number.
ENGINE_DEFINE_TYPE(DatabaseInventory, "Orvane.Inventory.DatabaseInventory") {}

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so a plain char above 127 has to
    // pass through unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<int> DatabaseInventory::GetItemSuggestions(const std::string& hint) const {
    const std::string wanted = Lower(hint);
    std::vector<int> found;
    const auto& items = inventoryCatalogue.items;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item* item = items[i].Get();
        if (!item) continue;
        // An empty hint is found at position 0 of any text, so it suggests each entry that is not
        // none.
        if (Lower(item->itemName.content).find(wanted) != std::string::npos ||
            Lower(item->itemDescription.content).find(wanted) != std::string::npos)
            found.push_back(static_cast<int>(i));
    }
    return found;
}

std::vector<std::string> DatabaseInventory::GetItemTypesNames() const {
    std::vector<std::string> names;
    names.reserve(inventoryCatalogue.itemTypes.size());
    for (const ItemType& type : inventoryCatalogue.itemTypes) names.push_back(type.name.GetText());
    return names;
}

std::vector<std::string> DatabaseInventory::GetItemTypesIDs() const {
    std::vector<std::string> ids;
    ids.reserve(inventoryCatalogue.itemTypes.size());
    for (const ItemType& type : inventoryCatalogue.itemTypes)
        ids.push_back(type.id.empty() ? type.name.content : type.id + "/" + type.name.content);
    return ids;
}

}  // namespace Orvane::Inventory
