// The touch-stick service and the characters' seam to it.
#include "framework/input/touch_stick_manager.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/serialization/instantiate.h"
#include "framework/characters/character.h"
#include "framework/characters/touch_stick_input.h"
#include "framework/core/databases.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

// Creates the touch stick, links it to the player and supplies the two functions through which
// character code reads it. Visibility has two drivers: the player's controllable event, and each
// GetDirection call, which sets it again from the current state. The player listener is attached
// at creation and again after every scene load, because the player may have changed.
ENGINE_DEFINE_TYPE(TouchStickManager, "Orvane.Core.TouchStickManager") {}

namespace {

constexpr const char* SCENE_LOAD_KEY = "OnSceneLoad";
constexpr const char* CONTROLLABLE_KEY = "OnChangeIsControllable";

// The player asks through the characters' seam, which this module fills when it is linked.
const bool g_seam = [] {
    Characters::TouchStickInput::inUse = &TouchStickManager::UsesTouchStick;
    // The manager is looked up at each call, since this runs during static initialization; without
    // a manager the direction is zero.
    Characters::TouchStickInput::direction = [](Characters::PlayerCharacter& player) {
        TouchStickManager* manager = TouchStickManager::Instance();
        return manager ? manager->GetDirection(&player) : engine::Vector2{};
    };
    return true;
}();

}  // namespace

bool TouchStickManager::IsMobile() { return engine::Input::touchSupported && !engine::Input::mousePresent; }

void TouchStickManager::OnCreate() {
    engine::GameObject* prefab = nullptr;
    // The template set in the general database wins; the resource path is only the fallback.
    if (DatabaseGeneral* general = DatabaseGeneral::Load()) prefab = general->prefabTouchstick.Get();
    if (!prefab) prefab = engine::Resources::Load<engine::GameObject>(RESOURCE_PATH);
    if (!prefab) {
        // Creation goes on after the error: the listeners are still attached, and the methods
        // below accept an empty stick.
        engine::Debug::LogError(std::string("TouchStickManager: there is no touch stick template at ") + RESOURCE_PATH,
                                this);
    } else if (engine::GameObject* instance = engine::Instantiate(prefab, transform(), false)) {
        touchStick = instance->GetComponentInChildren<TouchStick>(true);
    }
    engine::SceneManager::sceneLoaded().RemoveListener(this, SCENE_LOAD_KEY);
    engine::SceneManager::sceneLoaded().AddListener(
        this, SCENE_LOAD_KEY, [this](engine::Scene*, engine::LoadSceneMode) { UpdatePlayerEvents(); });
    // Covers a player that already exists; later ones are picked up by the scene listener.
    UpdatePlayerEvents();
}

// The listeners capture this object, so they must be gone before it is.
void TouchStickManager::OnDestroy() {
    engine::SceneManager::sceneLoaded().RemoveListener(this, SCENE_LOAD_KEY);
    if (HookPlayer* hook = HookPlayer::Instance())
        if (auto* character = hook->Get<Characters::Character>())
            character->onIsControllable.RemoveListener(this, CONTROLLABLE_KEY);
}

void TouchStickManager::UpdatePlayerEvents() {
    HookPlayer* hook = HookPlayer::Instance();
    Characters::Character* character = hook ? hook->Get<Characters::Character>() : nullptr;
    // With no player in the scene, the next scene load tries again.
    if (!character) return;
    // Removed first, so that it is registered exactly once however often scenes load.
    character->onIsControllable.RemoveListener(this, CONTROLLABLE_KEY);
    character->onIsControllable.AddListener(this, CONTROLLABLE_KEY,
                                            [this](bool value) { OnChangeIsControllable(value); });
}

engine::Vector2 TouchStickManager::GetDirection(Characters::Character* player) {
    TouchStick* stick = touchStick.Get();
    if (player && player->IsControllable()) {
        // Shown before it is read: a hidden stick resets itself when enabled, so no direction from
        // an earlier drag comes back.
        SetVisibility(true);
        return stick ? stick->GetDirection() : engine::Vector2{};
    }
    // Reached for a null player as well as for one that cannot be controlled.
    SetVisibility(false);
    return {};
}

void TouchStickManager::SetVisibility(bool visible) {
    // GetDirection comes here on each call, so the object is only touched when its state really
    // changes.
    if (TouchStick* stick = touchStick.Get())
        if (stick->gameObject()->activeSelf() != visible) stick->gameObject()->SetActive(visible);
}

}  // namespace Orvane::Core
