// Expression parser: tokenizing, rewriting, tree building, constant folding, linking and evaluation.
#include "foundation/expression_parser.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "foundation/ascii_text.h"
#include "foundation/expr_builtin_words.h"
#include "foundation/format_text.h"

namespace foundation {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Limits that keep the recursive stages (tree building, checking, folding, linking) off the end of the
// stack for absurd texts; catalogue formulas stay far below them.
constexpr int MaxBracketDepth = 256;
constexpr int MaxTreeDepth = 2000;

const char* const MsgInvalidArgs = "Syntax error: function or operand has invalid number of arguments";
const char* const MsgSyntaxError = "Syntax error in expression ";
const char* const MsgTooDeep = "Syntax error: expression nested too deeply";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f');
}
bool IsIdentChar(char c) {
  return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z');
}

// Removes leading and trailing blanks and control characters.
std::string_view Trim(std::string_view AText) {
  size_t first = 0;
  size_t last = AText.size();
  while (first < last && static_cast<unsigned char>(AText[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(AText[last - 1]) <= ' ') --last;
  return AText.substr(first, last - first);
}

bool Is(const TExprWord* AWord, TVarType AType) {
  return AWord != nullptr && AWord->VarType() == AType;
}

// The compiled regular expression of the auto-define scan, made once per process.
class TNamePattern {
 public:
  TNamePattern() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    static const char pattern[] = "[a-zA-Z]{1}\\w*(?![\\w\\(])";
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                          nullptr);
  }
  ~TNamePattern() { pcre2_code_free(FCode); }
  TNamePattern(const TNamePattern&) = delete;
  TNamePattern& operator=(const TNamePattern&) = delete;

  // Every non-empty match in the text, in order.
  std::vector<std::string> Matches(std::string_view AText) const {
    std::vector<std::string> result;
    if (FCode == nullptr) return result;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(FCode, nullptr);
    if (data == nullptr) return result;
    PCRE2_SIZE start = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(AText.data());
    while (start <= AText.size()) {
      const int rc = pcre2_match(FCode, subject, AText.size(), start, 0, data, nullptr);
      if (rc < 0) break;
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
      if (ovector[1] > ovector[0]) {
        result.emplace_back(AText.substr(ovector[0], ovector[1] - ovector[0]));
        start = ovector[1];
      } else {
        start = ovector[1] + 1;
      }
    }
    pcre2_match_data_free(data);
    return result;
  }

 private:
  pcre2_code* FCode = nullptr;
};

const TNamePattern& NamePattern() {
  static const TNamePattern pattern;
  return pattern;
}

}  // namespace

struct TExpressionParser::TCompiledExpression {
  std::vector<std::unique_ptr<TExpressionRec>> Records;  // owns every record made while compiling
  TExpressionRec* First = nullptr;
  TExpressionRec* Last = nullptr;
};

struct TExpressionParser::TCacheEntry {
  std::string Text;
  std::unique_ptr<TCompiledExpression> Expr;
};

// One compilation of one text: the stages of AddExpression in order.
class TExprCompiler {
 public:
  TExprCompiler(TExpressionParser& AParser, std::string_view AText)
      : FParser(AParser),
        FText(Trim(AsciiLowerCase(AText))),
        FDecimalSeparator(AsciiSeparator(AParser.FFormatSettings.DecimalSeparator)) {}

  std::unique_ptr<TExpressionParser::TCompiledExpression> Run() {
    FResult = std::make_unique<TExpressionParser::TCompiledExpression>();
    TExprCollection tokens = Tokenize();
    tokens.Check();
    CheckBracketDepth(tokens);
    Rewrite(tokens);
    FormStringComparisons(tokens);
    RejectWordsWithoutValue(tokens);
    TExpressionRec* root = MakeTree(tokens, 0);
    FParser.FCurrent = nullptr;
    if (!ArgCheck(root)) throw EParserException(MsgInvalidArgs);
    if (FParser.FOptimize) root = Fold(root);
    if (root->ExprWord->isVariable()) {
      root->Next = nullptr;
      FResult->First = FResult->Last = root;
    } else {
      Link(root, FResult->First, FResult->Last);
    }
    return std::move(FResult);
  }

