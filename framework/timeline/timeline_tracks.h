// Timeline tracks that fire scripted logic: an actions track starts its bound Actions, a
// conditions track interacts with its Conditions, a trigger track executes its Trigger, each
// once per start of each clip, with the timeline player's object as invoker.
#pragma once

#include <memory>

#include "engine/timeline/timeline_asset.h"
#include "framework/core/actions.h"
#include "framework/core/conditions.h"
#include "framework/core/trigger.h"
#include "framework/timeline/generic_behavior.h"

namespace Orvane::Playables {

// One kind of the three: its clip asset, behaviour and track are spelled out below; what they
// share is here.
template <class T, class Behavior> class GenericAsset : public engine::PlayableAsset {
public:
    std::shared_ptr<engine::PlayableBehaviour> CreatePlayable(engine::TimelineGraph&,
                                                              engine::GameObject* owner) override {
        auto behaviour = std::make_shared<Behavior>();
        behaviour->invoker = owner;
        return behaviour;
    }
};

class ActionsBehavior : public IGenericBehavior<Core::Actions> {
public:
    void Execute() override;
};

class ConditionsBehavior : public IGenericBehavior<Core::Conditions> {
public:
    void Execute() override;
};

class TriggerBehavior : public IGenericBehavior<Core::Trigger> {
public:
    void Execute() override;
};

class ActionsAsset : public GenericAsset<Core::Actions, ActionsBehavior> {
    ENGINE_OBJECT(ActionsAsset, engine::PlayableAsset)
};

class ConditionsAsset : public GenericAsset<Core::Conditions, ConditionsBehavior> {
    ENGINE_OBJECT(ConditionsAsset, engine::PlayableAsset)
};

class TriggerAsset : public GenericAsset<Core::Trigger, TriggerBehavior> {
    ENGINE_OBJECT(TriggerAsset, engine::PlayableAsset)
};

class ActionsTrack : public engine::TrackAsset {
    ENGINE_OBJECT(ActionsTrack, engine::TrackAsset)
public:
    const engine::TypeInfo* BindingType() const override { return &Core::Actions::StaticType(); }

protected:
    engine::ObjectPtr<engine::PlayableAsset> CreateClipAsset() override;
    void OnCreateClip(engine::TimelineClip& clip) override;
};

class ConditionsTrack : public engine::TrackAsset {
    ENGINE_OBJECT(ConditionsTrack, engine::TrackAsset)
public:
    const engine::TypeInfo* BindingType() const override { return &Core::Conditions::StaticType(); }

protected:
    engine::ObjectPtr<engine::PlayableAsset> CreateClipAsset() override;
    void OnCreateClip(engine::TimelineClip& clip) override;
};

class TriggerTrack : public engine::TrackAsset {
    ENGINE_OBJECT(TriggerTrack, engine::TrackAsset)
public:
    const engine::TypeInfo* BindingType() const override { return &Core::Trigger::StaticType(); }

protected:
    engine::ObjectPtr<engine::PlayableAsset> CreateClipAsset() override;
    void OnCreateClip(engine::TimelineClip& clip) override;
};

}  // namespace Orvane::Playables
