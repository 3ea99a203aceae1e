// Writes a message to the engine log, so that scenes can report what they do.
#pragma once

#include <string>

#include "framework/core/iaction.h"

namespace Orvane::Core {

class ActionDebugMessage : public IAction {
    ENGINE_OBJECT(ActionDebugMessage, IAction)
public:
    using IAction::InstantExecute;

    enum class LogType { NORMAL = 0, WARNING = 1, ERROR = 2 };

    LogType logType = LogType::NORMAL;
    std::string message = "debug message";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("logType", logType);
        v("message", message);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
