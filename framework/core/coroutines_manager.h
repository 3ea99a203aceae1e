// The host of every action-list run and every wrapped action routine. Being a persistent
// service, it lets a run outlive the scene object that holds its list.
#pragma once

#include "framework/core/singleton.h"

namespace Orvane::Core {

class CoroutinesManager : public Singleton<CoroutinesManager> {
    ENGINE_OBJECT(CoroutinesManager, Singleton<CoroutinesManager>)
};

}  // namespace Orvane::Core
