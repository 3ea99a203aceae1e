// Units held per item kind, kept in the order the kinds were first taken, with constant-time
// lookup: the order of saves and of the weight sum.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Orvane::Inventory {

class HeldItems {
public:
    using Entry = std::pair<int, int>;  // uuid, units

    bool Contains(int uuid) const { return index_.count(uuid) != 0; }
    // Units held, 0 when the kind is not held.
    int Get(int uuid) const {
        auto it = index_.find(uuid);
        return it == index_.end() ? 0 : entries_[it->second].second;
    }
    // The units of a held kind; the entry is added (with 0) when missing.
    int& operator[](int uuid) {
        auto [it, added] = index_.try_emplace(uuid, entries_.size());
        if (added) entries_.emplace_back(uuid, 0);
        return entries_[it->second].second;
    }
    void Erase(int uuid) {
        auto it = index_.find(uuid);
        if (it == index_.end()) return;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    }
    std::size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<int, std::size_t> index_;
};

}  // namespace Orvane::Inventory
