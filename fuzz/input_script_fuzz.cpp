// Input scripts, parsed whole and played into a simulated input.
#include <algorithm>

#include "engine/input/input_script.h"
#include "engine/input/simulated_input.h"
#include "fuzz/fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InitOnce();
    try {
        auto script = engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.input.json");
        engine::SimulatedInput input;
        // The cap bounds the time one input can take: a script whose last frame is 5000 plays
        // frames 1 to 200, and one ending at 0 plays none.
        const int last = std::min(script.LastFrame(), 200);
        for (int frame = 1; frame <= last; ++frame) script.ApplyFrame(frame, input);
    } catch (const engine::InputScriptError&) {}
    return 0;
}
