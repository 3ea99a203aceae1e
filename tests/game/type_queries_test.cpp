// Component queries match on the engine's type id instead of the language's casts: the two must
// agree for every registered type of the game's program, or a query would miss a component or
// find one of another kind.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace {

using engine::TypeInfo;

TEST(TypeQueries, TheEngineTypeIdAgreesWithTheLanguageForEveryRegisteredType) {
    engine::Engine engine;
    const std::vector<const TypeInfo*> types = engine::TypeRegistry::All();
    int checked = 0;
    for (const TypeInfo* made : types) {
        if (made->IsAbstract() || !made->IsComponent()) continue;
        engine::ObjectPtr<engine::Object> object(made->Create());
        ASSERT_TRUE(object) << made->FullName();
        EXPECT_EQ(&object->GetType(), made) << made->FullName();
        for (const TypeInfo* asked : types) {
            ASSERT_NE(asked->isInstance, nullptr) << asked->FullName();
            EXPECT_EQ(made->IsA(*asked), asked->isInstance(object.get()))
                << made->FullName() << " as " << asked->FullName();
        }
        checked += 1;
    }
    // The game's program registers well over a hundred component types.
    EXPECT_GT(checked, 100);
}

// A class without a type of its own and an interface are still found, by the language's cast.
class Marker {
public:
    virtual ~Marker() = default;
};
class Plain : public engine::Behaviour, public Marker {};

TEST(TypeQueries, ClassesWithoutATypeOfTheirOwnAndInterfacesAreFound) {
    engine::Engine engine;
    engine::GameObject* go = engine::GameObject::Create("holder");
    Plain* plain = go->AddComponent<Plain>();
    EXPECT_EQ(go->GetComponent<Plain>(), plain);
    EXPECT_EQ(go->GetComponent<Marker>(), plain);
    EXPECT_EQ(go->GetComponent<engine::Behaviour>(), plain);
    EXPECT_EQ(go->GetComponents<engine::Component>().size(), 2u);  // its Transform and Plain
    EXPECT_EQ(engine::FindObjectsOfType<Plain>().size(), 1u);
}

}  // namespace
