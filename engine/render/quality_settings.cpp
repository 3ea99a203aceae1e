// The quality levels, the current one and the settings file that defines them.
#include "engine/render/quality_settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/serialization/json_fields.h"

namespace engine {

namespace {

constexpr const char* FORMAT = "busdefense-quality/1";

// Also what SetLevels falls back to for an empty list, so the table has at least one level, which
// the clamp in SetQualityLevel depends on.
std::vector<QualityLevel> BuiltIn() {
    return {
        {"Low", ShadowQuality::Disable, 20.0f, 512, 0, 1},
        {"Medium", ShadowQuality::HardOnly, 30.0f, 1024, 0, 0},
        {"High", ShadowQuality::All, 50.0f, 2048, 4, 0},
    };
}

// levels is the table and active a working copy of one entry. The single-value setters change
// active only, so choosing a level again brings its table values back.
struct State {
    std::vector<QualityLevel> levels = BuiltIn();
    // Medium: a software renderer keeps its frame rate; the game's settings file may choose another.
    int current = 1;
    // Has to be declared after levels, because members are initialised in declaration order, and
    // its index has to agree with current.
    QualityLevel active = levels[1];
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
State& S() {
    static State s;
    return s;
}

// Rounds down to a power of two from 256 to 4096: 1500 gives 1024, 100 gives 256 and 9000 gives
// 4096.
int RoundResolution(int value) {
    int r = 256;
    while (r < 4096 && r * 2 <= value) r *= 2;
    return r;
}

// Rounds down to a listed count: 6 gives 4, while 1, 0 and negative values give 0.
int RoundSamples(int value) {
    if (value >= 8) return 8;
    if (value >= 4) return 4;
    if (value >= 2) return 2;
    return 0;
}

// These names are also the spelling accepted in the settings file, as Reader::Level compares
// against them; renaming one makes files that use it fail.
const char* ShadowName(ShadowQuality q) {
    switch (q) {
        case ShadowQuality::Disable: return "Disable";
        case ShadowQuality::HardOnly: return "HardOnly";
        case ShadowQuality::All: return "All";
    }
    return "";
}

// Checks a parsed file; the first fault is kept as "path: field 'name': what".
struct Reader {
    std::string path, error;
    // Returns false so that a check can record its fault and leave in one statement. Callers
    // return at once, which is why the first fault is the one kept.
    bool Fail(const std::string& field, const std::string& what) {
        error = path + ": field '" + field + "': " + what;
        return false;
    }

    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // refused too. out is written only on success.
    bool Number(const Json& v, const std::string& field, double low, double high, double& out) {
        if (!v.is_number() || !(v.get<double>() >= low && v.get<double>() <= high))
            return Fail(field,
                        "expected a number from " + nlohmann::json(low).dump() + " to " + nlohmann::json(high).dump());
        out = v.get<double>();
        return true;
    }

    // A number written as 2.0 is refused, since the parser holds it as floating point.
    bool Integer(const Json& v, const std::string& field, const std::vector<int>& allowed, int& out) {
        std::string list;
        for (int a : allowed) list += (list.empty() ? "" : ", ") + std::to_string(a);
        if (!v.is_number_integer()) return Fail(field, "expected one of " + list);
        // Compared at 64 bits before narrowing: 4294967808 cut to 32 bits would become 512 and
        // pass as a valid resolution.
        int64_t n = v.get<int64_t>();
        if (std::find(allowed.begin(), allowed.end(), n) == allowed.end())
            return Fail(field, "expected one of " + list + ", not " + v.dump());
        out = static_cast<int>(n);
        return true;
    }

