// Local variables: the register, initialisation, saving and loading.
#include "framework/variables/local_variables.h"

#include "engine/core/engine.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/variables_manager.h"

namespace Orvane::Variables {

// Builds a component's variables by name and enters the component in a static register keyed by
// its global identifier. Start builds before registering for saves, and OnDestroy undoes both
// registrations. Get, GetSaveData and OnLoad go through Initialize, so they also work before
// Start. RequireInit is virtual, which lets ListVariables reuse the register, the save
// registration and the reset with its own storage.
ENGINE_DEFINE_TYPE(LocalVariables, "Orvane.Variables.LocalVariables") {}

namespace {
// Having no current engine also counts as quitting, so teardown code does not reach for services
// that may be gone.
bool Quitting() {
    engine::Engine* engine = engine::Engine::Current();
    return !engine || engine->isQuitting();
}
}  // namespace

Variable* LocalVariables::Get(std::string_view name) {
    Initialize(false);
    return variables.Find(name);
}

// A living component already entered under the same identifier keeps its entry; this one still
// builds its own variables. The register is updated before the build, and on every call, even if
// the variables exist already.
void LocalVariables::Initialize(bool force) {
    auto it = REGISTER.find(GetID());
    // An entry whose component is gone (destroyed while quitting, say) gives way.
    if (it == REGISTER.end()) REGISTER.emplace(GetID(), engine::Ref<LocalVariables>(this));
    else if (!it->second) it->second = engine::Ref<LocalVariables>(this);
    RequireInit(force);
}

void LocalVariables::RequireInit(bool force) {
    if (initalized && !force) return;
    initalized = true;
    variables = VariableDictionary();
    for (const engine::Ref<MBVariable>& reference : references) {
        MBVariable* holder = reference.Get();
        if (!holder) continue;
        // Each variable is a fresh copy, so changes at run time leave the MBVariable untouched and
        // a forced rebuild returns to its starting value.
        variables.Add(std::make_shared<Variable>(holder->variable));
    }
}

void LocalVariables::Start() {
    // Not forced, so values changed before Start survive, whereas a list rebuilds itself here.
    Initialize(false);
    RegisterForSaves();
}

void LocalVariables::OnDestroy() {
    // While quitting, the register entry is left behind as a dead reference, which Initialize
    // replaces if the identifier is used again.
    if (exitingApplication || Quitting()) return;
    // The last record first: making it may initialise, which registers again.
    UnregisterFromSaves();
    auto it = REGISTER.find(GetID());
    // Only a dead entry or this component's own is erased, so another living component with the
    // same identifier stays reachable.
    if (it != REGISTER.end() && (!it->second || it->second.Get() == this)) REGISTER.erase(it);
}

void LocalVariables::RegisterForSaves() {
    // The manager is given this component's address, so the registration has to be withdrawn when
    // the component is destroyed.
    if (auto* manager = Orvane::Core::SaveLoadManager::Instance())
        manager->Initialize(this, Orvane::Core::SaveLoadManager::Normal, false);
}

void LocalVariables::UnregisterFromSaves() {
    if (auto* manager = Orvane::Core::SaveLoadManager::Existing()) manager->OnDestroyIGameSave(this);
}

// ---- saves --------------------------------------------------------------------------------

std::string LocalVariables::GetUniqueName() { return "variables:local:" + GetID(); }

const Orvane::Core::SaveRecordType& LocalVariables::GetSaveDataType() {
    return Orvane::Core::SaveRecordType::Of<DatabaseVariables::Container>();
}

std::shared_ptr<Orvane::Core::SaveRecord> LocalVariables::GetSaveData() {
    Initialize(false);
    auto container = std::make_shared<DatabaseVariables::Container>();
    for (const std::shared_ptr<Variable>& variable : variables.entries())
        if (variable && variable->CanSave() && variable->save) container->variables.emplace_back(variable);
    return container;
}

// The virtual call makes this rebuild a list's elements too. It raises no change events of its
// own, unlike a load.
void LocalVariables::ResetData() { RequireInit(true); }

void LocalVariables::OnLoad(const std::shared_ptr<Orvane::Core::SaveRecord>& record) {
    if (!record) return;
    auto* container = dynamic_cast<DatabaseVariables::Container*>(record.get());
    if (!container)
        throw engine::InvalidCastError("Specified cast is not valid: the record of " + GetUniqueName() +
                                       " is not a DatabaseVariables.Container");
    // Building first gives the stored names something to match; names without a current variable
    // are dropped, not added.
    Initialize(false);
    for (const DatabaseVariables::SharedVariable& stored : container->variables) {
        if (!stored.variable) continue;
        const std::shared_ptr<Variable>* current = variables.FindShared(stored->name);
        if (!current || !*current) continue;
        // The current variable's flags decide, not the stored one's. If the record already holds
        // this very variable, there is nothing to replace and no event is raised.
        if (!(*current)->CanSave() || !(*current)->save || *current == stored.variable) continue;
        const std::string name = stored->name;
        variables.Replace(name, stored.variable);
        VariablesManager::events.OnChangeLocal(gameObject(), name);
    }
}

}  // namespace Orvane::Variables
