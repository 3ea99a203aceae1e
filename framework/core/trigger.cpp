// Triggers: the platform igniter rule, the distance test and the run of the items.
#include "framework/core/trigger.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/math/vector3.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/serialization/instantiate.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(Trigger, "Orvane.Core.Trigger") {
    type.Method("Execute", static_cast<void (Trigger::*)()>(&Trigger::Execute));
}

namespace {

// A template object lives in no scene of the game (the engine keeps templates in a store).
bool IsTemplate(const engine::GameObject* go) {
    const engine::Scene* scene = go->scene();
    return !scene || scene->isTemplateStore() || scene->name().empty();
}

// A copy of the template's object at the trigger, and the copy's counterpart of `component`.
template <class C> C* CopyOfTemplate(C* component, const engine::Transform* at) {
    engine::GameObject* original = component->gameObject();
    std::vector<C*> all = original->template GetComponents<C>();
    size_t index = static_cast<size_t>(std::find(all.begin(), all.end(), component) - all.begin());
    engine::GameObject* copy = engine::Instantiate(original, at->position(), at->rotation());
    if (!copy) return nullptr;
    std::vector<C*> copies = copy->template GetComponents<C>();
    return index < copies.size() ? copies[index] : nullptr;
}

std::vector<void (*)()>& AwakeServices() {
    static std::vector<void (*)()> services;
    return services;
}

}  // namespace

void Trigger::AddAwakeService(void (*wake)()) {
    std::vector<void (*)()>& services = AwakeServices();
    if (std::find(services.begin(), services.end(), wake) == services.end()) services.push_back(wake);
}

void Trigger::Awake() {
    for (void (*wake)() : AwakeServices()) wake();
    PrepareIgniters();

    // An item whose option does not match what it holds never runs: say so once.
    for (size_t n = 0; n < items.size(); ++n) {
        const Item& item = items[n];
        bool wantsConditions = item.option == Item::ItemOpts::Conditions;
        bool hasConditions = static_cast<bool>(item.conditions), hasActions = static_cast<bool>(item.actions);
        if (wantsConditions ? hasConditions : hasActions) continue;
        std::string holds = (wantsConditions ? hasActions : hasConditions)
                                ? std::string(" but holds ") + (wantsConditions ? "actions" : "conditions") +
                                      " (set \"option\": " + (wantsConditions ? "1" : "0") + ")"
                                : std::string(" and holds nothing");
        engine::Debug::LogWarning("Trigger '" + gameObject()->name + "': item " + std::to_string(n) + " runs its " +
                                      (wantsConditions ? "conditions" : "actions") + holds + ", so it is skipped",
                                  this);
    }
}

bool Trigger::PrepareIgniters() {
    if (ignitersPrepared_) return false;
    ignitersPrepared_ = true;
    // Scene files list igniters without an authoring tool to set them up.
    for (auto& [key, igniter] : igniters)
        if (Igniter* ig = igniter.Get(); ig && !ig->trigger) ig->Setup(this);

    auto live = [this](int key) -> Igniter* {
        engine::Ref<Igniter> found;
        return igniters.TryGetValue(key, found) ? found.Get() : nullptr;
    };
    Igniter* chosen = live(static_cast<int>(RUNNING_PLATFORM));
    if (!chosen) chosen = live(ALL_PLATFORMS_KEY);
    if (!chosen) {
        auto* start = gameObject()->AddComponent<IgniterStart>();
        if (!start) return true;
        start->Setup(this);
        igniters.Set(ALL_PLATFORMS_KEY, engine::Ref<Igniter>(start));
        chosen = start;
    }
    // Components of scene files start enabled: only the chosen igniter may fire.
    for (auto& [key, igniter] : igniters)
        if (Igniter* ig = igniter.Get(); ig && ig != chosen) ig->SetEnabled(false);
    chosen->SetEnabled(true);
    return true;
}

void Trigger::Execute() { Execute(gameObject(), Igniter::NO_OBJECT); }

void Trigger::Execute(engine::GameObject* target, const std::vector<engine::Value>& parameters) {
    if (minDistance)
        if (HookPlayer* player = HookPlayer::Instance()) {
            float distance = engine::Vector3::Distance(player->transform()->position(), transform()->position());
            if (distance > minDistanceToPlayer) return;
        }
    onExecute.Invoke(target);
    // By index: an item's run may change the list.
    for (size_t n = 0; n < items.size(); ++n) {
        Item item = items[n];
        if (item.option == Item::ItemOpts::Conditions) {
            Conditions* conditions = item.conditions.Get();
            if (!conditions) continue;
            if (IsTemplate(conditions->gameObject())) conditions = CopyOfTemplate(conditions, transform());
            if (conditions) conditions->Interact(target, parameters);
        } else if (item.option == Item::ItemOpts::Actions) {
            Actions* actions = item.actions.Get();
            if (!actions) continue;
            if (!IsTemplate(actions->gameObject())) {
                actions->Execute(target, parameters);
                continue;
            }
            // A copy per firing: it goes when its run ends, or at once when the run did not start.
            actions = CopyOfTemplate(actions, transform());
            if (!actions) continue;
            actions->destroyAfterFinishing = true;
            engine::Ref<engine::GameObject> copy(actions->gameObject());
            actions->Execute(target, parameters);
            IActionsList* list = actions->actionsList.Get();
            if (copy && (!list || !list->isExecuting)) engine::Object::Destroy(copy.Get());
        }
    }
}

}  // namespace Orvane::Core
