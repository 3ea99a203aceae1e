// Name tables for key codes: enumerator names and the short names of name-based queries.
#include "engine/input/key_code.h"

#include <array>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// The name views point at string literals, so they stay valid for the whole run and can be handed
// out by KeyCodeName.
struct NamedCode {
    std::string_view name;
    int code;
};

// The stringised macro argument is the enumerator's exact spelling, so this table follows the enum
// without further edits.
constexpr NamedCode ENUMERATOR_NAMES[] = {
#define ENGINE_KEY_CODE_ENTRY(name, value) {#name, value},
    ENGINE_KEY_CODES(ENGINE_KEY_CODE_ENTRY)
#undef ENGINE_KEY_CODE_ENTRY
};

// Short names of name-based key queries, already lower case. Letters, digits and punctuation
// characters are added from their codes below.
constexpr NamedCode SHORT_NAMES[] = {
    {"enter", 271},       {"[0]", 256},          {"[1]", 257},        {"[2]", 258},        {"[3]", 259},
    {"[4]", 260},         {"[5]", 261},          {"[6]", 262},        {"[7]", 263},        {"[8]", 264},
    {"[9]", 265},         {"[.]", 266},          {"[/]", 267},        {"[*]", 268},        {"[-]", 269},
    {"[+]", 270},         {"[=]", 272},          {"up", 273},         {"down", 274},       {"right", 275},
    {"left", 276},        {"page up", 280},      {"page down", 281},  {"caps lock", 301},  {"scroll lock", 302},
    {"right shift", 303}, {"left shift", 304},   {"right ctrl", 305}, {"left ctrl", 306},  {"right alt", 307},
    {"left alt", 308},    {"right cmd", 309},    {"left cmd", 310},   {"left super", 311}, {"right super", 312},
    {"alt gr", 313},      {"print screen", 316}, {"sys req", 317},    {"mouse 0", 323},    {"mouse 1", 324},
    {"mouse 2", 325},     {"mouse 3", 326},      {"mouse 4", 327},    {"mouse 5", 328},    {"mouse 6", 329},
    {"leftapple", 310},   {"rightapple", 309},
};

// Folds ASCII letters only, independent of the locale. Both the stored enumerator names and the
// queried names pass through it, which is what makes the lookup ignore case.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The two directions of the mapping. An empty view in byCode marks a number with no key, which is
// what IsKnownKeyCode tests.
struct Tables {
    std::unordered_map<std::string, int> byName;
    std::array<std::string_view, KEY_CODE_LIMIT> byCode{};
};

// Built on first use and constant from then on; initialisation of a function-local static is
// thread-safe.
const Tables& GetTables() {
    static const Tables tables = [] {
        Tables t;
        for (const NamedCode& entry : ENUMERATOR_NAMES) {
            t.byName.emplace(Lower(entry.name), entry.code);
            t.byCode[static_cast<size_t>(entry.code)] = entry.name;
        }
        // Emplace keeps an existing entry, so an enumerator name wins over an equal short name.
        // These keys are not lowered here and must be written in lower case to be found.
        for (const NamedCode& entry : SHORT_NAMES) t.byName.emplace(std::string(entry.name), entry.code);
        // Printable codes are their own ASCII character: "1", "!", "[", "a".
        for (int code = 33; code <= 126; ++code) {
            // Skips numbers without a key, such as 65 to 90: "A" is lowered and finds 97 instead.
            // Code 49 adds "1" as another name for Alpha1.
            if (!t.byCode[static_cast<size_t>(code)].empty()) {
                t.byName.emplace(std::string(1, static_cast<char>(code)), code);
            }
        }
        return t;
    }();
    return tables;
}

}  // namespace

// The range test has to come first, as it guards the array index.
bool IsKnownKeyCode(int code) {
    if (code < 0 || code >= KEY_CODE_LIMIT) return false;
    return code == 0 || !GetTables().byCode[static_cast<size_t>(code)].empty();
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    const Tables& tables = GetTables();
    auto it = tables.byName.find(Lower(name));
    if (it == tables.byName.end()) return std::nullopt;
    return static_cast<KeyCode>(it->second);
}

// Out-of-range codes and gaps in the numbering both give an empty view, so callers need no check
// of their own.
std::string_view KeyCodeName(int code) {
    if (code < 0 || code >= KEY_CODE_LIMIT) return {};
    return GetTables().byCode[static_cast<size_t>(code)];
}

std::string_view KeyCodeName(KeyCode code) { return KeyCodeName(static_cast<int>(code)); }

}  // namespace engine
