// Registration and destruction reporting of remembered objects.
#include "framework/saves/remember/remember_base.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "framework/saves/save_load_manager.h"

namespace Orvane::Core {

ENGINE_DEFINE_TYPE(RememberBase, "Orvane.Core.RememberBase") {}

namespace {

// Stateless: the scene passed in says where to look, the engine in use is the current one.
struct DormantRegistration {
    DormantRegistration() {
        engine::SceneManager::sceneLoaded().AddListener([](engine::Scene* scene, engine::LoadSceneMode) {
            if (scene) RememberBase::RegisterDormant(*scene);
        });
    }
};
const DormantRegistration DORMANT_REGISTRATION;

}  // namespace

bool RememberBase::IsPlaying() const {
    engine::Engine* engine = engine::Engine::Current();
    return engine && !engine->isQuitting() && !exitingApplication;
}

bool RememberBase::IsSceneUnloading() const {
    engine::GameObject* go = gameObject();
    engine::Scene* scene = go ? go->scene() : nullptr;
    return scene && scene->isUnloading();
}

void RememberBase::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    OnValidate();  // the identity, which Awake would have made
    OnPrepare();
}

void RememberBase::Awake() {
    GlobalID::Awake();
    if (IsPlaying()) Prepare();
}

void RememberBase::Start() { Register(); }

void RememberBase::Register() {
    if (registered_ || IsDestroyed() || !IsPlaying()) return;
    SaveLoadManager* manager = SaveLoadManager::Instance();
    if (!manager) return;
    Prepare();
    // Set first: the record handed over at once may activate the object, whose Start must
    // not register (and load) it a second time.
    registered_ = true;
    manager->Initialize(this, SaveLoadManager::Normal, false);
}

void RememberBase::RegisterDormant(engine::Scene& scene) {
    for (engine::GameObject* go : scene.GetAllGameObjects()) {
        if (go->IsDestroyed() || go->activeInHierarchy()) continue;
        // A copy: a record that activates the object runs callbacks that may add components.
        const std::vector<engine::ObjectPtr<engine::Component>> components = go->components();
        for (const auto& component : components) {
            auto* remember = dynamic_cast<RememberBase*>(component.get());
            // One that woke meanwhile (a parent's record activated it) registers at its Start.
            if (remember && !remember->IsDestroyed() && !remember->hasAwoken()) remember->Register();
        }
    }
}

void RememberBase::OnDestroy() {
    if (!IsPlaying()) return;
    OnDestroyGID();
}

void RememberBase::OnComponentDestroy() {
    const bool dormant = !hasAwoken();
    Super::OnComponentDestroy();
    if (dormant && registered_ && IsPlaying()) OnDestroyGID();
}

void RememberBase::OnDestroyGID() {
    isDestroyed = true;
    // Without an identity there is nothing to key the record by.
    if (gid.empty()) return;
    if (SaveLoadManager* manager = SaveLoadManager::Existing()) manager->OnDestroyIGameSave(this);
}

}  // namespace Orvane::Core
