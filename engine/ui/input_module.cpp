// The pointer rules shared by mouse and touch: presses, releases, clicks, drags, drops, and
// enter/exit along the hierarchy.
#include "engine/ui/input_module.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace engine {

// Turns the state of one pointer, held in its PointerEventData, into calls on the handlers of
// scene objects. Raycast stores what the pointer is over, and ProcessPress, ProcessMove and
// ProcessRelease work from that stored hit, so it has to be current before they run. A press
// records which objects are to receive the up, click and drag calls, a drag can take the press
// over and cancel the click, and a release sends what remains and clears the records. The data
// lives per pointer id until RemovePointerData or ClearSelection drops it.
ENGINE_DEFINE_TYPE(BaseInputModule, "BaseInputModule") {}
ENGINE_DEFINE_TYPE(PointerInputModule, "PointerInputModule") {}

namespace {

// Two presses count as a multiple click only when the gap between them is strictly below this; it
// is measured from press to press, not from release.
constexpr float DOUBLE_CLICK_TIME = 0.3f;

bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    // Compares squares to avoid a root. With a threshold of 10, moving from (100, 100) to (106,
    // 108) gives 36 + 64 = 100, which just starts the drag.
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

}  // namespace

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

BaseEventData& BaseInputModule::GetBaseEventData() {
    // One event object is created on first use and then reused, so a later call resets the data an
    // earlier caller may still hold by reference.
    if (!baseEventData_) baseEventData_ = std::make_unique<BaseEventData>(eventSystem());
    baseEventData_->Reset();
    return *baseEventData_;
}

RaycastResult BaseInputModule::FindFirstRaycast(const std::vector<RaycastResult>& results) {
    for (const RaycastResult& r : results)
        if (r.gameObject) return r;
    return {};
}

GameObject* BaseInputModule::FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    // The outer walk climbs from a, and the first object also found above b is the nearest shared
    // one. Both walks begin at the objects themselves, so if a is an ancestor of b the result is
    // a.
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

void BaseInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget) {
    GameObject* entered = data.pointerEnter.Get();
    // Without both an old and a new target there are no two chains to compare, so everything still
    // listed as hovered gets an exit. The list is moved out first, so the loop does not run over a
    // list that handlers can change through the event data.
    if (!newEnterTarget || !entered) {
        std::vector<Ref<GameObject>> hovered = std::move(data.hovered);
        data.hovered.clear();
        for (const Ref<GameObject>& h : hovered)
            if (GameObject* go = h.Get()) ExecuteEvents::Execute(go, data, &IPointerExitHandler::OnPointerExit);
        if (!newEnterTarget) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (entered && entered == newEnterTarget) return;

    // Moving from Panel/A/Icon to Panel/B gives Panel as the common root: Icon and A get exits, B
    // gets an enter and Panel gets neither. Without a common root, both chains run to the top of
    // their hierarchies.
    GameObject* commonRoot = FindCommonRoot(entered, newEnterTarget);
    if (entered) {
        // Gather the chain first: exit handlers may re-parent or destroy things.
        std::vector<Ref<GameObject>> chain;
        for (Transform* t = entered->transform(); t; t = t->parent()) {
            if (commonRoot && t == commonRoot->transform()) break;
            chain.emplace_back(t->gameObject());
        }
        for (const Ref<GameObject>& r : chain) {
            if (GameObject* go = r.Get()) ExecuteEvents::Execute(go, data, &IPointerExitHandler::OnPointerExit);
            data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), r), data.hovered.end());
        }
    }
    // Changed between the two rounds: exit handlers still find the old target in pointerEnter,
    // enter handlers find the new one.
    data.pointerEnter = newEnterTarget;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = newEnterTarget->transform(); t && t->gameObject() != commonRoot; t = t->parent())
        chain.emplace_back(t->gameObject());
    for (const Ref<GameObject>& r : chain) {
        GameObject* go = r.Get();
        if (!go) continue;
        ExecuteEvents::Execute(go, data, &IPointerEnterHandler::OnPointerEnter);
        if (std::find(data.hovered.begin(), data.hovered.end(), r) == data.hovered.end()) data.hovered.push_back(r);
    }
}

PointerEventData* PointerInputModule::GetLastPointerEventData(int pointerId) const {
    auto it = pointerData_.find(pointerId);
    return it == pointerData_.end() ? nullptr : it->second.get();
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    PointerEventData* data = GetLastPointerEventData(pointerId);
    // A hit on an object outside the UI does not count, nor does a UI hit before the enter step
    // has recorded a target.
    return data && data->pointerEnter && data->pointerCurrentRaycast.fromUI && data->pointerCurrentRaycast.gameObject;
}

void PointerInputModule::DeactivateModule() { ClearSelection(); }

PointerEventData& PointerInputModule::GetPointerData(int id, bool& created) {
    auto it = pointerData_.find(id);
    created = it == pointerData_.end();
    if (created) {
        // The map owns the data through a pointer, so a returned reference stays valid while other
        // ids are added and ends when this id is removed.
        auto data = std::make_unique<PointerEventData>(eventSystem());
        data->pointerId = id;
        it = pointerData_.emplace(id, std::move(data)).first;
    }
    return *it->second;
}

void PointerInputModule::RemovePointerData(int id) { pointerData_.erase(id); }

