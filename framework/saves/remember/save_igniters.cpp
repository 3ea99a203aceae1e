// The save and load igniters: listeners on the manager's onSave and onLoad.
#include "framework/saves/remember/save_igniters.h"

#include "framework/saves/save_load_manager.h"

namespace Orvane::Core {

// Connects triggers to the manager's save and load events: each igniter subscribes in Start and
// unsubscribes in OnDestroy. Save invokes onSave before it gathers any record, while onLoad comes
// after the participants have been fed.
ENGINE_DEFINE_TYPE(IgniterOnSave, "Orvane.Core.IgniterOnSave") {}
ENGINE_DEFINE_TYPE(IgniterOnLoad, "Orvane.Core.IgniterOnLoad") {}

namespace {
constexpr const char* LISTENER_KEY = "Igniter";
}  // namespace

void IgniterOnSave::Start() {
    // The lambda holds a bare this, so OnDestroy has to remove it, using the same owner and key.
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        manager->onSave.AddListener(this, LISTENER_KEY, [this](int) { ExecuteTrigger(gameObject()); });
}

void IgniterOnSave::OnDestroy() {
    // At application exit the listener is left in place and the manager is not looked up.
    if (isExitingApplication) return;
    if (SaveLoadManager* manager = SaveLoadManager::Existing()) manager->onSave.RemoveListener(this, LISTENER_KEY);
}

void IgniterOnLoad::Start() {
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        manager->onLoad.AddListener(this, LISTENER_KEY, [this](int) { ExecuteTrigger(gameObject()); });
}

void IgniterOnLoad::OnDestroy() {
    if (isExitingApplication) return;
    if (SaveLoadManager* manager = SaveLoadManager::Existing()) manager->onLoad.RemoveListener(this, LISTENER_KEY);
}

}  // namespace Orvane::Core