 private:
  [[noreturn]] void SyntaxError() const { throw EParserException(MsgSyntaxError + FText); }

  TExpressionRec* NewRec() {
    FResult->Records.push_back(std::make_unique<TExpressionRec>());
    return FResult->Records.back().get();
  }

  TExprWord* Word(std::string_view AName) const { return FParser.FWordTable.Find(AName); }

  // --- Tokenizing ---

  size_t ScanNumber(size_t& APos, bool AHex) const {
    const std::string& s = FText;
    const size_t start = APos;
    auto digits = [&] {
      while (APos < s.size() && (AHex ? IsHexDigit(s[APos]) : IsDigit(s[APos]))) ++APos;
    };
    digits();
    if (APos < s.size() && static_cast<unsigned char>(s[APos]) == FDecimalSeparator) {
      ++APos;
      digits();
    }
    if (APos < s.size() && s[APos] == 'e') {
      ++APos;
      if (APos < s.size() && (s[APos] == '+' || s[APos] == '-')) ++APos;
      digits();
    }
    return APos - start;
  }

  TExprCollection Tokenize() {
    TExprCollection tokens;
    const std::string& s = FText;
    const char hexChar = LowerAscii(FParser.FHexChar);
    size_t pos = 0;
    while (pos < s.size()) {
      while (pos < s.size() && s[pos] == ' ') ++pos;
      if (pos >= s.size()) break;
      const size_t start = pos;
      const char c = s[pos];
      bool isConstant = false;
      if (c == hexChar) {
        ++pos;
        if (ScanNumber(pos, true) > 0) {
          isConstant = true;
        } else {
          while (pos < s.size() && IsIdentChar(s[pos])) ++pos;
        }
      } else if (static_cast<unsigned char>(c) == FDecimalSeparator || IsDigit(c)) {
        ScanNumber(pos, false);
        isConstant = true;
      } else if ((c >= 'a' && c <= 'z') || c == '_') {
        while (pos < s.size() && IsIdentChar(s[pos])) ++pos;
      } else if (c == '\'') {
        const size_t close = s.find('\'', pos + 1);
        pos = close == std::string::npos ? s.size() : close + 1;
        isConstant = true;
      } else if (c == '!' || c == ':') {
        ++pos;
        if (pos < s.size() && s[pos] == '=') ++pos;
      } else if (c == '<' || c == '>' || c == '=') {
        ++pos;
        if (pos < s.size() && (s[pos] == '<' || s[pos] == '=' || s[pos] == '>')) ++pos;
      } else if (c == '&' || c == '|') {
        ++pos;
        if (pos < s.size() && s[pos] == c) ++pos;
      } else if (static_cast<unsigned char>(c) >= 0xC0) {
        // A character of several bytes stays one token.
        ++pos;
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
      } else {
        ++pos;
      }
      const std::string_view token = Trim(std::string_view(s).substr(start, pos - start));
      if (isConstant) {
        tokens.Append(MakeConstant(token));
      } else if (!token.empty()) {
        TExprWord* word = Word(token);
        if (word == nullptr) word = FParser.FWordTable.Add(std::make_unique<TGeneratedVariable>(token));
        tokens.Append(word);
      }
    }
    return tokens;
  }

  TExprWord* MakeConstant(std::string_view AToken) {
    std::unique_ptr<TExprWord> word;
    if (!AToken.empty() && AToken.front() == LowerAscii(FParser.FHexChar)) {
      std::string text(1, '$');
      text.append(AToken.substr(1));
      unsigned long long value = 0;
      const char* first = text.data() + 1;
      const char* last = text.data() + text.size();
      const auto [ptr, ec] = std::from_chars(first, last, value, 16);
      if (first == last || ec != std::errc() || ptr != last || value > 0x7FFFFFFFULL)
        throw EParserConvertError("'" + text + "' is not a valid integer value");
      const std::string decimal = std::to_string(value);
      word = TDoubleConstant::CreateAsDouble(decimal, static_cast<double>(value));
    } else if (!AToken.empty() && AToken.front() == '\'') {
      word = std::make_unique<TStringConstant>(AToken);
    } else {
      word = std::make_unique<TDoubleConstant>(AToken, AToken, FParser.FFormatSettings);
    }
    TExprWord* result = word.get();
    FParser.FConstants.Append(std::move(word));
    return result;
  }

