// Tests of the three scopes through the variables facade: globals from the database, locals
// with paths, lists with positions and the iterator, change events, reset, the variable
// references and properties, and the variable text.
#include "framework/variables/variables_manager.h"

#include <gtest/gtest.h>

#include <regex>

#include "framework/core/hooks.h"
#include "framework/variables/global_variables_manager.h"
#include "framework/variables/properties.h"
#include "framework/variables/text_variable.h"
#include "framework/variables/variable_property.h"
#include "framework/variables/variables_utilities.h"
#include "tests/framework/variables/variables_fixtures.h"

namespace {

using namespace Orvane::Variables;
using namespace variables_fixtures;
using engine::Value;
using Position = ListVariables::Position;

// The tests fill the scopes with the fixture's AddGlobal, MakeLocals and MakeList, then read or
// change them through VariablesManager, through a component, or through a property that points at
// a variable. EventRecorder subscribes to chosen names or objects and collects what it hears as
// text in seen, such as "global Money", so one comparison covers which events came, in what order
// and how many. A list has usable elements as soon as it is made, but its first frame rebuilds
// them from the references, so whether a test calls Step() decides which elements it sees. Later
// tests put properties, helpers and the text label on top of the same scopes.
class ScopesTest : public VariablesTest {};

// ---- globals ---------------------------------------------------------------------------------

TEST_F(ScopesTest, TheFirstGlobalOfANameWins) {
    AddGlobal("Money", DataType::Number, 200.0f);
    AddGlobal("Name", DataType::String, "bus");
    AddGlobal("Money", DataType::Number, 999.0f);
    // The tags go on the database entry before the globals are first read, so the check at the end
    // of the test can tell a copied tag from a dropped one.
    database->variables.references[0].variable.tags = 6;

    // Of the two Money entries, 200 and 999, the first is kept, and the name list holds Money
    // once, in the order of adding.
    EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 200.0f);
    EXPECT_EQ(GlobalVariablesManager::Instance()->GetNames(), (std::vector<std::string>{"Money", "Name"}));
    EXPECT_EQ(VariablesManager::GetGlobalType("Name"), DataType::String);
    // An unknown name has the type Null instead of raising an error, so callers can ask for a type
    // without checking for existence first.
    EXPECT_EQ(VariablesManager::GetGlobalType("Nothing"), DataType::Null);
    EXPECT_TRUE(VariablesManager::ExistsGlobal("Name"));
    EXPECT_FALSE(VariablesManager::ExistsGlobal("Nothing"));

    // The globals are copies: the database keeps its value, and a copy starts untagged.
    VariablesManager::SetGlobal("Money", 50.0f);
    EXPECT_EQ(database->variables.references[0].variable.varNum.value, 200.0f);
    EXPECT_EQ(GlobalVariablesUtilities::Get("Money")->tags, 0);
}

TEST_F(ScopesTest, SettingAGlobalRaisesItsEventOnlyWhenItExists) {
    AddGlobal("Money", DataType::Number, 200.0f);
    auto* listener = engine::GameObject::Create("Listener");
    EventRecorder events(listener);
    events.Global("Money");
    // Subscribing to a name that has no global is allowed. It is needed here: without a listener
    // on Ghost, a wrongly raised event for it would go unnoticed.
    events.Global("Ghost");

    // Setting an unknown global neither creates it nor throws; the write is dropped. That leaves
    // the Money write as the one entry in seen.
    VariablesManager::SetGlobal("Ghost", 1.0f);
    EXPECT_FALSE(VariablesManager::ExistsGlobal("Ghost"));
    VariablesManager::SetGlobal("Money", 250.0f);
    EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 250.0f);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"global Money"}));

    // A failed write raises nothing and keeps the value.
    EXPECT_THROW(VariablesManager::SetGlobal("Money", "lots"), engine::InvalidCastError);
    EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 250.0f);
    EXPECT_EQ(events.seen.size(), 1u);

    // A listener whose receiver is gone is skipped.
    engine::Object::DestroyImmediate(listener);
    // The write itself still works after the receiver is destroyed. The count stays at 1 because
    // the recorder's callback is tied to the destroyed object.
    VariablesManager::SetGlobal("Money", 1.0f);
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(ScopesTest, ListenersAreRemovedExactlyAsAdded) {
    AddGlobal("Money", DataType::Number, 0.0f);
    auto* a = engine::GameObject::Create("A");
    int first = 0, second = 0, anonymous = 0;
    VariablesEvents& events = VariablesManager::events;
    // This listener and the next share the receiver and the variable name and differ in the last
    // argument alone, so removal has to compare that id as well.
    events.SetOnChangeGlobal(
        a, [&](const std::string&) { ++first; }, "Money", "first");
    events.SetOnChangeGlobal(
        a, [&](const std::string&) { ++second; }, "Money", "second");
    // With a null receiver and no id there is nothing to name the listener by, so the returned
    // connection is what removes it later.
    engine::Connection c = events.SetOnChangeGlobal(
        nullptr, [&](const std::string&) { ++anonymous; }, "Money");
    VariablesManager::SetGlobal("Money", 1.0f);
    events.RemoveChangeGlobal(a, "Money", "first");
    events.RemoveChangeGlobal(c, "Money");
    VariablesManager::SetGlobal("Money", 2.0f);
    // The first write reaches all three listeners. Two are then removed, so the second write
    // reaches the one with the id "second" alone: 1, 2 and 1 calls.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(anonymous, 1);
}

