// Expression parser: compiles formula texts (catalogue values over "hef", "d0", ...) once into a flat list
// of records and evaluates them on demand. Numbers are plain Doubles; NaN and infinities pass through.
// Errors derive from EParserError (foundation/expr_errors.h). One thread at a time per parser.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/expr_collections.h"
#include "foundation/expr_errors.h"
#include "foundation/expr_words.h"

namespace foundation {

class TExpressionParser {
 public:
  TExpressionParser();
  explicit TExpressionParser(bool aAutodefineVariables);
  virtual ~TExpressionParser();
  TExpressionParser(const TExpressionParser&) = delete;
  TExpressionParser& operator=(const TExpressionParser&) = delete;

  // Enters a variable bound to the caller's Double, read at every evaluation. An existing word of that
  // name is replaced (compiled expressions follow it); one of another argument count throws EParserError.
  void DefineVariable(std::string_view aVarName, double* aValue);
  // Enters a variable bound to the caller's string (kept alive by the caller).
  void DefineStringVariable(std::string_view aVarName, const std::string* aValue);
  // Enters a plain function (precedence 0); more than five arguments throws EParserException.
  void DefineFunction(std::string_view aFunctName, TDoubleFunc aFuncAddress, int aNArguments);
  // Rebinds compiled expressions from the word aOldName (when it exists) to aFunction, then enters aFunction.
  void ReplaceFunction(std::string_view aOldName, std::unique_ptr<TExprWord> aFunction);
  // Auto-define scan: every name of the text not followed by "(" (except pi) becomes a variable bound to
  // its entry of Variables (made when absent); a name the caller bound to a Double of his own stays so.
  void DefineAllVariables(std::string_view anExpression);

  // Compiles the text unless cached, makes it current and returns its cache index; -1 for an empty text.
  // Throws EParserException (syntax), EParserConvertError (number literal), EParserDivByZero (folding).
  int AddExpression(std::string_view anExpression);
  // NaN for an empty text; otherwise AddExpression and the result.
  double Evaluate(std::string_view anExpression);
  // The result of the current expression; NaN when there is none.
  double EvaluateCurrent();
  // NaN for a negative index; otherwise makes the entry current and evaluates it (EListError
  // beyond the end).
  double GetResults(int aIndex);
  // Throws EParserException "Expression is not boolean" when the expression does not yield a boolean.
  bool GetAsBoolean(int aIndex);
  // "True"/"False" for a boolean expression, otherwise the value with ten significant digits ("%.10g").
  std::string GetAsString(int aIndex);
  // HexChar followed by the value rounded to a 64-bit integer in upper-case hexadecimal digits.
  // Throws EParserConvertError for NaN, infinities and values outside the 64-bit range.
  std::string GetAsHexadecimal(int aIndex);
  // The text of the cache entry as it was added.
  std::string GetExpression(int aIndex) const;
  // Number of operation records of the entry; 0 for a negative index.
  int GetExprSize(int aIndex) const;
  // Empties aList and adds the word of every record of the entry in evaluation order: each operation it
  // performs (after folding, with Optimize) and, for a text that is one value, that value's word (an
  // operand is no record of its own; GetGeneratedVars names the unknown ones). Nothing for a negative index.
  void GetExprWords(int aIndex, std::vector<const TExprWord*>& aList) const;
  // Empties aList and adds every generated variable of the word table, in table order (observed).
  void GetGeneratedVars(std::vector<TGeneratedVariable*>& aList) const;
  // Destroys every compiled expression with its constants, empties the cache and clears Variables.
  void ClearExpressions();

  // Starts as a copy of the process-wide settings; the tokenizer reads its decimal separator (ASCII only).
  const TFormatSettings& FormatSettings() const { return FFormatSettings; }
  void SetFormatSettings(const TFormatSettings& aValue) { FFormatSettings = aValue; }
  char HexChar() const { return FHexChar; }
  void SetHexChar(char aValue) { FHexChar = aValue; }
  char ArgSeparator() const { return FArgSeparator; }
  // Rebuilds the word table (dropping defined and generated words) and clears every compiled expression;
  // entries of Variables stay and are bound again when an expression names them in auto-define mode.
  // Setting the separator a parser already has, before anything was defined or compiled, changes nothing.
  void SetArgSeparator(char aValue);
  int CurrentIndex() const { return FCurrentIndex; }
  // Makes the entry current (-1: none); EListError beyond the end.
  void SetCurrentIndex(int aValue);
  bool Optimize() const { return FOptimize; }
  void SetOptimize(bool aValue) { FOptimize = aValue; }
  bool AutoDefineVariables() const { return FAutoDefineVariables; }
  void SetAutoDefineVariables(bool aValue);
  bool FullArgsCheck() const { return FFullArgsCheck; }
  void SetFullArgsCheck(bool aValue) { FFullArgsCheck = aValue; }
  TVariablesList& Variables() { return FVariables; }
  const TVariablesList& Variables() const { return FVariables; }

  // Destroys every word of the table and enters the punctuation and the built-in words. The constructor
  // calls this class's version; a subclass that adds words calls it again from its own constructor.
  // Every compiled expression is destroyed first, since it refers to the old words.
  virtual void BuildWordTable();

  // The word table and the compiled form, for inspection.
  const TExpressList& WordTable() const { return FWordTable; }
  // Literal constants, folded values and string comparisons of the compiled expressions.
  const TOCollection<TExprWord>& Constants() const { return FConstants; }

 private:
  struct TCompiledExpression;
  struct TCacheEntry;

  void EnterWord(std::unique_ptr<TExprWord> aWord);
  void RebindWord(TExprWord* aOld, TExprWord* aNew);
  void DestroyCompiledExpressions();
  TCacheEntry& Entry(int aIndex);
  const TCacheEntry& Entry(int aIndex) const;
  std::unique_ptr<TCompiledExpression> Compile(const std::string& aText);
  static double Run(const TCompiledExpression& aExpr);

  friend class TExprCompiler;

  char FHexChar = '$';
  char FArgSeparator = ';';
  bool FOptimize = true;
  bool FAutoDefineVariables = false;
  bool FFullArgsCheck = true;
  TFormatSettings FFormatSettings;
  TExpressList FWordTable{30};
  TOCollection<TExprWord> FConstants{10};
  std::vector<TCacheEntry> FCache;
  TCompiledExpression* FCurrent = nullptr;
  int FCurrentIndex = 0;
  TVariablesList FVariables;
  // True while the word table is exactly as BuildWordTable left it and nothing was compiled since.
  bool FPristine = false;
  // Read by records whose value word was replaced by a word without a value address.
  double FNoValue;
};

}  // namespace foundation
