// The actions, conditions and trigger tracks: what each clip fires, and the defaults of a new clip.
#include "framework/timeline/timeline_tracks.h"

namespace Orvane::Playables {

// A track creates clip assets of its own kind, and at run time the asset's CreatePlayable makes
// the matching behaviour and stores the invoker in it. The inherited ProcessFrame then takes the
// track's bound component into interactable and calls the Execute defined here, which passes the
// invoker on to that component.
ENGINE_DEFINE_TYPE(ActionsAsset, "Orvane.Playables.ActionsAsset") {}
ENGINE_DEFINE_TYPE(ConditionsAsset, "Orvane.Playables.ConditionsAsset") {}
ENGINE_DEFINE_TYPE(TriggerAsset, "Orvane.Playables.TriggerAsset") {}
ENGINE_DEFINE_TYPE(ActionsTrack, "Orvane.Playables.ActionsTrack") {}
ENGINE_DEFINE_TYPE(ConditionsTrack, "Orvane.Playables.ConditionsTrack") {}
ENGINE_DEFINE_TYPE(TriggerTrack, "Orvane.Playables.TriggerTrack") {}

// ProcessFrame calls this with interactable already set; the check covers a direct call, since
// Execute is public and the reference starts out empty.
void ActionsBehavior::Execute() {
    if (Core::Actions* actions = interactable.Get()) actions->Execute(invoker.Get(), {});
}

void ConditionsBehavior::Execute() {
    if (Core::Conditions* conditions = interactable.Get()) conditions->Interact(invoker.Get(), {});
}

void TriggerBehavior::Execute() {
    if (Core::Trigger* trigger = interactable.Get()) trigger->Execute(invoker.Get(), {});
}

namespace {

// A new clip is named for its kind and lasts one second.
void NameClip(engine::TimelineClip& clip, const char* kind) {
    clip.displayName = kind;
    clip.duration = 1;
}

}  // namespace

engine::ObjectPtr<engine::PlayableAsset> ActionsTrack::CreateClipAsset() { return engine::MakeObject<ActionsAsset>(); }
void ActionsTrack::OnCreateClip(engine::TimelineClip& clip) {
    Super::OnCreateClip(clip);
    // Comes after the base call, so this name and length stand whatever the base class puts in the
    // clip.
    NameClip(clip, "Actions");
}

engine::ObjectPtr<engine::PlayableAsset> ConditionsTrack::CreateClipAsset() {
    return engine::MakeObject<ConditionsAsset>();
}
void ConditionsTrack::OnCreateClip(engine::TimelineClip& clip) {
    Super::OnCreateClip(clip);
    NameClip(clip, "Conditions");
}

engine::ObjectPtr<engine::PlayableAsset> TriggerTrack::CreateClipAsset() { return engine::MakeObject<TriggerAsset>(); }
void TriggerTrack::OnCreateClip(engine::TimelineClip& clip) {
    Super::OnCreateClip(clip);
    NameClip(clip, "Trigger");
}

}  // namespace Orvane::Playables