// ---- locals ----------------------------------------------------------------------------------

TEST_F(ScopesTest, LocalsAreFoundOnTheObjectAndItsChildren) {
    // The name hp is entered twice on purpose: as with globals, the first entry, 150, is the one
    // that is found.
    LocalVariables* locals = MakeLocals(
        "Enemy", {Variable("hp", DataType::Number, 150.0f, true), Variable("hp", DataType::Number, 1.0f, true)});
    locals->references.emplace_back(nullptr);  // an empty reference is skipped
    auto* child = engine::GameObject::Create("Weapon");
    child->transform()->SetParent(locals->transform());
    // Weapon gets a LocalVariables without any entries. The search for ammo must go on past this
    // component to Clip, one level further down.
    child->AddComponent<LocalVariables>();
    auto* deep = MakeLocals("Clip", {Variable("ammo", DataType::Number, 12.0f, true)});
    deep->transform()->SetParent(child->transform());

    engine::GameObject* enemy = locals->gameObject();
    EXPECT_EQ(VariablesManager::GetLocal(enemy, "hp").Get<float>(), 150.0f);
    // Children are left out unless the third argument asks for them, so the same name is none here
    // and 12 on the next line.
    EXPECT_TRUE(VariablesManager::GetLocal(enemy, "ammo").IsNone());
    EXPECT_EQ(VariablesManager::GetLocal(enemy, "ammo", true).Get<float>(), 12.0f);
    EXPECT_EQ(VariablesManager::GetLocalType(enemy, "hp"), DataType::Number);
    EXPECT_EQ(VariablesManager::GetLocalType(enemy, "nothing"), DataType::Null);
    // A null object and an empty name are both answered with false, not with an error.
    EXPECT_FALSE(VariablesManager::ExistsLocal(nullptr, "hp"));
    EXPECT_FALSE(VariablesManager::ExistsLocal(enemy, ""));

    EventRecorder events(enemy);
    events.Local(enemy, "hp");
    VariablesManager::SetLocal(enemy, "hp", 90.0f);
    // The object has no variable called missing, so this write is ignored. No event can show it
    // either, since the recorder listens to hp; the check on seen covers the hp write alone.
    VariablesManager::SetLocal(enemy, "missing", 1.0f);
    EXPECT_EQ(VariablesManager::GetLocal(enemy, "hp").Get<float>(), 90.0f);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"local hp"}));
}

TEST_F(ScopesTest, APathStepsThroughVariablesThatHoldObjects) {
    LocalVariables* weapon = MakeLocals("Weapon", {Variable("ammo", DataType::Number, 12.0f, true)});
    LocalVariables* player = MakeLocals("Player", {Variable("weapon", DataType::GameObject, weapon->gameObject(), true),
                                                   Variable("level", DataType::Number, 3.0f, true),
                                                   Variable("nothing", DataType::GameObject, Value(), true)});
    engine::GameObject* target = player->gameObject();

    // The expected result is a pointer to the variable itself, so the comparison is about
    // identity. A different variable with an equal value would not pass.
    struct Case {
        const char* path;
        const Variable* expected;
    };
    // For "weapon/ammo" the lookup finds weapon on Player, moves to the object it holds and finds
    // ammo there. In "nothing/ammo" the variable has an object type but holds none, so it is the
    // result itself, as the number is. In "weapon/ammo/more" the last segment is skipped for the
    // same reason.
    const Case cases[] = {
        {"weapon/ammo", weapon->Get("ammo")},
        // A number holds no object: the next segment is skipped, the number is the result.
        {"level/ammo", player->Get("level")},
        {"nothing/ammo", player->Get("nothing")},
        // A miss after an object ends the lookup.
        {"weapon/missing", nullptr},
        {"missing/ammo", nullptr},
        {"weapon/ammo/more", weapon->Get("ammo")},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalVariablesUtilities::Get(target, c.path, false), c.expected) << c.path;
}

