// Actions on the UI: canvas group fades and graphic colour changes, which run on the unscaled
// clock so they finish while the game is paused, and text, font size and sprite changes.
#pragma once

#include <string>

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/iaction.h"
#include "framework/variables/properties.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Core {

// Declares actions that each change one UI component, held by a Ref and fetched when the action
// runs. The two with a duration override both entry points: InstantExecute handles the immediate
// case and Execute the fade. The others have no duration and override InstantExecute only. Values
// to apply are properties evaluated for the invoker, so they are settled at run time.
class ActionCanvasGroup : public IAction {
    ENGINE_OBJECT(ActionCanvasGroup, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Seconds of unscaled time; 0 or less applies the values at once.
    float duration = 0;
    // The alpha to end at. The starting alpha is whatever the group has when the fade begins.
    Variables::NumberProperty alpha{1.0f};
    // Applied in full at the start of a fade, as is blockRaycasts; neither waits for the alpha.
    Variables::BoolProperty interactible{true};
    Variables::BoolProperty blockRaycasts{true};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("canvasGroup", canvasGroup);
        v("duration", duration);
        v("alpha", alpha);
        v("interactible", interactible);
        v("blockRaycasts", blockRaycasts);
    }

    // Without a duration (or a group) everything is set at once.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Changes a graphic's colour, with the same split between instant and faded as the canvas group
// action.
class ActionGraphicColor : public IAction {
    ENGINE_OBJECT(ActionGraphicColor, IAction)
public:
    using IAction::Execute;
    using IAction::InstantExecute;

    engine::Ref<engine::Graphic> graphic;
    float duration = 0;
    // The colour to end at, evaluated once per run.
    Variables::ColorProperty color;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("graphic", graphic);
        v("duration", duration);
        v("color", color);
    }

    // Answers false, changing nothing, when a graphic is present and the duration is above 0.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
    engine::Routine Execute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Writes a variable's value into a text component through a format string.
class ActionChangeText : public IAction {
    ENGINE_OBJECT(ActionChangeText, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Text> text;
    // The value's text replaces {0}, so the default shows the value alone and "HP {0}" with 7
    // shows "HP 7".
    std::string content = "{0}";
    // Converted to text before formatting, whatever kind of value it holds.
    Variables::VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("text", text);
        v("content", content);
        v("variable", variable);
    }

    // A malformed `content` leaves the text as it was, with a warning.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Sets a text component's font size from a number property.
class ActionChangeFontSize : public IAction {
    ENGINE_OBJECT(ActionChangeFontSize, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Text> text;
    // Held as a float property but read as an integer when applied.
    Variables::NumberProperty size{16.0f};

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("text", text);
        v("size", size);
    }

    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

// Swaps the sprite an image shows; a missing image leaves nothing to do.
class ActionImageSprite : public IAction {
    ENGINE_OBJECT(ActionImageSprite, IAction)
public:
    using IAction::InstantExecute;

    engine::Ref<engine::Image> image;
    Variables::SpriteProperty sprite;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("image", image);
        v("sprite", sprite);
    }

    // The parameter is the invoker the sprite property is evaluated for; the component changed is
    // the image field.
    bool InstantExecute(engine::GameObject* target, const ActionArray& actions, int index) override;
};

}  // namespace Orvane::Core
