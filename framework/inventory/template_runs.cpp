// Running the copies of template action lists.
#include "framework/inventory/template_runs.h"

#include "engine/core/debug.h"
#include "engine/serialization/instantiate.h"
#include "framework/core/actions.h"

namespace Orvane::Inventory {

// Runs an item's or recipe's action list by executing a copy of its object, so isExecuting of the
// list passed in tells about that object and not about its copies.
bool IsListRunning(const Orvane::Core::IActionsList* list) { return list && list->isExecuting; }

void RunListCopy(Orvane::Core::IActionsList* list, engine::Vector3 position, engine::Quaternion rotation,
                 engine::GameObject* target, bool withTarget) {
    if (!list || !list->gameObject()) return;
    engine::GameObject* copy = engine::Instantiate(list->gameObject(), position, rotation);
    if (!copy) return;
    auto* actions = copy->GetComponent<Orvane::Core::Actions>();
    if (!actions) {
        engine::Debug::LogWarning("The object of an item's action list has no Actions component: nothing to run",
                                  list->gameObject());
        engine::Object::Destroy(copy);
        return;
    }
    // Set before Execute, since a list could already finish inside that call.
    actions->destroyAfterFinishing = true;
    // A null target with `withTarget` set still takes this overload; the flag, not the pointer,
    // decides.
    if (withTarget) actions->Execute(target, {});
    else actions->Execute();
}

}  // namespace Orvane::Inventory
