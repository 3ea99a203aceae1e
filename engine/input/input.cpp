// The Input facade: latches key edges, smooths the keyboard axes and derives touch phases once
// per frame from what the back end reports.
#include "engine/input/input.h"

#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/core/debug.h"

namespace engine {

namespace {

constexpr float MOUSE_SENSITIVITY = 0.1f;
// Sensitivity and gravity are in units per second: at 3, a held key takes a third of a second to
// bring its axis from 0 to 1.
constexpr float KEY_AXIS_SENSITIVITY = 3.0f;
constexpr float KEY_AXIS_GRAVITY = 3.0f;
constexpr float KEY_AXIS_DEAD_ZONE = 0.001f;
// A touch that begins this soon and this close to where the previous one lifted counts as
// another tap of the same gesture.
constexpr float MULTI_TAP_SECONDS = 0.5f;
constexpr float MULTI_TAP_RADIUS = 40.0f;

struct KeyAxis {
    const char* name;
    KeyCode negative, positive, altNegative, altPositive;
    float value = 0;
};

struct TouchRecord {
    Touch touch;
    // Value of InputState::time when the touch last began, moved or lifted; deltaTime is measured
    // from it.
    float lastChangeTime = 0;
};

// All that the facade keeps from frame to frame. BeginFrame advances it, and the queries read the
// result, so their answers hold for the whole frame.
struct InputState {
    IInputBackend* backend = nullptr;
    float time = 0;

    // sourceHeld follows the back end one change per frame; held adds the touch-driven mouse.
    std::array<bool, KEY_CODE_LIMIT> sourceHeld{};
    // Changes not shown yet, oldest first, in one queue per key. LatchKeys takes at most one from
    // each queue per frame.
    std::array<std::deque<bool>, KEY_CODE_LIMIT> pending{};
    std::array<bool, KEY_CODE_LIMIT> held{};
    // The held array of the previous frame; key edges are the difference between the two.
    std::array<bool, KEY_CODE_LIMIT> prevHeld{};
    // Set by ResetInputAxes and cleared by the next BeginFrame; meanwhile keys and axes read as
    // idle.
    bool suppressed = false;

    Vector2 mousePos;
    Vector2 mouseDelta;
    // False until a mouse or touch position is known, so that the first one does not produce a
    // jump in mouseDelta.
    bool haveMousePos = false;
    Vector2 lastBackendMousePos;
    bool haveBackendMousePos = false;
    Vector2 scroll;

    std::vector<KeyAxis> keyAxes = {
        {"Horizontal", KeyCode::A, KeyCode::D, KeyCode::LeftArrow, KeyCode::RightArrow},
        {"Vertical", KeyCode::S, KeyCode::W, KeyCode::DownArrow, KeyCode::UpArrow},
    };
    // Names already complained about, so a lookup repeated every frame logs its error once.
    std::set<std::string, std::less<>> reportedAxes;
    std::set<std::string, std::less<>> reportedKeyNames;

