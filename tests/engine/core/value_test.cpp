// Value: every kind reads back as itself, any other read is a conversion failure, and object
// references read as none once their object is destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/value.h"

using namespace engine;
using Kind = Value::Kind;

namespace {

// T is deduced from the argument, so the type that goes into the box is the type asked of Get: go
// reads back as GameObject*, the cast transform as Object*. The checks move from the stored kind
// to the content and then to equality of a box made from what was read.
template <class T> void ExpectRoundTrip(T x, Kind kind) {
    Value v(x);
    EXPECT_EQ(v.kind(), kind) << Value::KindName(kind);
    EXPECT_TRUE(v.Is(kind));
    EXPECT_FALSE(v.IsNone());
    EXPECT_EQ(v.template Get<T>(), x) << Value::KindName(kind);
    EXPECT_EQ(Value(v.template Get<T>()), v) << Value::KindName(kind);
    // Asking for Value itself works for each kind passed in and gives back an equal box.
    EXPECT_EQ(v.template Get<Value>(), v);
}

TEST(ValueTest, EveryKindReadsBackAsItself) {
    // The engine is declared before the first object is created and lives to the end of the test.
    // The object pointers are raw, and the test does not free them.
    Engine engine;
    GameObject* go = GameObject::Create("boxed");
    ExpectRoundTrip(true, Kind::Bool);
    ExpectRoundTrip(false, Kind::Bool);
    ExpectRoundTrip(-42, Kind::Int);
    ExpectRoundTrip(2.5f, Kind::Float);
    ExpectRoundTrip(std::string("text"), Kind::String);
    ExpectRoundTrip(std::string(), Kind::String);
    ExpectRoundTrip(Color(0.1f, 0.2f, 0.3f, 0.4f), Kind::Color);
    ExpectRoundTrip(Vector2(1, -2), Kind::Vector2);
    ExpectRoundTrip(Vector3(1, 2, 3), Kind::Vector3);
    ExpectRoundTrip(Quaternion::Euler(10, 20, 30), Kind::Quaternion);
    ExpectRoundTrip(go, Kind::Object);
    ExpectRoundTrip(static_cast<Object*>(go->transform()), Kind::Object);

    // Other ways in: literals, views, doubles and Refs.
    EXPECT_EQ(Value("lit").Get<std::string>(), "lit");
    EXPECT_EQ(Value(std::string_view("view")).Get<std::string>(), "view");
    // A double goes in as Kind::Float, so a literal without the f suffix does not end up under
    // another kind.
    EXPECT_EQ(Value(0.5).kind(), Kind::Float);
    EXPECT_EQ(Value(Ref<GameObject>(go)).Get<GameObject*>(), go);
    EXPECT_EQ(Value(go).GetObject(), go);
    // nullptr is boxed as none and not as an Object holding null, so it equals Value().
    EXPECT_EQ(Value(nullptr).kind(), Kind::None);
    EXPECT_EQ(Value().kind(), Kind::None);
}

// One reader per kind; a read succeeds only for the value's own kind, or for none read as a
// reference kind (an object or a string).
struct Reader {
    const char* name;
    Kind kind;
    bool acceptsNone;
    // Does one Get and drops the result, since the table only asks whether it throws.
    // std::function lets lambdas that read different types share one vector.
    std::function<void(const Value&)> read;
};

TEST(ValueTest, ReadingAnotherKindIsAConversionFailure) {
    Engine engine;
    GameObject* go = GameObject::Create("boxed");
    // Object* and GameObject* share Kind::Object, and both rows hold only because the one object
    // in values is a GameObject. A boxed Transform added there would break the GameObject* row.
    const std::vector<Reader> readers = {
        {"bool", Kind::Bool, false, [](const Value& v) { v.Get<bool>(); }},
        {"int", Kind::Int, false, [](const Value& v) { v.Get<int>(); }},
        {"float", Kind::Float, false, [](const Value& v) { v.Get<float>(); }},
        {"string", Kind::String, true, [](const Value& v) { v.Get<std::string>(); }},
        {"Color", Kind::Color, false, [](const Value& v) { v.Get<Color>(); }},
        {"Vector2", Kind::Vector2, false, [](const Value& v) { v.Get<Vector2>(); }},
        {"Vector3", Kind::Vector3, false, [](const Value& v) { v.Get<Vector3>(); }},
        {"Quaternion", Kind::Quaternion, false, [](const Value& v) { v.Get<Quaternion>(); }},
        {"Object*", Kind::Object, true, [](const Value& v) { v.Get<Object*>(); }},
        {"GameObject*", Kind::Object, true, [](const Value& v) { v.Get<GameObject*>(); }},
    };
    // One value per kind plus none, so ten values meet ten readers in 100 pairs. The bool, int,
    // float and string are all forms of one, so a read that quietly converts between them would
    // show.
    const std::vector<Value> values = {Value(),          Value(true),      Value(1),
                                       Value(1.0f),      Value("1"),       Value(Color::white),
                                       Value(Vector2{}), Value(Vector3{}), Value(Quaternion::identity),
                                       Value(go)};
    for (const Value& v : values)
        for (const Reader& r : readers) {
            // Value(1) read as float: Int is not Float and the value is not none, so it must
            // throw. Value() read as GameObject*: the kinds differ, but the row accepts none, so
            // it must read.
            bool shouldRead = v.kind() == r.kind || (v.kind() == Kind::None && r.acceptsNone);
            if (shouldRead) EXPECT_NO_THROW(r.read(v)) << Value::KindName(v.kind()) << " read as " << r.name;
            else EXPECT_THROW(r.read(v), InvalidCastError) << Value::KindName(v.kind()) << " read as " << r.name;
        }

    // The table shows only that these reads do not throw; here the results themselves are fixed.
    EXPECT_EQ(Value().Get<std::string>(), "");
    EXPECT_EQ(Value().Get<GameObject*>(), nullptr);
    EXPECT_EQ(Value().GetObject(), nullptr);
    try {
        // Caught by hand because the message is inspected too. If Get returns normally, the next
        // line records the failure.
        Value(3).Get<bool>();
        ADD_FAILURE() << "no exception";
    } catch (const InvalidCastError& e) {
        EXPECT_NE(std::string(e.what()).find("Int"), std::string::npos) << e.what();  // says what it held
    }

    // Numbers: the strict reads do not convert; AsFloat accepts both and nothing else.
    EXPECT_FLOAT_EQ(Value(3).AsFloat(), 3.0f);
    EXPECT_FLOAT_EQ(Value(2.5f).AsFloat(), 2.5f);
    // Text is not parsed as a number, and none is not taken as 0.
    EXPECT_THROW(Value("3").AsFloat(), InvalidCastError);
    EXPECT_THROW(Value().AsFloat(), InvalidCastError);
}

TEST(ValueTest, ObjectReadsAsItsDynamicTypeOnly) {
    Engine engine;
    GameObject* go = GameObject::Create("boxed");
    Value asObject(static_cast<Object*>(go));
    EXPECT_EQ(asObject.Get<GameObject*>(), go);  // the dynamic type counts, not the boxed one
    EXPECT_EQ(asObject.Get<const GameObject*>(), go);
    // The object is alive and simply has another type, so the read throws. A null result is kept
    // for none and destroyed objects.
    EXPECT_THROW(asObject.Get<Transform*>(), InvalidCastError);
    EXPECT_THROW(asObject.Get<Component*>(), InvalidCastError);

    // A transform reads as itself or as one of its bases, here Component and Object; the unrelated
    // GameObject and Behaviour are refused.
    Value transform(go->transform());
    EXPECT_EQ(transform.Get<Component*>(), go->transform());
    EXPECT_EQ(transform.Get<Object*>(), go->transform());
    EXPECT_THROW(transform.Get<GameObject*>(), InvalidCastError);
    EXPECT_THROW(transform.Get<Behaviour*>(), InvalidCastError);
}

TEST(ValueTest, DestroyedObjectReadsAsNoneAndEqualsNone) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Two separate boxes of the same object must compare equal, while boxes of different live
    // objects must not.
    Value va(a), vb(b), vaAgain(a);
    EXPECT_EQ(va, vaAgain);
    EXPECT_NE(va, vb);
    EXPECT_NE(va, Value());

