// Key codes keep the numbers game data stores, and every name reads back to its code.
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Pins the key code enumeration to its integers and checks the lookups between codes and names.
// The first test compares chosen enumerators with literal numbers, the second walks the integers
// from 0 up to the limit and sends each known code through its name and back, and the third feeds
// alternative spellings to the name lookup. Unknown input shows up as an empty name or an empty
// optional.
TEST(KeyCode, NumbersMatchTheStoredTable) {
    struct Case {
        KeyCode code;
        int value;
    };
    // Both ends of a run are listed, as with Alpha0 at 48 and Alpha9 at 57, so a key inserted or
    // dropped inside the run shifts the far end and fails.
    const Case cases[] = {
        {KeyCode::None, 0},        {KeyCode::Backspace, 8},     {KeyCode::Return, 13},
        {KeyCode::Escape, 27},     {KeyCode::Space, 32},        {KeyCode::Exclaim, 33},
        {KeyCode::Slash, 47},      {KeyCode::Alpha0, 48},       {KeyCode::Alpha9, 57},
        {KeyCode::At, 64},         {KeyCode::BackQuote, 96},    {KeyCode::A, 97},
        {KeyCode::E, 101},         {KeyCode::Z, 122},           {KeyCode::Tilde, 126},
        {KeyCode::Delete, 127},    {KeyCode::Keypad0, 256},     {KeyCode::KeypadEquals, 272},
        {KeyCode::UpArrow, 273},   {KeyCode::LeftArrow, 276},   {KeyCode::PageDown, 281},
        {KeyCode::F1, 282},        {KeyCode::F15, 296},         {KeyCode::Numlock, 300},
        {KeyCode::LeftShift, 304}, {KeyCode::LeftControl, 306}, {KeyCode::AltGr, 313},
        {KeyCode::Help, 315},      {KeyCode::Menu, 319},        {KeyCode::Mouse0, 323},
        {KeyCode::Mouse2, 325},    {KeyCode::Mouse6, 329},
    };
    for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.code), c.value) << KeyCodeName(c.code);
}

TEST(KeyCode, EveryKnownCodeRoundTripsThroughItsName) {
    int known = 0;
    for (int code = 0; code < KEY_CODE_LIMIT; ++code) {
        if (!IsKnownKeyCode(code)) {
            EXPECT_TRUE(KeyCodeName(code).empty()) << code;
            continue;
        }
        ++known;
        std::string_view name = KeyCodeName(code);
        ASSERT_FALSE(name.empty()) << code;
        auto back = KeyCodeFromName(name);
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(static_cast<int>(*back), code) << name;
    }
    // Without a minimum, the loop would pass even if no code were known.
    EXPECT_GT(known, 130);
    // 314 is a hole between AltGr at 313 and Help at 315.
    EXPECT_FALSE(IsKnownKeyCode(314));
    EXPECT_FALSE(IsKnownKeyCode(-1));
    EXPECT_FALSE(IsKnownKeyCode(100000));
}

TEST(KeyCode, NamesAreCaseInsensitiveAndAcceptShortForms) {
    struct Case {
        const char* name;
        KeyCode code;
    };
    // Near neighbours must stay apart: "1" is the top-row digit but "[1]" the keypad one, a lone
    // "[" is the bracket key, and "enter" is not "return".
    const Case cases[] = {
        {"space", KeyCode::Space},
        {"SPACE", KeyCode::Space},
        {"a", KeyCode::A},
        {"A", KeyCode::A},
        {"alpha1", KeyCode::Alpha1},
        {"1", KeyCode::Alpha1},
        {"leftshift", KeyCode::LeftShift},
        {"left shift", KeyCode::LeftShift},
        {"mouse0", KeyCode::Mouse0},
        {"mouse 1", KeyCode::Mouse1},
        {"up", KeyCode::UpArrow},
        {"[1]", KeyCode::Keypad1},
        {"[", KeyCode::LeftBracket},
        {"!", KeyCode::Exclaim},
        {"f12", KeyCode::F12},
        {"enter", KeyCode::KeypadEnter},
        {"return", KeyCode::Return},
        {"right ctrl", KeyCode::RightControl},
    };
    for (const Case& c : cases) {
        auto code = KeyCodeFromName(c.name);
        ASSERT_TRUE(code.has_value()) << c.name;
        EXPECT_EQ(*code, c.code) << c.name;
    }
    EXPECT_FALSE(KeyCodeFromName("spcae").has_value());
    EXPECT_FALSE(KeyCodeFromName("").has_value());
    EXPECT_EQ(KeyCodeName(KeyCode::LeftShift), "LeftShift");
}

}  // namespace
}  // namespace engine
