/*
 * Rewrites a formula text with regular expressions before it is parsed. The constructor compiles
 * one pattern for each listed pair. Preprocess cuts the text at its \text commands, copies those
 * unchanged and sends the pieces between them through RewritePiece, which applies the pairs one
 * after the other with ReplaceAll. Each pair works on the result of the one before it, so the
 * order of a list can change the outcome.
 */
#include "report/equations/equation_preprocessor.h"

namespace equations {

namespace {

// A \text command with its braced text; found caselessly, so \Text is protected as well.
const TRegexPattern& ProtectingPattern() {
  static const TRegexPattern pattern(R"(\\text{[^}]*})", true);
  return pattern;
}

// The value with its group references filled from the match.
void AppendReplacement(std::string& aOut, std::string_view aValue, const TRegexPattern::TMatch& aMatch,
                       std::string_view aSubject) {
  for (std::size_t i = 0; i < aValue.size(); ++i) {
    const char c = aValue[i];
    const char next = i + 1 < aValue.size() ? aValue[i + 1] : '\0';
    // A reference is one digit long, so "$12" gives group 1 and then a "2". A backslash before
    // anything but a digit or another backslash is copied, which lets "\over" stand in a value as
    // it is.
    if ((c == '\\' || c == '$') && next >= '0' && next <= '9') {
      aOut += aMatch.Group(aSubject, next - '0');
      ++i;
    } else if (c == '\\' && next == '\\') {
      aOut += '\\';
      ++i;
    } else {
      aOut += c;
    }
  }
}

// Every non-empty match replaced, left to right, without overlaps.
std::string ReplaceAll(const TRegexPattern& aPattern, const std::string& aSubject, std::string_view aValue) {
  std::string out;
  std::size_t copied = 0;
  std::size_t offset = 0;
  while (offset < aSubject.size()) {
    const auto match = aPattern.Find(aSubject, offset);
    if (!match) break;
    // An empty match would be found again at the same offset, so the search steps over one
    // character; copied stays behind, and that character reaches the output with the next stretch
    // of text.
    if (match->End == match->Start) {
      offset = match->Start + FirstCharacterLength(std::string_view(aSubject).substr(match->Start));
      continue;
    }
    out.append(aSubject, copied, match->Start - copied);
    AppendReplacement(out, aValue, *match, aSubject);
    copied = offset = match->End;
  }
  // A replaced match is not empty and so ends past 0; a 0 here means that nothing was replaced.
  if (copied == 0) return aSubject;
  out.append(aSubject, copied);
  return out;
}

}  // namespace

TEquationPreprocessor::TEquationPreprocessor(TReplaceList aSimpleReplaceList, TReplaceList aRegexReplaceList,
                                             bool aLinearBlankRuns)
    : FSimpleReplaceList(std::move(aSimpleReplaceList)), FRegexReplaceList(std::move(aRegexReplaceList)) {
  // The first character of a key must not be a letter or digit, which the added backslash could
  // turn into a regex escape, and the rest must hold no regex signs. A key also matches at the
  // start of a longer name: "\pix" becomes "πx".
  for (const auto& [key, value] : FSimpleReplaceList) {
    // The key literally, its first character escaped, and not after a backslash.
    FPatterns.push_back(std::make_unique<TRegexPattern>(R"((?<!\\)\)" + key, false));
  }
  for (const auto& [key, value] : FRegexReplaceList) {
    std::string pattern = key;
    static constexpr std::string_view cBlankRun = R"([\s]*)";
    if (const std::size_t at = pattern.find(cBlankRun); aLinearBlankRuns && at != std::string::npos) {
      pattern.replace(at, cBlankRun.size(), R"([\s]*+(*SKIP))");
    }
    FPatterns.push_back(std::make_unique<TRegexPattern>(pattern, false));
  }
}

std::string TEquationPreprocessor::RewritePiece(std::string aPiece) const {
  // Counts on through both lists without a reset, in the order in which the constructor filled
  // FPatterns.
  std::size_t index = 0;
  for (const auto* list : {&FSimpleReplaceList, &FRegexReplaceList}) {
    for (const auto& pair : *list) {
      if (!aPiece.empty()) aPiece = ReplaceAll(*FPatterns[index], aPiece, pair.second);
      ++index;
    }
  }
  return aPiece;
}

std::string TEquationPreprocessor::Preprocess(std::string_view aFormula) const {
  if (aFormula.empty()) return {};
  CheckUtf8(aFormula);
  std::string result;
  std::size_t pieceStart = 0;
  // Without a "}" further on no \text command can close, so the search ends there (it would otherwise
  // rescan the rest from every unclosed \text).
  while (aFormula.find('}', pieceStart) != std::string_view::npos) {
    const auto match = ProtectingPattern().Find(aFormula, pieceStart);
    if (!match) break;
    // Each piece is a string of its own, so no match reaches across a \text command:
    // "a-\text{b-c}*d" becomes "a−\text{b-c}∙d".
    result += RewritePiece(std::string(aFormula.substr(pieceStart, match->Start - pieceStart)));
    result.append(aFormula.substr(match->Start, match->End - match->Start));
    pieceStart = match->End;
  }
  result += RewritePiece(std::string(aFormula.substr(pieceStart)));
  return result;
}

// No value contains a character that a key could match, so the order of this list does not matter.
TStandardPreprocessor::TStandardPreprocessor()
    : TEquationPreprocessor(
          {
              {"*", "\u2219"},          {"-", "\u2212"},
              {"\\alpha", "\u03B1"},    {"\\beta", "\u03B2"},
              {"\\gamma", "\u03B3"},    {"\\delta", "\u03B4"},
              {"\\epsilon", "\u03F5"},  {"\\varepsilon", "\u03B5"},
              {"\\zeta", "\u03B6"},     {"\\eta", "\u03B7"},
              {"\\theta", "\u03B8"},    {"\\iota", "\u03B9"},
              {"\\kappa", "\u03BA"},    {"\\lambda", "\u03BB"},
              {"\\mu", "\u03BC"},       {"\\nu", "\u03BD"},
              {"\\xi", "\u03BE"},       {"\\omikron", "\u03BF"},
              {"\\pi", "\u03C0"},       {"\\rho", "\u03C1"},
              {"\\varsigma", "\u03C2"}, {"\\sigma", "\u03C3"},
              {"\\tau", "\u03C4"},      {"\\upsilon", "\u03C5"},
              {"\\phi", "\u03D5"},      {"\\varphi", "\u03C6"},
              {"\\chi", "\u03C7"},      {"\\psi", "\u03C8"},
              {"\\omega", "\u03C9"},    {"\\vartheta", "\u03D1"},
              {"\\varpi", "\u03D6"},    {"\\varrho", "\u03F1"},
              {"\\Gamma", "\u0393"},    {"\\Lambda", "\u039B"},
              {"\\Sigma", "\u03A3"},    {"\\Delta", "\u0394"},
              {"\\Phi", "\u03A6"},      {"\\Pi", "\u03A0"},
              {"\\Theta", "\u0398"},    {"\\Omega", "\u03A9"},
              {"\\Psi", "\u03A8"},      {"\\Upsilon", "\u03A5"},
              {"\\Xi", "\u039E"},
          },
          {}) {}

// "(a)/b" becomes "(a)\overb", then "\left (a)\overb", then "\left (a\right )\overb". The last two
// keys turn "\\{" and "\\}" into "\{" and "\}"; they must stay behind the other brace keys, which
// would make stretching delimiters of their results.
TLooseSyntaxPreprocessor::TLooseSyntaxPreprocessor()
    : TEquationPreprocessor({{"/", "\\over"}}, {
                                                   {R"(((?<!(\\))(?<!(\\left))[\s]*\())", R"(\left ()"},
                                                   {R"(((?<!(\\))(?<!(\\right))[\s]*\)))", R"(\right ))"},
                                                   {R"(((?<!(\\))(?<!(\\left))[\s]*\\\{))", R"(\left \{)"},
                                                   {R"(((?<!(\\))(?<!(\\right))[\s]*\\\}))", R"(\right \})"},
                                                   {R"(\\\\\{)", R"(\\{)"},
                                                   {R"(\\\\\})", R"(\\})"},
                                               }) {}

std::string PreprocessFormula(std::string_view aFormula, bool aStrictSyntax) {
  // Both objects are built at the first call, so their patterns are compiled only once.
  static const TStandardPreprocessor standard;
  static const TLooseSyntaxPreprocessor loose;
  std::string text = standard.Preprocess(aFormula);
  return aStrictSyntax ? text : loose.Preprocess(text);
}

}  // namespace equations
