// The rewrites a formula passes before it is parsed: the standard preprocessor (Greek names to letters,
// "*" and "-" to the mathematical dot and minus) and the loose-syntax preprocessor ("/" to \over, plain
// parentheses and escaped braces to stretching \left ... \right pairs). Text inside \text{...} is never
// rewritten. A preprocessor keeps no state between calls and may be used from any thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/equations/regex_pattern.h"

namespace equations {

class IEquationPreprocessor {
 public:
  virtual ~IEquationPreprocessor() = default;
  // Throws EFormulaRefused for a text that is no valid UTF-8. The length is not bounded here: the parse
  // refuses a formula longer than cMaxFormulaLength before it is preprocessed.
  virtual std::string Preprocess(std::string_view aFormula) const = 0;
};

// Two ordered lists of (key, value): every simple key is replaced wherever it stands and does not follow
// a backslash, then every match of a regex key; values are read in the replacement syntax ("\\" for a
// backslash, "\1" or "$1" for a group, everything else as written).
class TEquationPreprocessor : public IEquationPreprocessor {
 public:
  std::string Preprocess(std::string_view aFormula) const override;

  using TReplaceList = std::vector<std::pair<std::string, std::string>>;
  const TReplaceList& SimpleReplaceList() const { return FSimpleReplaceList; }
  const TReplaceList& RegexReplaceList() const { return FRegexReplaceList; }

 protected:
  // With aLinearBlankRuns a regex key's "[\s]*" is compiled as "[\s]*+(*SKIP)", which finds the same
  // matches: a blank run that is not followed by what the key needs fails the same way from each of its
  // positions, so the search may go on after the run instead of scanning it again from every blank
  // (which makes a long run quadratic). Without it the keys are compiled exactly as listed.
  TEquationPreprocessor(TReplaceList aSimpleReplaceList, TReplaceList aRegexReplaceList,
                        bool aLinearBlankRuns = true);

 private:
  std::string RewritePiece(std::string aPiece) const;

  TReplaceList FSimpleReplaceList;
  TReplaceList FRegexReplaceList;
  // The compiled patterns, simple ones first, in list order.
  std::vector<std::unique_ptr<TRegexPattern>> FPatterns;
};

class TStandardPreprocessor : public TEquationPreprocessor {
 public:
  TStandardPreprocessor();
};

class TLooseSyntaxPreprocessor : public TEquationPreprocessor {
 public:
  TLooseSyntaxPreprocessor();
};

// Both run over a formula before each parse: the standard one always, the loose one unless aStrictSyntax.
std::string PreprocessFormula(std::string_view aFormula, bool aStrictSyntax);

}  // namespace equations
