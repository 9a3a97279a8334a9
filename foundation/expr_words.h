// Words of the expression parser (values, punctuation, functions, operators), its compiled record and the
// dictionary of automatically defined variables. All numbers are plain Doubles without unit.
// Ownership: words are owned by the parser's word table or constants list; records never own words.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ascii_text.h"
#include "foundation/format_settings.h"

namespace foundation {

// What a word yields, or which punctuation it is.
enum class TVarType { vtDouble, vtBoolean, vtString, vtLeftBracket, vtRightBracket, vtComma };

// The operation of a string comparison.
enum class TOper { op_eq, op_gt, op_lt, op_ge, op_le, op_in };

class TExprWord;
struct TExpressionRec;
using PExpressionRec = TExpressionRec*;

// Routine of an operation: reads the Doubles the record's Args point at and writes the record's Res.
// May throw EParserError (integer division by zero); floating-point faults give infinities or NaN.
using TDoubleFunc = void (*)(TExpressionRec* aRec);

// A word never takes more than this many arguments.
inline constexpr int MaxArg = 5;

// One operation of a compiled expression. ArgList holds the child records while the tree is built;
// Args holds, after linking, the addresses of the Doubles the routine reads.
struct TExpressionRec {
  TDoubleFunc Oper = nullptr;
  TExpressionRec* Next = nullptr;
  double Res = 0.0;
  TExprWord* ExprWord = nullptr;  // not owned
  std::array<double*, MaxArg> Args{};
  std::array<TExpressionRec*, MaxArg> ArgList{};
};

// The value-copy routine: Res := the Double the first argument slot points at. Marks value words.
void ExprValueCopy(TExpressionRec* aRec);

// The separator as a byte when it is an ASCII character other than NUL, else -1 (never matches a byte).
int AsciiSeparator(char32_t aSeparator);

class TExprWord {
 public:
  // The name is stored lower-cased (ASCII).
  TExprWord(std::string_view aName, TDoubleFunc aDoubleFunc);
  virtual ~TExprWord() = default;
  TExprWord(const TExprWord&) = delete;
  TExprWord& operator=(const TExprWord&) = delete;

  const std::string& Name() const { return FName; }
  TDoubleFunc DoubleFunc() const { return FDoubleFunc; }

  // True for an operator written between or after its operands, false for a function or a value.
  virtual bool IsOper() const { return false; }
  virtual std::string AsString() const { return {}; }
  // True when the word's value can change between evaluations.
  virtual bool CanVary() const { return false; }
  virtual TVarType VarType() const { return TVarType::vtDouble; }
  virtual int NFunctionArg() const { return 0; }
  // Address of the Double that holds the word's value; null for words without one.
  virtual double* AsPointer() { return nullptr; }

  // True for every word that stands for a value (constants, variables, strings).
  bool isVariable() const { return FDoubleFunc == &ExprValueCopy; }

 private:
  std::string FName;
  TDoubleFunc FDoubleFunc;
};

class TDoubleConstant : public TExprWord {
 public:
  // Reads aValue with the given decimal separator (ASCII separators only); an empty text gives NaN.
  // Throws EParserConvertError.
  TDoubleConstant(std::string_view aName, std::string_view aValue, const TFormatSettings& aFormatSettings);
  static std::unique_ptr<TDoubleConstant> CreateAsDouble(std::string_view aName, double aValue);

  double* AsPointer() override { return &Value; }
  double Value;

 protected:
  TDoubleConstant(std::string_view aName, double aValue);
};

class TBooleanConstant : public TDoubleConstant {
 public:
  TBooleanConstant(std::string_view aName, double aValue) : TDoubleConstant(aName, aValue) {}
  TVarType VarType() const override { return TVarType::vtBoolean; }
};

// Made for an unknown name, with value NaN; the caller may set Value between evaluations.
class TGeneratedVariable : public TDoubleConstant {
 public:
  explicit TGeneratedVariable(std::string_view aName);
  bool CanVary() const override { return true; }
  std::string AsString() const override { return FAsString; }
  void SetAsString(std::string aValue) { FAsString = std::move(aValue); }
  TVarType VarType() const override { return FVarType; }
  void SetVarType(TVarType aValue) { FVarType = aValue; }

 private:
  std::string FAsString;
  TVarType FVarType = TVarType::vtDouble;
};

// A variable bound to a Double the caller holds; the Double must outlive every evaluation that reads it.
class TDoubleVariable : public TExprWord {
 public:
  TDoubleVariable(std::string_view aName, double* aValue);
  double* AsPointer() override { return FValue; }
  bool CanVary() const override { return true; }

 private:
  double* FValue;
};

// A string literal; the name is the literal text, the value the text without its enclosing quotes.
class TStringConstant : public TExprWord {
 public:
  explicit TStringConstant(std::string_view aValue);
  std::string AsString() const override { return FValue; }
  TVarType VarType() const override { return TVarType::vtString; }