  // --- Checking and rewriting ---

  static void CheckBracketDepth(const TExprCollection& ATokens) {
    int depth = 0;
    for (const TExprWord* word : ATokens.Tokens()) {
      if (Is(word, TVarType::vtLeftBracket) && ++depth > MaxBracketDepth) throw EParserException(MsgTooDeep);
      if (Is(word, TVarType::vtRightBracket)) --depth;
    }
  }

  void Rewrite(TExprCollection& ATokens) {
    for (int i = 0; i < ATokens.Count(); ++i) {
      TExprWord* prev = i > 0 ? ATokens.Items(i - 1) : nullptr;
      // Sign.
      TExprWord* word = ATokens.Items(i);
      if ((word->Name() == "-" || word->Name() == "+") &&
          (prev == nullptr || Is(prev, TVarType::vtComma) || Is(prev, TVarType::vtLeftBracket) ||
           (prev->IsOper() && prev->NFunctionArg() >= 2))) {
        int minus = word->Name() == "-" ? 1 : 0;
        while (i + 1 < ATokens.Count() &&
               (ATokens.Items(i + 1)->Name() == "-" || ATokens.Items(i + 1)->Name() == "+")) {
          if (ATokens.Items(i + 1)->Name() == "-") ++minus;
          ATokens.Delete(i + 1);
        }
        if (TExprWord* sign = Word(minus % 2 != 0 ? "-@" : "+@")) ATokens.Put(i, sign);
      }
      // Negation.
      word = ATokens.Items(i);
      if (word->Name() == "not" && (prev == nullptr || Is(prev, TVarType::vtLeftBracket) || prev->IsOper())) {
        int run = 1;
        while (i + 1 < ATokens.Count() && ATokens.Items(i + 1)->Name() == "not") {
          ATokens.Delete(i + 1);
          ++run;
        }
        if (run % 2 == 0) {
          // The run cancels out: what follows it stands in its place and is read afresh, so that
          // "not not -3" still sees its sign.
          ATokens.Delete(i);
          --i;
          continue;
        }
      }
      // Errors.
      word = ATokens.Items(i);
      TExprWord* next = i + 1 < ATokens.Count() ? ATokens.Items(i + 1) : nullptr;
      if (word->isVariable() && next != nullptr && next->isVariable())
        throw EParserException(word->Name() + " two space limited variables/constants");
      if (typeid(*word) == typeid(TGeneratedVariable) && Is(next, TVarType::vtLeftBracket))
        throw EParserException(word->Name() + " is an unknown function");
      if (Is(word, TVarType::vtLeftBracket) && (next == nullptr || Is(next, TVarType::vtRightBracket)))
        throw EParserException("Empty brackets ()");
      if (Is(word, TVarType::vtRightBracket) && Is(next, TVarType::vtLeftBracket))
        throw EParserException("Missing operand between )(");
      if (Is(word, TVarType::vtRightBracket) && next != nullptr && next->isVariable())
        throw EParserException("Missing operand between ) and constant/variable");
      if (Is(word, TVarType::vtLeftBracket) && prev != nullptr && prev->isVariable())
        throw EParserException("Missing operand between constant/variable and (");
      // Integer power.
      if (word->Name() == "^" && next != nullptr && typeid(*next) == typeid(TDoubleConstant) &&
          (FDecimalSeparator < 0 ||
           next->Name().find(static_cast<char>(FDecimalSeparator)) == std::string::npos)) {
        if (TExprWord* intPower = Word("^@")) ATokens.Put(i, intPower);
      }
    }
  }

