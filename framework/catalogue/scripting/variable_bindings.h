// UI controls bound to a variable: an input field that writes its text into the variable, and a
// slider and a toggle bound both ways (control -> variable, and variable changes -> control).
#pragma once

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/value.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/variables/variable_property.h"

namespace Orvane::Variables {

// A subscription to the changes of one variable as resolved for an invoker: a local's change on
// its object, any change of a list, or a global's change. It remembers where it listened, so
// that it is removed from there even if the variable's object changed since.
class VariableChangeWatch {
public:
    void Start(const engine::Object* receiver, const VariableProperty& variable, engine::GameObject* invoker,
               std::function<void()> onChange);
    void Stop(const engine::Object* receiver);
    bool watching() const { return kind_ != Kind::None; }

private:
    enum class Kind { None, Global, Local, List };
    Kind kind_ = Kind::None;
    std::string name_;
    engine::Ref<engine::GameObject> object_;
};

// Shows the variable's value at start and writes every edit into it (a Number variable takes
// the text when it reads as a number). An empty variable at start binds nothing.
class InputFieldVariable : public engine::InputField {
    ENGINE_OBJECT(InputFieldVariable, engine::InputField)
public:
    VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SyncVariable(const std::string& value);

private:
    bool bound_ = false;
};

class SliderVariable : public engine::Slider {
    ENGINE_OBJECT(SliderVariable, engine::Slider)
public:
    VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Slider -> variable.
    void SyncVariableWithValue(float value);
    // Variable -> slider, when they differ by more than the float tolerance.
    void SyncValueWithVariable(const std::string& variableID);
    void SyncValueWithList(int index, const engine::Value& previous, const engine::Value& next);

private:
    void TakeVariable();
    VariableChangeWatch watch_;
    bool syncing_ = false;  // the slider is being set from the variable: no write back
};

class ToggleVariable : public engine::Toggle {
    ENGINE_OBJECT(ToggleVariable, engine::Toggle)
public:
    VariableProperty variable;

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("variable", variable);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SyncVariableWithValue(bool state);
    void SyncValueWithVariable(const std::string& variableID);
    void SyncValueWithList(int index, const engine::Value& previous, const engine::Value& next);

private:
    void TakeVariable();
    VariableChangeWatch watch_;
    bool syncing_ = false;
};

}  // namespace Orvane::Variables
