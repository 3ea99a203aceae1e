// A choice among options: the caption shows the chosen option; a click opens a list made from
// the template (an inactive rect holding one Toggle as the item, with itemText / itemImage
// inside it), one item per option, over a full-screen blocker that closes it. Choosing an item
// sets the value and closes the list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
    ENGINE_OBJECT(Dropdown, Selectable)
public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;

        template <class V> void Reflect(V& v) {
            v("text", text);
            v("image", image);
        }
    };

    static constexpr int LIST_SORTING_ORDER = 30000;

    Ref<RectTransform> templateRect;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Ref<Text> itemText;
    Ref<Image> itemImage;
    std::vector<OptionData> options;
    Event<int> onValueChanged;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("template", templateRect);
        v("captionText", captionText);
        v("captionImage", captionImage);
        v("itemText", itemText);
        v("itemImage", itemImage);
        v("value", value_);
        v("options", options);
        v("onValueChanged", onValueChanged);
    }

    void Start() override;
    void OnDisable() override;

    int value() const noexcept { return value_; }
    // Clamped to the options; the caption follows; onValueChanged fires when it changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void RefreshShownValue();

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    void ClearOptions();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_); }
    // The item toggles of the open list, in option order.
    std::vector<Toggle*> items() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

private:
    void Set(int value, bool sendCallback);
    void OnSelectItem(int index);

    int value_ = 0;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
    std::vector<Ref<Toggle>> items_;
};

}  // namespace engine
