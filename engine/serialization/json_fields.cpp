/*
 * Moves values between C++ fields and JSON through reflection. CollectFields lists an object's
 * slots, and ReadValue and WriteValue switch on each slot's FieldType, calling themselves for
 * records and lists. References go through a RefResolver, which knows assets and template members.
 * Text enters by ParseJson, which runs TextChecker before the parser itself. Failures are thrown
 * as SerializationError, with a field path for values and a line and column for malformed text. A
 * read that throws leaves the fields before it already changed.
 */
#include "engine/serialization/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/scene_file.h"

namespace engine {

namespace {

class Collector : public FieldVisitor {
public:
    std::vector<FieldSlot> fields;
    void Visit(const char* name, void* field, const FieldType& type) override {
        // The slot holds addresses into the object and of the FieldType, so it is good only while
        // the object lives and its lists keep their storage.
        fields.push_back({name, field, &type});
    }
};

// Builds the dotted path used in messages: "spawn" and "x" give "spawn.x", and at the top the name
// stands alone.
std::string Join(const std::string& path, const char* name) {
    return path.empty() ? std::string(name) : path + "." + name;
}

// Throws on every path, so callers need no return after it. With no path the message stands
// without the field prefix.
[[noreturn]] void Fail(const std::string& path, const std::string& what) {
    throw SerializationError(path.empty() ? what : "field '" + path + "': " + what);
}

const char* JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        default: return "a value";
    }
}

float CheckedFloat(double d, const std::string& path) {
    // Tested as a double, because converting a value outside the float range is undefined: 1e39 is
    // refused here, while 0.1 passes and is rounded.
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
        Fail(path, "the number " + Json(d).dump() + " is beyond the range of a 32-bit float");
    return static_cast<float>(d);
}

float ReadFloat(const Json& j, const std::string& path) {
    if (j.is_number()) return CheckedFloat(j.get<double>(), path);
    // Null is what FloatToJson writes for NaN and infinity; both come back as NaN.
    if (j.is_null()) return std::nanf("");
    Fail(path, std::string("expected a number, found ") + JsonKind(j));
}

int64_t ReadInteger(const Json& j, const std::string& path) {
    if (j.is_number_integer()) return j.get<int64_t>();
    if (j.is_number_unsigned()) return static_cast<int64_t>(j.get<uint64_t>());
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole numbers written as floats are taken, so 5.0 reads as 5 and 5.5 fails. The bound
        // lies just under 2^63, about 9.22e18, so the cast cannot overflow.
        if (std::floor(d) == d && std::abs(d) < 9.2e18) return static_cast<int64_t>(d);
        Fail(path, "expected an integer, found " + j.dump());
    }
    Fail(path, std::string("expected an integer, found ") + JsonKind(j));
}

// Vectors, quaternions and colours: an object with named members, or an array.
void ReadComponents(const Json& j, const char* const* names, int count, float* out, const std::string& path) {
    if (j.is_array()) {
        // An array must give every component, as nothing would say which one is absent.
        if (static_cast<int>(j.size()) != count)
            Fail(path, "expected " + std::to_string(count) + " numbers, found " + std::to_string(j.size()));
        for (int i = 0; i < count; ++i)
            out[i] = ReadFloat(j[static_cast<size_t>(i)], path + "[" + std::to_string(i) + "]");
        return;
    }
    if (!j.is_object()) Fail(path, std::string("expected an object or an array, found ") + JsonKind(j));
    // An object may leave members out, and those keep their present value: {"y": 3} read into (1,
    // 2) gives (1, 3). A misspelt member fails rather than being passed over.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (int i = 0; i < count; ++i)
            if (it.key() == names[i]) {
                out[i] = ReadFloat(it.value(), Join(path, names[i]));
                known = true;
            }
        if (!known) Fail(path, "unknown member \"" + it.key() + "\"");
    }
}

Json WriteComponents(const char* const* names, int count, const float* v) {
    Json j = Json::object();
    for (int i = 0; i < count; ++i) j[names[i]] = FloatToJson(v[i]);
    return j;
}

constexpr const char* XY[] = {"x", "y"};
constexpr const char* XYZ[] = {"x", "y", "z"};
constexpr const char* XYZW[] = {"x", "y", "z", "w"};
constexpr const char* RGBA[] = {"r", "g", "b", "a"};

}  // namespace

float ReadFiniteFloat(const Json& j, const std::string& path) {
    // Null is refused here, unlike in ReadFloat, so the result is never NaN.
    if (!j.is_number()) Fail(path, std::string("expected a number, found ") + JsonKind(j));
    return CheckedFloat(j.get<double>(), path);
}

