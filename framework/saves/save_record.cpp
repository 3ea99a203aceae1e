// Record type descriptors, the names of record classes and the save system's record errors.
#include "framework/saves/save_record.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <typeindex>

#include "engine/core/format.h"

namespace Orvane::Core {

// Builds the descriptors that name, create, write and read save records, and turns parse failures
// into errors that carry the save key. Write and Read check the serializable flag before calling
// through the stored function pointers, because an unmarked descriptor holds null ones.
// ReadStoredRecord wraps Read for text that comes from a store key. Class names are demangled,
// with the raw type name as fallback, and each "::" becomes "." while a lone colon stays.
std::string SaveRecordType::ReadableName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangled buffer comes from malloc and has been copied into name by now; free accepts
    // the null left by a failed call.
    std::free(demangled);
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

const SaveRecordType& SaveRecordType::Unmarked(const std::type_info& type) {
    // Main thread only, as all of the save system.
    static std::map<std::type_index, std::unique_ptr<SaveRecordType>> types;
    auto& slot = types[std::type_index(type)];
    // Built once per class and kept for the whole run, since descriptors are compared by address.
    if (!slot) slot.reset(new SaveRecordType(ReadableName(type), false, nullptr, nullptr, nullptr));
    return *slot;
}

std::shared_ptr<SaveRecord> SaveRecordType::Create() const { return create_ ? create_() : nullptr; }

std::string SaveRecordType::Write(SaveRecord& record) const {
    if (!serializable_) throw NonSerializableException(name_);
    return write_(record).dump();
}

std::shared_ptr<SaveRecord> SaveRecordType::Read(const std::string& text) const {
    if (!serializable_) throw NonSerializableException(name_);
    std::shared_ptr<SaveRecord> record = create_();
    read_(*record, engine::ParseJson(text, "record"));
    return record;
}

// The base is initialised first, so the message reads typeName before the member moves it away.
NonSerializableException::NonSerializableException(std::string typeName)
    : std::runtime_error(engine::Format(MESSAGE_FORMAT, typeName)), typeName_(std::move(typeName)) {}

RecordParseException::RecordParseException(std::string key, std::string typeName, const std::string& reason)
    : engine::SerializationError("Save key '" + key + "' does not hold a valid " + typeName + ": " + reason),
      key_(std::move(key)),
      typeName_(std::move(typeName)) {}

std::shared_ptr<SaveRecord> ReadStoredRecord(const SaveRecordType& type, std::string_view key,
                                             const std::string& text) {
    try {
        return type.Read(text);
    } catch (const engine::SerializationError& e) {
        // NonSerializableException is not a SerializationError, so it passes through here
        // unchanged.
        throw RecordParseException(std::string(key), type.Name(), e.what());
    }
}

}  // namespace Orvane::Core
