// Resolving the character selector, with its per-invoker cache.
#include "framework/catalogue/target_character.h"

#include "engine/core/format.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"
#include "framework/core/hooks.h"

namespace Orvane::Core {

namespace {

// Active objects only, as a search of the children is everywhere else.
engine::Component* InChildren(engine::GameObject* go, const engine::TypeInfo& type) {
    // An inactive object ends the search for its whole branch, since its children are not visited
    // either.
    if (!go->activeInHierarchy()) return nullptr;
    if (engine::Component* c = go->GetComponent(type)) return c;
    // Goes depth first in child order, so a character deep under the first child is found before
    // one directly on the second.
    for (engine::Transform* child : go->transform()->children())
        if (engine::Component* c = InChildren(child->gameObject(), type)) return c;
    return nullptr;
}

engine::Component* InParents(engine::GameObject* go, const engine::TypeInfo& type) {
    // Starts at the object itself and does not ask whether it is active.
    for (engine::Transform* t = go->transform(); t; t = t->parent())
        if (engine::Component* c = t->gameObject()->GetComponent(type)) return c;
    return nullptr;
}

}  // namespace

// Looked up on each call rather than kept, so a change to the type name takes effect on the next
// call.
const engine::TypeInfo* TargetCharacter::CharacterType() { return engine::TypeRegistry::Find(CHARACTER_TYPE_NAME); }

engine::Component* TargetCharacter::FindCharacter(engine::GameObject* on) {
    const engine::TypeInfo* type = CharacterType();
    if (!type || !engine::IsAlive(on)) return nullptr;
    if (engine::Component* c = InChildren(on, *type)) return c;
    // Because this walk includes the object itself, an inactive object's own character is still
    // found here, while one on its children is not.
    return InParents(on, *type);
}

// Replaces the whole cache, even with null. The invoker id goes back to 0 so that a character
// found through another target is not taken for the invoker's; the Invoker case sets it again
// afterwards.
engine::Component* TargetCharacter::Remember(engine::Component* found) {
    cacheCharacter = found;
    cacheInstanceID = found ? found->GetInstanceID() : 0;
    cacheCharacterID = 0;
    return found;
}

// A case either returns a new result through Remember, or breaks and leaves the cache as it was,
// to be returned at the end. Only the Invoker case uses the cache to skip a search.
engine::Component* TargetCharacter::GetCharacter(engine::GameObject* invoker) {
    switch (target) {
        case Target::Player: {
            HookPlayer* hook = HookPlayer::Instance();
            if (!hook) break;
            const engine::TypeInfo* type = CharacterType();
            // A player without a character clears the cache and gives null, unlike a missing hook,
            // which keeps the previous result.
            return Remember(type ? hook->gameObject()->GetComponent(*type) : nullptr);
        }
        case Target::Invoker: {
            if (!engine::IsAlive(invoker)) return Remember(nullptr);
            engine::Component* cached = cacheCharacter.Get();
            // The cached character must still resolve and belong to this invoker. A null result
            // never passes, so an invoker without a character is searched again on each call.
            if (cached && cacheCharacterID == invoker->GetInstanceID()) return cached;
            engine::Component* found = Remember(FindCharacter(invoker));
            // Must follow Remember, which resets this id; set earlier, it would be lost and every
            // call would search again.
            cacheCharacterID = invoker->GetInstanceID();
            return found;
        }
        case Target::Character: {
            engine::Component* set = character.Get();
            const engine::TypeInfo* type = CharacterType();
            // A component of another type counts as unset.
            if (set && type && set->GetType().IsA(*type)) return Remember(set);
            break;
        }
        case Target::LocalVariable:
        case Target::GlobalVariable:
        case Target::ListVariable: {
            engine::Value value = target == Target::LocalVariable    ? local.Get(invoker)
                                  : target == Target::GlobalVariable ? global.Get(invoker)
                                                                     : list.Get(invoker);
            // An object without a character gives null and clears the cache; a value that holds no
            // object, such as a number, keeps the previous character.
            if (engine::GameObject* holder = detail::ObjectInValue(value)) return Remember(FindCharacter(holder));
            break;
        }
    }
    return cacheCharacter.Get();
}

// Only targets that read a variable have something to listen to. A change invokes this selector's
// own eventChangeVariable, and starting twice for the same source adds no second subscription.
void TargetCharacter::StartListeningVariableChanges(engine::GameObject* invoker) {
    switch (target) {
        case Target::LocalVariable:
            listener_.ListenLocal(local.GetGameObject(invoker), local.name, &eventChangeVariable);
            break;
        case Target::ListVariable: listener_.ListenList(list.GetGameObject(invoker), &eventChangeVariable); break;
        case Target::GlobalVariable: listener_.ListenGlobal(global.name, &eventChangeVariable); break;
        default: break;
    }
}

// Resolves the source afresh and removes the subscription recorded for it, so the target, the
// names and the resolved object need to be those in force when listening started.
void TargetCharacter::StopListeningVariableChanges(engine::GameObject* invoker) {
    switch (target) {
        case Target::LocalVariable: listener_.StopLocal(local.GetGameObject(invoker), local.name); break;
        case Target::ListVariable: listener_.StopList(list.GetGameObject(invoker)); break;
        case Target::GlobalVariable: listener_.StopGlobal(global.name); break;
        default: break;
    }
}

// Describes the setting rather than the resolved character, so it needs no invoker and leaves the
// cache alone.
std::string TargetCharacter::ToString() const {
    switch (target) {
        case Target::Player: return "Player";
        case Target::Invoker: return "Invoker";
        case Target::Character: {
            engine::Component* c = character.Get();
            return c && c->gameObject() ? c->gameObject()->name : "(null)";
        }
        case Target::LocalVariable: return engine::Format(TargetGameObject::NAME_LOCAL, local.name);
        case Target::GlobalVariable: return engine::Format(TargetGameObject::NAME_GLOBAL, global.name);
        case Target::ListVariable: return list.ToString();
    }
    return "(unknown)";
}

}  // namespace Orvane::Core
