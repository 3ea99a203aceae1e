// Text entry: keys into validated text.
#include "engine/ui/input_field.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace engine {

// Edits a line or block of text from key presses while the field has focus. Selecting, clicking or
// submitting activates it, OnUpdateSelected turns each frame's keys into edits, and Enter, Escape
// or losing selection ends the session. Typed characters pass through Validate in Insert, and each
// edit then notifies listeners and refreshes the label. The caret counts characters while the text
// is stored as UTF-8 bytes, so every access to the string converts through ByteOf.
ENGINE_DEFINE_TYPE(InputField, "InputField") {
    type.Method("set_text", &InputField::SetText);
    type.Method("ActivateInputField", &InputField::ActivateInputField);
    type.Method("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {

// Counts UTF-8 characters.
int CharCount(const std::string& s) {
    int n = 0;
    // Bytes of the form 10xxxxxx continue a character; counting the others counts characters, so
    // the three bytes of "añ" give 2.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The byte where the character with that index starts.
size_t ByteOf(const std::string& s, int index) {
    // In "añb" character 2 starts at byte 3, because ñ takes two bytes. An index equal to the
    // character count gives the size of the string, which lets callers insert or erase at the end.
    int n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (n == index) return i;
        ++n;
    }
    return s.size();
}

char CharForKey(KeyCode key, bool shift) {
    int code = static_cast<int>(key);
    // Letter key codes are the lower case character codes, so only shift needs a conversion.
    if (code >= static_cast<int>(KeyCode::A) && code <= static_cast<int>(KeyCode::Z))
        return static_cast<char>(shift ? std::toupper(code) : code);
    // Keypad digits are consecutive: Keypad7 lies 7 above Keypad0 and gives '7'.
    if (code >= static_cast<int>(KeyCode::Keypad0) && code <= static_cast<int>(KeyCode::Keypad9))
        return static_cast<char>('0' + code - static_cast<int>(KeyCode::Keypad0));
    switch (key) {
        case KeyCode::KeypadPeriod: return '.';
        case KeyCode::KeypadDivide: return '/';
        case KeyCode::KeypadMultiply: return '*';
        case KeyCode::KeypadMinus: return '-';
        case KeyCode::KeypadPlus: return '+';
        case KeyCode::KeypadEquals: return '=';
        default: break;
    }
    // Remaining codes in the printable ASCII range are their own character; other keys give '\0',
    // which the caller skips.
    if (code >= 32 && code < 127) return static_cast<char>(code);
    return '\0';
}

}  // namespace

void InputField::OnEnable() {
    Selectable::OnEnable();
    caret_ = CharCount(text_);
    UpdateLabel();
}

void InputField::OnDisable() {
    // Focus is dropped without onEndEdit and without restoring the text. Clearing it before the
    // base call means a deselect arriving afterwards finds no session to end.
    focused_ = false;
    Selectable::OnDisable();
}

void InputField::Set(std::string value, bool sendCallback) {
    // Every character is checked, as typing it would be.
    std::string checked;
    if (contentType == ContentType::Standard || contentType == ContentType::Autocorrected ||
        contentType == ContentType::Password || contentType == ContentType::Custom) {
        checked = value;
        if (!multiLine()) std::erase(checked, '\n');
    } else {
        // Each character is judged against what was accepted so far, as if typed at the end: for
        // an integer field "-1a2-" becomes "-12". Validate may also change a character, so its
        // answer is stored and not the input.
        for (char c : value)
            if (char ok = Validate(checked, CharCount(checked), c)) checked += ok;
    }
    // Cuts at the start of a character, never inside one: "añb" limited to 2 keeps 3 bytes.
    if (characterLimit > 0 && CharCount(checked) > characterLimit) checked.resize(ByteOf(checked, characterLimit));
    // Setting the same text again is silent, which also stops a listener that writes back the
    // value it received from looping.
    if (checked == text_) return;
    text_ = std::move(checked);
    // The caret must be back inside the text before listeners run, since they may read or edit the
    // field.
    caret_ = Mathf::Min(caret_, CharCount(text_));
    if (sendCallback) onValueChanged.Invoke(text_);
    UpdateLabel();
}

// Clamping here lets the arrow keys pass caret - 1 or caret + 1 without checking the ends.
void InputField::SetCaretPosition(int position) { caret_ = Mathf::Clamp(position, 0, CharCount(text_)); }

void InputField::UpdateLabel() {
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
    Text* label = textComponent.Get();
    if (!label) return;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        std::string shown;
        // One mask character per character, not per byte, so accented letters do not lengthen the
        // mask.
        for (int i = 0, n = CharCount(text_); i < n; ++i) shown += asteriskChar;
        label->text = contentType == ContentType::Password ? shown : text_;
    } else {
        label->text = text_;
    }
}