int ReadInt32(const Json& j, const std::string& path) {
    int64_t v = ReadInteger(j, path);
    // The range is tested on the 64-bit value, before the cast could cut it: 2147483648 fails,
    // 2147483647 passes.
    if (v < INT32_MIN || v > INT32_MAX)
        Fail(path, "the number " + std::to_string(v) + " does not fit a 32-bit integer");
    return static_cast<int>(v);
}

std::vector<FieldSlot> CollectFields(Object& obj) {
    Collector c;
    // A type without a reflect function has no slots, so it is handled as an object without
    // fields.
    if (obj.GetType().reflect) obj.GetType().reflect(obj, c);
    // A member of a local is not moved from by a plain return, so without std::move the vector
    // would be copied.
    return std::move(c.fields);
}

std::vector<FieldSlot> CollectRecordFields(void* record, const FieldType& type) {
    Collector c;
    if (type.reflect) type.reflect(record, c);
    return std::move(c.fields);
}

Json FloatToJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float. Parsing that text as a
    // double makes 0.1f come out as 0.1, where a direct conversion would print
    // 0.10000000149011612.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    // Integral values stay floats in the text ("5.0"), so that a number read back keeps its kind.
    return d;
}

// ---- references ---------------------------------------------------------------------------

Json RefResolver::WriteRef(const Object* target) {
    if (!target) return nullptr;
    // A whole asset is tried first, then a member of a template, named by path and id. A target
    // that is neither is written as null.
    if (const std::string* path = AssetRegistry::PathOf(target)) return Json{{"asset", *path}};
    std::string path;
    int id = 0;
    if (FindTemplateMember(target, path, id)) return Json{{"asset", path}, {"ref", id}};
    return nullptr;
}

Object* RefResolver::ReadRef(const Json& j, const TypeInfo& wanted) {
    if (j.is_null()) return nullptr;
    // The exact sizes make an extra or misspelt member fall through to the error at the end
    // instead of passing unnoticed.
    if (j.is_object() && j.size() == 1 && j.contains("asset") && j["asset"].is_string()) {
        std::string error;
        Object* obj = AssetRegistry::Load(j["asset"].get<std::string>(), wanted, error);
        if (!obj) throw SerializationError(error);
        return obj;
    }
    if (j.is_object() && j.size() == 2 && j.contains("asset") && j["asset"].is_string() && j.contains("ref")) {
        // get<int> would convert a fraction or a boolean silently, so the kind is checked first.
        if (!j["ref"].is_number_integer())
            throw SerializationError("\"ref\" must be an integer id, found " + j["ref"].dump());
        std::string error;
        Object* obj = ResolveTemplateMember(j["asset"].get<std::string>(), j["ref"].get<int>(), wanted, error);
        if (!obj) throw SerializationError(error);
        return obj;
    }
    throw SerializationError("expected null, {\"asset\": path} or {\"asset\": path, \"ref\": id}, found " + j.dump());
}

// ---- values -------------------------------------------------------------------------------

Json WriteValue(const FieldType& type, const void* field, RefResolver& refs) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(field);
        case FieldKind::Int: return *static_cast<const int*>(field);
        case FieldKind::Int64: return *static_cast<const int64_t*>(field);
        case FieldKind::Float: return FloatToJson(*static_cast<const float*>(field));
        case FieldKind::Double: {
            double d = *static_cast<const double*>(field);
            return std::isfinite(d) ? Json(d) : Json(nullptr);
        }
        case FieldKind::String: return *static_cast<const std::string*>(field);
        case FieldKind::Enum: return type.getEnum(field);
        // Passing the address of x relies on the members being consecutive floats in the order of
        // the names; the same holds for the vector, quaternion and colour cases below and in
        // ReadValue.
        case FieldKind::Vector2: return WriteComponents(XY, 2, &static_cast<const Vector2*>(field)->x);
        case FieldKind::Vector3: return WriteComponents(XYZ, 3, &static_cast<const Vector3*>(field)->x);
        case FieldKind::Vector4: return WriteComponents(XYZW, 4, &static_cast<const Vector4*>(field)->x);
        case FieldKind::Quaternion: return WriteComponents(XYZW, 4, &static_cast<const Quaternion*>(field)->x);
        case FieldKind::Color: return WriteComponents(RGBA, 4, &static_cast<const Color*>(field)->r);
        case FieldKind::Value: return ValueToJson(*static_cast<const Value*>(field), refs);
        case FieldKind::ObjectRef: return refs.WriteRef(type.getRef(field));
        case FieldKind::Record: {
            Json j = Json::object();
            for (const FieldSlot& f : CollectRecordFields(const_cast<void*>(field), type))
                j[f.name] = WriteValue(*f.type, f.ptr, refs);
            return j;
        }
        case FieldKind::List: {
            Json j = Json::array();
            const FieldType& element = type.element();
            size_t n = type.size(field);
            for (size_t i = 0; i < n; ++i) j.push_back(WriteValue(element, type.at(const_cast<void*>(field), i), refs));
            return j;
        }
        case FieldKind::Event: {
            Json calls = Json::array();
            for (const PersistentCall& c : *type.calls(const_cast<void*>(field))) {
                Json call = Json::object();
                call["target"] = refs.WriteRef(c.target.Get());
                call["method"] = c.method;
                // The member is present exactly when the call has an argument, so a null argument
                // stays different from none.
                if (c.hasArgument) call["argument"] = ValueToJson(c.argument, refs);
                calls.push_back(std::move(call));
            }
            return Json{{"calls", std::move(calls)}};
        }
    }
    return nullptr;
}

