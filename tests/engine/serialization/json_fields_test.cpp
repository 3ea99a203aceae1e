// Records as compact JSON: fields in declaration order, the value forms of save records.
#include <gtest/gtest.h>

#include "engine/serialization/json_fields.h"

using namespace engine;

namespace {

// B is 3 rather than 1, so the text shows whether the value or the position was written.
enum class Kind { A = 0, B = 3 };

struct Entry {
    std::string date;
    // One template serves both reading and writing: the visitor is called once per field, and the
    // order of the calls is the order in the text.
    template <class V> void Reflect(V& v) { v("date", date); }
};

// Shaped like a stored save record: a map as parallel arrays, nested records, vectors.
struct SaveLike {
    // Paired with values by index: keys[1] belongs to values[1].
    std::vector<int> keys;
    std::vector<Entry> values;
    std::string mainScene = "Level1";
    std::vector<std::string> additiveScenes;
    float money = 12.5f;
    int kills = 3;
    bool save = true;
    Kind kind = Kind::B;
    Vector3 position{1, 2.5f, -3};
    Quaternion rotation{0, 0, 0, 1};
    Color color{1, 0.5f, 0, 1};
    template <class V> void Reflect(V& v) {
        v("keys", keys);
        v("values", values);
        v("mainScene", mainScene);
        v("additiveScenes", additiveScenes);
        v("money", money);
        v("kills", kills);
        v("save", save);
        v("kind", kind);
        v("position", position);
        v("rotation", rotation);
        v("color", color);
    }
};

// Besides the order, this fixes the value forms: no spaces, an enum as its number, and whole
// floats with a decimal part, so -3 becomes -3.0.
TEST(JsonFields, RecordIsCompactInDeclarationOrder) {
    SaveLike r;
    r.keys = {0, 7};
    r.values = {{"2026-12-23T18:00:00"}, {"2026-12-24T09:30:05"}};
    r.additiveScenes = {"UI"};
    EXPECT_EQ(ToJsonText(r),
              R"({"keys":[0,7],"values":[{"date":"2026-12-23T18:00:00"},{"date":"2026-12-24T09:30:05"}],)"
              R"("mainScene":"Level1","additiveScenes":["UI"],"money":12.5,"kills":3,"save":true,"kind":3,)"
              R"("position":{"x":1.0,"y":2.5,"z":-3.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},)"
              R"("color":{"r":1.0,"g":0.5,"b":0.0,"a":1.0}})");
}

// Widened to double, 0.1f would print as 0.10000000149011612, so the writer has to pick digits for
// a float. 16777216 is 2 to the 24th, where floats stop holding every integer.
struct Floats {
    float a = 0.1f, b = 1e-7f, c = 16777216.0f, d = 0.3f;
    template <class V> void Reflect(V& v) {
        v("a", a);
        v("b", b);
        v("c", c);
        v("d", d);
    }
};

TEST(JsonFields, FloatsUseTheShortestTextThatReadsBack) {
    Floats f;
    EXPECT_EQ(ToJsonText(f), R"({"a":0.1,"b":1e-07,"c":16777216.0,"d":0.3})");
    // Zeroed first because the defaults equal the expected values, and a reader that did nothing
    // would pass.
    Floats g{};
    g.a = g.b = g.c = g.d = 0;
    FromJsonText(g, ToJsonText(f));
    EXPECT_EQ(g.a, 0.1f);
    EXPECT_EQ(g.b, 1e-7f);
    EXPECT_EQ(g.d, 0.3f);
}

TEST(JsonFields, RoundTripAndUnknownMembersOfRecordsAreIgnored) {
    SaveLike r;
    r.keys = {5};
    r.values = {{"d"}};
    r.money = 99.25f;
    r.position = {4, 5, 6};
    std::string text = ToJsonText(r);
    SaveLike back;
    // Differs from the text, so the comparison below fails unless reading overwrites a field that
    // already has a value.
    back.mainScene = "other";
    Json j = Json::parse(text);
    j["extra"] = 1;  // a newer version's field
    FromJson(back, j);
    // Comparing texts covers all fields at once and shows that the extra member was not kept.
    EXPECT_EQ(ToJsonText(back), text);
}

// Paths join nested fields with dots and give list positions in brackets, as in values[0].date.
// Unknown members are refused inside a vector, unlike in a record. 3000000000 is above the 32-bit
// limit of 2147483647 and must give an error rather than wrap.
TEST(JsonFields, BadValuesNameTheFieldPath) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"kills":"three"})", "field 'kills': expected an integer, found a string"},
        {R"({"kills":2.5})", "field 'kills': expected an integer"},
        {R"({"values":[{"date":5}]})", "field 'values[0].date': expected a string"},
        {R"({"position":{"x":1,"q":2}})", "field 'position': unknown member \"q\""},
        {R"({"position":[1,2]})", "field 'position': expected 3 numbers"},
        {R"({"save":1})", "field 'save': expected true or false"},
        {R"({"kills":3000000000})", "does not fit a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SaveLike r;
        try {
            FromJson(r, Json::parse(c.json));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const SerializationError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.json << " gave: " << e.what();
        }
    }
}

TEST(JsonFields, SyntaxErrorsGiveLineAndColumn) {
    try {
        ParseJson("{\n  \"a\": 1,\n  \"b\": ]\n}", "bad.json");
        FAIL() << "accepted";
    } catch (const SerializationError& e) {
        // The stray bracket is on the third line; the column is left open.
        EXPECT_NE(std::string(e.what()).find("bad.json:3:"), std::string::npos) << e.what();
    }
}

}  // namespace
