// An ordered list of values of one data type with a movable iterator, saved under
// "variables:list:{global id}". Adding and removing raise the list's events.
#pragma once

#include <memory>
#include <vector>

#include "framework/variables/local_variables.h"

namespace Orvane::Variables {

class ListVariables : public LocalVariables {
    ENGINE_OBJECT(ListVariables, LocalVariables)
public:
    enum class Position : int { Index = 0, First = 1, Last = 2, Previous = 3, Current = 4, Next = 5, Random = 6 };

    bool save = true;
    DataType type = DataType::GameObject;
    // The elements, each a whole variable with a generated name. (Hides the dictionary of the
    // base: a list has no names to look up.)
    std::vector<std::shared_ptr<Variable>> variables;

    // Scene files name a component's class with "type", so the element type is authored as
    // "dataType".
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("save", save);
        v("dataType", type);
        v("iterator", iterator_);
    }

    // Fills the list with a copy of each reference's variable, in order.
    void RequireInit(bool force = false) override;
    void Start() override;

    int count() {
        Initialize(false);
        return static_cast<int>(variables.size());
    }

    // None outside 0 .. count-1.
    Variable* Get(int index);
    // Previous and Next move the iterator first.
    Variable* Get(Position position, int index = 0);

    // A new element with the list's type and save flag, inserted at the index clamped into
    // 0 .. count. Throws engine::InvalidCastError when the value does not fit the type.
    void Push(const engine::Value& value, int index);
    void Push(const engine::Value& value, Position position, int index = 0);
    // Nothing outside 0 .. count-1. The event's index is the iterator, not the removed index.
    void Remove(int index);
    void Remove(Position position, int index = 0);

    int iterator() const noexcept { return iterator_; }
    void SetInterator(int value);
    void NextIterator();
    void PrevIterator();

    // ---- IGameSave --------------------------------------------------------------------------
    std::string GetUniqueName() override;
    std::shared_ptr<Orvane::Core::SaveRecord> GetSaveData() override;
    // Replaces every element with the stored ones (each removal and push raising its events);
    // nothing for empty data or when the list does not save.
    void OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) override;

private:
    int iterator_ = 0;
};

}  // namespace Orvane::Variables
