// Input scripts: what a script does frame by frame through the Input facade, and how bad
// scripts are reported.
#include "engine/input/input_script.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {
namespace {

// Without the environment variable the path starts at the current directory, giving
// ./tests/engine/input/sample.input.json, so the test then has to run from the root of the source
// tree.
std::string SourceDir() {
    const char* dir = std::getenv("BUSDEFENSE_SOURCE_DIR");
    return dir ? dir : ".";
}

// Streaming a float drops trailing zeros, so 960 prints as 960. std::to_string would give
// 960.000000 and no longer match the expected lines.
std::string Format(Vector2 v) {
    std::ostringstream out;
    out << "(" << v.x << "," << v.y << ")";
    return out.str();
}

// Plays a script the way the runner does and writes down every edge, one line per frame.
std::vector<std::string> Play(const InputScript& script, int frames) {
    SimulatedInput sim;
    // Input is static, so state from an earlier test is cleared before this simulator is attached.
    Input::Reset();
    Input::SetBackend(&sim);
    std::vector<std::string> lines;
    // Frames count from 1, as in the scripts, where frame 0 is rejected.
    for (int frame = 1; frame <= frames; ++frame) {
        // The script has to feed the simulator before BeginFrame reads it. In the other order,
        // input scripted for frame 1 would first appear in frame 2.
        script.ApplyFrame(frame, sim);
        Input::BeginFrame(0.02f);
        std::string line;
        auto add = [&line](const std::string& text) { line += (line.empty() ? "" : " ") + text; };
        // Only these three keys are written down; other keys in a script would go unnoticed.
        // Within a line the order is fixed as keys, mouse buttons, touches, scroll, whatever order
        // the script used, and the expected strings depend on it.
        for (KeyCode key : {KeyCode::Space, KeyCode::D, KeyCode::Escape}) {
            if (Input::GetKeyDown(key)) add(std::string(KeyCodeName(key)) + "-down");
            if (Input::GetKeyUp(key)) add(std::string(KeyCodeName(key)) + "-up");
        }
        for (int button = 0; button < 3; ++button) {
            Vector3 m = Input::mousePosition();
            if (Input::GetMouseButtonDown(button)) add("mouse" + std::to_string(button) + "-down" + Format({m.x, m.y}));
            if (Input::GetMouseButtonUp(button)) add("mouse" + std::to_string(button) + "-up");
        }
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch t = Input::GetTouch(i);
            // Indexed with the enum's number, so the names must stay in the order of TouchPhase.
            const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
            // A resting finger is not an edge and would otherwise add a line for each frame it
            // stays down.
            if (t.phase != TouchPhase::Stationary) {
                add("touch" + std::to_string(t.fingerId) + "-" + phases[static_cast<int>(t.phase)] +
                    Format(t.position));
            }
        }
        // Only the vertical part decides, so a purely horizontal scroll is not written down.
        if (Input::mouseScrollDelta().y != 0) add("scroll" + Format(Input::mouseScrollDelta()));
        // Quiet frames leave no line, which is why the expected lists jump from 5 to 9.
        if (!line.empty()) lines.push_back(std::to_string(frame) + ": " + line);
    }
    // Runs while sim is still alive, because the facade was given its address.
    Input::Reset();
    return lines;
}

TEST(InputScript, SampleScriptPlaysFrameByFrame) {
    InputScript script = InputScript::LoadFile(SourceDir() + "/tests/engine/input/sample.input.json");
    EXPECT_EQ(script.LastFrame(), 40);
    // ASSERT and not EXPECT, because the next line dereferences the optional.
    ASSERT_TRUE(script.Screen().has_value());
    EXPECT_EQ(*script.Screen(), Vector2(1920, 1080));
    // At frames 30 and 35 mouse button 0 goes down with the finger, in line with touches driving
    // the mouse. Frame 31 shows the touch alone, since Play writes mouse presses and releases but
    // not mouse motion.
    std::vector<std::string> expected = {
        "3: Space-down",
        "4: Space-up",
        "5: D-down",
        "9: D-up",
        "10: mouse0-down(960,540)",
        "11: mouse0-up",
        "20: mouse0-down(960,540)",
        "21: mouse0-up",
        "22: mouse1-down(10,20)",
        "23: mouse1-up",
        "25: Escape-down",
        "26: Escape-up",
        "30: mouse0-down(100,200) touch0-began(100,200)",
        "31: touch0-moved(150,200)",
        "32: mouse0-up touch0-ended(150,200)",
        "35: mouse0-down(700,400) touch0-began(700,400)",
        "36: mouse0-up touch0-ended(700,400)",
        "40: scroll(0,1)",
    };
    // Five frames more than the script has, to show that nothing trails after frame 40.
    EXPECT_EQ(Play(script, 45), expected);
}

