// Which keys each profile has written ("gamedata:{0:D2}:key-references"), so that deleting a
// profile can delete them all.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Orvane::Core {

class IDataProvider;

class KeysData {
public:
    static constexpr const char* STORE_KEYFMT = "gamedata:{0:D2}:key-references";

    struct Data {
        std::vector<std::string> keys;

        template <class V> void Reflect(V& v) { v("keys", keys); }
    };

    static std::string GetKey(int profile);

    // The stored list; empty when there is none or no provider. Throws RecordParseException when
    // the stored text is not a key list.
    Data GetCurrentKeys(int profile) const;

    // Merges `keys` into the stored list (stored keys first, in their order, then new ones in the
    // order given, no duplicates) and writes it. A damaged stored list is reported, naming its
    // key, and replaced by the keys given.
    void Update(int profile, const std::vector<std::string>& keys);

    // Deletes every listed key, then the list itself. A damaged list is reported and kept, with
    // nothing deleted.
    void Delete(int profile);

private:
    Data Read(IDataProvider* provider, int profile, bool& stored) const;

    // The last text read or written per profile and its list: a save re-reads the list it
    // wrote last time, and parsing hundreds of keys on every save is most of its cost.
    struct Known {
        std::string text;
        Data data;
    };
    mutable std::map<int, Known> known_;
};

}  // namespace Orvane::Core