    // Fields left out keep the defaults q came with, except the name, which is required. An
    // unknown field is an error, so a misspelt one is reported rather than ignored. On failure q
    // may be partly filled, and Read then drops it.
    bool Level(const Json& v, const std::string& at, QualityLevel& q) {
        if (!v.is_object()) return Fail(at, "expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string field = at + "." + it.key();
            const Json& x = it.value();
            const std::string& key = it.key();
            if (key == "name") {
                if (!x.is_string() || x.get<std::string>().empty()) return Fail(field, "expected a name");
                q.name = x.get<std::string>();
            } else if (key == "shadows") {
                bool found = false;
                for (ShadowQuality s : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
                    if (x.is_string() && x.get<std::string>() == ShadowName(s)) q.shadows = s, found = true;
                if (!found) return Fail(field, "expected \"Disable\", \"HardOnly\" or \"All\"");
            } else if (key == "shadowDistance") {
                double d;
                if (!Number(x, field, 0, 10000, d)) return false;
                q.shadowDistance = static_cast<float>(d);
            } else if (key == "shadowResolution") {
                if (!Integer(x, field, {256, 512, 1024, 2048, 4096}, q.shadowResolution)) return false;
            } else if (key == "antiAliasing") {
                if (!Integer(x, field, {0, 2, 4, 8}, q.antiAliasing)) return false;
            } else if (key == "masterTextureLimit") {
                if (!Integer(x, field, {0, 1, 2, 3}, q.masterTextureLimit)) return false;
            } else {
                return Fail(field, "unknown field");
            }
        }
        if (q.name.empty()) return Fail(at + ".name", "every level needs a name");
        return true;
    }

    // Keys are handled in whatever order the object yields them, so checks that need both levels
    // and current wait until the loop is over. levels must come in empty, because entries are
    // appended and compared with those already there.
    bool Read(const Json& root, std::vector<QualityLevel>& levels, int& current) {
        if (!root.is_object()) {
            error = path + ": expected a JSON object";
            return false;
        }
        bool hasCurrent = false;
        for (auto it = root.begin(); it != root.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "format") {
                if (!v.is_string() || v.get<std::string>() != FORMAT)
                    return Fail(key, std::string("expected \"") + FORMAT + "\"");
            } else if (key == "levels") {
                if (!v.is_array() || v.empty()) return Fail(key, "expected a list of one or more levels");
                for (size_t i = 0; i < v.size(); ++i) {
                    QualityLevel q;
                    if (!Level(v[i], "levels[" + std::to_string(i) + "]", q)) return false;
                    for (const QualityLevel& other : levels)
                        if (other.name == q.name)
                            return Fail("levels[" + std::to_string(i) + "].name",
                                        "the name '" + q.name + "' is used twice");
                    levels.push_back(q);
                }
            } else if (key == "current") {
                if (!v.is_number_integer()) return Fail(key, "expected a level index");
                // Clamped before narrowing so that a huge value cannot wrap into a valid index:
                // 4294967297 would become 1. Anything negative ends as -1, which the range check
                // below refuses.
                current = static_cast<int>(std::clamp<int64_t>(v.get<int64_t>(), -1, 1 << 20));
                hasCurrent = true;
            } else {
                return Fail(key, "unknown field");
            }
        }
        if (levels.empty()) return Fail("levels", "missing");
        // Without a current field the last level is chosen, so three levels give index 2.
        if (!hasCurrent) current = static_cast<int>(levels.size()) - 1;
        if (current < 0 || current >= static_cast<int>(levels.size()))
            return Fail("current", "expected a level index from 0 to " + std::to_string(levels.size() - 1));
        return true;
    }
};

}  // namespace

// Refers to the live table; SetLevels replaces its contents, so references to single levels must
// not be kept across that call.
const std::vector<QualityLevel>& QualitySettings::levels() { return S().levels; }

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityLevel& q : S().levels) out.push_back(q.name);
    return out;
}

// Replaces the table and selects a level from it, with an out-of-range current clamped to the
// nearest end. Expensive changes are applied, so no sample count from the old table is carried
// over.
void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int current) {
    S().levels = levels.empty() ? BuiltIn() : std::move(levels);
    S().current = -1;
    SetQualityLevel(current, true);
}

int QualitySettings::GetQualityLevel() { return S().current; }

// Copies the chosen level over active, which drops values set one by one before. Without
// applyExpensiveChanges the sample count stays: going from High to Low keeps 4 samples but takes
// Low's shadow settings.
void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    State& s = S();
    index = std::clamp(index, 0, static_cast<int>(s.levels.size()) - 1);
    s.current = index;
    const QualityLevel& q = s.levels[static_cast<size_t>(index)];
    // Read before active is overwritten, or the old count would be lost.
    int samples = s.active.antiAliasing;
    s.active = q;
    if (!applyExpensiveChanges) s.active.antiAliasing = samples;
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    // At the last level the clamp keeps the index, but the level is still applied again and single
    // changes are dropped. DecreaseLevel does the same at level 0.
    SetQualityLevel(S().current + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    SetQualityLevel(S().current - 1, applyExpensiveChanges);
}

ShadowQuality QualitySettings::shadows() { return S().active.shadows; }
void QualitySettings::SetShadows(ShadowQuality value) { S().active.shadows = value; }
float QualitySettings::shadowDistance() { return S().active.shadowDistance; }
void QualitySettings::SetShadowDistance(float value) {
    // NaN and both infinities become 0, as do negative distances.
    S().active.shadowDistance = std::isfinite(value) ? std::max(value, 0.0f) : 0.0f;
}
int QualitySettings::shadowResolution() { return S().active.shadowResolution; }
void QualitySettings::SetShadowResolution(int value) { S().active.shadowResolution = RoundResolution(value); }
int QualitySettings::antiAliasing() { return S().active.antiAliasing; }
void QualitySettings::SetAntiAliasing(int value) { S().active.antiAliasing = RoundSamples(value); }
int QualitySettings::masterTextureLimit() { return S().active.masterTextureLimit; }
void QualitySettings::SetMasterTextureLimit(int value) { S().active.masterTextureLimit = std::clamp(value, 0, 3); }

// Returns an empty string on success, else the reason, as LoadText does.
std::string QualitySettings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot open the file";
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

std::string QualitySettings::LoadText(const std::string& text, const std::string& path) {
    Json root;
    try {
        root = ParseJson(text, path);
    } catch (const SerializationError& e) {
        return e.what();
    }
    // Everything is read into locals and handed to SetLevels only once it has passed, so a faulty
    // file leaves the current levels and settings as they were.
    Reader reader{path, {}};
    std::vector<QualityLevel> levels;
    int current = 0;
    if (!reader.Read(root, levels, current)) return reader.error;
    SetLevels(std::move(levels), current);
    return {};
}

// The empty list selects the built-in levels, and index 1 is Medium, the same state the program
// starts in.
void QualitySettings::Reset() { SetLevels({}, 1); }

}  // namespace engine
