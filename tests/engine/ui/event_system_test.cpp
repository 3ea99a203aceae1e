// The event system end to end: clicks, interactable rules, UI over world colliders, drags and
// drops, enter and exit along the hierarchy, touches, hit order, selection and keys.
#include <gtest/gtest.h>

#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/pointer_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/mask.h"
#include "engine/ui/physics_raycaster.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::EventRecorder;
using ui_test::Only;
using ui_test::UITest;

namespace ui_test {

// Records the world-collider pointer events of its object.
class MouseRecorder : public Behaviour, public IMouseReceiver {
    ENGINE_OBJECT(MouseRecorder, Behaviour)
public:
    // Counted apart from EventRecorder's log, so a test can put both on one object and tell the
    // collider callbacks from the event system's own events.
    int downs = 0;
    void OnMouseDown() override { ++downs; }
};

ENGINE_DEFINE_TYPE(MouseRecorder, "UITest.MouseRecorder") {}

}  // namespace ui_test

namespace {

using ui_test::MouseRecorder;
using Log = std::vector<std::string>;

// Gives each test an event system, a canvas and a list of clicked buttons. Buttons from MakeButton
// write their names to that list, while EventRecorder components write entries such as
// "Click:Cube" to one static log shared by all recorders. Tests move the simulated pointer, let
// Step run frames, and compare the lists, often entry by entry, so the order of events is under
// test as well as their number.
class EventSystemTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        MakeEventSystem();
        canvas = MakeCanvas();
    }

    // Makes a button that appends its name to clicks each time it fires. The name is the only
    // trace of which button it was, so buttons in one test need different names.
    Button* MakeButton(const char* name, Component* parent, Vector2 position, Vector2 size = {200, 80}) {
        auto* b = MakeElement<Button>(name, parent, position, size);
        b->onClick.AddListener([this, n = std::string(name)] { clicks.push_back(n); });
        return b;
    }

    Canvas* canvas = nullptr;
    Log clicks;
};

TEST_F(EventSystemTest, ClickOnAButtonFiresOnClickOnce) {
    MakeButton("Play", canvas, {});
    Click(Centre());
    // The idle frames show that the click is not fired again while nothing happens.
    Step(3);
    EXPECT_EQ(clicks, Log{"Play"});

    // Down on it and up elsewhere, or the other way round, is no click.
    input.SetMousePosition(Centre());
    input.SetMouseButton(0, true);
    Step();
    // The button reaches 100 px to each side, so 400 is well outside it.
    input.SetMousePosition(Centre(400, 0));
    Step();
    input.SetMouseButton(0, false);
    Step();
    // The second half starts here: pressed on the bare canvas, then released over the button.
    input.SetMouseButton(0, true);
    Step();
    input.SetMousePosition(Centre());
    Step();
    input.SetMouseButton(0, false);
    Step();
    EXPECT_EQ(clicks, Log{"Play"});

    // Right clicks do not press buttons.
    input.SetMouseButton(1, true);
    Step();
    input.SetMouseButton(1, false);
    Step();
    EXPECT_EQ(clicks, Log{"Play"});
}