TEST(InputScript, ClickReleaseBeforeALaterPressLosesNeither) {
    // The click presses in frame 1 and leaves its release for frame 2, where a new press also
    // arrives. One button shows one edge per frame, so frame 2 gives the up and frame 3 the down.
    // Space, pressed and released in frame 2, is spread over frames 2 and 3 likewise. Two entries
    // may share a frame number.
    InputScript script = InputScript::Parse(R"({ "format": "busdefense-input/1", "frames": [
        { "frame": 1, "click": [5, 6] },
        { "frame": 2, "mouseDown": 0 },
        { "frame": 2, "keyDown": "Space", "keyUp": "Space" } ] })",
                                            "inline");
    std::vector<std::string> expected = {"1: mouse0-down(5,6)", "2: Space-down mouse0-up",
                                         "3: Space-up mouse0-down(5,6)"};
    EXPECT_EQ(Play(script, 4), expected);
    // Counts scripted entries, not their effects: the last edges come in frame 3, one frame after
    // LastFrame.
    EXPECT_EQ(script.LastFrame(), 2);
}

TEST(InputScript, BadScriptsNameTheFileTheEntryAndTheField) {
    struct Case {
        const char* text;
        std::vector<std::string> fragments;
    };
    // The text lands between the array brackets, so one string can hold several entries separated
    // by commas.
    auto framesOf = [](const std::string& entries) {
        return R"({"format": "busdefense-input/1", "frames": [)" + entries + "]}";
    };
    const Case cases[] = {
        {"{\n  \"format\": ,\n}", {"bad.input.json: malformed JSON: parse error at line 2"}},
        {"[]", {"expected a JSON object"}},
        {R"({"frames": []})", {"missing field \"format\""}},
        {R"({"format": "busdefense-input/2", "frames": []})", {"format: expected \"busdefense-input/1\""}},
        {R"({"format": "busdefense-input/1", "frame": []})", {"unknown field \"frame\""}},
        {R"({"format": "busdefense-input/1"})", {"missing field \"frames\""}},
        {R"({"format": "busdefense-input/1", "frames": {}})", {"frames: expected an array"}},
        {R"({"format": "busdefense-input/1", "screen": [0, 10], "frames": []})", {"screen:"}},
    };
    // Faults within entries. The location grows with what is known: frames[0] alone while the
    // frame number is missing or bad, then frames[0] (frame 1), then the field, and an index such
    // as keyDown[1] when the field holds a list. Field names are case-sensitive, so keydown is
    // unknown. 1e300 is valid JSON but beyond the range of a float.
    const std::pair<std::string, std::vector<std::string>> entryCases[] = {
        {R"(5)", {"frames[0]: expected an object"}},
        {R"({"keyDown": "A"})", {"frames[0]: missing field \"frame\""}},
        {R"({"frame": 0})", {"frames[0].frame: expected a frame number"}},
        {R"({"frame": 2.5})", {"frames[0].frame"}},
        {R"({"frame": 5}, {"frame": 3})", {"frames[1].frame: frames out of order", "frame 3", "frame 5"}},
        {R"({"frame": 1}, {"frame": 2, "keyDown": ["Space", "Spce"]})",
         {"frames[1] (frame 2).keyDown[1]: unknown key name \"Spce\""}},
        {R"({"frame": 1, "keyUp": [314]})", {"frames[0] (frame 1).keyUp[0]: unknown key code 314"}},
        {R"({"frame": 1, "keyTap": "None"})", {"keyTap: \"None\" is not a key"}},
        {R"({"frame": 1, "keyDown": [{"key": "A"}]})", {"keyDown[0]: expected a key name or key code"}},
        {R"({"frame": 1, "keydown": ["A"]})", {"frames[0] (frame 1): unknown field \"keydown\""}},
        {R"({"frame": 1, "mouse": [1]})", {"frames[0] (frame 1).mouse: expected a mouse position"}},
        {R"({"frame": 1, "mouse": [1e300, 0]})", {"mouse: a mouse position is out of range"}},
        {R"({"frame": 1, "mouseDown": [0, 9]})", {"mouseDown[1]: expected a mouse button"}},
        {R"({"frame": 1, "click": {"pos": [1, 2], "btn": 1}})", {"click: unknown field \"btn\""}},
        {R"({"frame": 1, "click": {"button": 1}})", {"click: missing field \"pos\""}},
        {R"({"frame": 1, "scroll": "up"})", {"scroll: expected a scroll delta"}},
        {R"({"frame": 1, "touchMove": {"id": 2, "pos": [1, 1]}})", {"touchMove: finger 2 is not down"}},
        {R"({"frame": 1, "touchBegin": {"id": 0, "pos": [1, 1]}}, {"frame": 3, "touchBegin": [{"id": 1, "pos": [1, 1]}, {"id": 0, "pos": [2, 2]}]})",
         {"frames[1] (frame 3).touchBegin[1]: finger 0 is already down"}},
        {R"({"frame": 1, "touchBegin": {"id": 0}})", {"touchBegin: missing field \"pos\""}},
        {R"({"frame": 1, "touchBegin": {"pos": [1, 1]}})", {"touchBegin: missing field \"id\""}},
        {R"({"frame": 1, "touchBegin": {"id": -1, "pos": [1, 1]}})", {"touchBegin.id: expected a finger id"}},
        {R"({"frame": 1, "touchBegin": {"id": 0, "pos": [1, 1]}, "touchCancel": {"id": 0, "pos": [1, 1]}})",
         {"touchCancel: unknown field \"pos\""}},
        {R"({"frame": 1, "touchBegin": {"id": 0, "pos": [1, 1]}, "tap": {"pos": [1, 1]}})",
         {"tap: finger 0 is already down"}},
        {R"({"frame": 1, "comment": 7})", {"frames[0] (frame 1).comment: expected a string"}},
    };

    auto check = [](const std::string& text, const std::vector<std::string>& fragments) {
        try {
            InputScript::Parse(text, "bad.input.json");
            // Reached only if Parse accepted the text.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const InputScriptError& e) {
            std::string message = e.what();
            // rfind with position 0 can match only at the start, so this tests that the message
            // begins with the file name and does not merely contain it.
            EXPECT_EQ(message.rfind("bad.input.json: ", 0), 0u) << message;
            for (const std::string& fragment : fragments) {
                EXPECT_NE(message.find(fragment), std::string::npos) << "'" << fragment << "' not in: " << message;
            }
        }
    };
    for (const Case& c : cases) check(c.text, c.fragments);
    // The touch cases show that Parse follows fingers across entries: finger 0, begun in frame 1,
    // is still down in frame 3. A tap without an id uses finger 0 and clashes in the same way.
    for (const auto& [entries, fragments] : entryCases) check(framesOf(entries), fragments);
}

TEST(InputScript, LoadFileReportsThePath) {
    std::string missing = testing::TempDir() + "no_such.input.json";
    try {
        InputScript::LoadFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }

    std::string bad = testing::TempDir() + "bad_key.input.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it. A named stream could still hold the text in its buffer.
    std::ofstream(bad) << R"({"format": "busdefense-input/1", "frames": [{"frame": 1, "keyDown": ["Nope"]}]})";
    try {
        InputScript::LoadFile(bad);
        ADD_FAILURE() << "loaded a bad file";
    } catch (const InputScriptError& e) {
        std::string message = e.what();
        // The full path stands where Parse puts the name it was given, followed by the same kind
        // of location.
        EXPECT_EQ(message.rfind(bad + ": frames[0] (frame 1).keyDown[0]", 0), 0u) << message;
    }
}

}  // namespace
}  // namespace engine