// The path serves only the messages and grows on the way down: the member "count" of the third
// element of "waves" is reported as "waves[2].count".
void ReadValue(const FieldType& type, void* field, const Json& j, const ReadOptions& options, const std::string& path) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) Fail(path, std::string("expected true or false, found ") + JsonKind(j));
            *static_cast<bool*>(field) = j.get<bool>();
            return;
        case FieldKind::Int: {
            int64_t v = ReadInteger(j, path);
            if (v < INT32_MIN || v > INT32_MAX)
                Fail(path, "the number " + std::to_string(v) + " does not fit a 32-bit integer");
            *static_cast<int*>(field) = static_cast<int>(v);
            return;
        }
        case FieldKind::Int64: *static_cast<int64_t*>(field) = ReadInteger(j, path); return;
        case FieldKind::Float: *static_cast<float*>(field) = ReadFloat(j, path); return;
        case FieldKind::Double:
            if (!j.is_number()) Fail(path, std::string("expected a number, found ") + JsonKind(j));
            if (!std::isfinite(j.get<double>())) Fail(path, "the number is beyond the range of numbers");
            *static_cast<double*>(field) = j.get<double>();
            return;
        case FieldKind::String:
            if (!j.is_string()) Fail(path, std::string("expected a string, found ") + JsonKind(j));
            *static_cast<std::string*>(field) = j.get<std::string>();
            return;
        case FieldKind::Enum: {
            int64_t v = ReadInteger(j, path);
            if (type.isEnumValue && !type.isEnumValue(v))
                Fail(path, std::to_string(v) + " is not a value of this choice (expected " + type.enumValues() + ")");
            type.setEnum(field, v);
            return;
        }
        case FieldKind::Vector2: ReadComponents(j, XY, 2, &static_cast<Vector2*>(field)->x, path); return;
        case FieldKind::Vector3: ReadComponents(j, XYZ, 3, &static_cast<Vector3*>(field)->x, path); return;
        case FieldKind::Vector4: ReadComponents(j, XYZW, 4, &static_cast<Vector4*>(field)->x, path); return;
        case FieldKind::Quaternion: ReadComponents(j, XYZW, 4, &static_cast<Quaternion*>(field)->x, path); return;
        case FieldKind::Color: ReadComponents(j, RGBA, 4, &static_cast<Color*>(field)->r, path); return;
        case FieldKind::Value: *static_cast<Value*>(field) = ValueFromJson(j, options, path); return;
        case FieldKind::ObjectRef: {
            // Without a resolver in the options a plain one is used, which handles null, assets
            // and template members.
            RefResolver fallback;
            RefResolver& refs = options.refs ? *options.refs : fallback;
            Object* target = nullptr;
            try {
                target = refs.ReadRef(j, type.targetType());
            } catch (const SerializationError& e) {
                // The resolver is not told which field it serves, so its message is thrown again
                // with the path in front.
                Fail(path, e.what());
            }
            // A resolver given in the options may answer with another type, so the target is
            // checked again before it is stored.
            if (target && !target->GetType().IsA(type.targetType()))
                Fail(path, WithArticle(target->GetType().Name()) + " cannot be stored in a reference to " +
                               type.targetType().Name());
            type.setRef(field, target);
            return;
        }
        case FieldKind::Record: {
            if (!j.is_object()) Fail(path, std::string("expected an object, found ") + JsonKind(j));
            auto fields = CollectRecordFields(field, type);
            // The loop follows the JSON, not the fields, so a field the JSON leaves out keeps its
            // present value.
            for (auto it = j.begin(); it != j.end(); ++it) {
                const FieldSlot* slot = nullptr;
                for (const FieldSlot& f : fields)
                    if (it.key() == f.name) {
                        slot = &f;
                        break;
                    }
                if (!slot) {
                    if (options.rejectUnknownFields) Fail(Join(path, it.key().c_str()), "unknown field");
                    continue;
                }
                ReadValue(*slot->type, slot->ptr, it.value(), options, Join(path, slot->name));
            }
            return;
        }
        case FieldKind::List: {
            if (!j.is_array()) Fail(path, std::string("expected an array, found ") + JsonKind(j));
            // The list takes the array's length before element addresses are asked for, since
            // resizing may move the elements.
            type.resize(field, j.size());
            const FieldType& element = type.element();
            for (size_t i = 0; i < j.size(); ++i)
                ReadValue(element, type.at(field, i), j[i], options, path + "[" + std::to_string(i) + "]");
            return;
        }
        case FieldKind::Event: {
            auto* calls = type.calls(field);
            // Old calls go first, so null or an object without "calls" leaves an empty event
            // instead of the former one.
            calls->clear();
            if (j.is_null()) return;
            if (!j.is_object()) Fail(path, std::string("expected {\"calls\": [...]}, found ") + JsonKind(j));
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "calls") Fail(Join(path, it.key().c_str()), "unknown member of an event");
            if (!j.contains("calls")) return;
            const Json& arr = j["calls"];
            if (!arr.is_array()) Fail(Join(path, "calls"), "expected an array");
            for (size_t i = 0; i < arr.size(); ++i) {
                std::string cpath = path + ".calls[" + std::to_string(i) + "]";
                const Json& c = arr[i];
                if (!c.is_object()) Fail(cpath, "expected an object");
                PersistentCall call;
                for (auto it = c.begin(); it != c.end(); ++it) {
                    if (it.key() == "target") {
                        RefResolver fallback;
                        RefResolver& refs = options.refs ? *options.refs : fallback;
                        try {
                            call.target = Ref<Object>(refs.ReadRef(it.value(), Object::StaticType()));
                        } catch (const SerializationError& e) {
                            Fail(cpath + ".target", e.what());
                        }
                    } else if (it.key() == "method") {
                        if (!it.value().is_string()) Fail(cpath + ".method", "expected a string");
                        call.method = it.value().get<std::string>();
                    } else if (it.key() == "argument") {
                        call.argument = ValueFromJson(it.value(), options, cpath + ".argument");
                        call.hasArgument = true;
                    } else {
                        Fail(cpath + "." + it.key(), "unknown member of a call");
                    }
                }
                // The method is required, while a call without a target is accepted.
                if (call.method.empty()) Fail(cpath, "a call needs a \"method\"");
                calls->push_back(std::move(call));
            }
            return;
        }
    }
}