  void FormStringComparisons(TExprCollection& ATokens) {
    for (int i = ATokens.Count() - 3; i >= 0; --i) {
      if (i + 2 >= ATokens.Count()) continue;
      TExprWord* left = ATokens.Items(i);
      TExprWord* right = ATokens.Items(i + 2);
      if (!Is(left, TVarType::vtString) || !Is(right, TVarType::vtString)) continue;
      const std::string& middle = ATokens.Items(i + 1)->Name();
      TOper oper;
      if (middle == "=") {
        oper = TOper::op_eq;
      } else if (middle == ">") {
        oper = TOper::op_gt;
      } else if (middle == "<") {
        oper = TOper::op_lt;
      } else if (middle == ">=") {
        oper = TOper::op_ge;
      } else if (middle == "<=") {
        oper = TOper::op_le;
      } else if (middle == "in") {
        oper = TOper::op_in;
      } else {
        throw EParserException(middle + " is not a valid string operand");
      }
      auto comparison = std::make_unique<TLogicalStringOper>(oper, left, right);
      TExprWord* word = comparison.get();
      FParser.FConstants.Append(std::move(comparison));
      ATokens.Delete(i + 2);
      ATokens.Delete(i + 1);
      ATokens.Put(i, word);
    }
  }

  // A string where a number is needed has no Double to read.
  static void RejectWordsWithoutValue(const TExprCollection& ATokens) {
    for (TExprWord* word : ATokens.Tokens())
      if (word->isVariable() && word->AsPointer() == nullptr)
        throw EParserException(word->Name() + " is not a valid numeric operand");
  }

  // --- Building the tree ---

  int Depth(const TExpressionRec* ARec) const {
    const auto it = FDepth.find(ARec);
    return it == FDepth.end() ? 1 : it->second;
  }

  void Finish(const TExpressionRec* ARec) {
    int depth = 0;
    for (const TExpressionRec* child : ARec->ArgList)
      if (child != nullptr) depth = std::max(depth, Depth(child));
    if (depth + 1 > MaxTreeDepth) throw EParserException(MsgTooDeep);
    FDepth[ARec] = depth + 1;
  }

  static TExprCollection Sub(const TExprCollection& ATokens, int AFrom, int ATo) {
    TExprCollection result;
    for (int i = AFrom; i < ATo; ++i) result.Append(ATokens.Items(i));
    return result;
  }

  // Builds the tokens [AFrom, ATo) into the next free slot; an empty region leaves the slot empty.
  void BuildInto(TExpressionRec* ARec, int& AFree, const TExprCollection& ATokens, int AFrom, int ATo,
                 int ALevel) {
    if (AFree >= MaxArg) throw EParserException(MsgInvalidArgs);
    if (ATo > AFrom)
      ARec->ArgList[static_cast<size_t>(AFree)] = MakeTree(Sub(ATokens, AFrom, ATo), ALevel + 1);
    ++AFree;
  }

  static void Perform(TExpressionRec* ARec, TExprWord* AWord) {
    ARec->ExprWord = AWord;
    ARec->Oper = AWord->DoubleFunc();
  }

