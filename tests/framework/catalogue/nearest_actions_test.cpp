// Nearest searches by component, layer, tag and local variable, storing none when nothing in
// range qualifies, and gathering objects with a component into a list, nearest first.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "framework/catalogue/nearest_actions.h"
#include "framework/variables/list_variables.h"
#include "framework/variables/variable_assets.h"
#include "tests/framework/catalogue/catalogue_fixtures.h"

using namespace Orvane::Core;
using Orvane::Variables::DataType;
using Orvane::Variables::Variable;

namespace {

// Each test places objects at known distances, runs a search with the invoker as its origin, and
// reads the result back from a variable or a list. The helpers build the candidates.
class NearestActionsTest : public catalogue_fixtures::CatalogueActionsTest {
protected:
    // Each candidate gets a collider, and the gather test below shows that results are counted per
    // collider rather than per object.
    engine::GameObject* Solid(const std::string& name, engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SphereCollider>();
        return go;
    }
    // The variable lives in its own component on the same object and is found through the list in
    // LocalVariables, so both parts are needed. Its value is fixed at 1 because the tests search
    // by name alone.
    void AddLocal(engine::GameObject* go, const std::string& variable) {
        auto* locals = go->AddComponent<Orvane::Variables::LocalVariables>();
        auto* holder = go->AddComponent<Orvane::Variables::MBVariable>();
        holder->variable = Variable(variable, DataType::Number, engine::Value(1.0f), false);
        locals->references.emplace_back(holder);
    }
};

// Around an origin at 0: "near" (2 m) passes no filter, "middle" (4 m) and "far" (8 m) pass
// every filter, "outside" (30 m) passes them all but is out of range.
TEST_F(NearestActionsTest, EachFilterFindsTheNearestQualifyingObjectInRange) {
    engine::GameObject* near = Solid("near", {2, 0, 0});
    engine::GameObject* middle = Solid("middle", {0, 0, 4});
    engine::GameObject* far = Solid("far", {-8, 0, 0});
    engine::GameObject* outside = Solid("outside", {30, 0, 0});
    // Layer 3, no tag, no body and a variable with another name make "near" fail all four filters.
    // As the closest object, it would be the result of any search that ignored its filter.
    near->layer = 3;
    for (engine::GameObject* go : {middle, far, outside}) {
        go->layer = 9;
        go->SetTag("Enemy");
        // Gravity is off so that a physics step cannot pull the body away from the distance the
        // test relies on.
        go->AddComponent<engine::Rigidbody>()->useGravity = false;
        AddLocal(go, "hit-points");
    }
    AddLocal(near, "other");

    struct Case {
        const char* name;
        std::function<IActionNearest*()> make;
    };
    // The table holds factories, so each action is created only when its case runs. They share the
    // IActionNearest type, which lets the loop set origin, radius and store the same way for all
    // of them.
    const std::vector<Case> cases = {
        {"component",
         [&] {
             auto* a = NewAction<ActionNearestComponent>();
             a->componentName = "Rigidbody";
             return a;
         }},
        {"layer",
         [&] {
             auto* a = NewAction<ActionNearestInLayer>();
             // The mask has one bit per layer, so 1 << 9 accepts layer 9 and leaves out the layer
             // 3 of "near".
             a->layerMask = 1 << 9;
             return a;
         }},
        {"tag",
         [&] {
             auto* a = NewAction<ActionNearestTag>();
             a->tagName = "Enemy";
             return a;
         }},
        {"variable",
         [&] {
             auto* a = NewAction<ActionNearestVariable>();
             // The objects declare "hit-points", so this case passes only if the outer spaces are
             // dropped and the inner one is treated as a hyphen.
             a->variableName = "  hit points ";
             return a;
         }},
    };
    engine::GameObject* store = MakeStore();
    engine::GameObject* origin = engine::GameObject::Create("Origin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IActionNearest* action = c.make();
        action->origin = TargetGameObject(TargetGameObject::Target::Invoker);
        // A radius of 10 takes in 4 m and 8 m but not 30 m.
        action->radius = 10;
        action->storeInVariable = Local(store, "found");
        Run(action, origin);
        EXPECT_EQ(ReadObject(store, "found"), middle);

        // Moved next to "far", the same search finds it.
        origin->transform()->SetPosition({-7, 0, 0});
        // From x = -7, "far" is 1 m away and "middle" is about 8.06 m away (the root of 49 + 16).
        // Both are still in range, so the changed result shows that distance is measured from the
        // origin object and not from the world's zero point.
        Run(action, origin);
        EXPECT_EQ(ReadObject(store, "found"), far);
        // The origin object is shared by all cases, so it goes back to zero before the next one.
        // The store still holds "far" at that point, so the next case cannot pass on an old
        // result.
        origin->transform()->SetPosition({0, 0, 0});
    }
}

TEST_F(NearestActionsTest, NothingInRangeStoresNone) {
    // One object has the right tag but is 50 m away, and the other is 1 m away without the tag, so
    // each fails for a different reason. The radius is left at its default, which has to stay
    // below 50 for this test to hold.
    Solid("elsewhere", {50, 0, 0})->SetTag("Enemy");
    Solid("untagged", {1, 0, 0});
    engine::GameObject* store = MakeStore();
    engine::GameObject* origin = engine::GameObject::Create("Origin");
    Orvane::Variables::VariableProperty found = Local(store, "found");
    found.Set(engine::Value(origin), nullptr);  // a stale result that must be replaced
    ASSERT_EQ(ReadObject(store, "found"), origin);

    auto* action = NewAction<ActionNearestTag>();
    action->tagName = "Enemy";
    action->origin = TargetGameObject(TargetGameObject::Target::Invoker);
    action->storeInVariable = found;
    Run(action, origin);
    EXPECT_EQ(ReadObject(store, "found"), nullptr);
    // A null object could also come from a value typed as GameObject, so this checks that the
    // stored value itself is none.
    EXPECT_TRUE(Read(store, "found").IsNone());
}

TEST_F(NearestActionsTest, MissingOriginStoresNothing) {
    Solid("enemy", {1, 0, 0});
    engine::GameObject* store = MakeStore();
    engine::GameObject* keep = engine::GameObject::Create("Keep");
    Local(store, "found").Set(engine::Value(keep), nullptr);
    auto* action = NewAction<ActionNearestInLayer>();  // origin: the player, who is missing
    action->storeInVariable = Local(store, "found");
    Run(action);
    // This differs from an empty search, which overwrites the variable with none. Without an
    // origin the old value survives.
    EXPECT_EQ(ReadObject(store, "found"), keep);
}

TEST_F(NearestActionsTest, GatherListsObjectsWithTheComponentNearestFirst) {
    engine::GameObject* a = Solid("a", {6, 0, 0});
    engine::GameObject* b = Solid("b", {0, 0, 2});
    engine::GameObject* c = Solid("c", {0, 4, 0});
    Solid("plain", {1, 0, 0});  // no body
    engine::GameObject* out = Solid("out", {40, 0, 0});
    for (engine::GameObject* go : {a, b, c, out}) go->AddComponent<engine::Rigidbody>()->useGravity = false;
    c->AddComponent<engine::BoxCollider>();  // two colliders: listed twice

    engine::GameObject* listObject = engine::GameObject::Create("List");
    auto* list = listObject->AddComponent<Orvane::Variables::ListVariables>();
    list->type = DataType::GameObject;
    auto* stale = listObject->AddComponent<Orvane::Variables::MBVariable>();
    // The list starts with an entry for "out", which lies beyond the radius. If gathering appended
    // to the old contents instead of replacing them, its name would show up in the final
    // comparison.
    stale->variable = Variable("", DataType::GameObject, engine::Value(out), true);
    list->references.emplace_back(stale);

    engine::GameObject* origin = engine::GameObject::Create("Origin");
    auto* action = NewAction<ActionGatherComponentsByDistance>();
    action->component = "Rigidbody";
    action->origin = TargetGameObject(TargetGameObject::Target::Invoker);
    action->radius.value = 10;
    action->listVariables.targetObject = listObject;
    Run(action, origin);

    std::vector<std::string> names;
    for (int i = 0; i < list->count(); ++i) names.push_back(list->Get(i)->Get().Get<engine::GameObject*>()->name);
    // The distances are 2 for b, 4 for c and 6 for a. Comparing the whole vector checks the order,
    // the repeated c, and the absence of "plain" and "out" at once.
    EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "c", "a"}));
}

}  // namespace
