// Variables by name, in the order they were added (the order they are listed and saved in).
// Entries are shared: a save record lists the live variables, not copies of them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/variables/variable.h"

namespace Orvane::Variables {

class VariableDictionary {
public:
    // None when the name is not present.
    Variable* Find(std::string_view name) const {
        auto it = index_.find(std::string(name));
        return it == index_.end() ? nullptr : entries_[it->second].get();
    }
    const std::shared_ptr<Variable>* FindShared(std::string_view name) const {
        auto it = index_.find(std::string(name));
        return it == index_.end() ? nullptr : &entries_[it->second];
    }
    bool Contains(std::string_view name) const { return index_.count(std::string(name)) != 0; }

    // False (and nothing added) when the name is already present: the first definition wins.
    bool Add(std::shared_ptr<Variable> variable) {
        if (!variable) return false;
        auto [it, added] = index_.try_emplace(variable->name, entries_.size());
        if (!added) return false;
        entries_.push_back(std::move(variable));
        return true;
    }
    // Puts another record in the place of the entry of that name (which must exist).
    void Replace(std::string_view name, std::shared_ptr<Variable> variable) {
        auto it = index_.find(std::string(name));
        if (it != index_.end() && variable) entries_[it->second] = std::move(variable);
    }

    const std::vector<std::shared_ptr<Variable>>& entries() const noexcept { return entries_; }
    size_t size() const noexcept { return entries_.size(); }
    bool empty() const noexcept { return entries_.empty(); }

private:
    std::vector<std::shared_ptr<Variable>> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace Orvane::Variables
