// Target selectors resolved on a small scene: the player, the camera, the invoker, a named
// object, objects and points held by local, list and global variables, offsets in both spaces,
// and the subscriptions to variable changes.
#include <gtest/gtest.h>

#include "core_fixtures.h"
#include "engine/core/transform.h"
#include "engine/serialization/asset_registry.h"
#include "framework/catalogue/target_character.h"
#include "framework/catalogue/target_direction.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/catalogue/target_position.h"
#include "framework/core/hooks.h"
#include "framework/variables/database_variables.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variables_manager.h"

using namespace Orvane::Core;
using engine::Vector3;
using Orvane::Variables::DataType;
using Orvane::Variables::Variable;

namespace targets_test {

// Stands in for the character component, which the selector finds by its registered name.
class FakeCharacter : public engine::Behaviour {
    ENGINE_OBJECT(FakeCharacter, engine::Behaviour)
};
// The string is the registered name the character selector is given by CharacterTargetsTest. The
// two spellings must stay the same, or the selector finds no character type and resolves to null.
ENGINE_DEFINE_TYPE(FakeCharacter, "Tests.Core.FakeCharacter") {}

namespace {

// The fixture registers its database under this key before it makes its first SetGlobal call.
constexpr const char* DATABASE_KEY = "Resources/Orvane/Databases/DatabaseVariables.asset.json";

// Player at (1, 0, 0) facing +X, camera at (0, 5, -10), an invoker at (0, 0, 2), a crate at
// (3, 0, 3) and a holder whose local variables name the crate and points.
class TargetsTest : public fixtures::RuntimeTest {
protected:
    // The order of the steps matters. The global entries go into the database before it is
    // registered, the crate exists before the variables that store it, and "Chosen" gets its
    // object only at the end.
    TargetsTest() {
        // The events and the register are static, so they outlive a single test. Starting from
        // empty ones keeps listeners and local variables of an earlier test out of this one, which
        // the listener count checked further down relies on.
        Orvane::Variables::VariablesManager::events = Orvane::Variables::VariablesEvents();
        Orvane::Variables::LocalVariables::REGISTER.clear();
        database = engine::MakeObject<Orvane::Variables::DatabaseVariables>();
        // "Chosen" starts with an empty value because the crate has not been created yet. The
        // constructor's last statement fills it through the manager.
        AddGlobal("Chosen", DataType::GameObject, engine::Value());
        AddGlobal("Spot", DataType::Vector3, Vector3(0, 0, 7));
        engine::AssetRegistry::Register(DATABASE_KEY, database);

        player = engine::GameObject::Create("Player");
        player->AddComponent<HookPlayer>();
        player->transform()->SetPosition({1, 0, 0});
        // A yaw of 90 degrees turns the forward axis from +Z to +X. The offset and direction
        // tables below are worked out from this turn, so changing it changes their expected
        // values.
        player->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        camera = engine::GameObject::Create("Camera");
        camera->AddComponent<HookCamera>();
        camera->transform()->SetPosition({0, 5, -10});
        invoker = engine::GameObject::Create("Invoker");
        invoker->transform()->SetPosition({0, 0, 2});
        crate = engine::GameObject::Create("Crate");
        crate->transform()->SetPosition({3, 0, 3});
        crate->transform()->SetRotation(engine::Quaternion::Euler(0, 180, 0));
        // Each variable has a part in the tables: "box" leads to an object, "spot" and "flat" are
        // points with three and two components, and "hp" is a number that is neither an object nor
        // a point.
        holder = MakeLocals("Holder", {Variable("box", DataType::GameObject, crate, false),
                                       Variable("hp", DataType::Number, 3.0f, false),
                                       Variable("spot", DataType::Vector3, Vector3(4, 0, 2), false),
                                       Variable("flat", DataType::Vector2, engine::Vector2(1, 2), false)});
        shelf = engine::GameObject::Create("Shelf");
        auto* list = shelf->AddComponent<Orvane::Variables::ListVariables>();
        list->type = DataType::GameObject;
        // A list entry is a component on the same object, like a local variable, but it has no
        // name because the list is read by position. With a single entry, the first element is the
        // crate.
        auto* entry = shelf->AddComponent<Orvane::Variables::MBVariable>();
        entry->variable = Variable("", DataType::GameObject, crate, false);
        list->references.emplace_back(entry);
        Orvane::Variables::VariablesManager::SetGlobal("Chosen", crate);
    }
    // The registry is static too, so the database registered by the constructor has to be dropped
    // from it before the next test registers its own.
    ~TargetsTest() override { engine::AssetRegistry::ClearCache(); }