// ---- lists -----------------------------------------------------------------------------------

TEST_F(ScopesTest, TheIteratorWrapsBothWays) {
    ListVariables* list = MakeList("List", DataType::Number, {10.0f, 20.0f, 30.0f});
    Step();  // built: the iterator is clamped to the elements
    list->SetInterator(2);
    // Next moves the iterator before it reads: from 2, the last index, it wraps to 0 and returns
    // 10. Reading Next therefore changes the state that the following lines depend on.
    EXPECT_EQ(list->Get(Position::Next)->Get<float>(), 10.0f);
    EXPECT_EQ(list->iterator(), 0);
    // Previous moves first as well, so from 0 it wraps to 2 and returns 30.
    EXPECT_EQ(list->Get(Position::Previous)->Get<float>(), 30.0f);
    EXPECT_EQ(list->iterator(), 2);
    // Current reads at the iterator and does not move it, so this is 30 again.
    EXPECT_EQ(list->Get(Position::Current)->Get<float>(), 30.0f);
    EXPECT_EQ(list->Get(Position::First)->Get<float>(), 10.0f);
    EXPECT_EQ(list->Get(Position::Last)->Get<float>(), 30.0f);
    EXPECT_EQ(list->Get(Position::Index, 1)->Get<float>(), 20.0f);
    // With three elements, index 3 is one past the end. Indexes outside the list and position
    // numbers without a meaning return null, whereas Next and Previous wrap around.
    EXPECT_EQ(list->Get(Position::Index, 3), nullptr);
    EXPECT_EQ(list->Get(-1), nullptr);
    EXPECT_EQ(list->Get(static_cast<Position>(40)), nullptr);
    // Setting the iterator clamps instead of wrapping: 99 becomes 2, the last index, and -4
    // becomes 0.
    list->SetInterator(99);
    EXPECT_EQ(list->iterator(), 2);
    list->SetInterator(-4);
    EXPECT_EQ(list->iterator(), 0);
    // The drawn element cannot be predicted, so the loop checks only that each of the 20 draws
    // lands inside the list.
    for (int i = 0; i < 20; ++i) {
        Variable* drawn = list->Get(Position::Random);
        ASSERT_NE(drawn, nullptr);
    }
}

TEST_F(ScopesTest, PushAndRemoveFollowThePositionsAndRaiseEvents) {
    ListVariables* list = MakeList("List", DataType::Number, {1.0f, 2.0f, 3.0f});
    engine::GameObject* go = list->gameObject();
    EventRecorder events(go);
    events.List(go);

    list->SetInterator(0);
    list->Push(9.0f, Position::Previous);  // -1 is clamped to 0
    // For a push, Last means behind the last element: the list is 9, 1, 2, 3 by now and 8 goes in
    // at index 4. An index of 99 is cut down to the end in the same way, so 7 lands at index 5.
    list->Push(8.0f, Position::Last);
    list->Push(7.0f, 99);
    // Reading by plain index leaves the iterator where it is. That matters because the removal
    // events below carry the iterator's value.
    auto values = [&] {
        std::vector<float> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->Get(i)->Get<float>());
        return out;
    };
    EXPECT_EQ(values(), (std::vector<float>{9, 1, 2, 3, 8, 7}));
    // Every element is a whole variable with the list's type and a generated name.
    EXPECT_TRUE(std::regex_match(list->Get(0)->name, std::regex("[0-9a-f]{32}"))) << list->Get(0)->name;
    EXPECT_NE(list->Get(0)->name, list->Get(4)->name);
    EXPECT_EQ(list->Get(0)->dataType(), DataType::Number);

    // The iterator is set to 2, away from both removed positions, so the events can show which of
    // the two numbers they report. Removing 9 at index 0 and then 7 at the end both give "remove
    // 2".
    list->SetInterator(2);
    list->Remove(Position::First);
    list->Remove(Position::Last);
    list->Remove(40);  // outside: nothing, no event
    EXPECT_EQ(values(), (std::vector<float>{1, 2, 3, 8}));
    // The removal's index is the iterator, not the removed index.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"add 0 null -> 9", "add 4 null -> 8", "add 5 null -> 7",
                                                     "remove 2 9 -> null", "remove 2 7 -> null"}));

    // The value is text, so the push fails with a conversion error. The count must stay at 4,
    // which rules out an empty element left behind by the failed push.
    EXPECT_THROW(list->Push("text", 0), engine::InvalidCastError);
    EXPECT_EQ(list->count(), 4);

    // Emptying the record leaves just the events of ListClear to count, one for each of the four
    // elements. The first names 8, the last element, and still carries the iterator's 2.
    events.seen.clear();
    VariablesManager::ListClear(go);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(events.seen.size(), 4u);
    EXPECT_EQ(events.seen.front(), "remove 2 8 -> null");  // last first
}

