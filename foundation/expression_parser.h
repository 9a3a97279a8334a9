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
  explicit TExpressionParser(bool AutodefineVariables);
  virtual ~TExpressionParser();
  TExpressionParser(const TExpressionParser&) = delete;
  TExpressionParser& operator=(const TExpressionParser&) = delete;

  // Enters a variable bound to the caller's Double, read at every evaluation. An existing word of that
  // name is replaced (compiled expressions follow it); one of another argument count throws EParserError.
  void DefineVariable(std::string_view AVarName, double* AValue);
  // Enters a variable bound to the caller's string (kept alive by the caller).
  void DefineStringVariable(std::string_view AVarName, const std::string* AValue);
  // Enters a plain function (precedence 0); more than five arguments throws EParserException.
  void DefineFunction(std::string_view AFunctName, TDoubleFunc AFuncAddress, int NArguments);
  // Rebinds compiled expressions from the word OldName (when it exists) to AFunction, then enters AFunction.
  void ReplaceFunction(std::string_view OldName, std::unique_ptr<TExprWord> AFunction);
  // Auto-define scan: every name of the text not followed by "(" (except pi) becomes a variable bound to
  // its entry of Variables (made when absent); a name the caller bound to a Double of his own stays so.
  void DefineAllVariables(std::string_view AnExpression);

  // Compiles the text unless cached, makes it current and returns its cache index; -1 for an empty text.
  // Throws EParserException (syntax), EParserConvertError (number literal), EParserDivByZero (folding).
  int AddExpression(std::string_view AnExpression);
  // NaN for an empty text; otherwise AddExpression and the result.
  double Evaluate(std::string_view AnExpression);
  // The result of the current expression; NaN when there is none.
  double EvaluateCurrent();
  // NaN for a negative index; otherwise makes the entry current and evaluates it (EListError
  // beyond the end).
  double GetResults(int AIndex);
  // Throws EParserException "Expression is not boolean" when the expression does not yield a boolean.
  bool GetAsBoolean(int AIndex);
  // "True"/"False" for a boolean expression, otherwise the value with ten significant digits ("%.10g").
  std::string GetAsString(int AIndex);
  // HexChar followed by the value rounded to a 64-bit integer in upper-case hexadecimal digits.
  // Throws EParserConvertError for NaN, infinities and values outside the 64-bit range.
  std::string GetAsHexadecimal(int AIndex);
  // The text of the cache entry as it was added.
  std::string GetExpression(int AIndex) const;
  // Number of operation records of the entry; 0 for a negative index.
  int GetExprSize(int AIndex) const;
  // Empties AList and adds every generated variable of the word table, in table order (observed).
  void GetGeneratedVars(std::vector<TGeneratedVariable*>& AList) const;
  // Destroys every compiled expression with its constants, empties the cache and clears Variables.
  void ClearExpressions();

  // Starts as a copy of the process-wide settings; the tokenizer reads its decimal separator (ASCII only).
  const TFormatSettings& FormatSettings() const { return FFormatSettings; }
  void SetFormatSettings(const TFormatSettings& AValue) { FFormatSettings = AValue; }
  char HexChar() const { return FHexChar; }
  void SetHexChar(char AValue) { FHexChar = AValue; }
  char ArgSeparator() const { return FArgSeparator; }
  // Rebuilds the word table (dropping defined and generated words) and clears every compiled expression;
  // entries of Variables stay and are bound again when an expression names them in auto-define mode.
  // Setting the separator a parser already has, before anything was defined or compiled, changes nothing.
  void SetArgSeparator(char AValue);
  int CurrentIndex() const { return FCurrentIndex; }
  // Makes the entry current (-1: none); EListError beyond the end.
  void SetCurrentIndex(int AValue);
  bool Optimize() const { return FOptimize; }
  void SetOptimize(bool AValue) { FOptimize = AValue; }
  bool AutoDefineVariables() const { return FAutoDefineVariables; }
  void SetAutoDefineVariables(bool AValue);
  bool FullArgsCheck() const { return FFullArgsCheck; }
  void SetFullArgsCheck(bool AValue) { FFullArgsCheck = AValue; }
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

  void EnterWord(std::unique_ptr<TExprWord> AWord);
  void RebindWord(TExprWord* AOld, TExprWord* ANew);
  void DestroyCompiledExpressions();
  TCacheEntry& Entry(int AIndex);
  const TCacheEntry& Entry(int AIndex) const;
  std::unique_ptr<TCompiledExpression> Compile(const std::string& AText);
  static double Run(const TCompiledExpression& AExpr);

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