    std::vector<TouchRecord> touches;
    // Events held back by LatchTouches, which go ahead of the new ones next frame.
    std::vector<TouchEvent> deferredTouchEvents;
    bool haveLastTap = false;
    float lastTapTime = 0;
    Vector2 lastTapPos;
    int lastTapCount = 0;
};

InputState& State() {
    static InputState state;
    return state;
}

bool InRange(int code) { return code >= 0 && code < KEY_CODE_LIMIT; }
size_t Index(int code) { return static_cast<size_t>(code); }

// Lands exactly on the target once it is within maxDelta, so a value never overshoots or swings
// around it.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Distance(Vector2 a, Vector2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool IsActive(TouchPhase phase) { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }

// Queues the changes of each key and shows one per frame, so a quick tap is not lost. A press and
// release arriving together queue true and false: this frame the key is held, the next it is up,
// and both edges can be seen. Without a back end raw stays all false, which releases the keys
// still held.
void LatchKeys(InputState& s) {
    std::vector<ButtonEvent> events;
    std::array<bool, KEY_CODE_LIMIT> raw{};
    if (s.backend) {
        events = s.backend->TakeButtonEvents();
        for (KeyCode code : s.backend->KeysHeld()) {
            if (InRange(static_cast<int>(code))) raw[Index(static_cast<int>(code))] = true;
        }
        for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
            if (s.backend->MouseButtonHeld(button)) raw[Index(static_cast<int>(MouseButtonKey(button)))] = true;
        }
    }
    // The state a key will have once its queue has drained. New changes are compared with this
    // rather than with sourceHeld, which may lag behind.
    auto expected = [&s](size_t i) { return s.pending[i].empty() ? s.sourceHeld[i] : s.pending[i].back(); };
    for (const ButtonEvent& e : events) {
        int code = static_cast<int>(e.code);
        if (!InRange(code) || e.code == KeyCode::None) continue;
        // Repeats of the state already expected (key repeat) are not new presses.
        if (expected(Index(code)) != e.down) s.pending[Index(code)].push_back(e.down);
    }
    for (size_t i = 0; i < Index(KEY_CODE_LIMIT); ++i) {
        // A back end without events, or one whose events miss a change, is trusted for its state.
        if (expected(i) != raw[i]) s.pending[i].push_back(raw[i]);
        if (!s.pending[i].empty()) {
            s.sourceHeld[i] = s.pending[i].front();
            s.pending[i].pop_front();
        }
    }
}

// A touch that begins 0.4 s after the last lift and 30 units away continues the gesture, so a
// count of 1 becomes 2. After 0.6 s it starts again at 1.
int TapCountFor(const InputState& s, Vector2 position) {
    if (s.haveLastTap && s.time - s.lastTapTime <= MULTI_TAP_SECONDS &&
        Distance(position, s.lastTapPos) <= MULTI_TAP_RADIUS) {
        return s.lastTapCount + 1;
    }
    return 1;
}

// The pointer goes into the touches vector, so it must not be kept across a push_back;
// LatchTouches looks it up anew for each event.
TouchRecord* FindTouch(InputState& s, int fingerId) {
    for (TouchRecord& record : s.touches) {
        if (record.touch.fingerId == fingerId) return &record;
    }
    return nullptr;
}

void LatchTouches(InputState& s) {
    // A lifted touch stays listed for the frame that shows its Ended or Canceled phase, and is
    // dropped here at the start of the next.
    std::erase_if(s.touches, [](const TouchRecord& r) { return !IsActive(r.touch.phase); });
    // A touch with no event this frame is left as Stationary. Clearing last frame's Began also
    // lets a lift that was held back for it take effect below.
    for (TouchRecord& record : s.touches) {
        record.touch.phase = TouchPhase::Stationary;
        record.touch.deltaPosition = Vector2{};
        record.touch.deltaTime = 0;
    }

    std::vector<TouchEvent> events;
    // Deferred events are older than the fresh ones, so they must come first to keep each finger's
    // order.
    events.swap(s.deferredTouchEvents);
    if (s.backend) {
        std::vector<TouchEvent> fresh = s.backend->TakeTouchEvents();
        events.insert(events.end(), fresh.begin(), fresh.end());
    } else {
        // Without a back end nobody can lift the fingers that are down.
        events.clear();
        for (const TouchRecord& record : s.touches) {
            events.push_back({record.touch.fingerId, record.touch.position, TouchPhase::Canceled});
        }
    }

    // A finger changes its lifecycle at most once per frame; its later events wait, in order.
    std::set<int> waiting;
    for (const TouchEvent& e : events) {
        // Also holds back a new Began of a finger that lifted in this batch; its old record is
        // still listed, and the Began would be taken for a move.
        if (waiting.count(e.fingerId)) {
            s.deferredTouchEvents.push_back(e);
            continue;
        }
        TouchRecord* record = FindTouch(s, e.fingerId);
        if (e.phase == TouchPhase::Began && !record) {
            TouchRecord fresh;
            fresh.touch.fingerId = e.fingerId;
            fresh.touch.position = e.position;
            fresh.touch.tapCount = TapCountFor(s, e.position);
            fresh.touch.phase = TouchPhase::Began;
            fresh.lastChangeTime = s.time;
            s.touches.push_back(fresh);
            continue;
        }
        if (!record) continue;  // moving or lifting a finger that is not down
        Touch& touch = record->touch;
        // A Began for a finger that is already down is treated as a move.
        if (e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved) {
            // The phase stays Began so that the start is seen; the touch simply begins at the
            // newer position, with no delta.
            if (touch.phase == TouchPhase::Began) {
                touch.position = e.position;
            } else if (!(e.position == touch.position)) {
                // Moves add up within the frame: from x = 0 to 3 and then to 5 gives a delta of 5.
                touch.deltaPosition += e.position - touch.position;
                touch.position = e.position;
                touch.phase = TouchPhase::Moved;
            }
            continue;
        }
        // Ended or Canceled.
        waiting.insert(e.fingerId);
        if (touch.phase == TouchPhase::Began) {
            // Keep the tap: Began this frame, lifted on the next.
            s.deferredTouchEvents.push_back(e);
            continue;
        }
        touch.deltaPosition += e.position - touch.position;
        touch.position = e.position;
        touch.phase = e.phase;
        // Only a real lift can start or extend a multi-tap; a canceled touch leaves the last tap
        // as it was.
        if (e.phase == TouchPhase::Ended) {
            s.haveLastTap = true;
            s.lastTapTime = s.time;
            s.lastTapPos = e.position;
            s.lastTapCount = touch.tapCount;
        }
    }

    // Stationary frames leave lastChangeTime alone, so a move after a hold of half a second
    // reports a deltaTime that covers the hold.
    for (TouchRecord& record : s.touches) {
        TouchPhase phase = record.touch.phase;
        if (phase == TouchPhase::Moved || phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            record.touch.deltaTime = s.time - record.lastChangeTime;
            record.lastChangeTime = s.time;
        }
    }
}

// Settles pointer, scroll and held. It must run after LatchKeys and LatchTouches, whose sourceHeld
// and touches it reads.
void LatchMouse(InputState& s) {
    Vector2 previous = s.mousePos;
    bool hadPrevious = s.haveMousePos;
    if (s.backend) {
        Vector2 backendPos = s.backend->MousePosition();
        // The latest source wins: a still mouse does not pull the pointer back from a touch.
        if (!s.haveBackendMousePos || !(backendPos == s.lastBackendMousePos)) {
            s.mousePos = backendPos;
            s.haveMousePos = true;
        }
        s.lastBackendMousePos = backendPos;
        s.haveBackendMousePos = true;
        s.scroll = s.backend->TakeScrollDelta();
    } else {
        s.scroll = Vector2{};
    }

    bool touchHeld = false;
    if (Input::simulateMouseWithTouches && !s.touches.empty()) {
        // If every touch lifted this frame, the first one still places the pointer but touchHeld
        // stays false, so the simulated button goes up at the lift position.
        const TouchRecord* primary = &s.touches.front();
        for (const TouchRecord& record : s.touches) {
            if (IsActive(record.touch.phase)) {
                touchHeld = true;
                primary = &record;
                break;
            }
        }
        s.mousePos = primary->touch.position;
        s.haveMousePos = true;
    }
    s.mouseDelta = hadPrevious ? s.mousePos - previous : Vector2{};

    // held is rebuilt from sourceHeld each frame. Writing the simulated button into sourceHeld
    // instead would make LatchKeys see a difference from the back end and queue a false release.
    s.held = s.sourceHeld;
    if (touchHeld) s.held[Index(static_cast<int>(KeyCode::Mouse0))] = true;
}

void UpdateAxes(InputState& s, float dt) {
    for (KeyAxis& axis : s.keyAxes) {
        auto down = [&s](KeyCode code) { return s.held[Index(static_cast<int>(code))]; };
        // Opposite keys held together cancel to 0, and the axis then falls back at the gravity
        // rate.
        float target = (down(axis.positive) || down(axis.altPositive) ? 1.0f : 0.0f) -
                       (down(axis.negative) || down(axis.altNegative) ? 1.0f : 0.0f);
        if (target != 0.0f) {
            // A reversal restarts from zero: at 0.8 with the negative key down and dt 0.1, the
            // value becomes 0 and then -0.3.
            if (axis.value != 0.0f && (axis.value > 0.0f) != (target > 0.0f)) axis.value = 0.0f;
            axis.value = MoveTowards(axis.value, target, KEY_AXIS_SENSITIVITY * dt);
        } else {
            axis.value = MoveTowards(axis.value, 0.0f, KEY_AXIS_GRAVITY * dt);
        }
    }
}

// Code 0 is no key, and the -1 that CodeFromName and ButtonCode return for a bad name or button
// fails InRange, so both read as not held.
bool KeyHeld(int code) {
    const InputState& s = State();
    return !s.suppressed && InRange(code) && code != 0 && s.held[Index(code)];
}
bool KeyDown(int code) {
    const InputState& s = State();
    return !s.suppressed && InRange(code) && code != 0 && s.held[Index(code)] && !s.prevHeld[Index(code)];
}
bool KeyUp(int code) {
    const InputState& s = State();
    return !s.suppressed && InRange(code) && code != 0 && !s.held[Index(code)] && s.prevHeld[Index(code)];
}

int CodeFromName(std::string_view name) {
    if (auto code = KeyCodeFromName(name)) return static_cast<int>(*code);
    InputState& s = State();
    // emplace reports an insertion only the first time a name is seen, which limits the error to
    // one per name.
    if (s.reportedKeyNames.emplace(name).second) {
        Debug::LogError("Input key named " + std::string(name) + " is unknown");
    }
    return -1;
}

int ButtonCode(int button) {
    if (button < 0 || button >= MOUSE_BUTTON_COUNT) return -1;
    return static_cast<int>(MouseButtonKey(button));
}

// Looks up a named axis; an unknown one is reported once and reads 0.
bool AxisValue(std::string_view name, bool raw, float& out) {
    InputState& s = State();
    out = 0.0f;
    for (const KeyAxis& axis : s.keyAxes) {
        if (name != axis.name) continue;
        // Still returns true: the axis exists, it just reads 0 while suppressed.
        if (s.suppressed) return true;
        if (raw) {
            auto down = [&s](KeyCode code) { return s.held[Index(static_cast<int>(code))]; };
            out = (down(axis.positive) || down(axis.altPositive) ? 1.0f : 0.0f) -
                  (down(axis.negative) || down(axis.altNegative) ? 1.0f : 0.0f);
        } else {
            out = std::fabs(axis.value) < KEY_AXIS_DEAD_ZONE ? 0.0f : axis.value;
        }
        return true;
    }
    float value = 0.0f;
    // The pointer axes scale this frame's movement without smoothing or dt, so raw makes no
    // difference: a move of 20 reads as 2.
    if (name == "Mouse X") {
        value = s.mouseDelta.x * MOUSE_SENSITIVITY;
    } else if (name == "Mouse Y") {
        value = s.mouseDelta.y * MOUSE_SENSITIVITY;
    } else if (name == "Mouse ScrollWheel") {
        value = s.scroll.y * MOUSE_SENSITIVITY;
    } else {
        if (s.reportedAxes.emplace(name).second) {
            Debug::LogError("Input axis " + std::string(name) + " is not set up");
        }
        return false;
    }
    out = s.suppressed ? 0.0f : value;
    return true;
}

}  // namespace