TEST_F(ScopesTest, RemovingFromAnEmptyListDoesNothing) {
    ListVariables* list = MakeList("Empty", DataType::Number, {});
    EventRecorder events(list->gameObject());
    events.List(list->gameObject());
    // Last has no element to point to in an empty list, so the removal is dropped without an
    // event.
    list->Remove(Position::Last);
    VariablesManager::ListRemove(list->gameObject(), Position::Current);
    // With no elements there is nothing to wrap around to, so Next answers null instead of
    // computing a position.
    EXPECT_EQ(VariablesManager::GetListItem(list, Position::Next), nullptr);
    EXPECT_TRUE(events.seen.empty());
    // The facade answers none for objects without a list.
    auto* plain = engine::GameObject::Create("Plain");
    EXPECT_EQ(VariablesManager::GetListItem(plain, Position::First), nullptr);
    // There is no list to look at afterwards. The line passes if pushing to an object without a
    // list returns without an exception.
    VariablesManager::ListPush(plain, 0, 1.0f);
}

TEST_F(ScopesTest, TheListIsRebuiltBeforeItsFirstFrame) {
    ListVariables* list = MakeList("List", DataType::Number, {1.0f});
    // The push adds a runtime element and leaves the references alone. Anything pushed before the
    // first frame is therefore lost when Start rebuilds the list, here taking the count from 2
    // back to 1.
    list->Push(2.0f, Position::Last);
    EXPECT_EQ(list->count(), 2);
    Step();  // Start rebuilds from the references
    EXPECT_EQ(list->count(), 1);
}

// ---- reset -----------------------------------------------------------------------------------

TEST_F(ScopesTest, ResetPutsBackEveryScopeWithoutEvents) {
    AddGlobal("Money", DataType::Number, 200.0f);
    LocalVariables* locals = MakeLocals("Enemy", {Variable("hp", DataType::Number, 150.0f, true)});
    EventRecorder events(locals->gameObject());
    events.Global("Money");
    events.Local(locals->gameObject(), "hp");
    VariablesManager::SetGlobal("Money", 1.0f);
    VariablesManager::SetLocal(locals->gameObject(), "hp", 2.0f);
    // The two writes above have been recorded. Clearing them means that anything found in seen
    // later must come from Reset.
    events.seen.clear();

    // Reset brings back the starting values, 200 for the global and 150 for the local. Listeners
    // are not told, so code that shows a value has to read it again after a reset.
    VariablesManager::Reset();
    EXPECT_EQ(VariablesManager::GetGlobal("Money").Get<float>(), 200.0f);
    EXPECT_EQ(VariablesManager::GetLocal(locals->gameObject(), "hp").Get<float>(), 150.0f);
    EXPECT_TRUE(events.seen.empty());
}

// ---- references and properties ----------------------------------------------------------------

