// A UI text that shows a variable: `format` with "{0}" filled in by the variable's value, kept
// up to date by the variable's change events while the text is enabled.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

class TextVariable : public engine::Text {
    ENGINE_OBJECT(TextVariable, engine::Text)
public:
    std::string format = "{0}";
    VariableProperty variable;
    bool exitingApplication = false;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("format", format);
        v("variable", variable);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Shows `format`, filled with the variable's value when it contains "{0}".
    void UpdateText();

private:
    void Subscribe();
    void Unsubscribe();
    void OnChangeVariable(const std::string& name);
    bool Quitting() const;

    // Where the listener went, so that it is removed from there even if the variable's object
    // has changed since.
    enum class Subscription { None, Global, Local, List };
    Subscription subscription_ = Subscription::None;
    std::string subscribedName_;
    engine::Ref<engine::GameObject> subscribedObject_;
};

}  // namespace Orvane::Variables