TEST_F(EventSystemTest, ClicksNeedAnInteractableButton) {
    struct Case {
        const char* name;
        // A plain function pointer, so the setups below cannot capture anything and work only on
        // the button and the two groups passed in.
        void (*setup)(Button& button, CanvasGroup& outer, CanvasGroup& inner);
        bool clicked;
    };
    const Case cases[] = {
        {"interactable", [](Button&, CanvasGroup&, CanvasGroup&) {}, true},
        {"button not interactable", [](Button& b, CanvasGroup&, CanvasGroup&) { b.interactable = false; }, false},
        {"group not interactable", [](Button&, CanvasGroup& g, CanvasGroup&) { g.interactable = false; }, false},
        {"inner group ignores the outer one",
         [](Button&, CanvasGroup& outer, CanvasGroup& inner) {
             // The inner group cuts the chain: groups are asked from the button upwards, and the
             // outer one's refusal no longer reaches the button.
             outer.interactable = false;
             inner.ignoreParentGroups = true;
         },
         true},
        {"disabled group has no say",
         [](Button&, CanvasGroup& g, CanvasGroup&) {
             g.interactable = false;
             g.SetEnabled(false);
         },
         true},
        {"button disabled", [](Button& b, CanvasGroup&, CanvasGroup&) { b.SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh chain of Outer, Inner and button, so no setting carries over from
        // the case before.
        auto* outer = MakeRect("Outer", canvas, {0, 0}, {1, 1}, {}, {});
        auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
        auto* inner = MakeRect("Inner", outer, {0, 0}, {1, 1}, {}, {});
        auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
        Button* b = MakeButton(c.name, inner, {});
        c.setup(*b, *outerGroup, *innerGroup);
        clicks.clear();
        Click(Centre());
        EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u) << c.name;
        // Must be gone before the next pass, whose button is placed on the same spot.
        Object::DestroyImmediate(outer->gameObject());
    }
}

TEST_F(EventSystemTest, AGroupThatDoesNotBlockRaycastsLetsClicksThrough) {
    Button* back = MakeButton("Back", canvas, {});
    // Made after Back, so Front lies over it at the same place and takes the first click.
    auto* panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {}, {});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("Front", panel, {});
    Click(Centre());
    // Front is now skipped by the hit test, not merely made inactive, so the second click reaches
    // Back underneath.
    group->blocksRaycasts = false;
    Click(Centre());
    EXPECT_EQ(clicks, (Log{"Front", "Back"}));
    EXPECT_TRUE(back->IsInteractable());
}

TEST_F(EventSystemTest, UIInFrontOfAWorldColliderTakesTheClick) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag(Camera::MAIN_CAMERA_TAG);
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    // Lets colliders seen by this camera compete with UI elements for the same pointer events.
    camGo->AddComponent<PhysicsRaycaster>();
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<BoxCollider>()->size = {4, 4, 1};
    cube->AddComponent<EventRecorder>();
    // The cube listens in two ways: EventRecorder hears the event system, MouseRecorder hears
    // OnMouseDown. The button must keep the click from both.
    auto* mouse = cube->AddComponent<MouseRecorder>();
    MakeButton("Button", canvas, {});
    EventSystem* es = EventSystem::current();

    // The button covers +-100 px around the centre; the cube about +-185 px.
    MoveTo(Centre());
    // The mouse is pointer -1; touches are asked for by their finger id.
    EXPECT_TRUE(es->IsPointerOverGameObject(-1));
    Click(Centre());
    EXPECT_EQ(clicks, Log{"Button"});
    EXPECT_TRUE(Only(EventRecorder::Log(), "Click").empty());
    EXPECT_EQ(mouse->downs, 0) << "world pointer events are blocked over UI";

    // Past the button's edge at 100 but still within the cube's at about 185.
    MoveTo(Centre(150, 0));
    EXPECT_FALSE(es->IsPointerOverGameObject(-1)) << "a world collider is not UI";
    // The last pointer data is reached through PointerInputModule, so the current module is cast
    // to it first.
    auto* module = dynamic_cast<PointerInputModule*>(es->currentInputModule());
    ASSERT_NE(module, nullptr);
    // Points at data the module keeps, which is read again after the click below.
    PointerEventData* data = module->GetLastPointerEventData(-1);
    ASSERT_NE(data, nullptr);
    // The raycast result still names the cube although the pointer is not over UI: the two
    // questions have separate answers.
    EXPECT_EQ(data->pointerCurrentRaycast.gameObject.Get(), cube);
    Click(Centre(150, 0));
    EXPECT_EQ(Only(EventRecorder::Log(), "Click"), Log{"Click:Cube"});
    EXPECT_EQ(mouse->downs, 1);
    // The cube is 1 deep and centred on z = 0, so the face towards the camera at z = -10 lies at
    // -0.5.
    EXPECT_NEAR(data->pointerCurrentRaycast.worldPosition.z, -0.5f, 1e-3f) << "the hit is on the cube's face";

    MoveTo(Centre(600, 0));
    EXPECT_FALSE(es->IsPointerOverGameObject(-1));
    EXPECT_EQ(clicks, Log{"Button"});
}

