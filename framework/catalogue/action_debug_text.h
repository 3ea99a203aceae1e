// Writes what a UI text shows to the engine log, so that end-to-end scenes can check that a
// text follows what it displays (a variable restored by a load, say).
#pragma once

#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "framework/core/iaction.h"

namespace Orvane::Core {

class ActionDebugText : public IAction {
    ENGINE_OBJECT(ActionDebugText, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Text> text;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("text", text);
    }

    // Without a text there is nothing to show: does nothing.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