namespace {
// "type" and "id" name a component's or asset's own type and id in its JSON: fields of those
// names are written with a trailing underscore.
std::string MemberNameOf(const std::string& field) { return field == "type" || field == "id" ? field + "_" : field; }
}  // namespace

Json WriteObjectFields(Object& obj, RefResolver& refs) {
    Json j = Json::object();
    for (const FieldSlot& f : CollectFields(obj)) j[MemberNameOf(f.name)] = WriteValue(*f.type, f.ptr, refs);
    return j;
}

void ReadObjectFields(Object& obj, const Json& j, const ReadOptions& options, const std::vector<std::string>& skip) {
    if (!j.is_object()) throw SerializationError("expected an object");
    auto fields = CollectFields(obj);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool skipped = false;
        // Skipped names belong to the caller, such as the header of an asset file; they are passed
        // over before the lookup, even in strict reads.
        for (const auto& s : skip)
            if (s == it.key()) skipped = true;
        if (skipped) continue;
        const FieldSlot* slot = nullptr;
        // JSON names are compared in their written form, so "type_" finds the field "type", and a
        // bare "type" does not.
        for (const FieldSlot& f : fields)
            if (it.key() == MemberNameOf(f.name)) {
                slot = &f;
                break;
            }
        if (!slot) {
            if (options.rejectUnknownFields) Fail(it.key(), "unknown field of " + obj.GetType().Name());
            continue;
        }
        ReadValue(*slot->type, slot->ptr, it.value(), options, slot->name);
    }
}

