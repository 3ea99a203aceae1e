// Reading and writing the live value of a variable.
#include "framework/variables/variable.h"

namespace Orvane::Variables {

// Keeps a value in the holder that `type` names and routes reads and writes to that holder. The
// type has to be set before a value is stored, because Update picks both the holder and the
// conversion from it; this constructor and Set keep that order. Get, Update and CanSave switch
// over the same nine types, so a new type needs a case in each of them.
Variable::Variable(std::string name_, DataType type_, const engine::Value& value, bool save_)
    : name(std::move(name_)), type(type_) {
    Update(value);
    save = save_;
}

// Each holder is built from the other's bare `value`. As the list is written by hand, a field
// added to Variable must be added here as well, or copies will start with its default.
Variable::Variable(const Variable& other)
    : name(other.name),
      save(other.save),
      type(other.type),
      tags(0),
      varStr(other.varStr.value),
      varNum(other.varNum.value),
      varBol(other.varBol.value),
      varCol(other.varCol.value),
      varVc2(other.varVc2.value),
      varVc3(other.varVc3.value),
      varTxt(other.varTxt.value),
      varSpr(other.varSpr.value),
      varObj(other.varObj.value) {}

engine::Value Variable::Get() const {
    switch (dataType()) {
        case DataType::String: return engine::Value(varStr.Get());
        case DataType::Number: return engine::Value(varNum.Get());
        case DataType::Bool: return engine::Value(varBol.Get());
        case DataType::Color: return engine::Value(varCol.Get());
        case DataType::Vector2: return engine::Value(varVc2.Get());
        case DataType::Vector3: return engine::Value(varVc3.Get());
        case DataType::Texture2D: return engine::Value(varTxt.Get());
        case DataType::Sprite: return engine::Value(varSpr.Get());
        case DataType::GameObject: return engine::Value(varObj.Get());
        default: return engine::Value();
    }
}

// Only the new type's holder is written: a Number 5 set to String "a" puts "a" in varStr and
// leaves 5 in varNum.
void Variable::Set(DataType newType, const engine::Value& value) {
    type = newType;
    Update(value);
}

void Variable::Update(const engine::Value& value) {
    switch (dataType()) {
        case DataType::String: varStr.Set(value.Get<std::string>()); break;
        // Scene files write whole numbers as integers: both read as a Number.
        case DataType::Number: varNum.Set(value.AsFloat()); break;
        case DataType::Bool: varBol.Set(value.Get<bool>()); break;
        case DataType::Color: varCol.Set(value.Get<engine::Color>()); break;
        case DataType::Vector2: varVc2.Set(value.Get<engine::Vector2>()); break;
        case DataType::Vector3: varVc3.Set(value.Get<engine::Vector3>()); break;
        // The value yields a plain pointer, which is wrapped in a Ref to suit the holder. A none
        // value is accepted for these three reference types and clears the holder.
        case DataType::Texture2D: varTxt.Set(engine::Ref<engine::Texture2D>(value.Get<engine::Texture2D*>())); break;
        case DataType::Sprite: varSpr.Set(engine::Ref<engine::Sprite>(value.Get<engine::Sprite*>())); break;
        case DataType::GameObject: varObj.Set(engine::Ref<engine::GameObject>(value.Get<engine::GameObject*>())); break;
        default: break;
    }
}

// Asks about the live type only; the variable's own `save` flag is not consulted, so a caller that
// cares about it has to test it separately.
bool Variable::CanSave() const {
    switch (dataType()) {
        case DataType::String: return varStr.CanSave();
        case DataType::Number: return varNum.CanSave();
        case DataType::Bool: return varBol.CanSave();
        case DataType::Color: return varCol.CanSave();
        case DataType::Vector2: return varVc2.CanSave();
        case DataType::Vector3: return varVc3.CanSave();
        case DataType::Texture2D: return varTxt.CanSave();
        case DataType::Sprite: return varSpr.CanSave();
        case DataType::GameObject: return varObj.CanSave();
        default: return false;
    }
}

}  // namespace Orvane::Variables
