// Input scripts: a JSON file that plays keys, mouse and touches into a SimulatedInput frame by
// frame, for the scene runner's --input option. The format is described in docs/input-script.md.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/vector2.h"
#include "engine/input/simulated_input.h"

namespace engine {

// A script that cannot be read; the message names the file, the entry and the field.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    static constexpr std::string_view FORMAT = "busdefense-input/1";

    // Both throw InputScriptError; the script is checked whole before anything is returned.
    static InputScript LoadFile(const std::string& path);
    static InputScript Parse(std::string_view text, std::string sourceName);

    // Applies the events of 1-based run frame `frame` (call it just before the engine latches
    // that frame's input). Frames without events do nothing.
    void ApplyFrame(int frame, SimulatedInput& input) const;

    // The last frame that has events (a click's release included); 0 for an empty script.
    int LastFrame() const;
    // The screen size the script was written for, when it says.
    std::optional<Vector2> Screen() const { return screen_; }
    const std::string& SourceName() const { return sourceName_; }

    enum class ActionKind {
        MouseMove,
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        Scroll,
        TouchBegin,
        TouchMove,
        TouchEnd,
        TouchCancel
    };
    struct Action {
        ActionKind kind = ActionKind::MouseMove;
        int value = 0;  // key code, mouse button or finger id
        Vector2 position;
        bool hasPosition = false;
    };
    // The parsed events of one frame, in the order they are applied.
    const std::vector<Action>& ActionsAt(int frame) const;

private:
    std::string sourceName_;
    std::optional<Vector2> screen_;
    std::map<int, std::vector<Action>> frames_;
};

}  // namespace engine
