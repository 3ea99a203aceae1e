// Tests of the variable record, its holders, the tag palette, HTML colours and the property
// wrappers' constants and text.
#include "framework/variables/variable.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/serialization/json_fields.h"
#include "framework/variables/properties.h"
#include "framework/variables/tag.h"
#include "framework/variables/value_text.h"
#include "tests/framework/variables/variables_fixtures.h"

namespace {

using namespace Orvane::Variables;
using engine::Color;
using engine::Value;
using engine::Vector2;
using engine::Vector3;

// Variables, tags and properties are built directly here, without a scene or the manager, and
// tests that need game objects or textures create an Engine first. A Variable keeps one holder per
// kind of value side by side, and its type decides which of them Get and Update work on; the tests
// of copying, type switching, saving and JSON all build on that. The later tests cover the tag
// palette and colour parsing, then the constants of the property wrappers and the text forms of
// values. Several tests run a table of cases and print the failing one.
TEST(VariableRecord, ANewVariableIsEmptyAndDoesNotSave) {
    Variable v;
    EXPECT_EQ(v.name, "");
    EXPECT_TRUE(v.save);
    EXPECT_EQ(v.type, DataType::Null);
    EXPECT_TRUE(v.Get().IsNone());
    EXPECT_FALSE(v.CanSave());
    // The holders start at their defaults.
    EXPECT_EQ(v.varCol.value, Color(1, 1, 1, 1));
    EXPECT_EQ(v.varNum.value, 0.0f);
    EXPECT_FALSE(v.varTxt.value.IsSet());
}

TEST(VariableRecord, SwitchingTheTypeKeepsTheOtherValues) {
    // The value is given as a double and read back as a float, so a Number accepts both.
    Variable hp("hp", DataType::Number, 5.0, false);
    EXPECT_EQ(hp.Get<float>(), 5.0f);
    EXPECT_FALSE(hp.save);

    // Setting with a type switches the type and writes the text holder. The number holder is not
    // cleared and keeps its 5.
    hp.Set(DataType::String, "x");
    EXPECT_EQ(hp.Get<std::string>(), "x");
    EXPECT_EQ(hp.varNum.value, 5.0f);
    // Assigning the type alone writes no value; it makes the earlier number visible again.
    hp.type = DataType::Number;
    EXPECT_EQ(hp.Get<float>(), 5.0f);
}

TEST(VariableRecord, TheCopyCarriesAllNineValuesButNotTheTags) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Held");
    engine::ObjectPtr<engine::Texture2D> texture = engine::MakeObject<engine::Texture2D>(2, 2);
    engine::ObjectPtr<engine::Sprite> sprite = engine::Sprite::Create(texture.get(), engine::Rect(0, 0, 2, 2));

    // The constructor fills the Vector3 holder, because that is the given type. The other eight
    // are filled by hand below, so a holder that the copy forgets shows up as a default value.
    Variable original("all", DataType::Vector3, Vector3(1, 2, 3), true);
    // The tags must not be zero here, or a copy that wrongly took them over would look the same as
    // one that starts fresh.
    original.tags = 0b101;
    original.varStr.value = "text";
    original.varNum.value = 4.5f;
    original.varBol.value = true;
    original.varCol.value = Color(0.1f, 0.2f, 0.3f, 0.4f);
    original.varVc2.value = Vector2(7, 8);
    original.varTxt.value = texture.get();
    original.varSpr.value = sprite.get();
    original.varObj.value = go;

