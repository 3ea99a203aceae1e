// JSON reading and writing over field reflection: compact objects with fields in declaration
// order, vectors as {"x","y","z"}, quaternions with "w", colours as {"r","g","b","a"}, enums
// as numbers, lists as arrays, records as nested objects.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace engine {

using Json = nlohmann::ordered_json;

class TypeInfo;

// A bad value in a file or record. The message names the field path ("waves[0].count1").
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How references are written and read. The default writes assets as {"asset": path} and
// everything else as null, and reads only {"asset": path}.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Json WriteRef(const Object* target);
    // `owner` is the object whose field is being read. Throws SerializationError.
    virtual Object* ReadRef(const Json& j, const TypeInfo& wanted);
};

struct ReadOptions {
    bool rejectUnknownFields = false;  // scene files: true; save records: false
    RefResolver* refs = nullptr;
};

// One reflected field, as collected from a Reflect call.
struct FieldSlot {
    const char* name;
    void* ptr;
    const FieldType* type;
};
std::vector<FieldSlot> CollectFields(Object& obj);
std::vector<FieldSlot> CollectRecordFields(void* record, const FieldType& type);

// Numbers of data files: a finite float (an error for anything else, names `path`), and an
// integer that fits 32 bits. Throw SerializationError.
float ReadFiniteFloat(const Json& j, const std::string& path);
int ReadInt32(const Json& j, const std::string& path);

// The JSON number for a float: the shortest text that reads back to the same float.
Json FloatToJson(float f);

Json WriteValue(const FieldType& type, const void* field, RefResolver& refs);
void ReadValue(const FieldType& type, void* field, const Json& j, const ReadOptions& options, const std::string& path);

Json WriteObjectFields(Object& obj, RefResolver& refs);
// Reads the members of `j` into the object's fields; members named in `skip` are ignored.
void ReadObjectFields(Object& obj, const Json& j, const ReadOptions& options,
                      const std::vector<std::string>& skip = {});

Json ValueToJson(const Value& v, RefResolver& refs);
Value ValueFromJson(const Json& j, const ReadOptions& options, const std::string& path);

// Plain records (structs with Reflect): compact JSON text and back.
template <class T> Json ToJson(T& record) {
    RefResolver refs;
    return WriteValue(FieldTypeOf<T>(), &record, refs);
}
template <class T> std::string ToJsonText(T& record) { return ToJson(record).dump(); }
// Throws SerializationError (also for malformed text).
template <class T> void FromJson(T& record, const Json& j, const ReadOptions& options = {}) {
    ReadValue(FieldTypeOf<T>(), &record, j, options, "");
}
template <class T> void FromJsonText(T& record, const std::string& text, const ReadOptions& options = {});

// Deepest nesting of arrays and objects that data files may use. Deeper text is refused while
// it is read, before the library builds (and later copies) its recursive tree.
constexpr int MAX_JSON_DEPTH = 512;

// Checks what the JSON library lets through or handles badly: nesting deeper than
// MAX_JSON_DEPTH, a key repeated within one object, and numbers beyond a double's range.
// Throws SerializationError "source:line:column: reason". Syntax errors are left to the parser.
void CheckJsonText(std::string_view text, const std::string& sourceName);

// Parses JSON text after CheckJsonText; a syntax error becomes a SerializationError with line
// and column.
Json ParseJson(const std::string& text, const std::string& sourceName);

template <class T> void FromJsonText(T& record, const std::string& text, const ReadOptions& options) {
    FromJson(record, ParseJson(text, "record"), options);
}

}  // namespace engine
