// Words of the expression parser and the dictionary of automatically defined variables.
#include "foundation/expr_words.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/expr_errors.h"

namespace foundation {

// Supplies the words a compiled expression is made of and the store behind automatically defined
// variables. A value word carries ExprValueCopy as its routine and may hand out the address of its
// Double, which argument slots then read directly; punctuation has no routine. String words yield
// text instead, and a comparison word reads two of them at each run and writes 1 or 0. The
// variables list retires Doubles rather than freeing them, since words and slots hold raw
// addresses.
void ExprValueCopy(TExpressionRec* aRec) {
  aRec->Res = *aRec->Args[0];
}

int AsciiSeparator(char32_t aSeparator) {
  return (aSeparator > 0 && aSeparator < 0x80) ? static_cast<int>(aSeparator) : -1;
}

TExprWord::TExprWord(std::string_view aName, TDoubleFunc aDoubleFunc)
    : FName(AsciiLowerCase(aName)), FDoubleFunc(aDoubleFunc) {}

namespace {

// Reads a number literal written with the given decimal separator: digits, an optional fraction and an
// optional exponent, nothing else (no blanks, no thousands separators), as the parser's literals are.
double ReadFloat(std::string_view aText, const TFormatSettings& aFormatSettings) {
  std::string text(aText);
  const int decimalSeparator = AsciiSeparator(aFormatSettings.DecimalSeparator);
  for (char& c : text) {
    // With ',' as separator "1,5" becomes "1.5", the form from_chars reads, while "1.5" gets an
    // unreadable byte and fails the ptr == last test below.
    if (static_cast<unsigned char>(c) == decimalSeparator)
      c = '.';
    else if (c == '.')
      c = '\x01';  // a point that is not the decimal separator must not be read as one
  }
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;  // optional plus sign, as the platform's reader allows
  double value = 0.0;
  bool valid = first != last && *first != 'i' && *first != 'n';
  if (valid) {
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    valid = (ec == std::errc() || ec == std::errc::result_out_of_range) && ptr == last;
    if (valid && ec == std::errc::result_out_of_range) {
      // Out of the Double range: overflow gives an infinity and underflow zero, both signed.
      const std::string_view digits(first, static_cast<size_t>(last - first));
      // from_chars leaves value untouched when the number is out of range, so the exponent's sign
      // picks the result: 1e400 gives infinity, -1e-400 gives -0.0.
      const size_t e = digits.find_first_of("eE");
      const bool underflow = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
      const bool negative = *first == '-';
      value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
      if (negative) value = -value;
    }
  }
  if (!valid) throw EParserConvertError("'" + std::string(aText) + "' is not a valid floating point value");
  return value;
}

}  // namespace

// The literal's text is kept as the name because the parser later searches it for a decimal
// separator when it chooses the integer power.
TDoubleConstant::TDoubleConstant(std::string_view aName, std::string_view aValue,
                                 const TFormatSettings& aFormatSettings)
    : TExprWord(aName, &ExprValueCopy),
      Value(aValue.empty() ? std::numeric_limits<double>::quiet_NaN() : ReadFloat(aValue, aFormatSettings)) {}

TDoubleConstant::TDoubleConstant(std::string_view aName, double aValue)
    : TExprWord(aName, &ExprValueCopy), Value(aValue) {}

std::unique_ptr<TDoubleConstant> TDoubleConstant::CreateAsDouble(std::string_view aName, double aValue) {
  return std::unique_ptr<TDoubleConstant>(new TDoubleConstant(aName, aValue));
}

TGeneratedVariable::TGeneratedVariable(std::string_view aName)
    : TDoubleConstant(aName, std::numeric_limits<double>::quiet_NaN()) {}

TDoubleVariable::TDoubleVariable(std::string_view aName, double* aValue)
    : TExprWord(aName, &ExprValueCopy), FValue(aValue) {}

namespace {
// Text quoted on one side only comes back whole. The size test covers a lone quote, whose front
// and back are the same character.
std::string Unquoted(std::string_view aText) {
  if (!aText.empty() && aText.front() == '\'' && aText.back() == '\'')
    return aText.size() >= 2 ? std::string(aText.substr(1, aText.size() - 2)) : std::string();
  return std::string(aText);
}
}  // namespace

TStringConstant::TStringConstant(std::string_view aValue)
    : TExprWord(aValue, &ExprValueCopy), FValue(Unquoted(aValue)) {}

TStringVariable::TStringVariable(std::string_view aName, const std::string* aValue)
    : TExprWord(aName, &ExprValueCopy), FValue(aValue) {}

// Reads the caller's string at the time of the call, so a change shows in the next evaluation.
std::string TStringVariable::AsString() const {
  return FValue ? Unquoted(*FValue) : std::string();
}

TFunction::TFunction(std::string_view aName, TDoubleFunc aDoubleFunc, int aNFunctionArg)
    : TFunction(aName, aDoubleFunc, aNFunctionArg, false, 0) {}

// The bounds protect the fixed Args and ArgList arrays of a record: 5 arguments pass, 6 throw.
TFunction::TFunction(std::string_view aName, TDoubleFunc aDoubleFunc, int aNFunctionArg, bool aIsOper,
                     int aOperPrec)
    : TExprWord(aName, aDoubleFunc), FNFunctionArg(aNFunctionArg), FIsOper(aIsOper), FOperPrec(aOperPrec) {
  if (aNFunctionArg > MaxArg) throw EParserException("Too many arguments");
  if (aNFunctionArg < 0) throw EParserException("Negative number of arguments");
}

namespace {
// The cast relies on the record's ExprWord being the comparison that supplied this routine, so
// Oper and ExprWord must be changed together.
void LogicalStringOperFunc(TExpressionRec* aRec) {
  aRec->Res = static_cast<const TLogicalStringOper*>(aRec->ExprWord)->Evaluate() ? 1.0 : 0.0;
}
}  // namespace

TLogicalStringOper::TLogicalStringOper(TOper aOper, TExprWord* aLeftArg, TExprWord* aRightArg)
    : TExprWord("", &LogicalStringOperFunc), FOper(aOper), FLeftArg(aLeftArg), FRightArg(aRightArg) {}

// Orders text byte by byte, so "B" sorts before "a" and "10" before "9"; for op_in the left text
// is sought inside the right one.
bool TLogicalStringOper::Evaluate() const {
  const std::string left = FLeftArg->AsString();
  const std::string right = FRightArg->AsString();
  switch (FOper) {
    case TOper::op_eq:
      return left == right;
    case TOper::op_gt:
      return left > right;
    case TOper::op_lt:
      return left < right;
    case TOper::op_ge:
      return left >= right;
    case TOper::op_le:
      return left <= right;
    case TOper::op_in:
      return right.find(left) != std::string::npos;
  }
  return false;
}

// A comparison of two literals cannot vary, so the parser may fold it into a constant.
bool TLogicalStringOper::CanVary() const {
  return FLeftArg->CanVary() || FRightArg->CanVary();
}

void TLogicalStringOper::ReplaceArg(const TExprWord* aOld, TExprWord* aNew) {
  if (FLeftArg == aOld) FLeftArg = aNew;
  if (FRightArg == aOld) FRightArg = aNew;
}

// The own Double lives on the heap so that its address survives when ReleaseOwnValue moves it to a
// keeper. FOwnValue must stay declared before FPValue, which reads it during construction.
TDoubleVar::TDoubleVar(std::string_view varName)
    : FName(varName), FOwnValue(std::make_unique<double>(0.0)), FPValue(FOwnValue.get()) {}

double TDoubleVar::Value() const {
  return FPValue ? *FPValue : std::numeric_limits<double>::quiet_NaN();
}

void TDoubleVar::SetValue(double aValue) {
  if (FPValue) *FPValue = aValue;
}

// Keeps the Double alone; the TDoubleVar dies at the end of the call.
void TVariablesList::Retire(std::unique_ptr<TDoubleVar> aVar) {
  if (!aVar) return;
  if (auto own = aVar->ReleaseOwnValue()) FRetired.push_back(std::move(own));
}

// The pointer is taken before the move empties aVar. A replaced entry is retired first, because
// assigning over it would free a Double that words may still read.
TDoubleVar* TVariablesList::Add(std::unique_ptr<TDoubleVar> aVar) {
  TDoubleVar* result = aVar.get();
  auto& slot = FItems[aVar->Name()];
  Retire(std::move(slot));
  slot = std::move(aVar);
  return result;
}

TDoubleVar* TVariablesList::GetVariable(const std::string& variableName) const {
  const auto it = FItems.find(variableName);
  return it == FItems.end() ? nullptr : it->second.get();
}

double TVariablesList::GetVariableValue(const std::string& variableName) const {
  const TDoubleVar* var = GetVariable(variableName);
  return var ? var->Value() : std::numeric_limits<double>::quiet_NaN();
}

// The write goes to whichever Double PValue points at, so for a variable bound through
// DefineVariable in auto-define mode it changes the caller's own Double.
void TVariablesList::SetVariableValue(const std::string& variableName, double value) {
  TDoubleVar* var = GetVariable(variableName);
  if (!var) var = Add(std::make_unique<TDoubleVar>(variableName));
  var->SetValue(value);
}

void TVariablesList::Remove(const std::string& variableName) {
  const auto it = FItems.find(variableName);
  if (it == FItems.end()) return;
  Retire(std::move(it->second));
  FItems.erase(it);
}

void TVariablesList::Clear() {
  for (auto& item : FItems) Retire(std::move(item.second));
  FItems.clear();
}

}  // namespace foundation