TEST_F(EventSystemTest, WorldSpaceUIAndCollidersSortByDistance) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag(Camera::MAIN_CAMERA_TAG);
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    camGo->AddComponent<PhysicsRaycaster>();
    Canvas* world = MakeCanvas("World", RenderMode::WorldSpace);
    // A world-space canvas is measured in world units: 4 x 2 here, with a sign of 2 x 1 in its
    // middle.
    world->rectTransform()->sizeDelta = {4, 2};
    MakeButton("Sign", world, {}, {2, 1});
    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<BoxCollider>()->size = {4, 4, 1};
    cube->AddComponent<EventRecorder>();

    // The cube's near face is at z = 4.5, which is 14.5 from the camera; the sign at z = 0 is 10
    // away and wins.
    cube->transform()->SetPosition({0, 0, 5});
    Click(Centre());
    EXPECT_EQ(clicks, Log{"Sign"}) << "the sign is nearer than the cube behind it";
    // Now the near face is at z = -3.5, only 6.5 from the camera, so the cube takes the click.
    cube->transform()->SetPosition({0, 0, -3});
    Click(Centre());
    EXPECT_EQ(clicks, Log{"Sign"});
    EXPECT_EQ(Only(EventRecorder::Log(), "Click"), Log{"Click:Cube"}) << "a cube in front of the sign hides it";
    // Seen from behind, the sign is turned away and is not hit.
    cube->transform()->SetPosition({0, 0, 50});
    world->transform()->SetEulerAngles({0, 180, 0});
    Click(Centre());
    EXPECT_EQ(clicks, Log{"Sign"});
    EXPECT_EQ(Only(EventRecorder::Log(), "Click"), (Log{"Click:Cube", "Click:Cube"}));
}

TEST_F(EventSystemTest, DragFromOneElementToAnother) {
    auto* a = MakeElement("A", canvas, {-300, 0}, {100, 100});
    auto* b = MakeElement("B", canvas, {300, 0}, {100, 100});
    a->gameObject()->AddComponent<EventRecorder>();
    b->gameObject()->AddComponent<EventRecorder>();
    // The press lands in the middle of A, which makes A the element that will be dragged.
    input.SetMousePosition(Centre(-300, 0));
    input.SetMouseButton(0, true);
    Step();
    // Below the drag threshold nothing is dragged yet.
    MoveTo(Centre(-295, 0));
    EXPECT_TRUE(Only(EventRecorder::Log(), "BeginDrag").empty());
    // Six moves, from x = -200 to 300 in steps of 100: the first one begins the drag, and each of
    // the six gives a Drag.
    for (float x = -200; x <= 300; x += 100) MoveTo(Centre(x, 0));
    input.SetMouseButton(0, false);
    Step();

    Log dragging;
    // Keeps the drag entries and those that begin with "Drop"; rfind with position 0 tests only
    // the start of the string.
    for (const std::string& e : EventRecorder::Log())
        if (e.find("Drag") != std::string::npos || e.rfind("Drop", 0) == 0) dragging.push_back(e);
    // Drag events stay with A even when the pointer is over B. On release B gets its Drop first,
    // and then A its EndDrag.
    EXPECT_EQ(dragging,
              (Log{"BeginDrag:A", "Drag:A", "Drag:A", "Drag:A", "Drag:A", "Drag:A", "Drag:A", "Drop:B", "EndDrag:A"}));
    // The receiver of a drop can tell what was dragged: B's recorder noted A.
    EXPECT_EQ(EventRecorder::LastDropped(), "A");
    EXPECT_TRUE(Only(EventRecorder::Log(), "Click").empty()) << "a drag is no click";
    // The release goes to the element that was pressed, not to the one under the pointer.
    EXPECT_EQ(Only(EventRecorder::Log(), "Up"), Log{"Up:A"});
}