// ---- Value --------------------------------------------------------------------------------

Json ValueToJson(const Value& v, RefResolver& refs) {
    switch (v.kind()) {
        case Value::Kind::None: return nullptr;
        case Value::Kind::Bool: return v.Get<bool>();
        case Value::Kind::Int: return v.Get<int>();
        // Integers and floats must stay apart in the text, as ValueFromJson picks the kind from
        // it: 5 becomes an Int and 5.0 a Float.
        case Value::Kind::Float: return FloatToJson(v.Get<float>());
        case Value::Kind::String: return v.Get<std::string>();
        case Value::Kind::Color: {
            Color c = v.Get<Color>();
            return WriteComponents(RGBA, 4, &c.r);
        }
        case Value::Kind::Vector2: {
            Vector2 c = v.Get<Vector2>();
            return WriteComponents(XY, 2, &c.x);
        }
        case Value::Kind::Vector3: {
            Vector3 c = v.Get<Vector3>();
            return WriteComponents(XYZ, 3, &c.x);
        }
        case Value::Kind::Quaternion: {
            Quaternion c = v.Get<Quaternion>();
            return WriteComponents(XYZW, 4, &c.x);
        }
        case Value::Kind::Object: return refs.WriteRef(v.GetObject());
    }
    return nullptr;
}

