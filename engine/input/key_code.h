// Key codes as game data stores them (the classic engine numbering), and their names for
// scripts and name-based queries.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// One list feeds the enum and the name table so that the two cannot drift apart.
// clang-format off
#define ENGINE_KEY_CODES(X)                                                                         \
    X(None, 0) X(Backspace, 8) X(Tab, 9) X(Clear, 12) X(Return, 13) X(Pause, 19) X(Escape, 27)      \
    X(Space, 32) X(Exclaim, 33) X(DoubleQuote, 34) X(Hash, 35) X(Dollar, 36) X(Percent, 37)         \
    X(Ampersand, 38) X(Quote, 39) X(LeftParen, 40) X(RightParen, 41) X(Asterisk, 42) X(Plus, 43)    \
    X(Comma, 44) X(Minus, 45) X(Period, 46) X(Slash, 47)                                            \
    X(Alpha0, 48) X(Alpha1, 49) X(Alpha2, 50) X(Alpha3, 51) X(Alpha4, 52) X(Alpha5, 53)             \
    X(Alpha6, 54) X(Alpha7, 55) X(Alpha8, 56) X(Alpha9, 57)                                         \
    X(Colon, 58) X(Semicolon, 59) X(Less, 60) X(Equals, 61) X(Greater, 62) X(Question, 63) X(At, 64) \
    X(LeftBracket, 91) X(Backslash, 92) X(RightBracket, 93) X(Caret, 94) X(Underscore, 95)          \
    X(BackQuote, 96)                                                                                \
    X(A, 97) X(B, 98) X(C, 99) X(D, 100) X(E, 101) X(F, 102) X(G, 103) X(H, 104) X(I, 105)          \
    X(J, 106) X(K, 107) X(L, 108) X(M, 109) X(N, 110) X(O, 111) X(P, 112) X(Q, 113) X(R, 114)       \
    X(S, 115) X(T, 116) X(U, 117) X(V, 118) X(W, 119) X(X, 120) X(Y, 121) X(Z, 122)                 \
    X(LeftCurlyBracket, 123) X(Pipe, 124) X(RightCurlyBracket, 125) X(Tilde, 126) X(Delete, 127)    \
    X(Keypad0, 256) X(Keypad1, 257) X(Keypad2, 258) X(Keypad3, 259) X(Keypad4, 260)                 \
    X(Keypad5, 261) X(Keypad6, 262) X(Keypad7, 263) X(Keypad8, 264) X(Keypad9, 265)                 \
    X(KeypadPeriod, 266) X(KeypadDivide, 267) X(KeypadMultiply, 268) X(KeypadMinus, 269)            \
    X(KeypadPlus, 270) X(KeypadEnter, 271) X(KeypadEquals, 272)                                     \
    X(UpArrow, 273) X(DownArrow, 274) X(RightArrow, 275) X(LeftArrow, 276)                          \
    X(Insert, 277) X(Home, 278) X(End, 279) X(PageUp, 280) X(PageDown, 281)                         \
    X(F1, 282) X(F2, 283) X(F3, 284) X(F4, 285) X(F5, 286) X(F6, 287) X(F7, 288) X(F8, 289)         \
    X(F9, 290) X(F10, 291) X(F11, 292) X(F12, 293) X(F13, 294) X(F14, 295) X(F15, 296)              \
    X(Numlock, 300) X(CapsLock, 301) X(ScrollLock, 302)                                             \
    X(RightShift, 303) X(LeftShift, 304) X(RightControl, 305) X(LeftControl, 306)                   \
    X(RightAlt, 307) X(LeftAlt, 308) X(RightCommand, 309) X(LeftCommand, 310)                       \
    X(LeftWindows, 311) X(RightWindows, 312) X(AltGr, 313)                                          \
    X(Help, 315) X(Print, 316) X(SysReq, 317) X(Break, 318) X(Menu, 319)                            \
    X(Mouse0, 323) X(Mouse1, 324) X(Mouse2, 325) X(Mouse3, 326) X(Mouse4, 327) X(Mouse5, 328)       \
    X(Mouse6, 329)
// clang-format on

enum class KeyCode : int {
#define ENGINE_KEY_CODE_ENUMERATOR(name, value) name = value,
    ENGINE_KEY_CODES(ENGINE_KEY_CODE_ENUMERATOR)
#undef ENGINE_KEY_CODE_ENUMERATOR
};

// Mouse buttons 0..6 are also the keys Mouse0..Mouse6.
inline constexpr int MOUSE_BUTTON_COUNT = 7;
// Every code is below this bound, so per-key state fits a flat array.
inline constexpr int KEY_CODE_LIMIT = 330;

constexpr KeyCode MouseButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

// True for the codes listed above (None included).
bool IsKnownKeyCode(int code);

// Case-insensitive. Accepts the enumerator names ("Space", "A", "Alpha1", "LeftShift", "Mouse0")
// and the short names older game code passes to name-based queries ("space", "left shift",
// "up", "1", "[1]", "mouse 0", "f1", "enter", "escape"). Empty when the name is unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// The enumerator name ("Space", "LeftShift"); empty for a code that has none.
std::string_view KeyCodeName(KeyCode code);
std::string_view KeyCodeName(int code);

}  // namespace engine
