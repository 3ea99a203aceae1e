// The scripted steps that show messages: one in the scene's message panel, or one floating
// above an object. Both wait `time` seconds of game time (or until stopped) and speak an
// optional voice clip meanwhile.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "framework/catalogue/target_game_object.h"
#include "framework/core/iaction.h"
#include "framework/localization/loc_string.h"

namespace Orvane::Messages {

// What both message actions hold: the voice clip, the text, its colour and how long the list
// waits for it.
class MessageAction : public Orvane::Core::IAction {
    ENGINE_OBJECT(MessageAction, Orvane::Core::IAction)
public:
    engine::Ref<engine::AudioClip> audioClip;
    Orvane::Localization::LocString message;
    engine::Color color = engine::Color::white;
    float time = 2.0f;
    bool forceStop = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("audioClip", audioClip);
        v("message", message);
        v("color", color);
        v("time", time);
    }

    void Stop() override { forceStop = true; }

protected:
    MessageAction() = default;
};

class ActionSimpleMessageShow : public MessageAction {
    ENGINE_OBJECT(ActionSimpleMessageShow, MessageAction)
public:
    using IAction::Execute;

    engine::Routine Execute(engine::GameObject* target, const Orvane::Core::ActionArray& actions, int index) override;
};

class ActionFloatingMessage : public MessageAction {
    ENGINE_OBJECT(ActionFloatingMessage, MessageAction)
public:
    using IAction::Execute;

    Orvane::Core::TargetGameObject target =
        Orvane::Core::TargetGameObject(Orvane::Core::TargetGameObject::Target::GameObject);
    engine::Vector3 offset = engine::Vector3(0, 2, 0);

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("target", target);
        v("offset", offset);
    }

    engine::Routine Execute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};

}  // namespace Orvane::Messages
