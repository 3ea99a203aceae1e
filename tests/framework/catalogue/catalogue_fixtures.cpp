// The shared fixture of the catalogue tests.
#include "tests/framework/catalogue/catalogue_fixtures.h"

#include "engine/core/scene.h"
#include "framework/catalogue/platform_services.h"
#include "framework/catalogue/scene_actions.h"
#include "framework/variables/variable_assets.h"
#include "framework/variables/variables_manager.h"

namespace catalogue_fixtures {

using Orvane::Variables::DataType;
using Orvane::Variables::Variable;

// Gives catalogue tests a clean set of process-wide hooks and local variables, and the helpers to
// run one action and read what it stored. A test typically makes a store object, points an
// action's property at one of its variables with Local, starts the action with Run, steps frames
// and reads the variable back. The register of local variables is static, so it is emptied at both
// ends of a test.
CatalogueActionsTest::CatalogueActionsTest() { Orvane::Variables::LocalVariables::REGISTER.clear(); }

// Handlers may capture locals of the test body by reference, as the scene test's URL handler does,
// and those are gone by now. The scene source and pending load data are static too and would reach
// the next test.
CatalogueActionsTest::~CatalogueActionsTest() {
    Orvane::Core::PlatformServices::SetOpenUrlHandler(nullptr);
    Orvane::Core::PlatformServices::SetQuitHandler(nullptr);
    Orvane::Core::ON_LOAD_SCENE_DATA = Orvane::Core::OnLoadSceneData();
    engine::SceneManager::SetSource(nullptr);
    Orvane::Variables::LocalVariables::REGISTER.clear();
}

// Only starts the list; frames are left to the caller, who can wait on the returned list with
// StepUntilDone.
Orvane::Core::Actions* CatalogueActionsTest::Run(Orvane::Core::IAction* action, engine::GameObject* invoker) {
    Orvane::Core::Actions* actions = MakeActions("List", {action});
    actions->ExecuteWithTarget(invoker);
    return actions;
}

// Rounds to the nearest frame: 0.3 s at 0.02 s gives 15 frames, while 0.009 s gives 0.45 + 0.5,
// cut to 0.
void CatalogueActionsTest::StepSeconds(double seconds, double dt) {
    // Frames are counted, not summed, so that rounding never adds or drops one.
    const int frames = static_cast<int>(seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(dt);
}

// Besides the object, number and text variables there is a vector, "point". "found" starts as an
// empty value, which ReadObject reports as null.
engine::GameObject* CatalogueActionsTest::MakeStore(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* locals = go->AddComponent<Orvane::Variables::LocalVariables>();
    const std::vector<Variable> variables = {
        Variable("found", DataType::GameObject, engine::Value(), false),
        Variable("score", DataType::Number, engine::Value(0.0f), false),
        Variable("label", DataType::String, engine::Value(""), false),
        Variable("point", DataType::Vector3, engine::Value(engine::Vector3()), false),
    };
    // Each variable lives in its own MBVariable component on the same object, and LocalVariables
    // refers to those components.
    for (const Variable& v : variables) {
        auto* holder = go->AddComponent<Orvane::Variables::MBVariable>();
        holder->variable = Variable(v);
        locals->references.emplace_back(holder);
    }
    return go;
}

// The property names its holder outright, so it resolves to that object whoever invokes the
// action.
Orvane::Variables::VariableProperty CatalogueActionsTest::Local(engine::GameObject* holder,
                                                                const std::string& variable) const {
    Orvane::Variables::VariableProperty property(Orvane::Variables::VariableProperty::GetVarType::LocalVariable);
    property.local.name = variable;
    property.local.targetType = Orvane::Variables::HelperLocalVariable::Target::GameObject;
    property.local.targetObject = holder;
    return property;
}

engine::Value CatalogueActionsTest::Read(engine::GameObject* holder, const std::string& variable) const {
    return Orvane::Variables::VariablesManager::GetLocal(holder, variable);
}

// An unset variable holds no object to extract, so emptiness is tested before the typed Get.
engine::GameObject* CatalogueActionsTest::ReadObject(engine::GameObject* holder, const std::string& variable) const {
    engine::Value value = Read(holder, variable);
    return value.IsNone() ? nullptr : value.Get<engine::GameObject*>();
}

}  // namespace catalogue_fixtures
