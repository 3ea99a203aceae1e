// A floating message sized for the game's camera: its translated text may hold a variable's
// value at "{0}" (the "+10" over a kill, with what a kill pays at that moment), and it can be
// drawn larger and bold.
#pragma once

#include "framework/messages/message_actions.h"
#include "framework/variables/variable_property.h"

class ActionFloatingText : public Orvane::Messages::ActionFloatingMessage {
    ENGINE_OBJECT(ActionFloatingText, Orvane::Messages::ActionFloatingMessage)
public:
    using IAction::Execute;

    bool showVariable = false;
    Orvane::Variables::VariableProperty variable;
    float size = 1;  // times the message template's size
    bool bold = false;
    int fontSize = 0;  // the largest size of the text; 0 keeps the template's

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("showVariable", showVariable);
        v("variable", variable);
        v("size", size);
        v("bold", bold);
        v("fontSize", fontSize);
    }

    // The message's text, with its "{0}" replaced by the value (whole numbers without decimals)
    // when showVariable is set.
    std::string Text(engine::GameObject* invoker) const;

    engine::Routine Execute(engine::GameObject* invoker, const Orvane::Core::ActionArray& actions, int index) override;
};