// The pointer is only stored, so the back end must stay alive until it is replaced or Reset is
// called. Passing null keeps mousePresent and touchSupported as they were.
void Input::SetBackend(IInputBackend* backend) {
    InputState& s = State();
    s.backend = backend;
    // Forces the first position of the new back end to be taken, even if it equals the last one of
    // the old.
    s.haveBackendMousePos = false;
    if (backend) {
        mousePresent = backend->MousePresent();
        touchSupported = backend->TouchSupported();
    }
}

IInputBackend* Input::GetBackend() { return State().backend; }

// Drops the back end along with the rest of the state, so SetBackend has to be called again
// afterwards.
void Input::Reset() {
    State() = InputState{};
    touchSupported = true;
    mousePresent = true;
    simulateMouseWithTouches = true;
}

// Runs once per frame, before the queries. Each step relies on the one before: keys and touches
// are latched first, LatchMouse merges them into held, and UpdateAxes reads held.
void Input::BeginFrame(float unscaledDeltaTime) {
    InputState& s = State();
    // A negative or NaN delta counts as 0, so time never runs backwards.
    float dt = unscaledDeltaTime > 0.0f ? unscaledDeltaTime : 0.0f;
    s.time += dt;
    s.suppressed = false;
    // Must come before LatchMouse rewrites held, or no key would ever show an edge.
    s.prevHeld = s.held;
    if (s.backend) s.backend->Poll();
    LatchKeys(s);
    LatchTouches(s);
    LatchMouse(s);
    UpdateAxes(s, dt);
}

