// Input modules turn input into UI events for the event system on their object. The pointer
// module keeps one PointerEventData per pointer id and implements the press, release, click,
// drag, drop, enter and exit rules shared by mouse and touch.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_data.h"

namespace engine {

class EventSystem;

class BaseInputModule : public Behaviour {
    ENGINE_OBJECT(BaseInputModule, Behaviour)
public:
    virtual void Process() = 0;
    virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
    virtual void ActivateModule() {}
    virtual void DeactivateModule() {}
    virtual bool IsPointerOverGameObject(int) const { return false; }

    EventSystem* eventSystem() const;

    // The first hit that names an object.
    static RaycastResult FindFirstRaycast(const std::vector<RaycastResult>& results);
    // The nearest object that both lie under (or are); none when they share no root.
    static GameObject* FindCommonRoot(GameObject* a, GameObject* b);

protected:
    BaseInputModule() = default;
    // Exit to what the pointer left and enter to what it reached, for every object on the way
    // up to the nearest common ancestor, which stays entered.
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnterTarget);
    BaseEventData& GetBaseEventData();

private:
    std::unique_ptr<BaseEventData> baseEventData_;
};

class PointerInputModule : public BaseInputModule {
    ENGINE_OBJECT(PointerInputModule, BaseInputModule)
public:
    static constexpr int MOUSE_LEFT_ID = -1;
    static constexpr int MOUSE_RIGHT_ID = -2;
    static constexpr int MOUSE_MIDDLE_ID = -3;

    // The data of that pointer's last event; none when the module has seen none (a lifted
    // finger's data is dropped).
    PointerEventData* GetLastPointerEventData(int pointerId) const;
    // True when the pointer's current hit came from UI.
    bool IsPointerOverGameObject(int pointerId) const override;

    void DeactivateModule() override;

protected:
    PointerInputModule() = default;

    PointerEventData& GetPointerData(int id, bool& created);
    void RemovePointerData(int id);
    void ClearSelection();

    // Press and release rules; `currentOverGo` is what the pointer is over now.
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data, bool leaving);
    void ProcessMove(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    void Raycast(PointerEventData& data);
    static void SetPointerPress(PointerEventData& data, GameObject* go);

    std::vector<RaycastResult> raycastCache_;

private:
    std::map<int, std::unique_ptr<PointerEventData>> pointerData_;
};

}  // namespace engine