TEST_F(ScopesTest, PropertiesReadTheirVariableForTheInvoker) {
    AddGlobal("Money", DataType::Number, 200.0f);
    AddGlobal("Title", DataType::String, "Bus");
    LocalVariables* invoker = MakeLocals("Invoker", {Variable("hp", DataType::Number, 7.5f, true)});
    ListVariables* list = MakeList("List", DataType::Number, {1.0f, 2.0f});

    NumberProperty number;
    // The option selects which of the property's helpers is read. The global, local and list
    // helpers sit side by side, so one property can be switched from source to source below.
    number.optionIndex = NumberProperty::OPTION::UseGlobalVariable;
    number.global.name = "Money";
    // A global does not depend on who asks, so a null invoker is enough.
    EXPECT_EQ(number.GetValue(nullptr), 200.0f);

    number.optionIndex = NumberProperty::OPTION::UseLocalVariable;
    number.local.name = "hp";
    // With the target Invoker, the variable is looked up on the object passed to GetValue, so
    // these calls must pass a real object.
    number.local.targetType = HelperLocalVariable::Target::Invoker;
    EXPECT_EQ(number.GetValue(invoker->gameObject()), 7.5f);
    EXPECT_EQ(number.GetInt(invoker->gameObject()), 7);

    number.optionIndex = NumberProperty::OPTION::UseListVariable;
    number.list.targetObject = list->gameObject();
    number.list.select = Position::Last;
    EXPECT_EQ(number.GetValue(nullptr), 2.0f);

    // Reading a Number as text, or a missing Number, is a conversion failure for the caller.
    StringProperty text;
    text.optionIndex = StringProperty::OPTION::UseGlobalVariable;
    text.global.name = "Money";
    EXPECT_THROW(text.GetValue(nullptr), engine::InvalidCastError);
    text.global.name = "Title";
    EXPECT_EQ(text.GetValue(nullptr), "Bus");
    number.optionIndex = NumberProperty::OPTION::UseGlobalVariable;
    number.global.name = "Nothing";
    // A missing global reads as none, and none cannot become a number, so the caller gets the
    // exception and not a silent 0.
    EXPECT_THROW(number.GetValue(nullptr), engine::InvalidCastError);
    // A reference type reads a missing variable as none.
    GameObjectProperty object;
    object.optionIndex = GameObjectProperty::OPTION::UseGlobalVariable;
    object.global.name = "Nothing";
    EXPECT_FALSE(object.GetValue(nullptr));
}

TEST_F(ScopesTest, VariablePropertyForwardsToTheSelectedHelper) {
    AddGlobal("Money", DataType::Number, 200.0f);
    LocalVariables* player = MakeLocals("Player", {Variable("hp", DataType::Number, 30.0f, true)});
    // The HookPlayer component is what the target Player resolves to. That is why the local
    // property works below with a null invoker.
    player->gameObject()->AddComponent<Orvane::Core::HookPlayer>();
    ListVariables* list = MakeList("Bag", DataType::Number, {4.0f});

    // A property built without arguments points at a global, so setting the name is enough.
    VariableProperty global;
    global.global.name = "Money";
    VariableProperty local(VariableProperty::GetVarType::LocalVariable);
    local.local.name = "hp";
    local.local.targetType = HelperLocalVariable::Target::Player;
    // This constructor takes the variable's own VarType, while the one above takes the property's
    // GetVarType. Both must lead to the matching helper.
    VariableProperty element(Variable::VarType::ListVariable);
    element.list.targetObject = list->gameObject();

    struct Case {
        const VariableProperty* property;
        const char* id;
        const char* text;
        const char* valueText;
        DataType dataType;
    };
    // The id and the text are the same for globals and locals. A list element uses its selected
    // position, which is First when not set, giving the id "First" and the text "list[First]".
    const Case cases[] = {
        {&global, "Money", "Money", "200", DataType::Number},
        {&local, "hp", "hp", "30", DataType::Number},
        {&element, "First", "list[First]", "4", DataType::Number},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.property->GetVariableID(), c.id);
        EXPECT_EQ(c.property->ToString(), c.text);
        EXPECT_EQ(c.property->ToStringValue(nullptr), c.valueText);
        EXPECT_EQ(c.property->GetVariableDataType(nullptr), c.dataType);
    }
    EXPECT_EQ(local.GetLocalVariableGameObject(nullptr), player->gameObject());
    EXPECT_EQ(element.GetListVariableGameObject(nullptr), list->gameObject());
    EXPECT_EQ(local.GetVariableType(), Variable::VarType::LocalVariable);

    // Writing a list element inserts one.
    element.Set(5.0f, nullptr);
    // The selection is First, so 5 goes in at index 0 and the old 4 moves to index 1. Setting a
    // local, below, overwrites the value instead: 30 becomes 31.
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->Get(0)->Get<float>(), 5.0f);
    local.Set(31.0f, nullptr);
    EXPECT_EQ(local.Get(nullptr).Get<float>(), 31.0f);

    VariableProperty unknown(static_cast<Variable::VarType>(7));
    // The constructor turns a number that names no scope into a global.
    EXPECT_EQ(unknown.variableType, VariableProperty::GetVarType::GlobalVariable);
    // Assigning the field directly goes around the constructor's fallback, so the property now
    // really holds an unknown scope. Reading it and asking for its text or type must still give an
    // answer and not an exception.
    unknown.variableType = static_cast<VariableProperty::GetVarType>(7);
    EXPECT_TRUE(unknown.Get(nullptr).IsNone());
    EXPECT_EQ(unknown.ToString(), "(unknown)");
    EXPECT_EQ(unknown.ToStringValue(nullptr), "unknown");
    EXPECT_EQ(unknown.GetVariableDataType(nullptr), DataType::Null);

    VariableProperty empty;
    // Here the scope is valid but no name was set. The text is the same "(unknown)", while the
    // value text is "null", not the "unknown" of an invalid scope.
    EXPECT_EQ(empty.ToString(), "(unknown)");
    EXPECT_EQ(empty.ToStringValue(nullptr), "null");
    EXPECT_EQ(HelperListVariable().ToString(), "(null)");

    VariableGlobalProperty money;
    money.globalVariable.name = "Money";
    money.Set(12.0f);
    EXPECT_EQ(money.Get().Get<float>(), 12.0f);
    EXPECT_EQ(money.ToStringValue(), "12");
}