    Variable copy(original);
    EXPECT_EQ(copy.name, "all");
    EXPECT_EQ(copy.type, DataType::Vector3);
    EXPECT_TRUE(copy.save);
    EXPECT_EQ(copy.tags, 0);
    EXPECT_EQ(copy.varStr.value, "text");
    EXPECT_EQ(copy.varNum.value, 4.5f);
    EXPECT_TRUE(copy.varBol.value);
    EXPECT_EQ(copy.varCol.value, Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(copy.varVc2.value, Vector2(7, 8));
    EXPECT_EQ(copy.varVc3.value, Vector3(1, 2, 3));
    // Textures, sprites and game objects are copied as references: the copy points at the same
    // object and does not duplicate it.
    EXPECT_EQ(copy.varTxt.value.Get(), texture.get());
    EXPECT_EQ(copy.varSpr.value.Get(), sprite.get());
    EXPECT_EQ(copy.varObj.value.Get(), go);
    // Fresh holders: changing the copy leaves the original alone.
    copy.varStr.value = "changed";
    EXPECT_EQ(original.varStr.value, "text");
}

TEST(VariableRecord, WhichTypesSave) {
    struct Case {
        DataType type;
        bool canSave;
    };
    // Null and GameObject are the two types that cannot be saved. Texture2D and Sprite can,
    // although they refer to objects as well.
    const Case cases[] = {
        {DataType::Null, false},  {DataType::String, true},      {DataType::Number, true},  {DataType::Bool, true},
        {DataType::Color, true},  {DataType::Vector2, true},     {DataType::Vector3, true}, {DataType::Texture2D, true},
        {DataType::Sprite, true}, {DataType::GameObject, false},
    };
    // The member and the static function are checked against the same row, so they cannot drift
    // apart when a type is added or changed.
    for (const Case& c : cases) {
        Variable v;
        v.type = c.type;
        EXPECT_EQ(v.CanSave(), c.canSave) << static_cast<int>(c.type);
        EXPECT_EQ(Variable::CanSave(c.type), c.canSave) << static_cast<int>(c.type);
    }
    Variable unknown;
    unknown.type = static_cast<DataType>(42);  // code may still hold a number no file can
    EXPECT_FALSE(unknown.CanSave());
    EXPECT_TRUE(unknown.Get().IsNone());
    // An unknown type has no holder, so the value is dropped silently. This differs from a known
    // type given the wrong kind of value, which throws.
    unknown.Update(Value(3.0f));  // nothing to write into
    EXPECT_EQ(unknown.varNum.value, 0.0f);

    // The base holder reports Null and a concrete holder its own type. The generic template has
    // the fallback name "Generic".
    EXPECT_EQ(VariableBase::GetDataType(), DataType::Null);
    EXPECT_EQ(VariableSpr::GetDataType(), DataType::Sprite);
    EXPECT_STREQ(VariableObj::NAME, "Game Object");
    EXPECT_STREQ(VariableGeneric<int>::NAME, "Generic");
}

TEST(VariableRecord, AValueOfTheWrongKindIsAConversionFailure) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("NotATexture");
    struct Case {
        DataType type;
        Value value;
    };
    // Values are not converted between kinds: the whole number 1 is not a Bool, a Vector3 is not a
    // Color, and a text is not looked up as the name of a game object. None is refused by a Number
    // too.
    const Case cases[] = {
        {DataType::Number, Value("text")},
        {DataType::Number, Value()},
        {DataType::String, Value(3.0f)},
        {DataType::Bool, Value(1)},
        {DataType::Color, Value(Vector3(1, 1, 1))},
        {DataType::Texture2D, Value(go)},
        {DataType::GameObject, Value("Held")},
    };
    for (const Case& c : cases) {
        // The variable is built as Null and gets its type afterwards, so the constructor has no
        // wrong value to refuse and the exception must come from Update.
        Variable v("v", DataType::Null, Value(), true);
        v.type = c.type;
        EXPECT_THROW(v.Update(c.value), engine::InvalidCastError) << static_cast<int>(c.type);
    }
    Variable number("n", DataType::Number, 2.0f, true);
    // Reading is as strict as writing: a Number is not turned into text on request.
    EXPECT_THROW(number.Get<std::string>(), engine::InvalidCastError);
    // Whole numbers from scene files are numbers too; none empties a reference type.
    number.Update(Value(7));
    EXPECT_EQ(number.Get<float>(), 7.0f);
    Variable object("o", DataType::GameObject, go, true);
    object.Update(Value());
    EXPECT_EQ(object.Get<engine::GameObject*>(), nullptr);
}

