// Settings files for navigation mesh builds, and the per-scene settings component.
#include "engine/navigation/nav_mesh_settings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/serialization/json_fields.h"

namespace engine {

// Reads navigation build settings from JSON and checks them against fixed ranges. LoadFile passes
// a file's whole text to Parse, which matches each key with a field listed by Reflect, writes the
// numbers into a copy of the caller's settings and runs Validate on that copy. Only a copy that
// passes is handed back, so settings the text leaves out keep the values the caller passed in.
ENGINE_DEFINE_TYPE(NavMeshSettings, "NavMeshSettings") {}

namespace {

constexpr const char* FORMAT = "busdefense-navigation/1";

// Bounds of one setting, tied to its field by name. The maximum is inclusive; the minimum is too
// unless minExclusive is set. A field without a row is not checked by Validate.
struct Range {
    const char* name;
    float min, max;
    bool minExclusive;
};

// Lets Reflect drive both validation and reading, so a new field cannot be forgotten in either.
struct FieldList {
    // The pointers lead into the reflected object, so the list must not outlive it.
    std::vector<std::pair<const char*, float*>> fields;
    void operator()(const char* name, float& f) { fields.emplace_back(name, &f); }
};

std::string Number(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

}  // namespace

std::string NavMeshBuildSettings::Validate() const {
    const Range ranges[] = {
        {"agentRadius", 0.0f, 100.0f, false}, {"agentHeight", 0.0f, 100.0f, true}, {"agentClimb", 0.0f, 100.0f, false},
        {"agentSlope", 0.0f, 90.0f, false},   {"cellSize", 0.01f, 10.0f, false},   {"cellHeight", 0.01f, 10.0f, false},
        {"minRegionArea", 0.0f, 1e6f, false},
    };
    FieldList list;
    // Reflect hands out mutable references and so is not const; the values are only read here.
    const_cast<NavMeshBuildSettings*>(this)->Reflect(list);
    for (auto& [name, value] : list.fields)
        for (const Range& r : ranges)
            if (std::string_view(r.name) == name) {
                float v = *value;
                // The negated comparisons make NaN count as too low. An agentHeight of 0 fails
                // because its minimum is exclusive, while an agentRadius of 0 passes.
                bool low = r.minExclusive ? !(v > r.min) : !(v >= r.min);
                if (!std::isfinite(v) || low || v > r.max)
                    return std::string(name) + " must be " + (r.minExclusive ? "above " : "at least ") + Number(r.min) +
                           " and at most " + Number(r.max) + " (got " + Number(v) + ")";
            }
    return {};
}

bool NavMeshBuildSettings::Parse(const std::string& text, const std::string& fileName, NavMeshBuildSettings& out,
                                 std::string& error) {
    nlohmann::json j;
    try {
        CheckJsonText(text, fileName);
        j = nlohmann::json::parse(text);
    } catch (const SerializationError& e) {
        error = e.what();
        return false;
    } catch (const nlohmann::json::exception& e) {
        error = fileName + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    if (!j.is_object()) {
        error = fileName + ": expected a JSON object of navigation settings";
        return false;
    }
    // Fields are written into this copy, so an error halfway through the keys leaves out as it
    // was.
    NavMeshBuildSettings read = out;
    FieldList list;
    read.Reflect(list);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "format") {
            if (!it->is_string() || it->get<std::string>() != FORMAT) {
                error = fileName + ": \"format\" must be \"" + FORMAT + "\"";
                return false;
            }
            continue;
        }
        float* target = nullptr;
        for (auto& [name, ptr] : list.fields)
            if (key == name) target = ptr;
        if (!target) {
            error = fileName + ": unknown setting \"" + key + "\"";
            return false;
        }
        if (!it->is_number()) {
            error = fileName + ": \"" + key + "\" must be a number";
            return false;
        }
        double value = it->get<double>();
        // A double such as 1e39 does not fit a float, and casting it would be undefined, so it is
        // refused before the cast.
        if (!(std::abs(value) <= std::numeric_limits<float>::max())) {
            error = fileName + ": \"" + key + "\" is beyond the range of numbers";
            return false;
        }
        *target = static_cast<float>(value);
    }
    // The merged settings are checked, so a bad value that came in through out is reported even if
    // the text never mentions it.
    std::string invalid = read.Validate();
    if (!invalid.empty()) {
        error = fileName + ": " + invalid;
        return false;
    }
    out = read;
    return true;
}

bool NavMeshBuildSettings::LoadFile(const std::string& path, NavMeshBuildSettings& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the navigation settings file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out, error);
}

}  // namespace engine