    // Takes effect within the call, with no frame in between. The boxes are not touched, yet they
    // read as none from here on. The raw pointer a dangles now, so the rest of the test asks only
    // the boxes.
    Object::DestroyImmediate(a);
    EXPECT_TRUE(va.IsNone());
    EXPECT_EQ(va, Value());
    // Both operand orders are compared, since the dead reference may stand on either side.
    EXPECT_EQ(Value(), va);
    EXPECT_EQ(va.GetObject(), nullptr);
    EXPECT_EQ(va.Get<GameObject*>(), nullptr);
    EXPECT_EQ(va.Get<Object*>(), nullptr);
    EXPECT_EQ(va.Get<Transform*>(), nullptr);  // none, whatever type is asked for
    EXPECT_NE(va, vb);

    Object::DestroyImmediate(b);
    EXPECT_EQ(va, vb);  // two dead references are both none
}

TEST(ValueTest, EqualityIsByKindAndContent) {
    struct Pair {
        Value a, b;
        bool equal;
    };
    const std::vector<Pair> pairs = {
        {Value(1), Value(1), true},
        {Value(1), Value(2), false},
        {Value(1), Value(1.0f), false},  // boxed int and float differ
        {Value(true), Value(1), false},
        {Value("a"), Value(std::string("a")), true},
        {Value(""), Value(), false},  // an empty string is not none
        {Value(Vector3{1, 2, 3}), Value(Vector3{1, 2, 3}), true},
        {Value(Vector3{1, 2, 3}), Value(Vector2{1, 2}), false},
        {Value(), Value(nullptr), true},
    };
    // Both operators are checked for each pair, so != has to be the exact opposite of ==.
    // Vector3{1, 2, 3} against Vector2{1, 2} differs by kind, whatever components they share.
    for (const Pair& p : pairs) {
        EXPECT_EQ(p.a == p.b, p.equal) << Value::KindName(p.a.kind()) << " vs " << Value::KindName(p.b.kind());
        EXPECT_EQ(p.a != p.b, !p.equal);
    }
}

}  // namespace