 private:
  std::string FValue;
};

// A variable bound to a string the caller holds (and keeps alive).
class TStringVariable : public TExprWord {
 public:
  TStringVariable(std::string_view aName, const std::string* aValue);
  std::string AsString() const override;
  TVarType VarType() const override { return TVarType::vtString; }
  bool CanVary() const override { return true; }

 private:
  const std::string* FValue;
};

class TLeftBracket : public TExprWord {
 public:
  explicit TLeftBracket(std::string_view aName) : TExprWord(aName, nullptr) {}
  TVarType VarType() const override { return TVarType::vtLeftBracket; }
};

class TRightBracket : public TExprWord {
 public:
  explicit TRightBracket(std::string_view aName) : TExprWord(aName, nullptr) {}
  TVarType VarType() const override { return TVarType::vtRightBracket; }
};

// The argument separator.
class TComma : public TExprWord {
 public:
  explicit TComma(std::string_view aName) : TExprWord(aName, nullptr) {}
  TVarType VarType() const override { return TVarType::vtComma; }
};

// A function (written before a bracketed argument list) or an operator.
// More than MaxArg arguments throws EParserException "Too many arguments"; fewer than 0 is refused too.
class TFunction : public TExprWord {
 public:
  TFunction(std::string_view aName, TDoubleFunc aDoubleFunc, int aNFunctionArg);
  // CreateOper: an operator of the given precedence (smaller binds more tightly).
  TFunction(std::string_view aName, TDoubleFunc aDoubleFunc, int aNFunctionArg, bool aIsOper, int aOperPrec);

  bool IsOper() const override { return FIsOper; }
  int NFunctionArg() const override { return FNFunctionArg; }
  int OperPrec() const { return FOperPrec; }

 private:
  int FNFunctionArg;
  bool FIsOper;
  int FOperPrec;
};

// A function whose result changes between evaluations even for constant arguments (random numbers).
class TVaryingFunction : public TFunction {
 public:
  using TFunction::TFunction;
  bool CanVary() const override { return true; }
};

class TBooleanFunction : public TFunction {
 public:
  using TFunction::TFunction;
  TVarType VarType() const override { return TVarType::vtBoolean; }
};

// A comparison of two string words; its routine writes 1 or 0. The operands are observed, not owned.
class TLogicalStringOper : public TExprWord {
 public:
  TLogicalStringOper(TOper aOper, TExprWord* aLeftArg, TExprWord* aRightArg);
  bool Evaluate() const;
  bool CanVary() const override;
  TVarType VarType() const override { return TVarType::vtBoolean; }

  TOper Oper() const { return FOper; }
  TExprWord* LeftArg() const { return FLeftArg; }
  TExprWord* RightArg() const { return FRightArg; }
  // Used when a word is replaced in the parser so that no comparison observes a destroyed word.
  void ReplaceArg(const TExprWord* aOld, TExprWord* aNew);

 private:
  TOper FOper;
  TExprWord* FLeftArg;
  TExprWord* FRightArg;
};

// A named Double of the auto-define mode. PValue starts at an own Double (0.0) and may be pointed elsewhere.
class TDoubleVar {
 public:
  explicit TDoubleVar(std::string_view varName);

  const std::string& Name() const { return FName; }
  double* PValue() const { return FPValue; }
  void SetPValue(double* aValue) { FPValue = aValue; }
  // Reads and writes through PValue; reading a null PValue gives NaN, writing does nothing.
  double Value() const;
  void SetValue(double aValue);

  // Hands the own Double to a keeper so that pointers to it stay valid after this object is gone.
  std::unique_ptr<double> ReleaseOwnValue() { return std::move(FOwnValue); }

 private:
  std::string FName;
  std::unique_ptr<double> FOwnValue;
  double* FPValue;
};

// Dictionary from name (case-sensitive) to TDoubleVar; owns its values. The own Double of a removed,
// replaced or cleared entry is kept until the list is destroyed, because parser words may still point at it.
class TVariablesList {
 public:
  TVariablesList() = default;
  TVariablesList(const TVariablesList&) = delete;
  TVariablesList& operator=(const TVariablesList&) = delete;

  // Adds or replaces the entry of aVar's name; returns the entry.
  TDoubleVar* Add(std::unique_ptr<TDoubleVar> aVar);
  TDoubleVar* GetVariable(const std::string& variableName) const;
  // NaN when absent.
  double GetVariableValue(const std::string& variableName) const;
  // Creates the entry when absent, then writes the value through its PValue.
  void SetVariableValue(const std::string& variableName, double value);
  void Remove(const std::string& variableName);
  void Clear();
  int Count() const { return static_cast<int>(FItems.size()); }
  bool ContainsKey(const std::string& variableName) const { return FItems.count(variableName) != 0; }

 private:
  void Retire(std::unique_ptr<TDoubleVar> aVar);

  std::map<std::string, std::unique_ptr<TDoubleVar>> FItems;
  std::vector<std::unique_ptr<double>> FRetired;
};

}  // namespace foundation