  TExpressionRec* MakeTree(TExprCollection ATokens, int ALevel) {
    if (ALevel > MaxTreeDepth) throw EParserException(MsgTooDeep);
    ATokens.EraseExtraBrackets();
    if (ATokens.Count() == 0) SyntaxError();
    if (ATokens.Count() == 1) {
      TExprWord* word = ATokens.Items(0);
      if (word->DoubleFunc() == nullptr) SyntaxError();  // a bracket or separator alone
      TExpressionRec* rec = NewRec();
      Perform(rec, word);
      if (word->isVariable()) rec->Args[0] = word->AsPointer();
      Finish(rec);
      return rec;
    }
    const int count = ATokens.Count();
    TExpressionRec* prev = nullptr;
    int scan = 0;
    for (;;) {
      TExpressionRec* rec = NewRec();
      int free = 0;
      if (prev != nullptr) {
        rec->ArgList[0] = prev;
        free = 1;
      }
      const int op = ATokens.NextOper(scan);
      if (op < 0) SyntaxError();
      TExprWord* word = ATokens.Items(op);
      if (word->DoubleFunc() == nullptr) SyntaxError();
      Perform(rec, word);
      if (!word->IsOper()) {
        // A function: nothing may stand before it, and its arguments follow in brackets.
        if (prev != nullptr || op > scan) SyntaxError();
        if (op + 1 >= count || !Is(ATokens.Items(op + 1), TVarType::vtLeftBracket)) SyntaxError();
        const int close = ATokens.MatchingBracket(op + 1);
        if (close < 0) throw EParserException("Unequal brackets");
        int argStart = op + 2;
        int depth = 0;
        for (int k = op + 2; k <= close; ++k) {
          TExprWord* token = ATokens.Items(k);
          if (k == close || (depth == 0 && Is(token, TVarType::vtComma))) {
            BuildInto(rec, free, ATokens, argStart, k, ALevel);
            argStart = k + 1;
          } else if (Is(token, TVarType::vtLeftBracket)) {
            ++depth;
          } else if (Is(token, TVarType::vtRightBracket)) {
            --depth;
          }
        }
        scan = close + 1;
      } else {
        if (op > scan) BuildInto(rec, free, ATokens, scan, op, ALevel);
        scan = op + 1;
      }
      const auto* function = dynamic_cast<const TFunction*>(word);
      const int next = ATokens.NextOper(scan, function ? function->OperPrec() : 0);
      const int end = next < 0 ? count : next;
      if (end > scan) BuildInto(rec, free, ATokens, scan, end, ALevel);
      scan = end;
      Finish(rec);
      prev = rec;
      if (scan >= count) return rec;
    }
  }

  // --- Argument check, folding, linking ---

  bool ArgCheck(TExpressionRec* ARec) {
    const int n = ARec->ExprWord->NFunctionArg();
    for (int i = 0; i < MaxArg; ++i) {
      TExpressionRec*& child = ARec->ArgList[static_cast<size_t>(i)];
      if (i < n) {
        if (child == nullptr || !ArgCheck(child)) return false;
      } else if (FParser.FFullArgsCheck && child != nullptr && i != 0) {
        for (int k = i; k < MaxArg; ++k) ARec->ArgList[static_cast<size_t>(k)] = nullptr;
        return false;
      }
    }
    return true;
  }

  static int ArgCount(const TExpressionRec* ARec) { return std::min(ARec->ExprWord->NFunctionArg(), MaxArg); }

  bool Varies(const TExpressionRec* ARec) {
    const auto it = FVaries.find(ARec);
    if (it != FVaries.end()) return it->second;
    bool varies = ARec->ExprWord->CanVary();
    for (int i = 0; i < ArgCount(ARec) && !varies; ++i)
      varies = Varies(ARec->ArgList[static_cast<size_t>(i)]);
    FVaries[ARec] = varies;
    return varies;
  }

  TExpressionRec* Fold(TExpressionRec* ARec) {
    if (Varies(ARec)) {
      for (int i = 0; i < ArgCount(ARec); ++i)
        ARec->ArgList[static_cast<size_t>(i)] = Fold(ARec->ArgList[static_cast<size_t>(i)]);
      return ARec;
    }
    if (ARec->ExprWord->isVariable()) return ARec;
    TExpressionRec* first = nullptr;
    TExpressionRec* last = nullptr;
    Link(ARec, first, last);
    for (TExpressionRec* r = first; r != nullptr; r = r->Next) r->Oper(r);
    std::unique_ptr<TDoubleConstant> constant;
    if (last->ExprWord->VarType() == TVarType::vtBoolean)
      constant = std::make_unique<TBooleanConstant>("", last->Res);
    else
      constant = TDoubleConstant::CreateAsDouble("", last->Res);
    TExpressionRec* rec = NewRec();
    Perform(rec, constant.get());
    rec->Oper = &ExprValueCopy;
    rec->Args[0] = &constant->Value;
    FParser.FConstants.Append(std::move(constant));
    return rec;
  }

