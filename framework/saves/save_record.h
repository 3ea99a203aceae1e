// Save records: what a save participant hands over and takes back. A record class is marked
// serializable by deriving from Serializable<T> and listing its fields in a Reflect member;
// its SaveRecordType then writes and reads it as compact JSON, fields in declaration order.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/reflection.h"
#include "engine/serialization/json_fields.h"

namespace Orvane::Core {

class SaveRecord;

// A class of save records: its name, whether it is marked serializable, and how to make, write
// and read one of its records.
class SaveRecordType {
public:
    // The C++ class name with "." for "::" ("Orvane.Core.ScenesData").
    const std::string& Name() const noexcept { return name_; }
    bool IsSerializable() const noexcept { return serializable_; }

    // A record with default values; none for a class that is not marked serializable.
    std::shared_ptr<SaveRecord> Create() const;
    // Compact JSON of a record of this class. Throws NonSerializableException for a class that
    // is not marked serializable.
    std::string Write(SaveRecord& record) const;
    // A new record read from JSON text (members missing from the text keep their defaults,
    // unknown ones are ignored). Throws engine::SerializationError for text that is not a valid
    // record of this class, NonSerializableException for a class that is not marked.
    std::shared_ptr<SaveRecord> Read(const std::string& text) const;

    bool operator==(const SaveRecordType& other) const noexcept { return this == &other; }

    // The descriptor of a marked class.
    template <class T> static const SaveRecordType& Of();
    // The descriptor of a class that did not mark itself: it can name itself, nothing more.
    static const SaveRecordType& Unmarked(const std::type_info& type);

    // "Orvane::Core::ScenesData" as "Orvane.Core.ScenesData".
    static std::string ReadableName(const std::type_info& type);

private:
    using CreateFn = std::shared_ptr<SaveRecord> (*)();
    using WriteFn = engine::Json (*)(SaveRecord&);
    using ReadFn = void (*)(SaveRecord&, const engine::Json&);

    SaveRecordType(std::string name, bool serializable, CreateFn create, WriteFn write, ReadFn read)
        : name_(std::move(name)), serializable_(serializable), create_(create), write_(write), read_(read) {}
    SaveRecordType(const SaveRecordType&) = delete;
    SaveRecordType& operator=(const SaveRecordType&) = delete;

    std::string name_;
    bool serializable_;
    CreateFn create_;
    WriteFn write_;
    ReadFn read_;
};

// Base of every save record. Participants return records as std::shared_ptr<SaveRecord> and
// take them back the same way (dynamic_cast to their own record class).
class SaveRecord {
public:
    virtual ~SaveRecord() = default;
    // The record's class. A class that is not marked serializable answers an unmarked type,
    // which makes a save stop with NonSerializableException.
    virtual const SaveRecordType& GetRecordType() const { return SaveRecordType::Unmarked(typeid(*this)); }
    // A record that holds nothing worth keeping (a variables container without a saved
    // variable, say): saves skip it like a missing one.
    virtual bool IsEmpty() const { return false; }

protected:
    SaveRecord() = default;
    SaveRecord(const SaveRecord&) = default;
    SaveRecord& operator=(const SaveRecord&) = default;
};

// Marks T (the most derived record class, which has a Reflect member) serializable.
template <class T> class Serializable : public SaveRecord {
public:
    const SaveRecordType& GetRecordType() const override { return SaveRecordType::Of<T>(); }
};

// A save met a record whose class is not marked serializable.
class NonSerializableException : public std::runtime_error {
public:
    static constexpr const char* MESSAGE_FORMAT =
        "Unable to serialize: {0}. Mark the class serializable: derive it from "
        "Orvane::Core::Serializable<T> and list its fields in a Reflect member.";

    explicit NonSerializableException(std::string typeName);
    const std::string& typeName() const noexcept { return typeName_; }

private:
    std::string typeName_;
};

// A stored text that is not a valid record of the class expected for its key. The message
// names the key, the class and what is wrong.
class RecordParseException : public engine::SerializationError {
public:
    RecordParseException(std::string key, std::string typeName, const std::string& reason);
    const std::string& key() const noexcept { return key_; }
    const std::string& typeName() const noexcept { return typeName_; }

private:
    std::string key_;
    std::string typeName_;
};

// The record stored under `key`, read as `type`; throws RecordParseException.
std::shared_ptr<SaveRecord> ReadStoredRecord(const SaveRecordType& type, std::string_view key, const std::string& text);

// A plain reflected struct stored under `key` (the save system's own tables); throws
// RecordParseException.
template <class T> T ReadStoredValue(std::string_view key, const std::string& text) {
    T value{};
    try {
        engine::FromJson(value, engine::ParseJson(text, "record"));
    } catch (const engine::SerializationError& e) {
        throw RecordParseException(std::string(key), SaveRecordType::ReadableName(typeid(T)), e.what());
    }
    return value;
}

template <class T> const SaveRecordType& SaveRecordType::Of() {
    static_assert(std::is_base_of_v<SaveRecord, T>, "a save record class derives from Serializable<T>");
    static_assert(engine::Reflectable<T>, "a serializable save record lists its fields in a Reflect member");
    static const SaveRecordType type(
        ReadableName(typeid(T)), true, []() -> std::shared_ptr<SaveRecord> { return std::make_shared<T>(); },
        [](SaveRecord& record) { return engine::ToJson(static_cast<T&>(record)); },
        [](SaveRecord& record, const engine::Json& j) { engine::FromJson(static_cast<T&>(record), j); });
    return type;
}

}  // namespace Orvane::Core
