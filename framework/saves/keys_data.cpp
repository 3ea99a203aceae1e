// The per-profile key references: merged at the end of every save, walked when a profile is deleted.
#include "framework/saves/keys_data.h"

#include <unordered_set>

#include "engine/core/debug.h"
#include "engine/core/format.h"
#include "engine/serialization/json_fields.h"
#include "framework/saves/data_providers.h"
#include "framework/saves/save_record.h"

namespace Orvane::Core {

// The number is padded to two digits: profile 3 gives "gamedata:03:key-references".
std::string KeysData::GetKey(int profile) { return engine::Format(STORE_KEYFMT, profile); }

KeysData::Data KeysData::GetCurrentKeys(int profile) const {
    bool stored = false;
    return Read(DataProviders::Get(), profile, stored);
}

// Parses only when the provider's text differs from the text remembered for the profile, so a list
// changed elsewhere is still noticed. `stored` becomes true only after a successful parse; when
// parsing throws, it stays false and the remembered entry is untouched. The list is returned as a
// copy, which Update may extend freely.
KeysData::Data KeysData::Read(IDataProvider* provider, int profile, bool& stored) const {
    stored = false;
    if (!provider) return {};
    std::string key = GetKey(profile);
    std::string text = provider->GetString(key, "");
    if (text.empty()) return {};
    auto it = known_.find(profile);
    if (it == known_.end() || it->second.text != text) {
        Data data = ReadStoredValue<Data>(key, text);
        it = known_.insert_or_assign(profile, Known{std::move(text), std::move(data)}).first;
    }
    stored = true;
    return it->second.data;
}

void KeysData::Update(int profile, const std::vector<std::string>& keys) {
    IDataProvider* provider = DataProviders::Get();
    if (!provider) return;
    Data data;
    bool stored = false;
    try {
        data = Read(provider, profile, stored);
    } catch (const RecordParseException& e) {
        engine::Debug::LogError(std::string(e.what()) + "; it is replaced by the keys of this save");
    }
    // Seeding the set with the stored keys drops duplicates in one pass: stored [a, b] merged with
    // [b, c, c] gives [a, b, c].
    std::unordered_set<std::string> seen(data.keys.begin(), data.keys.end());
    bool added = false;
    for (const std::string& key : keys)
        if (seen.insert(key).second) {
            data.keys.push_back(key);
            added = true;
        }
    // `stored` is false after a damaged or absent list, so the list is then written even when no
    // key was added.
    if (stored && !added) return;  // the stored list already is the merged one
    std::string text = engine::ToJsonText(data);
    provider->SetString(GetKey(profile), text);
    // Remembering exactly the text written lets the next Read skip parsing if the provider returns
    // it unchanged.
    known_.insert_or_assign(profile, Known{std::move(text), std::move(data)});
}

void KeysData::Delete(int profile) {
    IDataProvider* provider = DataProviders::Get();
    if (!provider) return;
    Data data;
    bool stored = false;
    try {
        data = Read(provider, profile, stored);
    } catch (const RecordParseException& e) {
        engine::Debug::LogError(std::string(e.what()) + "; profile " + std::to_string(profile) + " is not deleted");
        return;
    }
    for (const std::string& key : data.keys) provider->DeleteKey(key);
    // The list goes after the keys it names: if deleting one of them throws, the list is still
    // there for another attempt.
    provider->DeleteKey(GetKey(profile));
    known_.erase(profile);
}

}  // namespace Orvane::Core
