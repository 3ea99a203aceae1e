// Reading input scripts into per-frame actions, and playing them into a SimulatedInput.
#include "engine/input/input_script.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/input/key_code.h"
#include "engine/serialization/json_fields.h"

namespace engine {

namespace {

// engine::Json (json_fields.h): ordered, as the files are written.
using Kind = InputScript::ActionKind;
using Action = InputScript::Action;

// Fields of a frame entry, in the order their events are applied.
constexpr std::string_view ENTRY_FIELDS[] = {"frame",      "comment",   "mouse",    "keyDown",     "keyUp",
                                             "keyTap",     "mouseDown", "mouseUp",  "click",       "scroll",
                                             "touchBegin", "touchMove", "touchEnd", "touchCancel", "tap"};
// Checked through IsOneOf in Parse, so a key missing from this list makes the whole script fail; a
// new top-level field has to be added here as well.
constexpr std::string_view TOP_FIELDS[] = {"format", "comment", "screen", "frames"};

// Renders a value for an error message. Dumps longer than 40 characters keep their first 37 plus
// three dots, so a mistyped large array cannot flood the message.
std::string Describe(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// A linear scan; N is deduced from the array, so the field tables can grow without a separate
// count.
template <size_t N> bool IsOneOf(const std::string& key, const std::string_view (&names)[N]) {
    for (std::string_view name : names) {
        if (key == name) return true;
    }
    return false;
}

// Turns JSON values into checked engine values. Each converter takes the path of the value it
// reads and either returns something usable or throws through Fail, so Parse needs no error codes.
class Parser {
public:
    explicit Parser(const std::string& source) : source_(source) {}

    // Builds "source: where: what", leaving out the middle part when where is empty. For example,
    // an unknown key gives: run.json: frames[0] (frame 3).keyTap: unknown key name "foo". Being
    // noreturn lets Key end in a Fail call without a return statement.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw InputScriptError(source_ + ": " + (where.empty() ? "" : where + ": ") + what);
    }

    // A field may hold one item or an array of items.
    std::vector<std::pair<const Json*, std::string>> Items(const Json& value, const std::string& where) const {
        // The pointers refer into the parsed document, so they must not outlive it. An empty array
        // yields no items and therefore no actions. Array items get an index in their path, a lone
        // item keeps the field's path.
        std::vector<std::pair<const Json*, std::string>> items;
        if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i)
                items.emplace_back(&value[i], where + "[" + std::to_string(i) + "]");
        } else {
            items.emplace_back(&value, where);
        }
        return items;
    }

    // Reads exactly two numbers; integers and fractions are both accepted. The what text becomes
    // part of both error messages, so it has to read well after "expected" and before "is out of
    // range".
    Vector2 Point(const Json& value, const std::string& where, const char* what) const {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            Fail(where, std::string("expected ") + what + " as [x, y] numbers, got " + Describe(value));
        }
        // The range is tested as double before the conversion below, because narrowing a double
        // that float cannot represent is undefined behaviour. A value such as 1e300 is thus
        // reported instead of converted.
        for (const Json& part : value) {
            if (std::fabs(part.get<double>()) > std::numeric_limits<float>::max()) {
                Fail(where, std::string(what) + " is out of range: " + Describe(value));
            }
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    // Accepts low and high themselves. The value must be written as an integer, so 2.0 is refused.
    // Comparing as long long before narrowing means 5000000000 is reported rather than wrapped
    // into an int that might pass.
    int Integer(const Json& value, const std::string& where, const char* what, int low, int high) const {
        if (!value.is_number_integer() || value.get<long long>() < low || value.get<long long>() > high) {
            Fail(where, std::string("expected ") + what + ", got " + Describe(value));
        }
        return value.get<int>();
    }

    // Returns the numeric code for either spelling: "Space" and 32 both give 32. Names go through
    // KeyCodeFromName, so case does not matter and the short names work too.
    int Key(const Json& value, const std::string& where) const {
        if (value.is_string()) {
            std::string name = value.get<std::string>();
            std::optional<KeyCode> code = KeyCodeFromName(name);
            if (!code) Fail(where, "unknown key name \"" + name + "\"");
            // "None" is in the name table and resolves to code 0, so it has to be refused
            // separately; the numeric branch does the same with code <= 0.
            if (*code == KeyCode::None) Fail(where, "\"" + name + "\" is not a key");
            return static_cast<int>(*code);
        }
        if (value.is_number_integer()) {
            long long code = value.get<long long>();
            // The bounds are tested on the long long first, so the cast to int cannot lose bits.
            // Gaps in the numbering, such as 65, lie inside the bounds and are caught by
            // IsKnownKeyCode.
            if (code <= 0 || code >= KEY_CODE_LIMIT || !IsKnownKeyCode(static_cast<int>(code))) {
                Fail(where, "unknown key code " + std::to_string(code));
            }
            return static_cast<int>(code);
        }
        Fail(where, "expected a key name or key code, got " + Describe(value));
    }

    // The text in the message spells out the range, so it must change together with
    // MOUSE_BUTTON_COUNT.
    int Button(const Json& value, const std::string& where) const {
        return Integer(value, where, "a mouse button 0..6", 0, MOUSE_BUTTON_COUNT - 1);
    }

    // {"id": n, "pos": [x, y]}; "pos" is required, optional or refused as the event needs.
    enum class PosRule { Required, Optional, Refused };
    // Builds one touch action from an object. Fields are read in whatever order they appear, and
    // the presence checks come after the loop. With Refused, "pos" falls through to the
    // unknown-field error.
    Action Finger(const Json& value, const std::string& where, Kind kind, PosRule rule, bool idOptional) const {
        if (!value.is_object()) Fail(where, "expected {\"id\": n, \"pos\": [x, y]}, got " + Describe(value));
        Action action;
        action.kind = kind;
        for (const auto& [key, field] : value.items()) {
            if (key == "id") {
                action.value = Integer(field, where + ".id", "a finger id >= 0", 0, 1 << 30);
            } else if (key == "pos" && rule != PosRule::Refused) {
                action.position = Point(field, where + ".pos", "a position");
                action.hasPosition = true;
            } else {
                Fail(where, "unknown field \"" + key + "\"");
            }
        }
        // Presence is asked of the JSON because action.value is 0 both for a missing id and for an
        // explicit finger 0. When the id is optional, that default of 0 is the finger used.
        if (!idOptional && !value.contains("id")) Fail(where, "missing field \"id\"");
        if (rule == PosRule::Required && !action.hasPosition) Fail(where, "missing field \"pos\"");
        return action;
    }

private:
    // Its own copy, so Fail still has the name after Parse has moved sourceName into the script.
    std::string source_;
};

}  // namespace

