// Where saves are stored: the data provider interface (string, integer and float values by key)
// and the default provider, which keeps everything in the engine's preference store.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace Orvane::Core {

// A data asset. Providers that only store text implement the five abstract operations; the
// numeric ones then keep numbers as text.
class IDataProvider : public engine::Object {
    ENGINE_OBJECT(IDataProvider, engine::Object)
public:
    std::string title;
    std::string description;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("title", title);
        v("description", description);
    }

    virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteAll() = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual bool HasKey(std::string_view key) = 0;

    // The stored text read as a number; the default when it is missing or is not a number.
    virtual float GetFloat(std::string_view key, float defaultValue);
    virtual int GetInt(std::string_view key, int defaultValue);
    // The number's shortest culture-invariant text, which the getters read back exactly.
    virtual void SetFloat(std::string_view key, float value);
    virtual void SetInt(std::string_view key, int value);

protected:
    IDataProvider() = default;
};

// Every operation is the preference store's (engine::PlayerPrefs) of the same meaning. Writes
// join the store's frame transaction: whatever is written within one frame lands together.
class DataProviderDefault : public IDataProvider {
    ENGINE_OBJECT(DataProviderDefault, IDataProvider)
public:
    std::string GetString(std::string_view key, std::string_view defaultValue) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;
    void DeleteKey(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    int GetInt(std::string_view key, int defaultValue) override;
    void SetFloat(std::string_view key, float value) override;
    void SetInt(std::string_view key, int value) override;
};

}  // namespace Orvane::Core
