// Sets a navigation agent's destination every frame without re-planning for nothing: asking again
// for the point the agent already heads to would make the crowd plan the same path once more.
#pragma once

#include "engine/core/math/vector3.h"
#include "engine/navigation/nav_mesh_agent.h"

class AgentDestination {
public:
    // Same outcome as agent->SetDestination(point): the request is only skipped while the agent
    // still holds a path (or one being planned) to exactly this point. False when refused.
    bool Set(engine::NavMeshAgent* agent, engine::Vector3 point) {
        if (!agent) return false;
        if (agent_.SameObject(agent) && requested_ && point == last_ && (agent->hasPath() || agent->pathPending()))
            return true;
        requested_ = agent->SetDestination(point);
        agent_ = agent;
        last_ = point;
        return requested_;
    }

private:
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Vector3 last_;
    bool requested_ = false;
};
