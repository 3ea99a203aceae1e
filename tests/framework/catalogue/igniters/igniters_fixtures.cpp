// The shared fixture of the igniter tests.
#include "tests/framework/catalogue/igniters/igniters_fixtures.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialization/asset_registry.h"
#include "framework/catalogue/target_character.h"
#include "framework/core/hooks.h"
#include "framework/variables/local_variables.h"
#include "framework/variables/variables_manager.h"

namespace igniter_tests {

// The type registers with an empty body, so no method of it can be called by name. What the
// fixture needs is the full name, which the constructor hands to TargetCharacter as the character
// type.
ENGINE_DEFINE_TYPE(StandInCharacter, "Tests.Core.Igniters.StandInCharacter") {}

namespace {
constexpr const char* DATABASE_KEY = "Resources/Orvane/Databases/DatabaseVariables.asset.json";
}

using Orvane::Variables::DataType;

// Input, the variables manager, the local variable register, the asset registry and the character
// type name are static state that outlives a test. Google Test builds a new fixture for each test,
// so resetting them here gives every test the same start.
IgnitersTest::IgnitersTest() {
    engine::Input::Reset();
    engine::Input::SetBackend(&input);
    // The hook opens an input frame in the Input phase of every engine.Step, so scripted input
    // advances together with Frames and Seconds.
    engine.AddPhaseHook(engine::FramePhase::Input,
                        [] { engine::Input::BeginFrame(engine::Time::unscaledDeltaTime()); });
    Orvane::Variables::VariablesManager::events = Orvane::Variables::VariablesEvents();
    Orvane::Variables::LocalVariables::REGISTER.clear();
    // The database must exist before the AddGlobal calls below, which append to it directly.
    database = engine::MakeObject<Orvane::Variables::DatabaseVariables>();
    AddGlobal("Self", DataType::GameObject, engine::Value());
    AddGlobal("Other", DataType::GameObject, engine::Value());
    AddGlobal("Speed", DataType::Number, 0.0f);
    AddGlobal("Score", DataType::Number, 0.0f);
    engine::AssetRegistry::Register(DATABASE_KEY, database);
    // Saved before the next line overwrites it, so that the destructor can put the old name back.
    previousCharacterType_ = Orvane::Core::TargetCharacter::CHARACTER_TYPE_NAME;
    Orvane::Core::TargetCharacter::CHARACTER_TYPE_NAME = StandInCharacter::StaticType().FullName();
}

IgnitersTest::~IgnitersTest() {
    Orvane::Core::TargetCharacter::CHARACTER_TYPE_NAME = previousCharacterType_;
    engine::AssetRegistry::ClearCache();
    // The backend is a pointer to the member `input`, which is destroyed once this body ends, so
    // it is detached first.
    engine::Input::SetBackend(nullptr);
    engine::Input::Reset();
}

engine::GameObject* IgnitersTest::Dormant(const std::string& name, engine::Vector3 position) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->transform()->SetPosition(position);
    auto* t = go->AddComponent<Orvane::Core::Trigger>();
    // All rigs of a test append to the same `fired` list, in the order their triggers fire.
    t->onExecute.AddListener([this](engine::GameObject* target) { fired.push_back(target); });
    return go;
}

void IgnitersTest::MakeVolume(engine::GameObject* go) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
}

engine::GameObject* IgnitersTest::KinematicBall(const std::string& name, engine::Vector3 position) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the ball stays where it is put until a test moves it.
    body->isKinematic = true;
    body->useGravity = false;
    return go;
}

engine::GameObject* IgnitersTest::FallingBall(const std::string& name, engine::Vector3 position) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    go->AddComponent<engine::Rigidbody>();
    return go;
}

void IgnitersTest::MakeFloor(engine::GameObject* go) {
    // Top face at the object's y.
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {20, 1, 20};
    // With a height of 1 and a centre at -0.5, the box spans -1 to 0 in local y.
    box->center = {0, -0.5f, 0};
}

engine::GameObject* IgnitersTest::MakePlayer(engine::Vector3 position) {
    engine::GameObject* player = KinematicBall("Player", position);
    player->AddComponent<Orvane::Core::HookPlayer>();
    player->AddComponent<StandInCharacter>();
    return player;
}

void IgnitersTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.02);
}

// The division is rounded up and one more frame is added as a margin for float rounding. For
// example, 0.05 s is 2.5 frames, which becomes 3 and then 4, or 0.08 s of game time.
void IgnitersTest::Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / 0.02f)) + 1); }

// Appends without looking for an existing entry, so a name added twice is listed twice.
void IgnitersTest::AddGlobal(const std::string& name, DataType type, const engine::Value& value) {
    Orvane::Variables::SOVariable entry;
    entry.variable = Orvane::Variables::Variable(name, type, value, false);
    database->variables.references.push_back(std::move(entry));
}

// Only the kind and the name are filled in, and nothing here checks that the database has such a
// global.
Orvane::Variables::VariableProperty IgnitersTest::Global(const std::string& name) {
    Orvane::Variables::VariableProperty store(Orvane::Variables::VariableProperty::GetVarType::GlobalVariable);
    store.global.name = name;
    return store;
}

}  // namespace igniter_tests
