// The save actions.
#include "framework/saves/remember/save_actions.h"

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(ActionSaveGame, "Orvane.Core.ActionSaveGame") {}
ENGINE_DEFINE_TYPE(ActionLoadGame, "Orvane.Core.ActionLoadGame") {}
ENGINE_DEFINE_TYPE(ActionLoadLastGame, "Orvane.Core.ActionLoadLastGame") {}
ENGINE_DEFINE_TYPE(ActionDeleteProfile, "Orvane.Core.ActionDeleteProfile") {}
ENGINE_DEFINE_TYPE(ActionCurrentProfile, "Orvane.Core.ActionCurrentProfile") {}

namespace {

// The callback may outlive the action's scene (a load that restores scenes replaces it), so
// it holds the action's memory rather than its address.
template <class A> SaveLoadManager::LoadCallback SetComplete(A* action) {
    return [self = engine::ObjectPtr<A>(action)] { self->complete = true; };
}

// Until the load calls back, or until its manager is gone and nobody will.
engine::WaitUntil WaitForLoad(bool& complete, engine::Ref<SaveLoadManager> manager) {
    return engine::WaitUntil{[&complete, manager] { return complete || !manager; }};
}

}  // namespace

// ---- ActionSaveGame -----------------------------------------------------------------------

engine::Routine ActionSaveGame::Execute(engine::GameObject*, const ActionArray&, int) {
    if (SaveLoadManager* manager = SaveLoadManager::Instance())
        manager->Save(useCurrentProfile ? manager->GetCurrentProfile() : selectProfile);
    co_yield nullptr;
    co_yield 0;
}

// ---- ActionLoadGame -----------------------------------------------------------------------

engine::Routine ActionLoadGame::Execute(engine::GameObject*, const ActionArray&, int) {
    // The wait reads `complete` after the load may have taken this action's scene away.
    const engine::ObjectPtr<ActionLoadGame> self(this);
    complete = false;
    engine::Ref<SaveLoadManager> manager(SaveLoadManager::Instance());
    if (SaveLoadManager* m = manager.Get()) {
        // A damaged record is reported and skipped: a scripted load must not stop half-way
        // and leave its list waiting for ever.
        m->Load(useCurrentProfile ? m->GetCurrentProfile() : selectProfile, SetComplete(this),
                SaveLoadManager::OnBadRecord::LogAndSkip);
        co_yield WaitForLoad(complete, manager);
    }
    co_yield 0;
}

// ---- ActionLoadLastGame -------------------------------------------------------------------

bool ActionLoadLastGame::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    SaveLoadManager* manager = SaveLoadManager::Instance();
    if (manager && manager->savesData && manager->savesData->GetLastSave() >= 0) return false;
    // Cleared as the routine would: this run has not loaded anything.
    complete = false;
    return true;
}

engine::Routine ActionLoadLastGame::Execute(engine::GameObject*, const ActionArray&, int) {
    const engine::ObjectPtr<ActionLoadLastGame> self(this);
    complete = false;
    engine::Ref<SaveLoadManager> manager(SaveLoadManager::Instance());
    if (SaveLoadManager* m = manager.Get()) {
        m->LoadLast(SetComplete(this), SaveLoadManager::OnBadRecord::LogAndSkip);
        // LoadLast starts nothing (and never calls back) when no profile was saved.
        if (m->IsLoading() || complete) co_yield WaitForLoad(complete, manager);
    }
    co_yield 0;
}

// ---- profiles -----------------------------------------------------------------------------

bool ActionDeleteProfile::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) manager->DeleteProfile(profile);
    return true;
}

bool ActionCurrentProfile::InstantExecute(engine::GameObject*, const ActionArray&, int) {
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) manager->SetCurrentProfile(profile);
    return true;
}

}  // namespace Orvane::Core
