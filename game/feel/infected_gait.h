// An infected's animated body: plays the humanoid's walk (or run) at the pace its navigation agent
// really moves, so the feet do not slide, and keeps the body on the agent (the clip's root motion
// is taken and dropped: the agent alone moves the enemy).
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"

class InfectedGait : public engine::Behaviour, public engine::IAnimatorMove {
    ENGINE_OBJECT(InfectedGait, engine::Behaviour)
public:
    // Metres per second that the walk and run clips cover at scale 1 (the model generator's gaits).
    float walkClipSpeed = 1.4f;
    float runClipSpeed = 3.6f;
    // Runs at and above this ground speed (m/s); 0 never runs.
    float runFrom = 0;
    // The clip rate never drops below this while the agent moves (a shuffle, not a freeze), nor
    // rises above maxRate (a sprint beyond the clip reads as a twitch).
    float minRate = 0.35f;
    float maxRate = 3.0f;
    std::string rateParameter = "GaitRate";
    std::string runParameter = "Run";

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("walkClipSpeed", walkClipSpeed);
        v("runClipSpeed", runClipSpeed);
        v("runFrom", runFrom);
        v("minRate", minRate);
        v("maxRate", maxRate);
        v("rateParameter", rateParameter);
        v("runParameter", runParameter);
    }

    void Update() override;
    void OnAnimatorMove() override {}

    // What Update last set: the clip rate and whether the run was chosen.
    float Rate() const { return rate_; }
    bool Running() const { return running_; }

    // The clip rate for a ground speed, given the model's height scale and the chosen gait.
    float RateFor(float groundSpeed, float scale, bool run) const;

private:
    float rate_ = 0;
    bool running_ = false;
};