// Returns the character to store, possibly changed, or '\0' to refuse it. The position is a
// character index into current, the text before the insertion.
char InputField::Validate(const std::string& current, int position, char ch) const {
    if (ch == '\0') return '\0';
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    switch (contentType) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            if (isDigit(ch)) return ch;
            // A minus is accepted only at the very start and only once; a Pin takes digits alone.
            if (ch == '-' && position == 0 && current.find('-') == std::string::npos && contentType != ContentType::Pin)
                return ch;
            return '\0';
        case ContentType::DecimalNumber:
            if (isDigit(ch)) return ch;
            if (ch == '-' && position == 0 && current.find('-') == std::string::npos) return ch;
            if (ch == '.' && current.find('.') == std::string::npos) return ch;
            return '\0';
        case ContentType::Alphanumeric: return isDigit(ch) || isLetter(ch) ? ch : '\0';
        case ContentType::Name: {
            if (isLetter(ch)) {
                // Capitals start words, the rest is lower case.
                bool startOfWord = position == 0 || current[ByteOf(current, position - 1)] == ' ';
                return static_cast<char>(startOfWord ? std::toupper(ch) : std::tolower(ch));
            }
            // A space needs a character other than a space before it, so names neither start with
            // a space nor get two in a row by typing at the end. One apostrophe is allowed, but
            // not as the first character.
            if (ch == ' ' && position > 0 && current[ByteOf(current, position - 1)] != ' ') return ch;
            if (ch == '\'' && position > 0 && current.find('\'') == std::string::npos) return ch;
            return '\0';
        }
        case ContentType::EmailAddress: {
            if (isDigit(ch) || isLetter(ch)) return ch;
            if (ch == '@') return current.find('@') == std::string::npos ? ch : '\0';
            static const std::string allowed = "!#$%&'*+-/=?^_`{|}~.";
            if (allowed.find(ch) == std::string::npos) return '\0';
            // Only the character before the caret is compared, so typing "a..b" at the end keeps
            // "a.b".
            if (ch == '.' && position > 0 && current[ByteOf(current, position - 1)] == '.') return '\0';
            return ch;
        }
        default:
            if (ch == '\n' && !multiLine()) return '\0';
            return ch;
    }
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || readOnly) return;
    // A click on a selected field calls this again; returning here keeps the text saved at the
    // start of the session, which Escape restores.
    if (focused_) return;
    focused_ = true;
    wasCanceled_ = false;
    originalText_ = text_;
    caret_ = CharCount(text_);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before any callback, so a nested or later call returns at once and onEndEdit is sent
    // once per session.
    focused_ = false;
    // On cancel the old text goes back first, so onEndEdit reports the restored text. Listeners
    // also get a change event if the text differed.
    if (wasCanceled_) Set(originalText_, true);
    onEndEdit.Invoke(text_);
}

void InputField::SendOnValueChangedAndUpdateLabel() {
    // The label is refreshed last, so it shows the text as listeners left it.
    onValueChanged.Invoke(text_);
    UpdateLabel();
}

void InputField::Insert(char ch) {
    if (readOnly) return;
    // The limit counts characters of the whole text, wherever the caret is.
    if (characterLimit > 0 && CharCount(text_) >= characterLimit) return;
    char ok = Validate(text_, caret_, ch);
    if (!ok) return;
    // The caret is turned into a byte offset before it moves: in "añb" caret 2 inserts at byte 3,
    // and the caret then becomes 3.
    text_.insert(ByteOf(text_, caret_), 1, ok);
    ++caret_;
    SendOnValueChangedAndUpdateLabel();
}

void InputField::Backspace() {
    if (readOnly || caret_ == 0) return;
    // Erases all bytes of the character before the caret: caret 2 in "añb" removes bytes 1 and 2.
    size_t from = ByteOf(text_, caret_ - 1), to = ByteOf(text_, caret_);
    text_.erase(from, to - from);
    --caret_;
    SendOnValueChangedAndUpdateLabel();
}

void InputField::Delete() {
    if (readOnly || caret_ >= CharCount(text_)) return;
    // The caret stays, as the following text moves up to it. For the last character the end offset
    // is the size of the string.
    size_t from = ByteOf(text_, caret_), to = ByteOf(text_, caret_ + 1);
    text_.erase(from, to - from);
    SendOnValueChangedAndUpdateLabel();
}

void InputField::ProcessText(std::string_view typed) {
    for (char c : typed) {
        if (c == '\b') Backspace();
        else if (c == '\n' || c == '\r') {
            // Line breaks are dropped in the other line modes; here they do not end the session as
            // the Enter key does.
            if (lineType == LineType::MultiLineNewline) Insert('\n');
        } else {
            Insert(c);
        }
    }
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    // The session ends before the base class handles the deselection, so onEndEdit listeners run
    // first.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData& eventData) {
    if (!IsActive() || !IsInteractable()) return;
    if (!focused_) ActivateInputField();
    eventData.Use();
}

void InputField::OnUpdateSelected(BaseEventData& eventData) {
    if (!focused_) return;
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Must be set before deactivating, which reads it to decide whether to restore the text.
        wasCanceled_ = true;
        DeactivateInputField();
        eventData.Use();
        return;
    }
    bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    if (enter) {
        // Enter adds a line only in MultiLineNewline mode without shift. Otherwise it ends the
        // session and returns, so other keys pressed in the same frame no longer edit the text.
        if (lineType == LineType::MultiLineNewline && !shift) {
            Insert('\n');
        } else {
            DeactivateInputField();
            eventData.Use();
            return;
        }
    }
    if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
    if (Input::GetKeyDown(KeyCode::Delete)) Delete();
    if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
    if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
    if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(CharCount(text_));
    // Printable keys in code order; a platform keyboard can call ProcessText instead.
    for (int code = 32; code < KEY_CODE_LIMIT; ++code) {
        if (code == static_cast<int>(KeyCode::Delete)) continue;
        if (!IsKnownKeyCode(code) || !Input::GetKeyDown(code)) continue;
        char c = CharForKey(static_cast<KeyCode>(code), shift);
        if (c) Insert(c);
    }
    eventData.Use();
}

}  // namespace engine
