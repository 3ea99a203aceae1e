// Reading the physics settings file (format in physics.h). Nothing changes unless the whole
// file is valid.
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/serialization/json_fields.h"

#include "engine/physics/internal/physics_world.h"
#include "engine/physics/physics.h"

namespace engine {

using physics_internal::PhysicsSettings;
using physics_internal::PhysicsWorld;

namespace {

// Turns a JSON text into a complete PhysicsSettings value and hands it to the current world in one
// step. LoadSettings reads and parses the file, starts from the default settings and lets Reader
// overwrite the fields that are present. Reader works on that local copy and stops at the first
// error, so a half-filled copy is simply dropped and the world never sees it. Layer names are read
// before the collision pairs, because pairs may refer to layers by name.
constexpr const char* FORMAT = "busdefense-physics/1";

// Expects a layer already checked to be within 0 to 31, since a negative number would also count
// as built in.
bool BuiltIn(int layer) { return layer <= 2 || layer == 4 || layer == 5; }

// Holds the path for messages and the first error found. The methods return false once error is
// set, and callers pass that straight up.
struct Reader {
    std::string path;
    std::string error;

    // Returns false in every case, so a check can record its message and leave with a single
    // return statement.
    bool Fail(const std::string& field, const std::string& what) {
        error = path + ": field '" + field + "': " + what;
        return false;
    }

    // A layer given by number or by name (names as they stand after "layers" was read).
    bool Layer(const nlohmann::json& v, const PhysicsSettings& s, const std::string& field, int& out) {
        // Only integers get in here, so 8.0 falls through to the last error. On failure out is
        // left unset.
        if (v.is_number_integer()) {
            // Compared as the file's own number: cut to 32 bits first, 2^32 would pass as 0.
            if (v.is_number_unsigned() ? v.get<uint64_t>() > 31 : (v.get<int64_t>() < 0 || v.get<int64_t>() > 31))
                return Fail(field, "layer " + v.dump() + " is not between 0 and 31");
            out = static_cast<int>(v.get<int64_t>());
            return true;
        }
        if (v.is_string()) {
            std::string name = v.get<std::string>();
            // An empty name matches no layer, so "" is reported as unknown instead of picking the
            // first layer whose name is empty.
            for (int i = 0; i < 32; ++i)
                if (!name.empty() && s.layerNames[i] == name) {
                    out = i;
                    return true;
                }
            return Fail(field, "unknown layer '" + name + "'");
        }
        return Fail(field, "expected a layer name or number");
    }

    // Fills s field by field and returns false at the first problem, with s possibly changed by
    // then. The caller must discard s in that case.
    bool Read(const nlohmann::json& root, PhysicsSettings& s) {
        if (!root.is_object()) {
            error = path + ": expected a JSON object";
            return false;
        }
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            if (key == "format") {
                if (!v.is_string() || v.get<std::string>() != FORMAT)
                    return Fail(key, std::string("expected \"") + FORMAT + "\"");
            } else if (key == "gravity") {
                if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                    return Fail(key, "expected an array of 3 numbers");
                // Compared as double before narrowing: 1e39 fits a double but not a float, so it
                // is rejected here rather than converted out of range.
                for (int i = 0; i < 3; ++i)
                    if (!(std::abs(v[i].get<double>()) <= std::numeric_limits<float>::max()))
                        return Fail(key, "the number " + v[i].dump() + " is beyond the range of numbers");
                s.gravity = Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
            } else if (key == "queriesHitTriggers" || key == "autoSyncTransforms") {
                if (!v.is_boolean()) return Fail(key, "expected true or false");
                (key == "queriesHitTriggers" ? s.queriesHitTriggers : s.autoSyncTransforms) = v.get<bool>();
            } else if (key == "bounceThreshold") {
                // Zero is accepted. The upper limit keeps the conversion to float below in range.
                if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= std::numeric_limits<float>::max()))
                    return Fail(key, "expected a number >= 0");
                s.bounceThreshold = v.get<float>();
            } else if (key == "layers") {
                if (!v.is_object()) return Fail(key, "expected an object from layer number to name");
                for (auto l = v.begin(); l != v.end(); ++l) {
                    std::string field = "layers." + l.key();
                    int layer = -1;
                    try {
                        size_t used = 0;
                        layer = std::stoi(l.key(), &used);
                        // stoi stops at the first character that is not a digit. For "8a" it
                        // returns 8 with used = 1 while the key has 2 characters, so the key is
                        // refused.
                        if (used != l.key().size()) layer = -1;
                    } catch (const std::exception&) {
                        // stoi throws when the key has no number or one too large for int; both
                        // end in the same range error below.
                        layer = -1;
                    }
                    if (layer < 0 || layer > 31) return Fail(field, "expected a layer number between 0 and 31");
                    if (BuiltIn(layer))
                        return Fail(field, "layer " + std::to_string(layer) + " is built in (\"" + s.layerNames[layer] +
                                               "\") and cannot be renamed");
                    if (!l.value().is_string()) return Fail(field, "expected a name");
                    std::string name = l.value().get<std::string>();
                    // Names must be unique, or a pair given by name would be ambiguous. The
                    // layer's own current name is skipped, and several layers may have an empty
                    // name.
                    for (int i = 0; i < 32; ++i)
                        if (i != layer && !name.empty() && s.layerNames[i] == name)
                            return Fail(field, "the name '" + name + "' is already layer " + std::to_string(i));
                    s.layerNames[layer] = name;
                }
            } else if (key != "ignoreCollisions") {
                return Fail(key, "unknown field");
            }
        }
        // Pairs may name layers defined anywhere in the file.
        if (root.contains("ignoreCollisions")) {
            // The contains check above is needed, because operator[] on a const json object must
            // not be called with a missing key.
            const nlohmann::json& v = root["ignoreCollisions"];
            if (!v.is_array()) return Fail("ignoreCollisions", "expected an array of [layer, layer] pairs");
            for (size_t i = 0; i < v.size(); ++i) {
                std::string field = "ignoreCollisions[" + std::to_string(i) + "]";
                if (!v[i].is_array() || v[i].size() != 2) return Fail(field, "expected a pair [layer, layer]");
                int a, b;
                // Layer sets its output only on success, and the short circuit returns before a or
                // b could be used unset.
                if (!Layer(v[i][0], s, field, a) || !Layer(v[i][1], s, field, b)) return false;
                s.SetIgnore(a, b, true);
            }
        }
        return true;
    }
};

}  // namespace

// The file is validated before the world is looked up, so a bad file gives its own error even when
// no engine is running.
std::string Physics::LoadSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the file";
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json root;
    try {
        CheckJsonText(text.str(), path);
        root = nlohmann::json::parse(text.str());
    } catch (const SerializationError& e) {
        return e.what();
    } catch (const nlohmann::json::exception& e) {
        return path + ": not valid JSON: " + e.what();
    }
    // Starting from the defaults means a field left out of the file goes back to its default; it
    // does not keep the value the world has now.
    PhysicsSettings s = PhysicsWorld::DefaultSettings();
    Reader reader{path, {}};
    if (!reader.Read(root, s)) return reader.error;
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) return path + ": no engine is running";
    w->SetSettings(s);
    return {};
}

}  // namespace engine