// Reads the whole file and leaves the checking to Parse, with the path as the source name in
// messages. An empty file opens and reads without error here, and is then rejected by Parse as it
// holds no JSON.
InputScript InputScript::LoadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw InputScriptError(path + ": cannot open the input script");
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) throw InputScriptError(path + ": cannot read the input script");
    return Parse(text.str(), path);
}

// Works in three stages: parse the text, check the top level, then walk the frame entries in file
// order and turn each into actions. The first problem throws, so a caller gets either a complete
// script or none.
InputScript InputScript::Parse(std::string_view text, std::string sourceName) {
    Parser p(sourceName);
    Json root;
    try {
        CheckJsonText(text, sourceName);
        root = Json::parse(text.begin(), text.end());
    } catch (const SerializationError& e) {
        // CheckJsonText was given the source name, so its message is passed on as it stands; going
        // through Fail would put the name in front again.
        throw InputScriptError(e.what());
    } catch (const Json::exception& e) {
        // Drop the library's "[json.exception...] " tag; the position text is what authors need.
        std::string what = e.what();
        // Keeps what follows the first "] ", and leaves a message of another shape untouched.
        if (what.rfind("[json.exception", 0) == 0 && what.find("] ") != std::string::npos) {
            what = what.substr(what.find("] ") + 2);
        }
        p.Fail("", "malformed JSON: " + what);
    }
    if (!root.is_object()) p.Fail("", "expected a JSON object at the top level");
    for (const auto& [key, value] : root.items()) {
        if (!IsOneOf(key, TOP_FIELDS)) p.Fail("", "unknown field \"" + key + "\"");
    }
    // Tested before the lookups below because operator[] on a non-const object would insert a null
    // for a missing key.
    if (!root.contains("format")) p.Fail("", "missing field \"format\" (\"" + std::string(FORMAT) + "\")");
    if (!root["format"].is_string() || root["format"].get<std::string>() != FORMAT) {
        p.Fail("format", "expected \"" + std::string(FORMAT) + "\", got " + Describe(root["format"]));
    }

    InputScript script;
    script.sourceName_ = std::move(sourceName);
    if (root.contains("screen")) {
        Vector2 size = p.Point(root["screen"], "screen", "the screen size");
        if (!(size.x > 0 && size.y > 0)) p.Fail("screen", "width and height must be positive");
        script.screen_ = size;
    }
    if (!root.contains("frames")) p.Fail("", "missing field \"frames\"");
    const Json& frames = root["frames"];
    if (!frames.is_array()) p.Fail("frames", "expected an array of frame entries, got " + Describe(frames));

    // Carried across all entries, so a finger begun in one frame can be moved or ended in a later
    // one. A finger still down when the script ends is accepted.
    std::set<int> fingersDown;
    int previousFrame = 0;
    for (size_t index = 0; index < frames.size(); ++index) {
        const Json& entry = frames[index];
        std::string where = "frames[" + std::to_string(index) + "]";
        if (!entry.is_object()) p.Fail(where, "expected an object, got " + Describe(entry));
        if (!entry.contains("frame")) p.Fail(where, "missing field \"frame\"");
        // The upper limit keeps frame + 1, used below for releases, well inside int.
        int frame = p.Integer(entry["frame"], where + ".frame", "a frame number >= 1", 1, 1 << 30);
        // Equal numbers pass: several entries may share a frame, and their actions are appended in
        // file order. That is how to get a sequence the fixed field order cannot express, such as
        // keyUp before keyDown.
        if (frame < previousFrame) {
            p.Fail(where + ".frame", "frames out of order: frame " + std::to_string(frame) + " comes after frame " +
                                         std::to_string(previousFrame));
        }
        previousFrame = frame;
        where += " (frame " + std::to_string(frame) + ")";
        // Checked before any field is read, so a misspelt name is reported instead of its events
        // silently going missing.
        for (const auto& [key, value] : entry.items()) {
            if (!IsOneOf(key, ENTRY_FIELDS)) p.Fail(where, "unknown field \"" + key + "\"");
        }
        if (entry.contains("comment") && !entry["comment"].is_string()) {
            p.Fail(where + ".comment", "expected a string");
        }

        // This reference stays valid when frame + 1 is inserted below, since std::map does not
        // move its elements. A container that relocates them would break that.
        std::vector<Action>& now = script.frames_[frame];
        std::vector<Action> next;  // releases of clicks and key taps, on the following frame
        // Yields null for an absent field. The contains test is required: entry is const, and
        // operator[] on a const object must not be used with a missing key.
        auto field = [&](const char* name) -> const Json* { return entry.contains(name) ? &entry[name] : nullptr; };
        // Follows each finger while parsing, so bad sequences fail with their place in the script
        // rather than during play. Beginning a finger that is down, or moving, ending or canceling
        // one that is not, is an error. Everything but a move changes the set.
        auto fingerAction = [&](const Action& action, const std::string& at) {
            bool down = fingersDown.count(action.value) != 0;
            if (action.kind == Kind::TouchBegin) {
                if (down) p.Fail(at, "finger " + std::to_string(action.value) + " is already down");
                fingersDown.insert(action.value);
            } else {
                if (!down) p.Fail(at, "finger " + std::to_string(action.value) + " is not down");
                if (action.kind != Kind::TouchMove) fingersDown.erase(action.value);
            }
            now.push_back(action);
        };

        if (const Json* v = field("mouse")) {
            now.push_back({Kind::MouseMove, 0, p.Point(*v, where + ".mouse", "a mouse position"), true});
        }
        // Presses are applied before releases, so a key named in both fields goes down and up
        // within the one frame.
        for (auto [kind, name] : {std::pair{Kind::KeyDown, "keyDown"}, std::pair{Kind::KeyUp, "keyUp"}}) {
            if (const Json* v = field(name)) {
                for (const auto& [item, at] : p.Items(*v, where + "." + name))
                    now.push_back({kind, p.Key(*item, at), {}, false});
            }
        }
        // The press goes into this frame and the release into the next: a tap at frame 10 is held
        // through frame 10 and released at 11.
        if (const Json* v = field("keyTap")) {
            for (const auto& [item, at] : p.Items(*v, where + ".keyTap")) {
                int code = p.Key(*item, at);
                now.push_back({Kind::KeyDown, code, {}, false});
                next.push_back({Kind::KeyUp, code, {}, false});
            }
        }
        for (auto [kind, name] : {std::pair{Kind::MouseDown, "mouseDown"}, std::pair{Kind::MouseUp, "mouseUp"}}) {
            if (const Json* v = field(name)) {
                for (const auto& [item, at] : p.Items(*v, where + "." + name)) {
                    now.push_back({kind, p.Button(*item, at), {}, false});
                }
            }
        }
        // A bare array is read as one position, not as a list, so an entry holds at most one
        // click. A second click in the same frame needs another entry with that frame number. The
        // object form adds a button; without it the left one, 0, is used.
        if (const Json* v = field("click")) {
            std::string at = where + ".click";
            Vector2 pos;
            int button = 0;
            if (v->is_object()) {
                for (const auto& [key, part] : v->items()) {
                    if (key == "pos") {
                        pos = p.Point(part, at + ".pos", "a position");
                    } else if (key == "button") {
                        button = p.Button(part, at + ".button");
                    } else {
                        p.Fail(at, "unknown field \"" + key + "\"");
                    }
                }
                if (!v->contains("pos")) p.Fail(at, "missing field \"pos\"");
            } else {
                pos = p.Point(*v, at, "a click position");
            }
            // The move comes before the press so that the button goes down at the clicked
            // position.
            now.push_back({Kind::MouseMove, 0, pos, true});
            now.push_back({Kind::MouseDown, button, {}, false});
            next.push_back({Kind::MouseUp, button, {}, false});
        }
        if (const Json* v = field("scroll")) {
            now.push_back({Kind::Scroll, 0, p.Point(*v, where + ".scroll", "a scroll delta"), true});
        }
        using Rule = Parser::PosRule;
        // A begin or move means nothing without a position. An end may leave it out, and
        // ApplyFrame then calls the EndTouch overload that takes none. A cancel takes no position.
        const std::tuple<Kind, const char*, Rule> touchFields[] = {
            {Kind::TouchBegin, "touchBegin", Rule::Required},
            {Kind::TouchMove, "touchMove", Rule::Required},
            {Kind::TouchEnd, "touchEnd", Rule::Optional},
            {Kind::TouchCancel, "touchCancel", Rule::Refused},
        };
        for (const auto& [kind, name, rule] : touchFields) {
            if (const Json* v = field(name)) {
                for (const auto& [item, at] : p.Items(*v, where + "." + name)) {
                    fingerAction(p.Finger(*item, at, kind, rule, false), at);
                }
            }
        }
        // Unlike click and keyTap, both halves land in the same frame; spreading them over two is
        // left to the input facade. The id may be omitted, and since each tap ends its finger at
        // once, several taps can use finger 0 in turn.
        if (const Json* v = field("tap")) {
            for (const auto& [item, at] : p.Items(*v, where + ".tap")) {
                Action begin = p.Finger(*item, at, Kind::TouchBegin, Rule::Required, true);
                fingerAction(begin, at);
                Action end = begin;
                end.kind = Kind::TouchEnd;
                fingerAction(end, at);
            }
        }
        // Entries are in frame order, so these releases are stored before any entry for frame + 1
        // is read, and come first there. Taps of one key in frames 5 and 6 therefore give down at
        // 5, then up and down at 6.
        if (!next.empty()) {
            std::vector<Action>& following = script.frames_[frame + 1];
            following.insert(following.end(), next.begin(), next.end());
        }
    }
    // Entries with nothing but a frame number or a comment, or with empty arrays, leave empty
    // lists. Dropping them keeps LastFrame pointing at a frame that has events.
    std::erase_if(script.frames_, [](const auto& item) { return item.second.empty(); });
    return script;
}

