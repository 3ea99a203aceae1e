// A UI text. The content is kept exactly as written (rich-text tags included); layout, best fit
// and preferred sizes come from TextGenerator with the font (or its fallback metrics).
#pragma once

#include <string>

#include "engine/core/value.h"
#include "engine/render/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/text_generator.h"

namespace engine {

class Text : public MaskableGraphic, public ILayoutElement {
    ENGINE_OBJECT(Text, MaskableGraphic)
public:
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    std::string text;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("font", font);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("resizeTextForBestFit", resizeTextForBestFit);
        v("resizeTextMinSize", resizeTextMinSize);
        v("resizeTextMaxSize", resizeTextMaxSize);
        v("alignment", alignment);
        v("alignByGeometry", alignByGeometry);
        v("supportRichText", supportRichText);
        v("horizontalOverflow", horizontalOverflow);
        v("verticalOverflow", verticalOverflow);
        v("lineSpacing", lineSpacing);
        v("text", text);
    }

    // Called by name from authored events: strings as they are, numbers and bools as text.
    void SetTextValue(const Value& value);

    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The lines as they fit the current rect.
    TextLayout Layout() const;
    // The size best fit settles on for the current rect (fontSize without best fit).
    int bestFitSize() const;
    // The text without rich-text tags (when they are enabled).
    std::string plainText() const;

    float GetMinWidth() const override { return 0.0f; }
    float GetPreferredWidth() const override;
    float GetFlexibleWidth() const override { return -1.0f; }
    float GetMinHeight() const override { return 0.0f; }
    float GetPreferredHeight() const override;
    float GetFlexibleHeight() const override { return -1.0f; }
};

}  // namespace engine
