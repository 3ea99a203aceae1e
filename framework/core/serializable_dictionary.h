// A key/value map that scenes and data assets can store: kept as two parallel arrays, keys and
// values, which are what is written and read; the live map answers every query.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Orvane::Core {

// Entries enumerate in key order. After a field read (scene, asset, copy) the arrays hold the
// stored form; the map is rebuilt from them on the next use, which is the "after loading" step.
template <class K, class V> class SerializableDictionaryBase {
public:
    using Map = std::map<K, V>;
    using value_type = std::pair<const K, V>;

    // Mutable because a const query may be the first use after a read, which rebuilds the map.
    mutable std::vector<K> keys;
    mutable std::vector<V> values;

    SerializableDictionaryBase() = default;
    virtual ~SerializableDictionaryBase() = default;
    SerializableDictionaryBase(const SerializableDictionaryBase&) = default;
    SerializableDictionaryBase& operator=(const SerializableDictionaryBase&) = default;

    // Visiting the fields is the "before storing" step: the arrays take the map's entries.
    // Whatever a reader then puts into them becomes the map on its next use.
    template <class Visitor> void Reflect(Visitor& v) {
        BeforeStore();
        v("keys", keys);
        v("values", values);
        pendingLoad_ = true;
    }

    // Fills the arrays from the map, in its enumeration order; empty map, empty arrays.
    void BeforeStore() {
        Sync();
        keys.clear();
        values.clear();
        keys.reserve(dictionary_.size());
        values.reserve(dictionary_.size());
        for (const auto& [k, v] : dictionary_) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // Rebuilds the map from the arrays: keys[i] -> values[i], the default value where values is
    // shorter, a repeated key keeping its last value; then the arrays are emptied.
    void AfterLoad() const {
        pendingLoad_ = false;
        dictionary_.clear();
        for (size_t i = 0; i < keys.size(); ++i) dictionary_[keys[i]] = i < values.size() ? values[i] : V();
        keys.clear();
        values.clear();
    }

    // ---- the map interface ----------------------------------------------------------------
    Map& dictionary() {
        Sync();
        return dictionary_;
    }
    const Map& dictionary() const {
        Sync();
        return dictionary_;
    }

    int Count() const { return static_cast<int>(dictionary().size()); }
    bool IsReadOnly() const { return false; }
    // Throws std::invalid_argument when the key is already present.
    void Add(const K& key, const V& value) {
        if (!dictionary().emplace(key, value).second)
            throw std::invalid_argument("an item with the same key has already been added");
    }
    void Add(const value_type& item) { Add(item.first, item.second); }
    bool ContainsKey(const K& key) const { return dictionary().count(key) != 0; }
    bool Contains(const value_type& item) const {
        auto it = dictionary().find(item.first);
        return it != dictionary().end() && it->second == item.second;
    }
    bool Remove(const K& key) { return dictionary().erase(key) != 0; }
    bool Remove(const value_type& item) {
        if (!Contains(item)) return false;
        dictionary().erase(item.first);
        return true;
    }
    bool TryGetValue(const K& key, V& value) const {
        auto it = dictionary().find(key);
        if (it == dictionary().end()) return false;
        value = it->second;
        return true;
    }
    // Throws std::out_of_range for a missing key.
    const V& Get(const K& key) const {
        auto it = dictionary().find(key);
        if (it == dictionary().end()) throw std::out_of_range("the given key was not present in the dictionary");
        return it->second;
    }
    void Set(const K& key, const V& value) { dictionary()[key] = value; }
    V& operator[](const K& key) { return dictionary()[key]; }
    void Clear() { dictionary().clear(); }
    std::vector<K> Keys() const {
        std::vector<K> out;
        for (const auto& e : dictionary()) out.push_back(e.first);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        for (const auto& e : dictionary()) out.push_back(e.second);
        return out;
    }
    // Copies the entries into `array` from `index` on (the array grows when needed).
    void CopyTo(std::vector<std::pair<K, V>>& array, size_t index) const {
        if (array.size() < index + dictionary().size()) array.resize(index + dictionary().size());
        for (const auto& e : dictionary()) array[index++] = {e.first, e.second};
    }

    auto begin() { return dictionary().begin(); }
    auto end() { return dictionary().end(); }
    auto begin() const { return dictionary().begin(); }
    auto end() const { return dictionary().end(); }

private:
    void Sync() const {
        if (pendingLoad_) AfterLoad();
    }

    mutable Map dictionary_;
    mutable bool pendingLoad_ = false;
};

}  // namespace Orvane::Core