// ---- the variable text -----------------------------------------------------------------------

TEST_F(ScopesTest, TheTextFollowsItsVariableWhileEnabled) {
    AddGlobal("Money", DataType::Number, 200.0f);
    AddGlobal("Kills", DataType::Number, 0.0f);
    auto* go = engine::GameObject::Create("Label");
    // The object stays inactive until the format and the variable name are filled in, so that
    // activating it builds the text from finished settings.
    go->SetActive(false);
    auto* label = go->AddComponent<TextVariable>();
    label->format = "Money: {0} coins";
    label->variable.global.name = "Money";
    go->SetActive(true);
    EXPECT_EQ(label->text, "Money: 200 coins");

    VariablesManager::SetGlobal("Money", 250.0f);
    EXPECT_EQ(label->text, "Money: 250 coins");

    // A disabled label misses the change to 10 and keeps its old text. Enabling it reads the
    // variable again, so it catches up without a new event.
    label->SetEnabled(false);
    VariablesManager::SetGlobal("Money", 10.0f);
    EXPECT_EQ(label->text, "Money: 250 coins");
    label->SetEnabled(true);
    EXPECT_EQ(label->text, "Money: 10 coins");
    // The label has been enabled twice by now. One listener shows that disabling took the first
    // subscription away; otherwise each change would refresh the text twice.
    EXPECT_EQ(VariablesManager::events.onVariableChange["Money"].ListenerCount(), 1);

    label->format = "no value";
    // Changing the format raises no variable event, so the text has to be refreshed by hand. A
    // format without a placeholder is shown unchanged.
    label->UpdateText();
    EXPECT_EQ(label->text, "no value");
    // A format that needs a second value is an authoring mistake: reported, shown as written.
    label->format = "{0} of {1}";
    label->UpdateText();
    EXPECT_EQ(label->text, "{0} of {1}");
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(ScopesTest, ATextOnAListRefreshesOnAnyChangeOfIt) {
    ListVariables* list = MakeList("Bag", DataType::Number, {1.0f});
    auto* go = engine::GameObject::Create("Label");
    go->SetActive(false);
    auto* label = go->AddComponent<TextVariable>();
    label->format = "Top: {0}";
    // The position is left at its default, First, so the label shows whatever element is at index
    // 0.
    label->variable.variableType = VariableProperty::GetVarType::ListVariable;
    label->variable.list.targetObject = list->gameObject();
    go->SetActive(true);
    EXPECT_EQ(label->text, "Top: 1");
    // No frame runs in this test, so the new text must come from the list's own event during the
    // push. The 5 goes in at index 0 and becomes the top; removing it brings the 1 back.
    list->Push(5.0f, 0);
    EXPECT_EQ(label->text, "Top: 5");
    list->Remove(Position::First);
    EXPECT_EQ(label->text, "Top: 1");
}

}  // namespace
