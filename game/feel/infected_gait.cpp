// InfectedGait: the walk's rate from the agent's ground speed and the model's size.
#include "game/feel/infected_gait.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_agent.h"

ENGINE_DEFINE_TYPE(InfectedGait, "InfectedGait") {}

float InfectedGait::RateFor(float groundSpeed, float scale, bool run) const {
    const float clip = (run ? runClipSpeed : walkClipSpeed) * std::max(scale, 0.01f);
    if (groundSpeed <= 0.05f || clip <= 0) return 0;
    return std::clamp(groundSpeed / clip, minRate, maxRate);
}

void InfectedGait::Update() {
    auto* agent = gameObject()->GetComponentInParent<engine::NavMeshAgent>();
    float speed = 0;
    if (agent && agent->isActiveAndEnabled()) {
        engine::Vector3 v = agent->velocity();
        speed = std::sqrt(v.x * v.x + v.z * v.z);
    }
    running_ = runFrom > 0 && speed >= runFrom;
    // A longer body takes longer strides: the clip's speed grows with the model's height.
    rate_ = RateFor(speed, transform()->lossyScale().y, running_);
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    animator->SetFloat(rateParameter, rate_);
    animator->SetBool(runParameter, running_);
}