TEST(VariableRecord, JsonHoldsEveryHolderUnderItsName) {
    Variable v("hp", DataType::Number, 5.0f, true);
    v.tags = 3;
    // The whole text is compared, so the names and the order of the fields are part of the check.
    // The type is written as its number, 2 for Number, and the unused holders are written with
    // their defaults, where an empty reference becomes null.
    EXPECT_EQ(engine::ToJsonText(v),
              R"({"name":"hp","save":true,"type":2,"tags":3,"varStr":{"value":""},"varNum":{"value":5.0},)"
              R"("varBol":{"value":false},"varCol":{"value":{"r":1.0,"g":1.0,"b":1.0,"a":1.0}},)"
              R"("varVc2":{"value":{"x":0.0,"y":0.0}},"varVc3":{"value":{"x":0.0,"y":0.0,"z":0.0}},)"
              R"("varTxt":{"value":null},"varSpr":{"value":null},"varObj":{"value":null}})");
}

// ---- tags and colours ------------------------------------------------------------------------

TEST(Tags, ThePaletteGivesEachIndexItsColour) {
    EXPECT_EQ(Tag("boss", 3).GetColor(), Color(0x70 / 255.0f, 0x48 / 255.0f, 0xe8 / 255.0f, 1));
    EXPECT_STREQ(Tag::COLOR_NAMES[3], "Violet");
    EXPECT_EQ(Tag::COLOR_HEXS[11].hex, "#f76707");
    EXPECT_EQ(Tag("", 0).GetColor(), Color(0xf0 / 255.0f, 0x3e / 255.0f, 0x3e / 255.0f, 1));
    // Index 12 gives plain white, while 11 above still has a palette entry.
    EXPECT_EQ(Tag("", 12).GetColor(), Color(1, 1, 1, 1));
    // A new GlobalTags starts with its 32 entries in place, so it does not have to be filled
    // before use.
    EXPECT_EQ(GlobalTags().tags.size(), 32u);
}

TEST(Tags, HtmlColoursParseOnceAndKeepWhiteWhenMalformed) {
    struct Case {
        const char* text;
        bool parses;
        Color color;
    };
    // In the short forms each digit is doubled: "#f80" becomes ff, 88 and 00, so green is 136.
    // Four digits add alpha, which is why "#ff80" is red ff, green ff, blue 88 and alpha 00. Five
    // digits match no form, and hex digits without the leading # are refused.
    const Case cases[] = {
        {"#ff8000", true, Color(1, 128 / 255.0f, 0, 1)},
        {"#FF800080", true, Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"#f80", true, Color(1, 136 / 255.0f, 0, 1)},
        {"teal", true, Color(0, 128 / 255.0f, 128 / 255.0f, 1)},
        {"ff8000", false, Color()},
        {"#ff80", true, Color(1, 1, 136 / 255.0f, 0)},
        {"#12345", false, Color()},
        {"#gg0000", false, Color()},
        {"", false, Color()},
    };
    for (const Case& c : cases) {
        // No parsed colour has a channel of 9, so this starting value shows whether a failed parse
        // left the output alone.
        Color out(9, 9, 9, 9);
        EXPECT_EQ(HexColor::TryParseHtmlString(c.text, out), c.parses) << c.text;
        if (c.parses) EXPECT_EQ(out, c.color) << c.text;
        else EXPECT_EQ(out, Color(9, 9, 9, 9)) << c.text;
    }
    // A failed parse also counts as done: the colour stays white and init is set, so the text is
    // not parsed again on the next call.
    HexColor bad("not a colour");
    EXPECT_EQ(bad.GetColor(), Color(1, 1, 1, 1));
    EXPECT_TRUE(bad.init);
    HexColor cached("#000000");
    EXPECT_EQ(cached.GetColor(), Color(0, 0, 0, 1));
    cached.hex = "#ffffff";  // parsed on the first call only
    EXPECT_EQ(cached.GetColor(), Color(0, 0, 0, 1));
}

// ---- properties: constants -------------------------------------------------------------------