// Listeners added in code for many kinds, after an authored entry: each keeps firing (the
// entry list growing must not drop what was added before), after the authored calls.
TEST_F(EventSystemTest, EventTriggerListenersOfEveryKindFire) {
    auto* a = MakeElement("A", canvas, {-300, 0}, {100, 100});
    auto* trigger = a->gameObject()->AddComponent<EventTrigger>();
    // Puts an entry straight into the list, as authored data would; the AddListener call for the
    // same kind below must leave its callback in place.
    trigger->triggers.push_back({EventTriggerType::PointerDown, {}});
    Log seen;
    trigger->triggers[0].callback.AddListener([&](BaseEventData*) { seen.push_back("authored Down"); });
    const std::pair<EventTriggerType, const char*> kinds[] = {{EventTriggerType::PointerEnter, "Enter"},
                                                              {EventTriggerType::PointerDown, "Down"},
                                                              {EventTriggerType::InitializePotentialDrag, "Potential"},
                                                              {EventTriggerType::BeginDrag, "BeginDrag"},
                                                              {EventTriggerType::Drag, "Drag"},
                                                              {EventTriggerType::EndDrag, "EndDrag"},
                                                              {EventTriggerType::PointerUp, "Up"}};
    // RemoveListener needs the connection that AddListener returned, so the one for Drag is kept.
    Connection drag = 0;
    for (auto [kind, name] : kinds) {
        Connection c =
            trigger->AddListener(kind, [&seen, n = std::string(name)](BaseEventData*) { seen.push_back(n); });
        if (kind == EventTriggerType::Drag) drag = c;
    }
    input.SetMousePosition(Centre(-300, 0));
    Step();
    input.SetMouseButton(0, true);
    Step();
    MoveTo(Centre(-200, 0));
    // The drag itself goes on: the next move adds no "Drag", yet "EndDrag" still arrives on
    // release.
    EXPECT_TRUE(trigger->RemoveListener(EventTriggerType::Drag, drag));
    MoveTo(Centre(-100, 0));
    input.SetMouseButton(0, false);
    Step();
    // On release the pressed element hears Up before EndDrag.
    EXPECT_EQ(seen, (Log{"Enter", "authored Down", "Down", "Potential", "BeginDrag", "Drag", "Up", "EndDrag"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointerAcrossNestedElements) {
    // Along x the panel covers -300 to 300, ButtonA -250 to -50, its icon -175 to -125, and
    // ButtonB 50 to 250. The gap around 0 is bare panel.
    auto* panel = MakeElement("Panel", canvas, {}, {600, 400});
    auto* buttonA = MakeElement("ButtonA", panel, {-150, 0}, {200, 100});
    auto* icon = MakeElement("Icon", buttonA, {}, {50, 50});
    auto* buttonB = MakeElement("ButtonB", panel, {150, 0}, {200, 100});
    // The list type is spelled out because the pointers come from different classes and share only
    // the Component base.
    for (Component* c : std::initializer_list<Component*>{panel, buttonA, icon, buttonB})
        c->gameObject()->AddComponent<EventRecorder>();

    struct Move {
        Vector2 to;
        Log expected;
    };
    // Enter runs from the innermost element outwards. At -220 the pointer leaves the icon but is
    // still on ButtonA, so only the icon exits. From ButtonA to ButtonB the panel contains both
    // and hears nothing.
    const Move moves[] = {
        {Centre(0, 400), {}},
        {Centre(-150, 0), {"Enter:Icon", "Enter:ButtonA", "Enter:Panel"}},
        {Centre(-220, 0), {"Exit:Icon"}},
        {Centre(150, 0), {"Exit:ButtonA", "Enter:ButtonB"}},
        {Centre(0, 0), {"Exit:ButtonB"}},
        {Centre(0, 400), {"Exit:Panel"}},
    };
    for (const Move& m : moves) {
        // Emptied before each move, so a row lists just the events of its own step.
        EventRecorder::Log().clear();
        MoveTo(m.to);
        EXPECT_EQ(EventRecorder::Log(), m.expected) << m.to.x << ", " << m.to.y;
    }
}

TEST_F(EventSystemTest, TouchesArePointers) {
    // Without a mouse, the events in the log can come only from the touches.
    Input::mousePresent = false;
    Button* play = MakeButton("Play", canvas, {-300, 0});
    Button* quit = MakeButton("Quit", canvas, {300, 0});
    play->gameObject()->AddComponent<EventRecorder>();
    EventSystem* es = EventSystem::current();

    // Finger ids need not start at 0; the same id later answers IsPointerOverGameObject.
    input.BeginTouch(3, Centre(-300, 0));
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject(3));
    input.EndTouch(3);
    Step();
    EXPECT_FALSE(es->IsPointerOverGameObject(3)) << "a lifted finger is over nothing";
    EXPECT_EQ(clicks, Log{"Play"});
    // The button selects itself on the press, before the recorder beside it hears of the press.
    EXPECT_EQ(EventRecorder::Log(),
              (Log{"Enter:Play", "Select:Play", "Down:Play", "Up:Play", "Click:Play", "Exit:Play"}));

    // Two fingers are two pointers.
    clicks.clear();
    // Both fingers go down in one frame and up in one frame. Each keeps its own pressed button, so
    // neither click is lost or credited to the other.
    input.BeginTouch(0, Centre(-300, 0));
    input.BeginTouch(1, Centre(300, 0));
    Step();
    input.EndTouch(0);
    input.EndTouch(1);
    Step(2);
    EXPECT_EQ(clicks, (Log{"Play", "Quit"}));
    (void)quit;
}

TEST_F(EventSystemTest, TheTopmostHitTakesTheEvent) {
    // Later siblings draw over earlier ones.
    MakeButton("Under", canvas, {});
    // Same place and size as Under, but a later sibling, so it alone takes the click.
    MakeButton("Over", canvas, {});
    Click(Centre());
    // A canvas with a higher sorting order is in front of one drawn later.
    Canvas* front = MakeCanvas("Front");
    // The sorting order decides between canvases before the drawing order does: 5 beats 1 in the
    // second click, and 10 beats 5 in the third.
    front->sortingOrder = 5;
    MakeButton("OnFront", front, {});
    canvas->sortingOrder = 1;
    Click(Centre());
    canvas->sortingOrder = 10;
    Click(Centre());
    EXPECT_EQ(clicks, (Log{"Over", "OnFront", "Over"}));

    // A mask hides what lies outside it from the pointer; a graphic turned away is not hit.
    canvas->sortingOrder = -1;
    // Now 0 against -1, so Front is the upper canvas again for the clicks below.
    front->sortingOrder = 0;
    // The mask covers x = -50 to 50 and y = 250 to 350. The button placed 100 to its right spans x
    // = 60 to 140, wholly outside, so a click on its centre finds it hidden.
    auto* mask = MakeElement("Mask", front, {0, 300}, {100, 100});
    mask->gameObject()->AddComponent<Mask>();
    MakeButton("Clipped", mask, {100, 0}, {80, 80});
    Button* turned = MakeButton("Turned", front, {-500, 0}, {80, 80});
    // Half a turn about y shows the pointer its back, although its outline on the screen is
    // unchanged.
    turned->transform()->SetLocalEulerAngles({0, 180, 0});
    clicks.clear();
    Click(Centre(100, 300));
    Click(Centre(-500, 0));
    EXPECT_TRUE(clicks.empty()) << clicks.size();
    Click(Centre(0, 300));
    EXPECT_TRUE(clicks.empty()) << "the mask's own image is no button";
}

TEST_F(EventSystemTest, SelectionKeysAndScroll) {
    auto* b = MakeButton("Button", canvas, {});
    b->gameObject()->AddComponent<EventRecorder>();
    EventSystem* es = EventSystem::current();
    Click(Centre());
    // The mouse press selected the button, and the keys below depend on that: they go to the
    // selected object, wherever the pointer is.
    EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject());

    // Drops the events of the click above, so the list below starts with the first key.
    EventRecorder::Log().clear();
    input.PressKey(KeyCode::Return);
    Step();
    input.ReleaseKey(KeyCode::Return);
    input.PressKey(KeyCode::Escape);
    Step();
    input.ReleaseKey(KeyCode::Escape);
    // Unlike the keys, a scroll goes to what lies under the pointer, which still rests on the
    // button after the click.
    input.SetScroll({0, 1});
    Step();
    EXPECT_EQ(EventRecorder::Log(), (Log{"Submit:Button", "Cancel:Button", "Scroll:Button"}));
    // The first entry is the mouse click, the second comes from Return.
    EXPECT_EQ(clicks, (Log{"Button", "Button"})) << "submit presses the button";

    // A press on nothing selectable clears the selection.
    EventRecorder::Log().clear();
    // x = 600 is far outside the button, on bare canvas; the old selection is told by a Deselect.
    Click(Centre(600, 0));
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(Only(EventRecorder::Log(), "Deselect"), Log{"Deselect:Button"});
}

}  // namespace
