// The data provider's text-based numbers and the default provider over the preference store.
#include "framework/core/data_provider.h"

#include "engine/assets/player_prefs.h"
#include "engine/core/component.h"
#include "engine/core/format.h"

namespace Orvane::Core {

// Stores values by key, with two routes for numbers. The base class turns them into text and goes
// through the virtual GetString and SetString, so a text-only provider gets them without extra
// code. DataProviderDefault overrides that route and hands numbers, like everything else, straight
// to PlayerPrefs.
ENGINE_DEFINE_TYPE(IDataProvider, "Orvane.Core.IDataProvider") {}
ENGINE_DEFINE_TYPE(DataProviderDefault, "Orvane.Core.DataProviderDefault") {}

float IDataProvider::GetFloat(std::string_view key, float defaultValue) {
    float value = defaultValue;
    // Returns defaultValue by name on failure, so the answer does not depend on what a failed
    // parse leaves in value. With "abc" stored and a default of 2.5, the result is 2.5.
    return engine::ParseFloat(GetString(key, ""), value) ? value : defaultValue;
}

int IDataProvider::GetInt(std::string_view key, int defaultValue) {
    int value = defaultValue;
    return engine::ParseInt(GetString(key, ""), value) ? value : defaultValue;
}

void IDataProvider::SetFloat(std::string_view key, float value) { SetString(key, engine::ToString(value)); }

void IDataProvider::SetInt(std::string_view key, int value) { SetString(key, engine::ToString(value)); }

std::string DataProviderDefault::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::PlayerPrefs::GetString(key, defaultValue);
}

void DataProviderDefault::SetString(std::string_view key, std::string_view value) {
    engine::PlayerPrefs::SetString(key, value);
}

void DataProviderDefault::DeleteAll() { engine::PlayerPrefs::DeleteAll(); }

void DataProviderDefault::DeleteKey(std::string_view key) { engine::PlayerPrefs::DeleteKey(key); }

bool DataProviderDefault::HasKey(std::string_view key) { return engine::PlayerPrefs::HasKey(key); }

float DataProviderDefault::GetFloat(std::string_view key, float defaultValue) {
    // Overridden together with SetFloat, as GetInt is with SetInt: a number is read by the same
    // kind of call that wrote it. Overriding only one of a pair would mix text and numeric storage
    // under one key.
    return engine::PlayerPrefs::GetFloat(key, defaultValue);
}

int DataProviderDefault::GetInt(std::string_view key, int defaultValue) {
    return engine::PlayerPrefs::GetInt(key, defaultValue);
}

void DataProviderDefault::SetFloat(std::string_view key, float value) { engine::PlayerPrefs::SetFloat(key, value); }

void DataProviderDefault::SetInt(std::string_view key, int value) { engine::PlayerPrefs::SetInt(key, value); }

}  // namespace Orvane::Core
