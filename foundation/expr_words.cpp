// Words of the expression parser and the dictionary of automatically defined variables.
#include "foundation/expr_words.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/expr_errors.h"

namespace foundation {

void ExprValueCopy(TExpressionRec* ARec) {
  ARec->Res = *ARec->Args[0];
}

int AsciiSeparator(char32_t ASeparator) {
  return (ASeparator > 0 && ASeparator < 0x80) ? static_cast<int>(ASeparator) : -1;
}

TExprWord::TExprWord(std::string_view AName, TDoubleFunc ADoubleFunc)
    : FName(AsciiLowerCase(AName)), FDoubleFunc(ADoubleFunc) {}

namespace {

// Reads a number literal written with the given decimal separator: digits, an optional fraction and an
// optional exponent, nothing else (no blanks, no thousands separators), as the parser's literals are.
double ReadFloat(std::string_view AText, const TFormatSettings& AFormatSettings) {
  std::string text(AText);
  const int decimalSeparator = AsciiSeparator(AFormatSettings.DecimalSeparator);
  for (char& c : text) {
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
      const size_t e = digits.find_first_of("eE");
      const bool underflow = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
      const bool negative = *first == '-';
      value = underflow ? 0.0 : std::numeric_limits<double>::infinity();
      if (negative) value = -value;
    }
  }
  if (!valid) throw EParserConvertError("'" + std::string(AText) + "' is not a valid floating point value");
  return value;
}

}  // namespace

TDoubleConstant::TDoubleConstant(std::string_view AName, std::string_view AValue,
                                 const TFormatSettings& AFormatSettings)
    : TExprWord(AName, &ExprValueCopy),
      Value(AValue.empty() ? std::numeric_limits<double>::quiet_NaN() : ReadFloat(AValue, AFormatSettings)) {}

TDoubleConstant::TDoubleConstant(std::string_view AName, double AValue)
    : TExprWord(AName, &ExprValueCopy), Value(AValue) {}

std::unique_ptr<TDoubleConstant> TDoubleConstant::CreateAsDouble(std::string_view AName, double AValue) {
  return std::unique_ptr<TDoubleConstant>(new TDoubleConstant(AName, AValue));
}

TGeneratedVariable::TGeneratedVariable(std::string_view AName)
    : TDoubleConstant(AName, std::numeric_limits<double>::quiet_NaN()) {}

TDoubleVariable::TDoubleVariable(std::string_view AName, double* AValue)
    : TExprWord(AName, &ExprValueCopy), FValue(AValue) {}

namespace {
std::string Unquoted(std::string_view AText) {
  if (!AText.empty() && AText.front() == '\'' && AText.back() == '\'')
    return AText.size() >= 2 ? std::string(AText.substr(1, AText.size() - 2)) : std::string();
  return std::string(AText);
}
}  // namespace

TStringConstant::TStringConstant(std::string_view AValue)
    : TExprWord(AValue, &ExprValueCopy), FValue(Unquoted(AValue)) {}

TStringVariable::TStringVariable(std::string_view AName, const std::string* AValue)
    : TExprWord(AName, &ExprValueCopy), FValue(AValue) {}

std::string TStringVariable::AsString() const {
  return FValue ? Unquoted(*FValue) : std::string();
}

TFunction::TFunction(std::string_view AName, TDoubleFunc ADoubleFunc, int ANFunctionArg)
    : TFunction(AName, ADoubleFunc, ANFunctionArg, false, 0) {}

TFunction::TFunction(std::string_view AName, TDoubleFunc ADoubleFunc, int ANFunctionArg, bool AIsOper,
                     int AOperPrec)
    : TExprWord(AName, ADoubleFunc), FNFunctionArg(ANFunctionArg), FIsOper(AIsOper), FOperPrec(AOperPrec) {
  if (ANFunctionArg > MaxArg) throw EParserException("Too many arguments");
  if (ANFunctionArg < 0) throw EParserException("Negative number of arguments");
}

namespace {
void LogicalStringOperFunc(TExpressionRec* ARec) {
  ARec->Res = static_cast<const TLogicalStringOper*>(ARec->ExprWord)->Evaluate() ? 1.0 : 0.0;
}
}  // namespace

TLogicalStringOper::TLogicalStringOper(TOper AOper, TExprWord* ALeftArg, TExprWord* ARightArg)
    : TExprWord("", &LogicalStringOperFunc), FOper(AOper), FLeftArg(ALeftArg), FRightArg(ARightArg) {}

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

bool TLogicalStringOper::CanVary() const {
  return FLeftArg->CanVary() || FRightArg->CanVary();
}

void TLogicalStringOper::ReplaceArg(const TExprWord* AOld, TExprWord* ANew) {
  if (FLeftArg == AOld) FLeftArg = ANew;
  if (FRightArg == AOld) FRightArg = ANew;
}

TDoubleVar::TDoubleVar(std::string_view varName)
    : FName(varName), FOwnValue(std::make_unique<double>(0.0)), FPValue(FOwnValue.get()) {}

double TDoubleVar::Value() const {
  return FPValue ? *FPValue : std::numeric_limits<double>::quiet_NaN();
}

void TDoubleVar::SetValue(double AValue) {
  if (FPValue) *FPValue = AValue;
}

void TVariablesList::Retire(std::unique_ptr<TDoubleVar> AVar) {
  if (!AVar) return;
  if (auto own = AVar->ReleaseOwnValue()) FRetired.push_back(std::move(own));
}

TDoubleVar* TVariablesList::Add(std::unique_ptr<TDoubleVar> AVar) {
  TDoubleVar* result = AVar.get();
  auto& slot = FItems[AVar->Name()];
  Retire(std::move(slot));
  slot = std::move(AVar);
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