// Looks the frame up afresh and keeps no play position, so one script can be played again or into
// several inputs. Applying the same frame twice repeats its events.
void InputScript::ApplyFrame(int frame, SimulatedInput& input) const {
    auto it = frames_.find(frame);
    if (it == frames_.end()) return;
    for (const Action& a : it->second) {
        switch (a.kind) {
            case Kind::MouseMove: input.SetMousePosition(a.position); break;
            case Kind::KeyDown: input.PressKey(static_cast<KeyCode>(a.value)); break;
            case Kind::KeyUp: input.ReleaseKey(static_cast<KeyCode>(a.value)); break;
            case Kind::MouseDown: input.SetMouseButton(a.value, true); break;
            case Kind::MouseUp: input.SetMouseButton(a.value, false); break;
            case Kind::Scroll: input.SetScroll(a.position); break;
            case Kind::TouchBegin: input.BeginTouch(a.value, a.position); break;
            case Kind::TouchMove: input.MoveTouch(a.value, a.position); break;
            case Kind::TouchEnd:
                // Without this test, an end written without "pos" would be sent with the default
                // position.
                if (a.hasPosition) {
                    input.EndTouch(a.value, a.position);
                } else {
                    input.EndTouch(a.value);
                }
                break;
            case Kind::TouchCancel: input.CancelTouch(a.value); break;
        }
    }
}

// The map is sorted by frame, so its last key is the answer. A click at frame 20 with nothing
// after it gives 21.
int InputScript::LastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }

// Frames without events share one static empty list, so the returned reference is valid in that
// case too. Otherwise it refers into the script and lives as long as the script does.
const std::vector<InputScript::Action>& InputScript::ActionsAt(int frame) const {
    static const std::vector<Action> none;
    auto it = frames_.find(frame);
    return it == frames_.end() ? none : it->second;
}

}  // namespace engine