  // Post-order: arguments first; a value word yields its Double, an operation joins the list.
  static double* Link(TExpressionRec* ARec, TExpressionRec*& AFirst, TExpressionRec*& ALast) {
    for (int i = 0; i < ArgCount(ARec); ++i)
      ARec->Args[static_cast<size_t>(i)] = Link(ARec->ArgList[static_cast<size_t>(i)], AFirst, ALast);
    if (ARec->ExprWord->isVariable()) return ARec->Args[0];
    ARec->Next = nullptr;
    if (AFirst == nullptr)
      AFirst = ARec;
    else
      ALast->Next = ARec;
    ALast = ARec;
    return &ARec->Res;
  }

  TExpressionParser& FParser;
  std::string FText;
  int FDecimalSeparator;
  std::unique_ptr<TExpressionParser::TCompiledExpression> FResult;
  std::unordered_map<const TExpressionRec*, int> FDepth;
  std::unordered_map<const TExpressionRec*, bool> FVaries;
};

// --- TExpressionParser ---

TExpressionParser::TExpressionParser() : TExpressionParser(false) {}

TExpressionParser::TExpressionParser(bool AutodefineVariables)
    : FAutoDefineVariables(AutodefineVariables),
      FFormatSettings(foundation::FormatSettings()),
      FNoValue(NaN) {
  TExpressionParser::BuildWordTable();
  FCurrentIndex = 0;  // a new parser starts at entry 0 of its empty cache; only clearing sets -1
}

TExpressionParser::~TExpressionParser() {
  // Compiled records point at words and constants; they go first.
  FCurrent = nullptr;
  FCache.clear();
}

void TExpressionParser::BuildWordTable() {
  DestroyCompiledExpressions();
  FWordTable.FreeAll();
  FWordTable.Add(std::make_unique<TLeftBracket>("("));
  FWordTable.Add(std::make_unique<TRightBracket>(")"));
  FWordTable.Add(std::make_unique<TComma>(std::string(1, FArgSeparator)));
  AddBuiltInWords(FWordTable);
  FPristine = true;
}

void TExpressionParser::DestroyCompiledExpressions() {
  FCurrent = nullptr;
  FCache.clear();
  FCurrentIndex = -1;
  // Literals, folded values and string comparisons serve only compiled records; without this a parser
  // that compiles and clears again and again would grow for ever.
  FConstants.FreeAll();
}

void TExpressionParser::SetArgSeparator(char AValue) {
  // Rebuilding a table that nothing has touched since it was built with this separator would make the
  // very same table; the catalogue's callers set ";" on every new parser.
  if (AValue == FArgSeparator && FPristine) return;
  FArgSeparator = AValue;
  BuildWordTable();
}

void TExpressionParser::EnterWord(std::unique_ptr<TExprWord> AWord) {
  FPristine = false;
  if (AWord->DoubleFunc() == nullptr) throw EParserException(AWord->Name() + " has no routine");
  if (TExprWord* old = FWordTable.Find(AWord->Name())) {
    if (old->NFunctionArg() != AWord->NFunctionArg())
      throw EParserError("Cannot replace variable/function NFuntionArg doesn't match");
    RebindWord(old, AWord.get());
    FWordTable.AtFree(FWordTable.IndexOf(old));
  }
  FWordTable.Add(std::move(AWord));
}

void TExpressionParser::RebindWord(TExprWord* AOld, TExprWord* ANew) {
  double* oldAddress = AOld->AsPointer();
  double* newAddress = ANew->AsPointer() != nullptr ? ANew->AsPointer() : &FNoValue;
  for (TCacheEntry& entry : FCache) {
    for (TExpressionRec* rec = entry.Expr->First; rec != nullptr; rec = rec->Next) {
      if (rec->ExprWord == AOld) {
        rec->ExprWord = ANew;
        rec->Oper = ANew->DoubleFunc();
        if (ANew->isVariable()) rec->Args[0] = newAddress;
      }
      if (oldAddress != nullptr)
        for (double*& arg : rec->Args)
          if (arg == oldAddress) arg = newAddress;
    }
  }
  for (int i = 0; i < FConstants.Count(); ++i)
    if (auto* comparison = dynamic_cast<TLogicalStringOper*>(FConstants.Items(i)))
      comparison->ReplaceArg(AOld, ANew);
}