    // Appends straight to the database's list without going through the manager, so it raises no
    // change event and works before the database is registered.
    void AddGlobal(const std::string& name, DataType type, const engine::Value& value) {
        Orvane::Variables::SOVariable entry;
        entry.variable = Variable(name, type, value, false);
        database->variables.references.push_back(std::move(entry));
    }

    // Each variable becomes a component of its own on the new object, and LocalVariables only
    // holds references to them. An object with four variables therefore carries four MBVariable
    // components.
    engine::GameObject* MakeLocals(const std::string& name, const std::vector<Variable>& variables) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* locals = go->AddComponent<Orvane::Variables::LocalVariables>();
        for (const Variable& v : variables) {
            auto* entry = go->AddComponent<Orvane::Variables::MBVariable>();
            entry->variable = Variable(v);
            locals->references.emplace_back(entry);
        }
        return go;
    }

    // Reference helpers aimed at the holder's, the shelf's and the database's variables.
    Orvane::Variables::HelperLocalVariable Local(const std::string& name) const {
        // The helper always aims at the holder, whatever the name. The tables also pass an empty
        // name for kinds that do not read a local variable.
        Orvane::Variables::HelperLocalVariable local;
        local.name = name;
        local.targetObject = holder;
        return local;
    }
    // Which element to read is left at the helper's default, the one the selector prints as
    // "list[First]".
    Orvane::Variables::HelperGetListVariable Shelf() const {
        Orvane::Variables::HelperGetListVariable list;
        list.targetObject = shelf;
        return list;
    }