bool Input::GetKey(KeyCode code) { return KeyHeld(static_cast<int>(code)); }
bool Input::GetKey(int code) { return KeyHeld(code); }
bool Input::GetKey(std::string_view name) { return KeyHeld(CodeFromName(name)); }
bool Input::GetKeyDown(KeyCode code) { return KeyDown(static_cast<int>(code)); }
bool Input::GetKeyDown(int code) { return KeyDown(code); }
bool Input::GetKeyDown(std::string_view name) { return KeyDown(CodeFromName(name)); }
bool Input::GetKeyUp(KeyCode code) { return KeyUp(static_cast<int>(code)); }
bool Input::GetKeyUp(int code) { return KeyUp(code); }
bool Input::GetKeyUp(std::string_view name) { return KeyUp(CodeFromName(name)); }

// Mouse buttons share the key table, so they count too, as does the button simulated by a touch.
bool Input::anyKey() {
    for (int code = 1; code < KEY_CODE_LIMIT; ++code) {
        if (KeyHeld(code)) return true;
    }
    return false;
}

bool Input::anyKeyDown() {
    for (int code = 1; code < KEY_CODE_LIMIT; ++code) {
        if (KeyDown(code)) return true;
    }
    return false;
}

bool Input::GetMouseButton(int button) { return KeyHeld(ButtonCode(button)); }
bool Input::GetMouseButtonDown(int button) { return KeyDown(ButtonCode(button)); }
bool Input::GetMouseButtonUp(int button) { return KeyUp(ButtonCode(button)); }

