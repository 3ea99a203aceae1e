// Shared set-up for UI tests: an engine whose input comes from a SimulatedInput, a 1920x1080
// screen, builders for canvases and rects, pointer gestures, and a behaviour that records the UI
// events it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/simulated_input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/standalone_input_module.h"

namespace ui_test {

// Records every UI event as "Event:object" in one log shared by all recorders.
class EventRecorder : public engine::Behaviour,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IDropHandler,
                      public engine::IScrollHandler,
                      public engine::ISelectHandler,
                      public engine::IDeselectHandler,
                      public engine::ISubmitHandler,
                      public engine::ICancelHandler {
    // Pairs with ENGINE_DEFINE_TYPE in ui_fixture.cpp, which registers the class as
    // "UITest.EventRecorder".
    ENGINE_OBJECT(EventRecorder, engine::Behaviour)
public:
    // A function-local static gives one log to every file that includes this header, with no
    // separate definition. It outlives a single test, so SetUp clears it.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // What the drop event said was dragged.
    static std::string& LastDropped() {
        static std::string name;
        return name;
    }

    // The handlers ignore their event data, apart from OnDrop, which reads the dragged object from
    // it.
    void OnPointerEnter(engine::PointerEventData&) override { Record("Enter"); }
    void OnPointerExit(engine::PointerEventData&) override { Record("Exit"); }
    void OnPointerDown(engine::PointerEventData&) override { Record("Down"); }
    void OnPointerUp(engine::PointerEventData&) override { Record("Up"); }
    void OnPointerClick(engine::PointerEventData&) override { Record("Click"); }
    void OnBeginDrag(engine::PointerEventData&) override { Record("BeginDrag"); }
    void OnDrag(engine::PointerEventData&) override { Record("Drag"); }
    void OnEndDrag(engine::PointerEventData&) override { Record("EndDrag"); }
    void OnDrop(engine::PointerEventData& e) override {
        Record("Drop");
        // A drop that carries no dragged object stores an empty name, which replaces the one from
        // an earlier drop.
        LastDropped() = e.pointerDrag ? e.pointerDrag->name : "";
    }
    void OnScroll(engine::PointerEventData&) override { Record("Scroll"); }
    void OnSelect(engine::BaseEventData&) override { Record("Select"); }
    void OnDeselect(engine::BaseEventData&) override { Record("Deselect"); }
    void OnSubmit(engine::BaseEventData&) override { Record("Submit"); }
    void OnCancel(engine::BaseEventData&) override { Record("Cancel"); }

private:
    // The name is read when the event arrives, so an entry such as "Click:Button" tells objects
    // apart only if a test gives them different names.
    void Record(const char* what) { Log().push_back(std::string(what) + ":" + gameObject()->name); }
};

// Base fixture that owns the engine and its input for one test. Derived fixtures that override
// SetUp must call this one first, and the scene is built by the test itself through the builders.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Input::Reset();
        // Input keeps a pointer to a member of this fixture, which is why TearDown sets the
        // backend back to null before the member is destroyed.
        engine::Input::SetBackend(&input);
        // Begins the input frame inside each engine step, in the Input phase. It passes the
        // unscaled delta, so input time moves on even at time scale 0.
        engine.AddPhaseHook(engine::FramePhase::Input,
                            [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
        EventRecorder::Log().clear();
        EventRecorder::LastDropped().clear();
    }
    void TearDown() override {
        engine::Input::SetBackend(nullptr);
        engine::Input::Reset();
        engine::Screen::Reset();
        // The time scale is global state that tests change; left at 0 it would freeze game time in
        // the tests that follow.
        engine::Time::SetTimeScale(1);
    }

    engine::GameObject* MakeEventSystem() {
        engine::GameObject* go = engine::GameObject::Create("EventSystem");
        go->AddComponent<engine::EventSystem>();
        go->AddComponent<engine::StandaloneInputModule>();
        return go;
    }

    engine::Canvas* MakeCanvas(const char* name = "Canvas",
                               engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay) {
        engine::GameObject* go = engine::GameObject::Create(name);
        engine::RequireRectTransform(go);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->renderMode = mode;
        // Gives the event system something to hit-test this canvas with, so the pointer gestures
        // below can reach its elements.
        go->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    // A rect under `parent` with the given anchors (min, max), anchored position and size delta.
    engine::RectTransform* MakeRect(const char* name, engine::Component* parent, engine::Vector2 anchorMin,
                                    engine::Vector2 anchorMax, engine::Vector2 position, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        // The rect is fetched once the object has its parent, and the layout fields are written
        // last, so the caller's values are the ones that stand.
        engine::RectTransform* rt = engine::RequireRectTransform(go);
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }

    // A centred, fixed-size element with a raycast-target image, as buttons are made.
    template <class T = engine::Image>
    T* MakeElement(const char* name, engine::Component* parent, engine::Vector2 position, engine::Vector2 size) {
        // Both anchors sit at the parent's centre, so `position` is the offset from that centre
        // and `size` is the full size of the rect.
        engine::RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
        // A Graphic, such as the default Image, is its own raycast target. Other types get an
        // Image, added before T so that it is there when T arrives: MakeElement<Button> yields an
        // Image and then a Button.
        if constexpr (!std::is_base_of_v<engine::Graphic, T>) rt->gameObject()->AddComponent<engine::Image>();
        return rt->gameObject()->AddComponent<T>();
    }

    // Runs whole frames of DT, so Step(5) advances 0.1 s of unscaled time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(DT);
    }
    // The pointer stays at `p` afterwards, so later frames still hover there until it is moved
    // again.
    void MoveTo(engine::Vector2 p) {
        input.SetMousePosition(p);
        Step();
    }
    // Press and release on two frames, as a click is.
    void Click(engine::Vector2 p) {
        input.SetMousePosition(p);
        input.SetMouseButton(0, true);
        Step();
        input.SetMouseButton(0, false);
        Step();
    }
    // The touch counterpart of Click: begin and end fall on separate frames, and the mouse is left
    // alone.
    void Tap(int finger, engine::Vector2 p) {
        input.BeginTouch(finger, p);
        Step();
        input.EndTouch(finger);
        Step();
    }

    // Tests count frames against this value; changing it shifts their expected fade fractions and
    // waits.
    static constexpr double DT = 0.02;
    // Screen points of a 1920x1080 overlay: its centre and offsets from it.
    static engine::Vector2 Centre(float dx = 0, float dy = 0) { return {960 + dx, 540 + dy}; }

    // The member has the namespace's name, yet `engine::` still means the namespace, because
    // lookup before `::` skips variables. Being declared before `input`, it is destroyed after it.
    engine::Engine engine;
    engine::SimulatedInput input;
};

// Keeps the log's order. rfind with position 0 can match only at the start, so Only({"Down:A",
// "Click:A"}, "Click:") gives {"Click:A"}, and an empty prefix returns the whole log.
inline std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& s : log)
        if (s.rfind(prefix, 0) == 0) out.push_back(s);
    return out;
}

}  // namespace ui_test
