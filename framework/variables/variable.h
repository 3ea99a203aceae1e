// A named, tagged value of one of nine data types: the record behind global variables, local
// variables and the elements of list variables, and what their save data is made of.
#pragma once

#include <string>

#include "engine/core/value.h"
#include "framework/variables/variable_holders.h"

namespace Orvane::Variables {

class Variable {
public:
    using DataType = Orvane::Variables::DataType;
    // Where a variable lives.
    enum class VarType : int { GlobalVariable = 0, LocalVariable = 1, ListVariable = 2 };

    static constexpr bool SAVE_BY_DEFAULT = true;

    std::string name;
    bool save = SAVE_BY_DEFAULT;
    DataType type = DataType::Null;  // the live holder; stored as its number, checked when read
    int tags = 0;  // bit n: tag n of the tag palette

    // All nine always exist; switching `type` never clears the others.
    VariableStr varStr;
    VariableNum varNum;
    VariableBol varBol;
    VariableCol varCol;
    VariableVc2 varVc2;
    VariableVc3 varVc3;
    VariableTxt varTxt;
    VariableSpr varSpr;
    VariableObj varObj;

    template <class V> void Reflect(V& v) {
        v("name", name);
        v("save", save);
        v("type", type);
        v("tags", tags);
        v("varStr", varStr);
        v("varNum", varNum);
        v("varBol", varBol);
        v("varCol", varCol);
        v("varVc2", varVc2);
        v("varVc3", varVc3);
        v("varTxt", varTxt);
        v("varSpr", varSpr);
        v("varObj", varObj);
    }

    Variable() = default;
    // Throws engine::InvalidCastError when the value does not convert to the type.
    Variable(std::string name, DataType type, const engine::Value& value, bool save);
    // Carries all nine values, not only the live one; the tags stay behind (a copy starts
    // untagged).
    Variable(const Variable& other);
    Variable(Variable&&) noexcept = default;
    Variable& operator=(Variable&&) noexcept = default;
    // Assignment would have to choose between the copy's rule for tags and a plain copy:
    // neither is obvious at a call site, so copies go through the constructor.
    Variable& operator=(const Variable&) = delete;

    DataType dataType() const noexcept { return type; }

    // The live value: none for Null or an unknown code.
    engine::Value Get() const;
    // The live value as a T: none stays none for reference kinds; another kind throws
    // engine::InvalidCastError.
    template <class T> T Get() const { return Get().template Get<T>(); }

    void Set(DataType newType, const engine::Value& value);
    // Stores the value into the live holder, converted to its type; nothing for Null or an
    // unknown code. A value of another kind throws engine::InvalidCastError.
    void Update(const engine::Value& value);

    // The live holder's answer; false for Null or an unknown code.
    bool CanSave() const;
    static bool CanSave(DataType type) { return VariableBase::CanSaveType(type); }
};

}  // namespace Orvane::Variables
