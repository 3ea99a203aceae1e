// The 32 item types: their names, and the type bits that masks, items and equipment slots use.
#pragma once

#include <cstdint>
#include <string>

#include "framework/localization/loc_string.h"

namespace Orvane::Inventory {

struct ItemType {
    // The number of item types, and of equipment slots.
    static constexpr int MAX = 32;

    std::string id;
    Orvane::Localization::LocString name;

    template <class V> void Reflect(V& v) {
        v("id", id);
        v("name", name);
    }
};

// Type bit `type` (0..31; bit 31 is the sign bit of the mask). Shifts are unsigned and masked,
// so that no type number shifts out of range.
constexpr int TypeBit(int type) noexcept {
    return static_cast<int>(std::uint32_t{1} << (static_cast<std::uint32_t>(type) & 31u));
}

// Whether `mask` holds type `type` (0..31).
constexpr bool HasTypeBit(int mask, int type) noexcept {
    return ((static_cast<std::uint32_t>(mask) >> (static_cast<std::uint32_t>(type) & 31u)) & 1u) != 0;
}

// A slot or type number that names one of the 32 types.
constexpr bool IsTypeNumber(int type) noexcept { return type >= 0 && type < ItemType::MAX; }

}  // namespace Orvane::Inventory
