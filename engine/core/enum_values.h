// Which numbers name an enumerator of an enum type, found at compile time, so that data files
// cannot store a number an enum does not have (an item option of 999, say).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// Specialise as std::true_type for bit-set enums: any combination of named bits is then valid.
template <class T> struct EnumIsFlags : std::false_type {};

namespace detail {

// Enumerators are looked for in this window; every enum stored in data lies inside it.
constexpr int ENUM_PROBE_MIN = -32;
constexpr int ENUM_PROBE_COUNT = 544;

// The compiler spells a named value as its name and any other value as a cast, "(T)5".
template <class T, T V> constexpr bool IsNamedEnumerator() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto at = f.rfind("V = ");
    if (at == std::string_view::npos || at + 4 >= f.size()) return false;
    char c = f[at + 4];
    return c != '(' && c != '-' && (c < '0' || c > '9');
}

// One constant evaluation per probe: a single one for the whole table runs out of clang's
// evaluation steps for enums with long qualified names.
template <class T, T V> inline constexpr bool IS_NAMED_ENUMERATOR = IsNamedEnumerator<T, V>();

template <class T, int... I>
constexpr std::array<bool, sizeof...(I)> NamedEnumeratorTable(std::integer_sequence<int, I...>) {
    return {IS_NAMED_ENUMERATOR<T, static_cast<T>(I + ENUM_PROBE_MIN)>...};
}

template <class T>
inline constexpr auto NAMED_ENUMERATORS = NamedEnumeratorTable<T>(std::make_integer_sequence<int, ENUM_PROBE_COUNT>{});

template <class T> constexpr bool IsNamedValue(int64_t v) {
    using U = std::underlying_type_t<T>;
    if (static_cast<int64_t>(static_cast<U>(v)) != v) return false;
    int64_t i = v - ENUM_PROBE_MIN;
    return i >= 0 && i < ENUM_PROBE_COUNT && NAMED_ENUMERATORS<T>[static_cast<size_t>(i)];
}

}  // namespace detail

template <class T> constexpr bool IsEnumValue(int64_t v) {
    if constexpr (EnumIsFlags<T>::value) {
        int64_t bits = 0;
        for (int i = 0; i < detail::ENUM_PROBE_COUNT; ++i)
            if (detail::NAMED_ENUMERATORS<T>[static_cast<size_t>(i)] && i + detail::ENUM_PROBE_MIN >= 0)
                bits |= i + detail::ENUM_PROBE_MIN;
        return v >= 0 && (v & ~bits) == 0;
    } else {
        return detail::IsNamedValue<T>(v);
    }
}

// "0, 1, 2" or "0 to 7": the values a message offers.
template <class T> std::string EnumValuesText() {
    std::string out;
    int first = 0, last = -1, count = 0;
    bool contiguous = true;
    for (int i = 0; i < detail::ENUM_PROBE_COUNT; ++i) {
        if (!detail::NAMED_ENUMERATORS<T>[static_cast<size_t>(i)]) continue;
        int v = i + detail::ENUM_PROBE_MIN;
        if (count > 0 && v != last + 1) contiguous = false;
        if (count == 0) first = v;
        if (count < 12) out += (count ? ", " : "") + std::to_string(v);
        last = v;
        ++count;
    }
    if (contiguous && count > 3) return std::to_string(first) + " to " + std::to_string(last);
    if (count > 12) out += ", ...";
    if constexpr (EnumIsFlags<T>::value) out += " or a sum of them";
    return out;
}

}  // namespace engine