void TExpressionParser::DefineVariable(std::string_view AVarName, double* AValue) {
  if (AValue == nullptr) throw EParserException(std::string(AVarName) + " is not bound to a value");
  EnterWord(std::make_unique<TDoubleVariable>(AVarName, AValue));
  if (FAutoDefineVariables) {
    const std::string name(AVarName);
    TDoubleVar* var = FVariables.GetVariable(name);
    if (var == nullptr) var = FVariables.Add(std::make_unique<TDoubleVar>(name));
    var->SetPValue(AValue);
  }
}

void TExpressionParser::DefineStringVariable(std::string_view AVarName, const std::string* AValue) {
  EnterWord(std::make_unique<TStringVariable>(AVarName, AValue));
}

void TExpressionParser::DefineFunction(std::string_view AFunctName, TDoubleFunc AFuncAddress,
                                       int NArguments) {
  EnterWord(std::make_unique<TFunction>(AFunctName, AFuncAddress, NArguments));
}

void TExpressionParser::ReplaceFunction(std::string_view OldName, std::unique_ptr<TExprWord> AFunction) {
  FPristine = false;
  if (!AFunction) throw EParserException("ReplaceFunction needs a word");
  if (AFunction->DoubleFunc() == nullptr) throw EParserException(AFunction->Name() + " has no routine");
  // Both words the new one takes the place of are checked before anything changes.
  TExprWord* old = FWordTable.Find(OldName);
  TExprWord* sameName = FWordTable.Find(AFunction->Name());
  for (const TExprWord* word : {old, sameName})
    if (word != nullptr && word->NFunctionArg() != AFunction->NFunctionArg())
      throw EParserError("Cannot replace variable/function NFuntionArg doesn't match");
  if (old != nullptr && old != sameName) {
    RebindWord(old, AFunction.get());
    FWordTable.AtFree(FWordTable.IndexOf(old));
  }
  EnterWord(std::move(AFunction));
}

void TExpressionParser::DefineAllVariables(std::string_view AnExpression) {
  for (const std::string& name : NamePattern().Matches(AnExpression)) {
    if (SameTextAscii(name, "pi")) continue;
    TDoubleVar* var = FVariables.GetVariable(name);
    if (var != nullptr) {
      // An entry whose word is gone (the table was rebuilt) or was never entered (the caller set the
      // value first) is bound now; a word the caller bound himself stays as it is.
      const TExprWord* word = FWordTable.Find(name);
      if (word != nullptr && typeid(*word) != typeid(TGeneratedVariable)) continue;
    } else {
      var = FVariables.Add(std::make_unique<TDoubleVar>(name));
    }
    DefineVariable(name, var->PValue());
  }
}

int TExpressionParser::AddExpression(std::string_view AnExpression) {
  if (AnExpression.empty()) {
    FCurrentIndex = -1;
    return -1;
  }
  if (FAutoDefineVariables) DefineAllVariables(AnExpression);
  for (size_t i = 0; i < FCache.size(); ++i) {
    if (SameTextAscii(FCache[i].Text, AnExpression)) {
      FCurrent = FCache[i].Expr.get();
      FCurrentIndex = static_cast<int>(i);
      return FCurrentIndex;
    }
  }
  FPristine = false;  // compiling may enter generated variables, and ":=" may write into a constant word
  std::unique_ptr<TCompiledExpression> compiled = TExprCompiler(*this, AnExpression).Run();
  FCache.push_back(TCacheEntry{std::string(AnExpression), std::move(compiled)});
  FCurrent = FCache.back().Expr.get();
  FCurrentIndex = static_cast<int>(FCache.size()) - 1;
  return FCurrentIndex;
}