Vector3 Input::mousePosition() {
    const InputState& s = State();
    return Vector3(s.mousePos.x, s.mousePos.y, 0.0f);
}

Vector2 Input::mouseScrollDelta() { return State().scroll; }

float Input::GetAxis(std::string_view name) {
    float value = 0.0f;
    AxisValue(name, false, value);
    return value;
}

float Input::GetAxisRaw(std::string_view name) {
    float value = 0.0f;
    AxisValue(name, true, value);
    return value;
}

// Silences keys and axes for the rest of the frame. held is left alone, so a key kept down through
// the reset gives no new GetKeyDown next frame, while its axis climbs again from 0.
void Input::ResetInputAxes() {
    InputState& s = State();
    for (KeyAxis& axis : s.keyAxes) axis.value = 0.0f;
    s.suppressed = true;
    s.mouseDelta = Vector2{};
    s.scroll = Vector2{};
}

// Includes touches that ended or were canceled this frame.
int Input::touchCount() { return static_cast<int>(State().touches.size()); }

// An index is good for the current frame only, as BeginFrame removes lifted touches and the later
// ones move down.
Touch Input::GetTouch(int index) {
    const InputState& s = State();
    if (index < 0 || index >= static_cast<int>(s.touches.size())) {
        Debug::LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (touchCount is " +
                        std::to_string(s.touches.size()) + ")");
        return Touch{};
    }
    return s.touches[static_cast<size_t>(index)].touch;
}

}  // namespace engine
