// Registration and destruction reporting of remembered objects.
#include "framework/saves/remember/remember_base.h"

#include "engine/core/engine.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(RememberBase, "Orvane.Core.RememberBase") {}

bool RememberBase::IsPlaying() const {
    engine::Engine* engine = engine::Engine::Current();
    return engine && !engine->isQuitting() && !exitingApplication;
}

bool RememberBase::IsSceneUnloading() {
    // A single-mode load tears the old scenes down inside the new scene's construction batch;
    // the game's own destroys never run there.
    engine::Engine* engine = engine::Engine::Current();
    return engine && engine->isConstructing();
}

void RememberBase::Start() {
    if (!IsPlaying()) return;
    if (SaveLoadManager* manager = SaveLoadManager::Instance()) manager->Initialize(this, SaveLoadManager::Normal, false);
}

void RememberBase::OnDestroy() {
    if (!IsPlaying()) return;
    OnDestroyGID();
}

void RememberBase::OnDestroyGID() {
    isDestroyed = true;
    // Without an identity there is nothing to key the record by.
    if (gid.empty()) return;
    if (SaveLoadManager* manager = SaveLoadManager::Existing()) manager->OnDestroyIGameSave(this);
}

}  // namespace Orvane::Core