void PointerInputModule::ClearSelection() {
    BaseEventData& base = GetBaseEventData();
    // The exits have to go out before the map is cleared, since the hovered lists are lost with
    // it.
    for (auto& [id, data] : pointerData_) HandlePointerExitAndEnter(*data, nullptr);
    pointerData_.clear();
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(nullptr, &base);
}

void PointerInputModule::Raycast(PointerEventData& data) {
    EventSystem* es = eventSystem();
    raycastCache_.clear();
    if (es) es->RaycastAll(data, raycastCache_);
    // The first usable hit wins, so the order in which RaycastAll delivers its results decides.
    // With no event system the list is empty and the stored hit becomes blank.
    data.pointerCurrentRaycast = FindFirstRaycast(raycastCache_);
    raycastCache_.clear();
}

void PointerInputModule::SetPointerPress(PointerEventData& data, GameObject* go) {
    // Setting the same object again must not overwrite lastPress, which the click count needs. A
    // reference that is set but no longer resolves is not taken for an empty one, so it still
    // moves to lastPress and is cleared.
    if (data.pointerPress.Get() == go && (go || !data.pointerPress.IsSet())) return;
    data.lastPress = data.pointerPress;
    data.pointerPress = go;
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    EventSystem* es = eventSystem();
    if (!es) return;
    // Pressing anywhere inside the selected object finds that same handler and keeps the
    // selection. This step only clears; it selects nothing new.
    GameObject* selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (selectHandler != es->currentSelectedGameObject()) es->SetSelectedGameObject(nullptr, &data);
}

void PointerInputModule::ProcessPress(PointerEventData& data) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
    data.eligibleForClick = true;
    data.delta = Vector2::zero;
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Comes before the pointer-down call, so a selection made by a down handler is not cleared
    // again.
    DeselectIfSelectionChanged(currentOverGo, data);

    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IPointerDownHandler::OnPointerDown);
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // An object that handles only clicks still becomes the pressed one, so it gets the up call and
    // can be counted for double clicks.
    if (!newPressed) newPressed = newClick;

    float now = Time::unscaledTime();
    // Must run before SetPointerPress, which replaces lastPress. Presses on one object at 1.0, 1.2
    // and 1.6 count 1, 2 and 1, because the last gap of 0.4 is too long.
    if (newPressed && data.lastPress.Get() == newPressed) {
        data.clickCount = now - data.clickTime < DOUBLE_CLICK_TIME ? data.clickCount + 1 : 1;
    } else {
        data.clickCount = 1;
    }
    SetPointerPress(data, newPressed);
    data.rawPointerPress = currentOverGo;
    data.pointerClick = newClick;
    data.clickTime = now;

    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo);
    // Sent after useDragThreshold was set to true above, so the handler can turn it off for this
    // press.
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute(drag, data, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void PointerInputModule::ProcessRelease(PointerEventData& data, bool leaving) {
    GameObject* currentOverGo = data.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* press = data.pointerPress.Get())
        ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);

    // The up call goes to the pressed object wherever the pointer is now, but a click also needs
    // the handler under the pointer to be the one recorded at the press.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    GameObject* click = data.pointerClick.Get();
    if (click && click == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(click, data, &IPointerClickHandler::OnPointerClick);

    GameObject* drag = data.pointerDrag.Get();
    // The drop goes to what lies under the pointer, and before OnEndDrag, while dragging and
    // pointerDrag are still set.
    if (drag && data.dragging) ExecuteEvents::ExecuteHierarchy(currentOverGo, data, &IDropHandler::OnDrop);

    data.eligibleForClick = false;
    SetPointerPress(data, nullptr);
    data.rawPointerPress.Reset();
    data.pointerClick.Reset();

    // Resolved again because a handler called since the first lookup may have destroyed the
    // dragged object.
    drag = data.pointerDrag.Get();
    if (drag && data.dragging) ExecuteEvents::Execute(drag, data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    data.pointerDrag.Reset();

    if (leaving) {
        // A lifted finger leaves what it was over.
        HandlePointerExitAndEnter(data, nullptr);
    } else if (currentOverGo != data.pointerEnter.Get()) {
        // Leaving everything first makes shared ancestors get an exit and a new enter too, unlike
        // in ProcessMove, where they stay entered.
        HandlePointerExitAndEnter(data, nullptr);
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void PointerInputModule::ProcessMove(PointerEventData& data) {
    HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold) : 10.0f;
    // Once started, a drag goes on even if the pointer returns within the threshold. The starting
    // call sends both OnBeginDrag and OnDrag.
    if (!data.dragging && ShouldStartDrag(data.pressPosition, data.position, threshold, data.useDragThreshold)) {
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
    }
    if (!data.dragging) return;
    GameObject* press = data.pointerPress.Get();
    // If one object is both pressed and dragged, the press is kept and can still end in a click.
    if (press != data.pointerDrag.Get()) {
        // A drag takes the press over: what was pressed is released without a click.
        if (press) ExecuteEvents::Execute(press, data, &IPointerUpHandler::OnPointerUp);
        data.eligibleForClick = false;
        SetPointerPress(data, nullptr);
        data.rawPointerPress.Reset();
    }
    if (GameObject* drag = data.pointerDrag.Get()) ExecuteEvents::Execute(drag, data, &IDragHandler::OnDrag);
}

}  // namespace engine
