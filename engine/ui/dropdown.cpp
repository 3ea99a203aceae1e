// Dropdowns: the caption and the list built from the template.
#include "engine/ui/dropdown.h"

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

// Keeps a clamped index into the options and mirrors it in the caption, and builds a temporary
// list of toggles on demand. Show clones the template, makes one row per option and puts a
// click-catching blocker beneath it; a row's toggle leads through OnSelectItem to Set and then
// Hide. The references to the list and blocker are the open state, so Hide must reset both.
// Template parts are never edited directly: Counterpart finds the matching part in each clone.
ENGINE_DEFINE_TYPE(Dropdown, "Dropdown") {
    type.Method("set_value", &Dropdown::SetValue);
    type.Method("Show", &Dropdown::Show);
    type.Method("Hide", &Dropdown::Hide);
    type.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
}

namespace {

constexpr const char* LISTENER_KEY = "Dropdown";

// The path of `t` below `root` ("" for root itself); false when it is not below.
bool PathBelow(const Transform* root, const Transform* t, std::string& path) {
    // Built from the leaf upwards: for Viewport/Content/Item below the root it grows as "Item",
    // "Content/Item", "Viewport/Content/Item". The root's own name is left out, so renaming a
    // clone does not break the lookup.
    path.clear();
    for (; t && t != root; t = t->parent()) path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    return t == root;
}

// Maps a component in the original tree to the one at the same name path in its copy. Only names
// identify the way, so siblings on that path need distinct names. Gives null when the original is
// unset or lies outside the root.
template <class T> T* Counterpart(const Transform* originalRoot, Transform* copyRoot, T* original) {
    if (!original || !copyRoot) return nullptr;
    std::string path;
    if (!PathBelow(originalRoot, original->transform(), path)) return nullptr;
    Transform* t = path.empty() ? copyRoot : copyRoot->Find(path);
    return t ? t->gameObject()->template GetComponent<T>() : nullptr;
}

}  // namespace

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so it would stay and keep
    // catching clicks if it were not removed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Set(int v, bool sendCallback) {
    // With 3 options, 7 becomes 2 and -1 becomes 0. With no options the value is 0.
    int clamped = options.empty() ? 0 : Mathf::Clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) {
        // The caption is refreshed even when the index is unchanged, since the option's text or
        // image may have been edited. No event is sent in this case.
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    if (sendCallback) onValueChanged.Invoke(value_);
}

// The range check matters because value_ can be loaded or the options edited without passing
// through Set. An index with no option blanks the caption, and an image without a sprite is
// disabled.
void Dropdown::RefreshShownValue() {
    const OptionData* data =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* caption = captionText.Get()) caption->text = data ? data->text : "";
    if (Image* img = captionImage.Get()) {
        img->sprite = data ? data->image : Ref<Sprite>();
        img->SetEnabled(img->sprite.Get() != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Reset directly, so onValueChanged does not fire.
    value_ = 0;
    RefreshShownValue();
}

std::vector<Toggle*> Dropdown::items() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : items_)
        if (Toggle* p = t.Get()) out.push_back(p);
    return out;
}

