// List variables: positions, the iterator, adding and removing elements, saving and loading.
#include "framework/variables/list_variables.h"

#include <algorithm>

#include "engine/core/random.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Keeps an ordered vector of variables that are reached by index or by a position relative to a
// movable iterator. The Position overloads turn a position into an index and hand it to the index
// overloads, which do the range handling and raise the events. Access to elements first goes
// through Initialize, inherited from LocalVariables, which registers the component and calls this
// class's RequireInit. Loading reuses Remove and Push, so listeners see a load as a series of
// ordinary changes.
ENGINE_DEFINE_TYPE(ListVariables, "Orvane.Variables.ListVariables") {}

namespace {
// Strips the hyphens from a new identifier, so "1a-2b-3c" would become "1a2b3c". The list itself
// finds elements by position and never by this name.
std::string NewElementName() {
    std::string id = Orvane::Core::GlobalID::NewID();
    std::erase(id, '-');
    return id;
}
}  // namespace

// A forced rebuild discards pushed elements and restores the references' values, but leaves
// iterator_ where it was. References that no longer resolve are skipped, so indices count only the
// holders found.
void ListVariables::RequireInit(bool force) {
    if (initalized && !force) return;
    initalized = true;
    variables.clear();
    for (const engine::Ref<MBVariable>& reference : references)
        if (MBVariable* holder = reference.Get()) variables.push_back(std::make_shared<Variable>(holder->variable));
}

void ListVariables::Start() {
    // A list is always rebuilt from its references, whatever was done to it before.
    Initialize(true);
    // Registration follows the rebuild because the save manager may deliver a record at once;
    // rebuilding afterwards would wipe the loaded elements.
    RegisterForSaves();
}

Variable* ListVariables::Get(int index) {
    Initialize(false);
    if (index < 0 || index >= static_cast<int>(variables.size())) return nullptr;
    return variables[static_cast<size_t>(index)].get();
}

// Previous and Next wrap round: with three elements and the iterator at 2, Next moves it to 0 and
// returns the first. On an empty list, Last asks for index -1 and gets null from the range check.
Variable* ListVariables::Get(Position position, int index) {
    Initialize(false);
    const int n = static_cast<int>(variables.size());
    switch (position) {
        case Position::Index: return Get(index);
        case Position::First: return Get(0);
        case Position::Last: return Get(n - 1);
        case Position::Previous: PrevIterator(); return Get(iterator_);
        case Position::Current: return Get(iterator_);
        case Position::Next: NextIterator(); return Get(iterator_);
        case Position::Random: return Get(engine::Random::Range(0, n));
    }
    // Reached only when position holds a number outside the enum.
    return nullptr;
}

void ListVariables::Push(const engine::Value& value, int index) {
    Initialize(false);
    // The element is made before the vector changes, so a value that does not fit the type throws
    // while the list is still intact.
    auto element = std::make_shared<Variable>(NewElementName(), type, value, save);
    // With three elements, index 7 becomes 3 and appends, while -1 becomes 0 and inserts at the
    // front. The event reports this clamped index.
    index = std::clamp(index, 0, static_cast<int>(variables.size()));
    variables.insert(variables.begin() + index, element);
    VariablesManager::events.OnListAdd(gameObject(), index, value);
}

// Unlike Get, pushing leaves the iterator alone. With the iterator at 1 in a, b, c, pushing x at
// Current gives a, x, b, c and at Next gives a, b, x, c.
void ListVariables::Push(const engine::Value& value, Position position, int index) {
    Initialize(false);
    const int n = static_cast<int>(variables.size());
    switch (position) {
        case Position::Index: Push(value, index); return;
        case Position::First: Push(value, 0); return;
        case Position::Last: Push(value, n); return;
        case Position::Previous: Push(value, iterator_ - 1); return;
        case Position::Current: Push(value, iterator_); return;
        case Position::Next: Push(value, iterator_ + 1); return;
        case Position::Random: Push(value, engine::Random::Range(0, n)); return;
    }
}

void ListVariables::Remove(int index) {
    Initialize(false);
    if (index < 0 || index >= static_cast<int>(variables.size())) return;
    // The value is taken before the erase because the event needs it after the element has left
    // the list.
    const engine::Value previous = variables[static_cast<size_t>(index)]->Get();
    variables.erase(variables.begin() + index);
    VariablesManager::events.OnListRemove(gameObject(), iterator_, previous);
}

// Previous and Next do not wrap here: with the iterator at 0, Previous asks for index -1 and
// removes nothing.
void ListVariables::Remove(Position position, int index) {
    Initialize(false);
    const int n = static_cast<int>(variables.size());
    switch (position) {
        case Position::Index: Remove(index); return;
        case Position::First: Remove(0); return;
        case Position::Last: Remove(n - 1); return;
        case Position::Previous: Remove(iterator_ - 1); return;
        case Position::Current: Remove(iterator_); return;
        case Position::Next: Remove(iterator_ + 1); return;
        case Position::Random: Remove(engine::Random::Range(0, n)); return;
    }
}

// The iterator operations leave the list as it is: they may run before it is built.
void ListVariables::SetInterator(int value) {
    const int n = static_cast<int>(variables.size());
    iterator_ = n == 0 ? 0 : std::clamp(value, 0, n - 1);
}

// The size is compared after the step, so an empty list also ends at 0: the iterator goes from 0
// to 1, then back to 0.
void ListVariables::NextIterator() {
    ++iterator_;
    if (iterator_ >= static_cast<int>(variables.size())) iterator_ = 0;
}

// From 0 in a list of three the step gives -1 and wraps to 2. The max keeps an empty list at 0
// instead of -1.
void ListVariables::PrevIterator() {
    --iterator_;
    if (iterator_ < 0) iterator_ = std::max(0, static_cast<int>(variables.size()) - 1);
}

// ---- saves --------------------------------------------------------------------------------

std::string ListVariables::GetUniqueName() { return "variables:list:" + GetID(); }

std::shared_ptr<Orvane::Core::SaveRecord> ListVariables::GetSaveData() {
    Initialize(false);
    auto container = std::make_shared<DatabaseVariables::Container>();
    // A list that does not save still returns a container, only an empty one. The list's own flag
    // decides for all elements; the save flags of the single variables are not consulted.
    if (!save) return container;
    for (const std::shared_ptr<Variable>& element : variables)
        if (element && element->CanSave()) container->variables.emplace_back(element);
    return container;
}

void ListVariables::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    if (!record || !save) return;
    auto* container = dynamic_cast<DatabaseVariables::Container*>(record.get());
    if (!container)
        throw engine::InvalidCastError("Specified cast is not valid: the record of " + GetUniqueName() +
                                       " is not a DatabaseVariables.Container");
    // The stored elements are read before the list changes: the record may be this list's own.
    std::vector<engine::Value> values;
    values.reserve(container->variables.size());
    for (const DatabaseVariables::SharedVariable& stored : container->variables)
        values.push_back(stored.variable ? stored->Get() : engine::Value());
    // The list must be built before the emptiness test. An unbuilt list looks empty, so the
    // removal loop would be skipped and the first Push would then build the references' elements
    // among the loaded ones.
    Initialize(false);
    while (!variables.empty()) Remove(Position::First);
    for (size_t i = 0; i < values.size(); ++i) Push(values[i], static_cast<int>(i));
}

}  // namespace Orvane::Variables
