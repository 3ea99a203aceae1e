// A one- or multi-line text entry. Selecting it (a click, or the event system) focuses it; while
// focused it reads typed characters, Backspace, Delete, arrows, Home and End every frame, checks
// them against its content type and character limit, and shows the text (or asterisks for
// passwords) in its text component, or the placeholder while empty. Return ends a single-line
// edit, Escape ends it restoring the text it started with; both fire onEndEdit.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable,
                   public IUpdateSelectedHandler,
                   public IPointerClickHandler,
                   public ISubmitHandler {
    ENGINE_OBJECT(InputField, Selectable)
public:
    enum class ContentType : int {
        Standard = 0,
        Autocorrected = 1,
        IntegerNumber = 2,
        DecimalNumber = 3,
        Alphanumeric = 4,
        Name = 5,
        EmailAddress = 6,
        Password = 7,
        Pin = 8,
        Custom = 9,
    };
    enum class LineType : int { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    // 0: no limit. Counts characters, not bytes.
    int characterLimit = 0;
    bool readOnly = false;
    std::string asteriskChar = "*";
    float caretBlinkRate = 0.85f;
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("textComponent", textComponent);
        v("placeholder", placeholder);
        v("contentType", contentType);
        v("lineType", lineType);
        v("characterLimit", characterLimit);
        v("readOnly", readOnly);
        v("asteriskChar", asteriskChar);
        v("caretBlinkRate", caretBlinkRate);
        v("text", text_);
        v("onValueChanged", onValueChanged);
        v("onEndEdit", onEndEdit);
    }

    void OnEnable() override;
    void OnDisable() override;

    const std::string& text() const noexcept { return text_; }
    // Applies the character limit and content type; onValueChanged fires when the text changes.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }

    bool isFocused() const noexcept { return focused_; }
    bool wasCanceled() const noexcept { return wasCanceled_; }
    bool multiLine() const { return lineType != LineType::SingleLine; }
    int caretPosition() const noexcept { return caret_; }
    void SetCaretPosition(int position);

    void ActivateInputField();
    void DeactivateInputField();

    // Inserts typed text at the caret as if typed (each character validated), for text input
    // from a platform keyboard.
    void ProcessText(std::string_view typed);
    // Validates one character for insertion at `position`; '\0' refuses it.
    char Validate(const std::string& current, int position, char ch) const;

    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Set(std::string value, bool sendCallback);
    void UpdateLabel();
    void Insert(char ch);
    void Backspace();
    void Delete();
    void SendOnValueChangedAndUpdateLabel();

    std::string text_;
    std::string originalText_;
    int caret_ = 0;
    bool focused_ = false;
    bool wasCanceled_ = false;
};

}  // namespace engine