void Dropdown::Show() {
    // A second list is never opened over the first. The checks that follow all come before
    // anything is created, so a failed one leaves no objects behind.
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    RectTransform* tmpl = templateRect.Get();
    if (!tmpl) {
        Debug::LogError(
            "The dropdown template is not assigned: set its \"template\" to an inactive rect holding the list.", this);
        return;
    }
    Toggle* itemTemplate = tmpl->gameObject()->GetComponentInChildren<Toggle>(true);
    // The item must sit below the template root: rows are added to the item's parent, which has to
    // be inside the list for them to be destroyed with it.
    if (!itemTemplate || itemTemplate->gameObject() == tmpl->gameObject()) {
        Debug::LogError("The dropdown template is not valid: it needs a child object with a Toggle as the item.", this);
        return;
    }
    Canvas* canvas = FindCanvas(gameObject());
    if (!canvas) {
        Debug::LogError("A dropdown needs to be under a canvas to show its list.", this);
        return;
    }
    Canvas* root = canvas->rootCanvas();

    // The blocker covers the screen under the list, so that a click beside the list closes it.
    GameObject* blocker = GameObject::Create("Blocker");
    blocker->transform()->SetParent(root->transform(), false);
    blocker->layer = gameObject()->layer;
    RectTransform* brt = RequireRectTransform(blocker);
    // Anchors at opposite corners with no extra size stretch the blocker over the whole root
    // canvas.
    brt->anchorMin = Vector2::zero;
    brt->anchorMax = Vector2::one;
    brt->sizeDelta = Vector2::zero;
    auto* bcanvas = blocker->AddComponent<Canvas>();
    bcanvas->overrideSorting = true;
    // One below the list, 29999 against 30000, so rows stay clickable while clicks elsewhere reach
    // the blocker.
    bcanvas->sortingOrder = LIST_SORTING_ORDER - 1;
    blocker->AddComponent<GraphicRaycaster>();
    // Fully transparent, but still a graphic for the raycaster to hit.
    blocker->AddComponent<Image>()->color = Color::clear;
    blocker->AddComponent<Button>()->onClick.AddListener(this, LISTENER_KEY, [this] { Hide(); });
    blocker_ = blocker;

    GameObject* list = Instantiate(tmpl->gameObject(), tmpl->transform()->parent(), false);
    list->name = "Dropdown List";
    list->SetActive(true);
    Canvas* lcanvas = list->GetComponent<Canvas>();
    if (!lcanvas) lcanvas = list->AddComponent<Canvas>();
    lcanvas->overrideSorting = true;
    lcanvas->sortingOrder = LIST_SORTING_ORDER;
    if (!list->GetComponent<GraphicRaycaster>()) list->AddComponent<GraphicRaycaster>();
    list_ = list;

    // The clone's own item serves as the pattern for the rows, so the template itself stays
    // untouched.
    Toggle* itemCopy = Counterpart(tmpl->transform(), list->transform(), itemTemplate);
    if (!itemCopy) return;
    RectTransform* itemRect = itemCopy->GetComponent<RectTransform>();
    float itemHeight = itemRect ? itemRect->rect().height : 0.0f;
    Vector2 start = itemRect ? itemRect->anchoredPosition : Vector2::zero;
    items_.clear();
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* go = Instantiate(itemCopy->gameObject(), itemCopy->transform()->parent(), false);
        go->name = "Item " + std::to_string(i) + ": " + options[i].text;
        go->SetActive(true);
        Toggle* t = go->GetComponent<Toggle>();
        // itemText points into the template, so its path is taken from the template's item and
        // followed in this row.
        if (Text* label = Counterpart(itemTemplate->transform(), go->transform(), itemText.Get()))
            label->text = options[i].text;
        if (Image* img = Counterpart(itemTemplate->transform(), go->transform(), itemImage.Get())) {
            img->sprite = options[i].image;
            img->SetEnabled(img->sprite.Get() != nullptr);
        }
        // Rows run downwards from the item's position: with a start y of -10 and a height of 20,
        // row 2 lands at -50.
        if (RectTransform* rt = go->GetComponent<RectTransform>())
            rt->anchoredPosition = start - Vector2(0.0f, itemHeight * static_cast<float>(i));
        if (!t) continue;
        // Set silently and before the listener is added, so marking the current row does not count
        // as a choice.
        t->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        int index = static_cast<int>(i);
        // The new toggle state is ignored, so clicking the current row, which switches it off,
        // still closes the list.
        t->onValueChanged.AddListener(this, LISTENER_KEY, [this, index](bool) { OnSelectItem(index); });
        items_.emplace_back(t);
    }
    // The rows' parent is made exactly as tall as its rows: 5 options of height 20 give 100.
    if (RectTransform* content = itemRect ? itemRect->parentRect() : nullptr)
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                           itemHeight * static_cast<float>(options.size()));
    // The pattern row is hidden once the copies are made, leaving one visible row per option.
    itemCopy->gameObject()->SetActive(false);
}

// Does nothing harmful when no list is open. Resetting the references makes IsExpanded false at
// once, so Show can run again.
void Dropdown::Hide() {
    items_.clear();
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->Get()) {
            go->SetActive(false);
            Object::Destroy(go);
        }
        r->Reset();
    }
}

// The value is set first, so onValueChanged listeners run while the list is still open.
void Dropdown::OnSelectItem(int index) {
    // The list is rebuilt on every show, so the chosen item's own flag does not matter.
    SetValue(index);
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerEventData::InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

}  // namespace engine