TEST(Properties, GetIntIsTheFloor) {
    struct Case {
        float value;
        int floor;
    };
    // The case -0.5 separates the floor from a plain cast, which would give 0 instead of -1, and
    // 2.9 separates it from rounding, which would give 3.
    for (const Case& c : {Case{-0.5f, -1}, Case{2.9f, 2}, Case{-3.0f, -3}, Case{0.0f, 0}})
        EXPECT_EQ(NumberProperty(c.value).GetInt(nullptr), c.floor) << c.value;
}

TEST(Properties, TextOfConstantsAndOfVariableOptions) {
    engine::Engine engine;
    auto* go = engine::GameObject::Create("Door");
    EXPECT_EQ(NumberProperty(1.5f).ToString(), "1.5");
    EXPECT_EQ(BoolProperty(true).ToString(), "True");
    EXPECT_EQ(StringProperty("hello").ToString(), "hello");
    EXPECT_EQ(ColorProperty().ToString(), "RGBA(1.000, 1.000, 1.000, 1.000)");
    EXPECT_EQ(Vector2Property(Vector2(1, 2)).ToString(), "(1.0, 2.0)");
    // Vectors print one decimal and round it, so 3.26 becomes 3.3, while colours print three.
    EXPECT_EQ(Vector3Property(Vector3(1, 2, 3.26f)).ToString(), "(1.0, 2.0, 3.3)");
    EXPECT_EQ(GameObjectProperty(engine::Ref<engine::GameObject>(go)).ToString(), "Door");
    EXPECT_EQ(GameObjectProperty().ToString(), "(none)");
    EXPECT_EQ(SpriteProperty().ToString(), "(none)");

    // The property keeps its constant 2 through the loop, yet its text names the selected source
    // and not the constant.
    NumberProperty p(2);
    struct Case {
        NumberProperty::OPTION option;
        const char* text;
    };
    for (const Case& c : {Case{NumberProperty::OPTION::UseGlobalVariable, "(Global Variable)"},
                          Case{NumberProperty::OPTION::UseLocalVariable, "(Local Variable)"},
                          Case{NumberProperty::OPTION::UseListVariable, "(List Variable)"},
                          Case{static_cast<NumberProperty::OPTION>(9), "unknown"}}) {
        p.optionIndex = c.option;
        EXPECT_EQ(p.ToString(), c.text);
    }
    // An unknown option reads the type's default.
    EXPECT_EQ(p.GetValue(nullptr), 0.0f);
}

TEST(Properties, TheOldCallWithoutInvokerWarnsAndStillReads) {
    // The capture has to exist before the call, or the warning would be missed.
    engine::LogCapture log;
    EXPECT_EQ(NumberProperty(4).GetValue(), 4.0f);
    // This one is an assertion because the next line reads the first message, which must exist.
    ASSERT_EQ(log.Count(engine::LogType::Warning), 1);
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the message begins with this sentence. What follows it is left open.
    EXPECT_EQ(log.Messages(engine::LogType::Warning)[0].rfind(
                  "This should not be called but it's here for legacy purposes.", 0),
              0u);
}

TEST(ValueTexts, EveryKindHasItsText) {
    EXPECT_EQ(ValueText(Value()), "null");
    EXPECT_EQ(ValueText(Value(200.0f)), "200");
    // The float nearest to 0.1 is not exactly 0.1. The text must be the short form, without the
    // extra digits that a wider type would show.
    EXPECT_EQ(ValueText(Value(0.1f)), "0.1");
    EXPECT_EQ(ValueText(Value(false)), "False");
    EXPECT_EQ(ValueText(Value("abc")), "abc");
    EXPECT_EQ(ValueText(Value(Color(1, 0, 0, 1))), "RGBA(1.000, 0.000, 0.000, 1.000)");
    engine::Engine engine;
    // The text of a game object value has the type after the name, whereas a GameObjectProperty
    // above prints the name alone.
    EXPECT_EQ(ValueText(Value(engine::GameObject::Create("Bus"))), "Bus (GameObject)");
}

}  // namespace