// No FieldType says what is expected, so the form of the JSON decides which kind the Value takes.
Value ValueFromJson(const Json& j, const ReadOptions& options, const std::string& path) {
    switch (j.type()) {
        case Json::value_t::null: return Value();
        case Json::value_t::boolean: return Value(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: {
            int64_t v = ReadInteger(j, path);
            if (v < INT32_MIN || v > INT32_MAX) Fail(path, "the number does not fit a 32-bit integer");
            return Value(static_cast<int>(v));
        }
        case Json::value_t::number_float: return Value(CheckedFloat(j.get<double>(), path));
        case Json::value_t::string: return Value(j.get<std::string>());
        case Json::value_t::object: {
            // Tested first, so an object with either member is treated as a reference and never as
            // a vector.
            if (j.contains("ref") || j.contains("asset")) {
                RefResolver fallback;
                RefResolver& refs = options.refs ? *options.refs : fallback;
                try {
                    return Value(refs.ReadRef(j, Object::StaticType()));
                } catch (const SerializationError& e) {
                    Fail(path, e.what());
                }
            }
            if (j.contains("r")) {
                Color c;
                ReadComponents(j, RGBA, 4, &c.r, path);
                return Value(c);
            }
            // The order of the tests matters: a quaternion has z and x too, and a Vector3 has x,
            // so the longer shape is tried first. {"x": 1, "y": 2, "z": 3} has no w and becomes a
            // Vector3.
            if (j.contains("w")) {
                Quaternion q;
                ReadComponents(j, XYZW, 4, &q.x, path);
                return Value(q);
            }
            if (j.contains("z")) {
                Vector3 v;
                ReadComponents(j, XYZ, 3, &v.x, path);
                return Value(v);
            }
            if (j.contains("x")) {
                Vector2 v;
                ReadComponents(j, XY, 2, &v.x, path);
                return Value(v);
            }
            Fail(path, "an object value must be a vector, quaternion, colour or reference");
        }
        default: Fail(path, std::string("cannot hold ") + JsonKind(j));
    }
}

// ---- text ---------------------------------------------------------------------------------

namespace {

// Takes the value of four hex digits, so at most 0xFFFF and three bytes. 0xE9 takes the second
// branch: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A single pass over the text that follows only strings, numbers and brackets; whatever is not
// well formed is left for the parser to report.
class TextChecker {
public:
    // Keeps a view and a reference, not copies, so both arguments must outlive the checker.
    TextChecker(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    void Run() {
        while (i_ < text_.size()) {
            char c = text_[i_];
            if (c == '"') {
                size_t start = i_;
                std::string key = ReadString();
                // A string is a key only directly inside an object, at its start or after a comma;
                // other strings are values and are just stepped over.
                if (!frames_.empty() && frames_.back().object && frames_.back().expectKey) {
                    frames_.back().expectKey = false;
                    if (!frames_.back().keys.insert(key).second)
                        Fail(start, "the key \"" + key + "\" appears twice in one object");
                }
                // ReadString has already moved past the closing quote, so the step at the end of
                // the loop must not run.
                continue;
            }
            if (c == '{' || c == '[') {
                // Tested before the push, so MAX_JSON_DEPTH levels pass and one more fails.
                if (static_cast<int>(frames_.size()) >= MAX_JSON_DEPTH)
                    Fail(i_, "arrays and objects nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels");
                frames_.push_back({c == '{', c == '{', {}});
            } else if (c == '}' || c == ']') {
                // A stray or mismatched bracket is not judged here; the guard only keeps pop_back
                // off an empty stack.
                if (!frames_.empty()) frames_.pop_back();
            } else if (c == ',') {
                // Inside an array a comma changes nothing, because only an object goes back to
                // waiting for a key.
                if (!frames_.empty() && frames_.back().object) frames_.back().expectKey = true;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                ReadNumber();
                continue;
            } else if (c == '\n') {
                NewLine();
            }
            ++i_;
        }
    }

private:
    // One open bracket. The set of keys belongs to that object alone, so the same key may appear
    // again in a nested or neighbouring object.
    struct Frame {
        bool object;
        bool expectKey;
        std::unordered_set<std::string> keys;
    };

    // Must be called while i_ is on the newline, as the next line starts one past it.
    void NewLine() {
        ++line_;
        lineStart_ = i_ + 1;
    }

    [[noreturn]] void Fail(size_t at, const std::string& what) const {
        // Columns count bytes from 1: with a line starting at offset 10, offset 14 is column 5.
        throw SerializationError(source_ + ":" + std::to_string(line_) + ":" + std::to_string(at - lineStart_ + 1) +
                                 ": " + what);
    }

    // From the opening quote to past the closing one; escapes decoded so that an escaped and a
    // plain spelling of one key compare equal.
    std::string ReadString() {
        std::string out;
        ++i_;
        while (i_ < text_.size() && text_[i_] != '"') {
            char c = text_[i_];
            // JSON allows no raw newline in a string, but counting it keeps later positions right.
            if (c == '\n') NewLine();
            if (c != '\\' || i_ + 1 >= text_.size()) {
                out += c;
                ++i_;
                continue;
            }
            char e = text_[i_ + 1];
            i_ += 2;
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'u': {
                    unsigned code = 0;
                    if (i_ + 4 <= text_.size() &&
                        std::from_chars(text_.data() + i_, text_.data() + i_ + 4, code, 16).ptr ==
                            text_.data() + i_ + 4) {
                        AppendUtf8(out, code);
                        i_ += 4;
                    } else {
                        out += "\\u";
                    }
                    break;
                }
                // Covers the quote, backslash and slash, which stand for themselves, and unknown
                // escapes, which the parser rejects later.
                default: out += e;
            }
        }
        // In an unclosed string this goes beyond the end of the text; the loops test with <, so
        // they simply stop.
        ++i_;
        return out;
    }

    void ReadNumber() {
        size_t start = i_;
        while (i_ < text_.size() && std::string_view("0123456789+-.eE").find(text_[i_]) != std::string_view::npos) ++i_;
        // strtod needs a terminated string, hence the copy. A malformed token such as "1-2" is
        // converted only up to the error and passes here; "1e400" becomes infinity and fails.
        std::string token(text_.substr(start, i_ - start));
        double d = std::strtod(token.c_str(), nullptr);
        if (!std::isfinite(d)) Fail(start, "the number " + token + " is beyond the range of numbers");
    }

    std::string_view text_;
    const std::string& source_;
    size_t i_ = 0;
    int line_ = 1;
    size_t lineStart_ = 0;
    std::vector<Frame> frames_;
};

}  // namespace

void CheckJsonText(std::string_view text, const std::string& sourceName) { TextChecker(text, sourceName).Run(); }

Json ParseJson(const std::string& text, const std::string& sourceName) {
    // Run first because Json::parse accepts a repeated key without complaint and keeps only one of
    // the values.
    CheckJsonText(text, sourceName);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and may give 0, so the offset is one less but never wraps
        // below zero.
        size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        int line = 1, column = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else ++column;
        }
        std::string what = e.what();
        // The library puts its own tag and position before these words; they are cut, as the
        // position is already given.
        auto pos = what.find("syntax error");
        throw SerializationError(sourceName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                                 (pos == std::string::npos ? what : what.substr(pos)));
    } catch (const nlohmann::json::exception& e) {
        // Other parser exceptions carry no byte offset, so only the source is named.
        throw SerializationError(sourceName + ": " + e.what());
    }
}

}  // namespace engine
