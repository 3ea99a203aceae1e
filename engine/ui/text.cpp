// Text settings into layouts.
#include "engine/ui/text.h"

#include "engine/core/format.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// Converts authored values into the string to show and hands that string, with the layout settings
// and the rect's size, to TextGenerator. Layouts are computed anew on request and nothing is
// cached here, so changed fields count from the next call.
ENGINE_DEFINE_TYPE(Text, "Text") { type.Method("set_text", &Text::SetTextValue); }

void Text::SetTextValue(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::None: text.clear(); break;
        case Value::Kind::String: text = value.Get<std::string>(); break;
        case Value::Kind::Int: text = ToString(value.Get<int>()); break;
        case Value::Kind::Float: text = ToString(value.Get<float>()); break;
        case Value::Kind::Bool: text = value.Get<bool>() ? "True" : "False"; break;
        default:
            // An object shows as its name; a null object empties the text.
            if (Object* o = value.GetObject()) text = o->name;
            else text.clear();
            break;
    }
}

// Alignment is not passed on, so line breaks and sizes do not depend on it.
TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    TextGenerationSettings s;
    s.font = font.Get();
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.extents = extents;
    s.resizeTextForBestFit = resizeTextForBestFit;
    s.resizeTextMinSize = resizeTextMinSize;
    s.resizeTextMaxSize = resizeTextMaxSize;
    return s;
}

TextLayout Text::Layout() const {
    RectTransform* rt = rectTransform();
    return TextGenerator::Generate(text, GetGenerationSettings(rt ? rt->rect().size() : Vector2{}));
}

// Runs a full layout just to read the size, so avoid calling it repeatedly.
int Text::bestFitSize() const { return Layout().fontSize; }

std::string Text::plainText() const { return supportRichText ? TextGenerator::StripRichText(text) : text; }

// Empty extents do no harm, since the generator turns wrapping and truncation off for this
// measurement.
float Text::GetPreferredWidth() const { return TextGenerator::GetPreferredWidth(text, GetGenerationSettings({})); }

float Text::GetPreferredHeight() const {
    RectTransform* rt = rectTransform();
    // The rect's width decides where lines wrap; its height does not limit the result.
    return TextGenerator::GetPreferredHeight(text, GetGenerationSettings(rt ? rt->rect().size() : Vector2{}));
}

}  // namespace engine