double TExpressionParser::Run(const TCompiledExpression& AExpr) {
  for (TExpressionRec* rec = AExpr.First; rec != nullptr; rec = rec->Next) rec->Oper(rec);
  return AExpr.Last->Res;
}

double TExpressionParser::Evaluate(std::string_view AnExpression) {
  if (AnExpression.empty()) return NaN;
  AddExpression(AnExpression);
  return EvaluateCurrent();
}

double TExpressionParser::EvaluateCurrent() {
  if (FCurrent == nullptr || FCurrent->First == nullptr) return NaN;
  FNoValue = NaN;  // an assignment may have written into it
  return Run(*FCurrent);
}

TExpressionParser::TCacheEntry& TExpressionParser::Entry(int AIndex) {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FCache.size()) RaiseListIndexError(AIndex);
  return FCache[static_cast<size_t>(AIndex)];
}

const TExpressionParser::TCacheEntry& TExpressionParser::Entry(int AIndex) const {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FCache.size()) RaiseListIndexError(AIndex);
  return FCache[static_cast<size_t>(AIndex)];
}

void TExpressionParser::SetCurrentIndex(int AValue) {
  if (AValue < 0) {
    FCurrent = nullptr;
    FCurrentIndex = -1;
    return;
  }
  FCurrent = Entry(AValue).Expr.get();
  FCurrentIndex = AValue;
}

double TExpressionParser::GetResults(int AIndex) {
  if (AIndex < 0) return NaN;
  SetCurrentIndex(AIndex);
  return EvaluateCurrent();
}

bool TExpressionParser::GetAsBoolean(int AIndex) {
  Entry(AIndex);
  const double value = GetResults(AIndex);
  if (FCurrent->Last->ExprWord->VarType() != TVarType::vtBoolean)
    throw EParserException("Expression is not boolean");
  return value >= 0.1 || value <= -0.1;
}

std::string TExpressionParser::GetAsString(int AIndex) {
  Entry(AIndex);
  const double value = GetResults(AIndex);
  if (FCurrent->Last->ExprWord->VarType() == TVarType::vtBoolean) {
    if (value > -0.1 && value < 0.1) return "False";
    if (value > 0.9 && value < 1.1) return "True";
  }
  return Format("%.10g", {value});  // the process-wide number format, not the parser's
}

std::string TExpressionParser::GetAsHexadecimal(int AIndex) {
  Entry(AIndex);
  const double value = GetResults(AIndex);
  long long n = 0;
  if (!TryRoundToInt64(value, n)) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    throw EParserConvertError("'" + std::string(buffer, result.ptr) + "' is not a valid integer value");
  }
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(n), 16);
  std::string digits(buffer, result.ptr);
  for (char& c : digits)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return std::string(1, FHexChar) + digits;
}

std::string TExpressionParser::GetExpression(int AIndex) const {
  return Entry(AIndex).Text;
}

int TExpressionParser::GetExprSize(int AIndex) const {
  if (AIndex < 0) return 0;
  int size = 0;
  for (const TExpressionRec* rec = Entry(AIndex).Expr->First; rec != nullptr; rec = rec->Next)
    if (!rec->ExprWord->isVariable()) ++size;
  return size;
}

void TExpressionParser::GetGeneratedVars(std::vector<TGeneratedVariable*>& AList) const {
  AList.clear();
  for (int i = 0; i < FWordTable.Count(); ++i)
    if (auto* generated = dynamic_cast<TGeneratedVariable*>(FWordTable.Items(i))) AList.push_back(generated);
}

void TExpressionParser::ClearExpressions() {
  DestroyCompiledExpressions();
  FVariables.Clear();
}

void TExpressionParser::SetAutoDefineVariables(bool AValue) {
  if (AValue == FAutoDefineVariables) return;
  FAutoDefineVariables = AValue;
  if (AValue) {
    for (size_t i = 0; i < FCache.size(); ++i) DefineAllVariables(std::string(FCache[i].Text));
  } else {
    FVariables.Clear();  // the released Doubles are kept by the list, so bound words stay valid
  }
}

}  // namespace foundation