    engine::ObjectPtr<Orvane::Variables::DatabaseVariables> database;
    // Plain pointers, filled again for each test because gtest builds a new fixture every time. A
    // test that destroys one of these objects must not use its pointer afterwards.
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* invoker = nullptr;
    engine::GameObject* crate = nullptr;
    engine::GameObject* holder = nullptr;
    engine::GameObject* shelf = nullptr;
};

TEST_F(TargetsTest, GameObjectSelectorResolvesEveryKind) {
    using T = TargetGameObject::Target;
    struct Case {
        T kind;
        std::string variable;  // the local read by LocalVariable
        engine::GameObject* expected;
        // Serves both as the trace text and as the exact string expected from ToString, so it
        // cannot be reworded freely.
        std::string label;
    };
    const std::vector<Case> cases = {
        {T::Player, "", player, "Player"},
        {T::Camera, "", camera, "Camera"},
        {T::Invoker, "", invoker, "Invoker"},
        {T::GameObject, "", crate, "Crate"},
        {T::LocalVariable, "box", crate, "local[box]"},
        {T::LocalVariable, "hp", nullptr, "local[hp]"},  // a number is not an object
        {T::ListVariable, "", crate, "list[First]"},
        {T::GlobalVariable, "", crate, "global[Chosen]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every source is filled in for every row, so the kind alone decides which one is read.
        // For the Player row the crate is also set as gameObject, yet the player must come back.
        TargetGameObject selector(c.kind);
        selector.gameObject = crate;
        selector.local = Local(c.variable);
        selector.list = Shelf();
        selector.global.name = "Chosen";
        EXPECT_EQ(selector.GetGameObject(invoker), c.expected);
        // The transform has to follow the object, including the "hp" row, where no object means a
        // null transform and not a failure.
        EXPECT_EQ(selector.GetTransform(invoker), c.expected ? c.expected->transform() : nullptr);
        EXPECT_EQ(selector.ToString(), c.label);
    }
    // The default kind is GameObject with no object assigned, which prints as "(none)".
    EXPECT_EQ(TargetGameObject().ToString(), "(none)");
    EXPECT_EQ(TargetGameObject().target, TargetGameObject::Target::GameObject);
}

TEST_F(TargetsTest, GameObjectSelectorWithoutHooksOrInvokerFindsNone) {
    // Destroying the objects also removes their hook components, which are what the Player and
    // Camera kinds look for. A valid invoker is still passed, to show that it is not used as a
    // replacement.
    engine::Object::DestroyImmediate(player);
    engine::Object::DestroyImmediate(camera);
    EXPECT_EQ(TargetGameObject(TargetGameObject::Target::Player).GetGameObject(invoker), nullptr);
    EXPECT_EQ(TargetGameObject(TargetGameObject::Target::Camera).GetGameObject(invoker), nullptr);
    EXPECT_EQ(TargetGameObject(TargetGameObject::Target::Invoker).GetGameObject(nullptr), nullptr);
    // The component queries answer none for a missing object instead of failing.
    EXPECT_EQ(TargetGameObject(TargetGameObject::Target::Player).GetComponent<HookPlayer>(invoker), nullptr);
}

// The only list sits on a child of the crate. The plain query must miss it because it looks at the
// object itself, while the two child queries must reach it.
TEST_F(TargetsTest, GameObjectSelectorComponentQueries) {
    engine::GameObject* lid = engine::GameObject::Create("Lid");
    lid->transform()->SetParent(crate->transform());
    auto* lidList = lid->AddComponent<IActionsList>();
    TargetGameObject selector(TargetGameObject::Target::LocalVariable);
    selector.local = Local("box");
    EXPECT_EQ(selector.GetComponent<IActionsList>(invoker), nullptr);
    EXPECT_EQ(selector.GetComponentInChildren<IActionsList>(invoker), lidList);
    EXPECT_EQ(selector.GetComponentsInChildren<IActionsList>(invoker), std::vector<IActionsList*>{lidList});
    // Types can also be asked for by name. An unknown name gives null, and a known one gives the
    // same component as the typed access.
    EXPECT_EQ(selector.GetComponent(invoker, "Orvane.Core.NoSuchType"), nullptr);
    EXPECT_EQ(selector.GetComponent(invoker, "Transform"), crate->transform());
    // The static form starts from a component instead of a selector: given the lid's transform, it
    // finds the list on the same object.
    EXPECT_EQ(TargetGameObject::GetComponent<IActionsList>(lid->transform()), lidList);
}

TEST_F(TargetsTest, VariableSelectorsReportChangesUntilStopped) {
    using T = TargetGameObject::Target;
    // The fourth selector reads no variable. It is started along with the others to show that
    // listening does nothing harmful for such a kind.
    TargetGameObject local(T::LocalVariable), list(T::ListVariable), global(T::GlobalVariable), fixed(T::GameObject);
    local.local = Local("box");
    list.list = Shelf();
    global.global.name = "Chosen";
    int localSeen = 0, listSeen = 0, globalSeen = 0;
    local.eventChangeVariable.AddListener([&] { ++localSeen; });
    list.eventChangeVariable.AddListener([&] { ++listSeen; });
    global.eventChangeVariable.AddListener([&] { ++globalSeen; });
    for (TargetGameObject* s : {&local, &list, &global, &fixed}) {
        s->StartListeningVariableChanges(invoker);
        s->StartListeningVariableChanges(invoker);  // a second start does not double the reports
    }

    using Orvane::Variables::VariablesManager;
    // Each of the three variables is changed once, and "hp" is changed on the same holder as a
    // control. A count of 2 would mean a doubled subscription or a listener that ignores the
    // variable's name.
    VariablesManager::SetLocal(holder, "box", invoker, true);
    VariablesManager::SetLocal(holder, "hp", 9.0f, true);  // another variable: not reported
    VariablesManager::ListPush(shelf, 0, invoker);
    VariablesManager::SetGlobal("Chosen", invoker);
    EXPECT_EQ(localSeen, 1);
    EXPECT_EQ(listSeen, 1);
    EXPECT_EQ(globalSeen, 1);
    // The selector reads the variable again at each call, so it now gives the invoker that was
    // just stored in "box" instead of the crate.
    EXPECT_EQ(local.GetGameObject(invoker), invoker);

    for (TargetGameObject* s : {&local, &list, &global}) s->StopListeningVariableChanges(invoker);
    // The same three changes are repeated after the stop. The counters must stay at 1, even though
    // the values really do change back to the crate.
    VariablesManager::SetLocal(holder, "box", crate, true);
    VariablesManager::ListPush(shelf, 0, crate);
    VariablesManager::SetGlobal("Chosen", crate);
    EXPECT_EQ(localSeen, 1);
    EXPECT_EQ(listSeen, 1);
    EXPECT_EQ(globalSeen, 1);

    // A selector that goes away takes its subscription with it; its copies start unsubscribed.
    int copySeen = 0;
    {
        TargetGameObject scoped(T::GlobalVariable);
        scoped.global.name = "Chosen";
        // A global variable is found by name alone, so listening to it works without an invoker.
        scoped.StartListeningVariableChanges(nullptr);
        // The copy is taken while the source is already listening, the case in which a copied
        // subscription could be left behind or removed twice.
        TargetGameObject copy = scoped;
        copy.eventChangeVariable.AddListener([&] { ++copySeen; });
    }
    VariablesManager::SetGlobal("Chosen", invoker);
    EXPECT_EQ(copySeen, 0);
    // The earlier global selector was stopped above and both scoped ones are gone, so nothing may
    // still be listening to "Chosen". A count above 0 would be a listener that outlived its
    // selector.
    EXPECT_EQ(VariablesManager::events.onVariableChange["Chosen"].ListenerCount(), 0);
}

TEST_F(TargetsTest, CharacterSelectorFindsNoneWithoutACharacterType) {
    // A precondition: the default type name must not be registered in this program. It also relies
    // on CharacterTargetsTest restoring that static name after each of its tests.
    ASSERT_EQ(TargetCharacter::CharacterType(), nullptr);
    for (auto kind : {TargetCharacter::Target::Player, TargetCharacter::Target::Invoker,
                      TargetCharacter::Target::Character, TargetCharacter::Target::LocalVariable}) {
        TargetCharacter selector(kind);
        // The field is deliberately set to a real component that is not a character, so the null
        // result comes from the missing type and not from an empty field.
        selector.character = player->GetComponent<HookPlayer>();
        selector.local = Local("box");
        EXPECT_EQ(selector.GetCharacter(invoker), nullptr);
    }
    EXPECT_EQ(TargetCharacter().target, TargetCharacter::Target::Player);
}

// The same scene, with the static type name pointed at FakeCharacter for the length of one test.
// The old name is saved before it is overwritten and put back by the destructor, so tests on the
// plain fixture still see no character type.
class CharacterTargetsTest : public TargetsTest {
protected:
    CharacterTargetsTest() : previous_(TargetCharacter::CHARACTER_TYPE_NAME) {
        TargetCharacter::CHARACTER_TYPE_NAME = "Tests.Core.FakeCharacter";
    }
    ~CharacterTargetsTest() override { TargetCharacter::CHARACTER_TYPE_NAME = previous_; }

private:
    std::string previous_;
};

TEST_F(CharacterTargetsTest, CharacterSelectorResolvesEveryKind) {
    auto* playerCharacter = player->AddComponent<FakeCharacter>();
    // The crate's character sits on its parent: the search goes down first, then up.
    engine::GameObject* rig = engine::GameObject::Create("Rig");
    crate->transform()->SetParent(rig->transform());
    auto* crateCharacter = rig->AddComponent<FakeCharacter>();

    // The default kind is Player, which needs no invoker. The character is found on the object
    // that carries the player hook.
    TargetCharacter byPlayer;
    EXPECT_EQ(byPlayer.GetCharacter(nullptr), playerCharacter);
    TargetCharacter fixed(TargetCharacter::Target::Character);
    fixed.character = crateCharacter;
    EXPECT_EQ(fixed.GetCharacter(nullptr), crateCharacter);
    // The text is the name of the object that holds the character, here the rig and not the crate.
    EXPECT_EQ(fixed.ToString(), "Rig");
    TargetCharacter byVariable(TargetCharacter::Target::LocalVariable);
    byVariable.local = Local("box");
    EXPECT_EQ(byVariable.GetCharacter(invoker), crateCharacter);
    TargetCharacter byList(TargetCharacter::Target::ListVariable);
    byList.list = Shelf();
    EXPECT_EQ(byList.GetCharacter(invoker), crateCharacter);

    // Missing sources keep what the previous call resolved.
    byVariable.local = Local("hp");
    EXPECT_EQ(byVariable.GetCharacter(invoker), crateCharacter);
    // Only the hook is destroyed, not the player object, so the remembered character is still
    // alive and can be compared.
    engine::Object::DestroyImmediate(player->GetComponent<HookPlayer>());
    ASSERT_EQ(HookPlayer::Instance(), nullptr);
    EXPECT_EQ(byPlayer.GetCharacter(nullptr), playerCharacter);
    fixed.character = nullptr;
    EXPECT_EQ(fixed.GetCharacter(nullptr), crateCharacter);
}

// The Invoker kind remembers one character together with the instance ID of the invoker it was
// found for, and searches again only when that ID differs.
TEST_F(CharacterTargetsTest, InvokerCharacterIsSearchedOncePerInvoker) {
    engine::GameObject* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(invoker->transform());
    auto* inChild = body->AddComponent<FakeCharacter>();
    TargetCharacter selector(TargetCharacter::Target::Invoker);
    EXPECT_EQ(selector.GetCharacter(invoker), inChild);
    EXPECT_EQ(selector.cacheCharacterID, invoker->GetInstanceID());
    // A fresh search would now find this one first; the cached answer stands.
    auto* onInvoker = invoker->AddComponent<FakeCharacter>();
    EXPECT_EQ(selector.GetCharacter(invoker), inChild);
    // Another invoker is searched anew, and so is the first one after it.
    auto* crates = crate->AddComponent<FakeCharacter>();
    // The cache has room for a single invoker, so asking for the crate replaces the first answer.
    // The next call searches the first invoker again and now finds the component on the object
    // itself before the one on its child.
    EXPECT_EQ(selector.GetCharacter(crate), crates);
    EXPECT_EQ(selector.GetCharacter(invoker), onInvoker);
    // With no invoker the answer is null. The last character is not kept here, unlike with the
    // kinds tested above.
    EXPECT_EQ(selector.GetCharacter(nullptr), nullptr);
}

// The offset is (0, 0, 1) in every row, and only the Player, Camera, Invoker and Transform kinds
// add it. Variables give their bare point, so "spot" stays (4, 0, 2), "flat" gets a z of 0 and the
// number "hp" gives the origin.
TEST_F(TargetsTest, PositionSelectorAddsOffsetsInTheRightSpace) {
    using T = TargetPosition::Target;
    struct Case {
        T kind;
        std::string variable;
        OffsetSpace space;
        Vector3 expected;
    };
    // The player faces +X: (0, 0, 1) in its own space is (1, 0, 0) in the world.
    const std::vector<Case> cases = {
        {T::Player, "", OffsetSpace::World, {1, 0, 1}},
        {T::Player, "", OffsetSpace::Self, {2, 0, 0}},
        {T::Camera, "", OffsetSpace::World, {0, 5, -9}},
        {T::Invoker, "", OffsetSpace::World, {0, 0, 3}},
        {T::Invoker, "", OffsetSpace::Self, {0, 0, 3}},  // always world space
        {T::Transform, "", OffsetSpace::World, {3, 0, 4}},
        {T::Transform, "", OffsetSpace::Self, {3, 0, 2}},  // the crate faces -Z
        {T::Position, "", OffsetSpace::Self, {9, 9, 9}},  // no offset
        {T::LocalVariable, "spot", OffsetSpace::Self, {4, 0, 2}},
        {T::LocalVariable, "flat", OffsetSpace::Self, {1, 2, 0}},
        {T::LocalVariable, "box", OffsetSpace::Self, {3, 0, 3}},
        {T::LocalVariable, "hp", OffsetSpace::Self, {0, 0, 0}},
        {T::GlobalVariable, "", OffsetSpace::Self, {0, 0, 7}},
        {T::ListVariable, "", OffsetSpace::Self, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        TargetPosition selector(c.kind);
        SCOPED_TRACE(selector.ToString() + (c.space == OffsetSpace::Self ? " self" : " world"));
        selector.offset = {0, 0, 1};
        selector.targetTransform = crate->transform();
        selector.targetPosition = {9, 9, 9};
        selector.local = Local(c.variable);
        selector.global.name = "Spot";
        selector.list = Shelf();
        Vector3 got = selector.GetPosition(invoker, c.space);
        // Offsets in the target's own space pass through a rotation, so the results carry rounding
        // errors and are compared approximately.
        EXPECT_TRUE(engine::Approximately(got, c.expected)) << got.x << ", " << got.y << ", " << got.z;
    }
}

TEST_F(TargetsTest, PositionSelectorFallsBackToTheOrigin) {
    TargetPosition transformUnset(TargetPosition::Target::Transform);
    // A nonzero offset makes the fallback visible: a missing source gives exactly zero, where
    // adding the offset to the origin would give (1, 1, 1).
    transformUnset.offset = {1, 1, 1};
    EXPECT_EQ(transformUnset.GetPosition(invoker, OffsetSpace::World), Vector3::zero);
    TargetPosition noInvoker(TargetPosition::Target::Invoker);
    noInvoker.offset = {1, 1, 1};
    EXPECT_EQ(noInvoker.GetPosition(nullptr, OffsetSpace::World), Vector3::zero);
    EXPECT_EQ(noInvoker.GetRotation(nullptr), engine::Quaternion::identity);
    engine::Object::DestroyImmediate(player);
    TargetPosition noPlayer(TargetPosition::Target::Player);
    noPlayer.offset = {1, 1, 1};
    EXPECT_EQ(noPlayer.GetPosition(invoker, OffsetSpace::Self), Vector3::zero);
}

TEST_F(TargetsTest, PositionSelectorRotation) {
    // Turning the invoker by 45 degrees keeps its rotation apart from the player's 90, the crate's
    // 180 and the identity, so each row can tell which one was returned.
    invoker->transform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    const engine::Quaternion playerTurn = player->transform()->rotation();
    const engine::Quaternion crateTurn = crate->transform()->rotation();
    const engine::Quaternion invokerTurn = invoker->transform()->rotation();
    struct Case {
        TargetPosition::Target kind;
        std::string variable;
        engine::Quaternion expected;
    };
    using T = TargetPosition::Target;
    // Only the player, a transform and a variable holding an object supply a rotation of their
    // own. The camera, a fixed position and a variable holding a point all give the invoker's
    // rotation.
    for (const Case& c : std::vector<Case>{{T::Player, "", playerTurn},
                                           {T::Camera, "", invokerTurn},
                                           {T::Invoker, "", invokerTurn},
                                           {T::Position, "", invokerTurn},
                                           {T::Transform, "", crateTurn},
                                           {T::LocalVariable, "box", crateTurn},
                                           {T::LocalVariable, "spot", invokerTurn}}) {
        TargetPosition selector(c.kind);
        SCOPED_TRACE(selector.ToString() + " " + c.variable);
        selector.targetTransform = crate->transform();
        selector.local = Local(c.variable);
        EXPECT_TRUE(engine::Approximately(selector.GetRotation(invoker), c.expected));
    }
}

TEST_F(TargetsTest, DirectionSelectorPointsFromTheInvoker) {
    using T = TargetDirection::Target;
    // The invoker now faces -X, which is the direction the first row expects. The other rows
    // depend only on its position, (0, 0, 2).
    invoker->transform()->SetRotation(engine::Quaternion::Euler(0, -90, 0));
    struct Case {
        T kind;
        std::string variable;
        Vector3 expected;
    };
    // The result is the target point minus the invoker's position, scaled to length 1. For the
    // player that is (2, 0, 0) - (0, 0, 2) = (2, 0, -2), which becomes (0.707, 0, -0.707). For
    // "spot" it is (4, 0, 0), which becomes (1, 0, 0).
    const std::vector<Case> cases = {
        {T::CurrentDirection, "", {-1, 0, 0}},
        {T::Player, "", {0.70710678f, 0, -0.70710678f}},  // (1, 0, 0) + its forward (1, 0, 0), from (0, 0, 2)
        {T::Transform, "", {1, 0, 0}},  // (3, 0, 3) + the crate's forward (0, 0, -1)
        {T::Point, "", {0, 0, 1}},
        {T::LocalVariable, "spot", {1, 0, 0}},
        {T::LocalVariable, "hp", {0, 0, -1}},  // the origin
        {T::GlobalVariable, "", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        TargetDirection selector(c.kind);
        SCOPED_TRACE(selector.ToString() + " " + c.variable);
        selector.offset = {0, 0, 1};
        selector.targetTransform = crate->transform();
        selector.targetPoint = {0, 0, 10};
        selector.local = Local(c.variable);
        selector.global.name = "Spot";
        // In Self space the offset turns with its target. In World space the crate's row would aim
        // at (3, 0, 4) instead of (3, 0, 2) and no longer point straight along +X.
        Vector3 got = selector.GetDirection(invoker, OffsetSpace::Self);
        EXPECT_TRUE(engine::Approximately(got, c.expected)) << got.x << ", " << got.y << ", " << got.z;
    }
    EXPECT_EQ(TargetDirection().target, T::CurrentDirection);
    EXPECT_EQ(TargetDirection().ToString(), "Current Direction");
}

TEST_F(TargetsTest, DirectionSelectorGivesZeroWhenThereIsNothingToPointAt) {
    TargetDirection samePoint(TargetDirection::Target::Point);
    // The point coincides with the invoker, so the difference has no length and cannot be scaled
    // to 1. Zero is expected instead of an invalid vector.
    samePoint.targetPoint = invoker->transform()->position();
    EXPECT_EQ(samePoint.GetDirection(invoker, OffsetSpace::World), Vector3::zero);
    TargetDirection unset(TargetDirection::Target::Transform);
    EXPECT_EQ(unset.GetDirection(invoker, OffsetSpace::World), Vector3::zero);
    // The default kind reads the invoker's own facing, so without an invoker there is no direction
    // to give.
    EXPECT_EQ(TargetDirection().GetDirection(nullptr, OffsetSpace::World), Vector3::zero);
    engine::Object::DestroyImmediate(player);
    // Not a direction toward the origin, which the invoker is not at.
    TargetDirection noPlayer(TargetDirection::Target::Player);
    // Treating the missing player as a point at the origin would give (0, 0, -1) from (0, 0, 2),
    // as the "hp" variable does in the table above.
    EXPECT_EQ(noPlayer.GetDirection(invoker, OffsetSpace::World), Vector3::zero);
}

}  // namespace
}  // namespace targets_test
