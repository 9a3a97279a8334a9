// Expression parser: tokenizing, rewriting, tree building, constant folding, linking and evaluation.
#include "foundation/expression_parser.h"

// Compiles formula texts into linked lists of records and evaluates them. AddExpression looks a
// text up in the cache and otherwise has TExprCompiler tokenize, rewrite, build, check, fold and
// link it. Evaluation walks the list, each record reading Doubles through raw pointers into words,
// constants and earlier records. Those pointers fix the order of work: a word may be freed only
// after the records reading it are gone or redirected by RebindWord. Evaluation writes into the
// records and the current expression is shared state, so one parser cannot run two evaluations at
// once.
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
const char* const MsgNul = "Syntax error: the expression holds a NUL character";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Here and in IsIdentChar only lower-case letters count, because the compiler lower-cases the
// whole text before scanning it.
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f');
}
bool IsIdentChar(char c) {
  return IsDigit(c) || c == '_' || (c >= 'a' && c <= 'z');
}

// Removes leading and trailing blanks and control characters.
std::string_view Trim(std::string_view aText) {
  size_t first = 0;
  size_t last = aText.size();
  while (first < last && static_cast<unsigned char>(aText[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(aText[last - 1]) <= ' ') --last;
  return aText.substr(first, last - first);
}

bool Is(const TExprWord* aWord, TVarType aType) {
  return aWord != nullptr && aWord->VarType() == aType;
}

// The compiled regular expression of the auto-define scan, made once per process.
class TNamePattern {
 public:
  TNamePattern() {
    int error = 0;
    PCRE2_SIZE offset = 0;
    // Matches a letter and the word characters after it, unless a word character or "(" follows.
    // The \w in the lookahead stops the match from backing up: in "sin(x)" neither "sin" nor the
    // shorter "si" is found, only "x".
    static const char pattern[] = "[a-zA-Z]{1}\\w*(?![\\w\\(])";
    FCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset,
                          nullptr);
  }
  ~TNamePattern() { pcre2_code_free(FCode); }
  TNamePattern(const TNamePattern&) = delete;
  TNamePattern& operator=(const TNamePattern&) = delete;

  // Every non-empty match in the text, in order.
  std::vector<std::string> Matches(std::string_view aText) const {
    std::vector<std::string> result;
    if (FCode == nullptr) return result;
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(FCode, nullptr);
    if (data == nullptr) return result;
    PCRE2_SIZE start = 0;
    const auto subject = reinterpret_cast<PCRE2_SPTR>(aText.data());
    while (start <= aText.size()) {
      const int rc = pcre2_match(FCode, subject, aText.size(), start, 0, data, nullptr);
      // A negative code means either no further match or a matching error; both end the scan with
      // the names found so far.
      if (rc < 0) break;
      const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
      if (ovector[1] > ovector[0]) {
        result.emplace_back(aText.substr(ovector[0], ovector[1] - ovector[0]));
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

// A function-local static is initialized once even if several threads arrive together, and
// matching keeps its state in match data made per call, so parsers can share the pattern.
const TNamePattern& NamePattern() {
  static const TNamePattern pattern;
  return pattern;
}

}  // namespace

// Records are held by pointer so that their addresses stay fixed while the vector grows; Args,
// Next, First and Last point into them. Records replaced by folding remain owned here although the
// list no longer reaches them.
struct TExpressionParser::TCompiledExpression {
  std::vector<std::unique_ptr<TExpressionRec>> Records;  // owns every record made while compiling
  TExpressionRec* First = nullptr;
  TExpressionRec* Last = nullptr;
};

// The text is kept as the caller gave it and serves as the lookup key. The expression sits behind
// a pointer, so FCurrent stays valid when FCache grows.
struct TExpressionParser::TCacheEntry {
  std::string Text;
  std::unique_ptr<TCompiledExpression> Expr;
};

// One compilation of one text: the stages of AddExpression in order.
class TExprCompiler {
 public:
  TExprCompiler(TExpressionParser& aParser, std::string_view aText)
      : FParser(aParser),
        FText(Trim(AsciiLowerCase(aText))),
        FDecimalSeparator(AsciiSeparator(aParser.FFormatSettings.DecimalSeparator)) {}

  // The order of the stages matters. Comparisons are formed before the check for words without
  // value, because they take away the string words it would refuse. ArgCheck precedes folding and
  // linking, which follow the argument slots without testing for null.
  std::unique_ptr<TExpressionParser::TCompiledExpression> Run() {
    FResult = std::make_unique<TExpressionParser::TCompiledExpression>();
    TExprCollection tokens = Tokenize();
    tokens.Check();
    CheckBracketDepth(tokens);
    Rewrite(tokens);
    FormStringComparisons(tokens);
    RejectWordsWithoutValue(tokens);
    TExpressionRec* root = MakeTree(tokens, 0);
    // From here on a failing compilation leaves no current expression, and EvaluateCurrent then
    // gives NaN.
    FParser.FCurrent = nullptr;
    if (!ArgCheck(root)) throw EParserException(MsgInvalidArgs);
    if (FParser.FOptimize) root = Fold(root);
    // A lone "x" or a fully folded "2*3" has no operation to link. Its record forms a list of one,
    // whose ExprValueCopy brings the value into Res.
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

  TExprWord* Word(std::string_view aName) const { return FParser.FWordTable.Find(aName); }

  // --- Tokenizing ---

  size_t ScanNumber(size_t& aPos, bool aHex) const {
    const std::string& s = FText;
    const size_t start = aPos;
    auto digits = [&] {
      while (aPos < s.size() && (aHex ? IsHexDigit(s[aPos]) : IsDigit(s[aPos]))) ++aPos;
    };
    // Takes digits, a separator with more digits and an exponent without judging the result: "1e"
    // is scanned whole and refused later by the number reader. In hexadecimal mode e is a digit,
    // so digits() has already passed it.
    digits();
    if (aPos < s.size() && static_cast<unsigned char>(s[aPos]) == FDecimalSeparator) {
      ++aPos;
      digits();
    }
    if (aPos < s.size() && s[aPos] == 'e') {
      ++aPos;
      if (aPos < s.size() && (s[aPos] == '+' || s[aPos] == '-')) ++aPos;
      digits();
    }
    return aPos - start;
  }

  // Splits the text from left to right; each pass moves pos by at least one byte, so the loop
  // ends. Numbers and strings become new constants, and other tokens are looked up in the word
  // table. An unknown character is treated like an unknown name, so it surfaces in Rewrite as two
  // neighbouring values.
  TExprCollection Tokenize() {
    TExprCollection tokens;
    const std::string& s = FText;
    // The text is already lower-cased, so a letter used as the hex character must be lower-cased
    // too or it would not match.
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
        // A string without a closing quote runs to the end of the text. The quotes stay in the
        // token, as MakeConstant recognizes a string by the first one.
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
        // Only the same character is joined: "&&" is one token, "&|" makes two.
        if (pos < s.size() && s[pos] == c) ++pos;
      } else if (static_cast<unsigned char>(c) >= 0xC0) {
        // A character of several bytes stays one token.
        ++pos;
        while (pos < s.size() && (static_cast<unsigned char>(s[pos]) & 0xC0) == 0x80) ++pos;
      } else {
        ++pos;
      }
      // The loop skips blanks only. A tab or line break comes through the last branch as a
      // one-byte token, is trimmed to nothing here and dropped.
      const std::string_view token = Trim(std::string_view(s).substr(start, pos - start));
      if (isConstant) {
        tokens.Append(MakeConstant(token));
      } else if (!token.empty()) {
        TExprWord* word = Word(token);
        // The name goes into the word table and not among the constants, so later expressions
        // share its Double and DefineVariable can replace it.
        if (word == nullptr) word = FParser.FWordTable.Add(std::make_unique<TGeneratedVariable>(token));
        tokens.Append(word);
      }
    }
    return tokens;
  }

  // FConstants owns the new word for as long as records may point at its Double. A word made for a
  // compilation that fails later stays there until the compiled expressions are destroyed.
  TExprWord* MakeConstant(std::string_view aToken) {
    std::unique_ptr<TExprWord> word;
    if (!aToken.empty() && aToken.front() == LowerAscii(FParser.FHexChar)) {
      // The '$' takes the place of the hex character for the error message; reading starts behind
      // it.
      std::string text(1, '$');
      text.append(aToken.substr(1));
      unsigned long long value = 0;
      const char* first = text.data() + 1;
      const char* last = text.data() + text.size();
      const auto [ptr, ec] = std::from_chars(first, last, value, 16);
      // The limit is the largest signed 32-bit integer: 7fffffff passes, 80000000 is refused. A
      // decimal separator inside the literal stops the reading early and fails the ptr test.
      if (first == last || ec != std::errc() || ptr != last || value > 0x7FFFFFFFULL)
        throw EParserConvertError("'" + text + "' is not a valid integer value");
      // Naming the word by its decimal text, "255" for ff, leaves no separator in the name, so
      // Rewrite accepts it as an integer exponent.
      const std::string decimal = std::to_string(value);
      word = TDoubleConstant::CreateAsDouble(decimal, static_cast<double>(value));
    } else if (!aToken.empty() && aToken.front() == '\'') {
      word = std::make_unique<TStringConstant>(aToken);
    } else {
      word = std::make_unique<TDoubleConstant>(aToken, aToken, FParser.FFormatSettings);
    }
    TExprWord* result = word.get();
    FParser.FConstants.Append(std::move(word));
    return result;
  }

  // --- Checking and rewriting ---

  static void CheckBracketDepth(const TExprCollection& aTokens) {
    // Counts the brackets open at the same time; the 257th throws before MakeTree starts to
    // recurse.
    int depth = 0;
    for (const TExprWord* word : aTokens.Tokens()) {
      if (Is(word, TVarType::vtLeftBracket) && ++depth > MaxBracketDepth) throw EParserException(MsgTooDeep);
      if (Is(word, TVarType::vtRightBracket)) --depth;
    }
  }

  // Works in place in one pass. Tokens are deleted and replaced on the way, so word is fetched
  // again by position after each step, and the error checks see the tokens as already rewritten.
  void Rewrite(TExprCollection& aTokens) {
    for (int i = 0; i < aTokens.Count(); ++i) {
      TExprWord* prev = i > 0 ? aTokens.Items(i - 1) : nullptr;
      // Sign.
      TExprWord* word = aTokens.Items(i);
      // A plus or minus is a sign when no operand stands before it: at the start, after a comma or
      // "(", or after an operator of two or more arguments. In "2-3" it stays the binary operator,
      // while the second minus of "2--3" is a sign.
      if ((word->Name() == "-" || word->Name() == "+") &&
          (prev == nullptr || Is(prev, TVarType::vtComma) || Is(prev, TVarType::vtLeftBracket) ||
           (prev->IsOper() && prev->NFunctionArg() >= 2))) {
        int minus = word->Name() == "-" ? 1 : 0;
        // The whole run becomes one sign, decided by the number of minus signs: "--3" has two and
        // gives "+@", "-+--3" has three and gives "-@".
        while (i + 1 < aTokens.Count() &&
               (aTokens.Items(i + 1)->Name() == "-" || aTokens.Items(i + 1)->Name() == "+")) {
          if (aTokens.Items(i + 1)->Name() == "-") ++minus;
          aTokens.Delete(i + 1);
        }
        if (TExprWord* sign = Word(minus % 2 != 0 ? "-@" : "+@")) aTokens.Put(i, sign);
      }
      // Negation.
      word = aTokens.Items(i);
      if (word->Name() == "not" && (prev == nullptr || Is(prev, TVarType::vtLeftBracket) || prev->IsOper())) {
        // An odd run keeps the single "not" at i, so "not not not a" is read as "not a".
        int run = 1;
        while (i + 1 < aTokens.Count() && aTokens.Items(i + 1)->Name() == "not") {
          aTokens.Delete(i + 1);
          ++run;
        }
        if (run % 2 == 0) {
          // The run cancels out: what follows it stands in its place and is read afresh, so that
          // "not not -3" still sees its sign.
          aTokens.Delete(i);
          --i;
          continue;
        }
      }
      // Errors.
      word = aTokens.Items(i);
      TExprWord* next = i + 1 < aTokens.Count() ? aTokens.Items(i + 1) : nullptr;
      if (word->isVariable() && next != nullptr && next->isVariable())
        throw EParserException(word->Name() + " two space limited variables/constants");
      // The exact type is tested because a generated variable stands for a name that had no word
      // when it was read; "foo(2)" with foo undefined ends here.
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
        // A literal without decimal separator selects this operator: with '.' as separator, "x^2"
        // changes to "^@", while "x^2.5", "x^n" and "x^-2" keep "^". If the table has no "^@", the
        // token stays as it is.
        if (TExprWord* intPower = Word("^@")) aTokens.Put(i, intPower);
      }
    }
  }

  void FormStringComparisons(TExprCollection& aTokens) {
    // Going from right to left keeps the positions still to be visited valid, because a comparison
    // removes tokens only at i + 1 and i + 2.
    for (int i = aTokens.Count() - 3; i >= 0; --i) {
      if (i + 2 >= aTokens.Count()) continue;
      TExprWord* left = aTokens.Items(i);
      TExprWord* right = aTokens.Items(i + 2);
      if (!Is(left, TVarType::vtString) || !Is(right, TVarType::vtString)) continue;
      const std::string& middle = aTokens.Items(i + 1)->Name();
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
      // The comparison observes its operands without owning them. FConstants keeps the comparison
      // itself, where RebindWord can find it when a string variable is replaced.
      auto comparison = std::make_unique<TLogicalStringOper>(oper, left, right);
      TExprWord* word = comparison.get();
      FParser.FConstants.Append(std::move(comparison));
      // The higher position goes first; deleting i + 1 before it would shift the right operand
      // down.
      aTokens.Delete(i + 2);
      aTokens.Delete(i + 1);
      aTokens.Put(i, word);
    }
  }

  // A string where a number is needed has no Double to read.
  static void RejectWordsWithoutValue(const TExprCollection& aTokens) {
    // String operands of comparisons are already gone from the tokens, so a string still found
    // here stands where a routine would read a Double through a null pointer.
    for (TExprWord* word : aTokens.Tokens())
      if (word->isVariable() && word->AsPointer() == nullptr)
        throw EParserException(word->Name() + " is not a valid numeric operand");
  }

  // --- Building the tree ---

  int Depth(const TExpressionRec* aRec) const {
    const auto it = FDepth.find(aRec);
    return it == FDepth.end() ? 1 : it->second;
  }

  // The recursion level alone does not bound the tree. A chain such as 1+1+1 is built by the loop
  // in MakeTree, each record taking the previous one as its first argument, and ArgCheck, Fold and
  // Link later recurse along that chain. So the depth is noted for each completed record and
  // limited here.
  void Finish(const TExpressionRec* aRec) {
    int depth = 0;
    for (const TExpressionRec* child : aRec->ArgList)
      if (child != nullptr) depth = std::max(depth, Depth(child));
    if (depth + 1 > MaxTreeDepth) throw EParserException(MsgTooDeep);
    FDepth[aRec] = depth + 1;
  }

  static TExprCollection Sub(const TExprCollection& aTokens, int aFrom, int aTo) {
    TExprCollection result;
    for (int i = aFrom; i < aTo; ++i) result.Append(aTokens.Items(i));
    return result;
  }

  // Builds the tokens [aFrom, aTo) into the next free slot; an empty region leaves the slot empty.
  void BuildInto(TExpressionRec* aRec, int& aFree, const TExprCollection& aTokens, int aFrom, int aTo,
                 int aLevel) {
    // Catches a sixth argument before ArgList is indexed past its end.
    if (aFree >= MaxArg) throw EParserException(MsgInvalidArgs);
    if (aTo > aFrom)
      aRec->ArgList[static_cast<size_t>(aFree)] = MakeTree(Sub(aTokens, aFrom, aTo), aLevel + 1);
    // The slot is used up even when the region is empty, so later arguments keep their positions
    // and ArgCheck can see the gap.
    ++aFree;
  }

  static void Perform(TExpressionRec* aRec, TExprWord* aWord) {
    aRec->ExprWord = aWord;
    aRec->Oper = aWord->DoubleFunc();
  }

  // A single word becomes a leaf. Otherwise the loop takes one operator or function at a time and
  // hands each new record the previous one as first argument, which groups chains to the left:
  // when the scan stops at the second minus of "9-4-2", the first record is 9-4 and the next
  // subtracts 2 from it, giving 3. The tokens come by value because extra brackets are stripped
  // from the copy.
  TExpressionRec* MakeTree(TExprCollection aTokens, int aLevel) {
    if (aLevel > MaxTreeDepth) throw EParserException(MsgTooDeep);
    aTokens.EraseExtraBrackets();
    if (aTokens.Count() == 0) SyntaxError();
    if (aTokens.Count() == 1) {
      TExprWord* word = aTokens.Items(0);
      if (word->DoubleFunc() == nullptr) SyntaxError();  // a bracket or separator alone
      TExpressionRec* rec = NewRec();
      Perform(rec, word);
      // The leaf holds the address of the word's Double, which Link later passes to the parent's
      // slot.
      if (word->isVariable()) rec->Args[0] = word->AsPointer();
      Finish(rec);
      return rec;
    }
    const int count = aTokens.Count();
    TExpressionRec* prev = nullptr;
    int scan = 0;
    for (;;) {
      TExpressionRec* rec = NewRec();
      int free = 0;
      if (prev != nullptr) {
        rec->ArgList[0] = prev;
        free = 1;
      }
      const int op = aTokens.NextOper(scan);
      if (op < 0) SyntaxError();
      TExprWord* word = aTokens.Items(op);
      if (word->DoubleFunc() == nullptr) SyntaxError();
      Perform(rec, word);
      if (!word->IsOper()) {
        // A function: nothing may stand before it, and its arguments follow in brackets.
        if (prev != nullptr || op > scan) SyntaxError();
        if (op + 1 >= count || !Is(aTokens.Items(op + 1), TVarType::vtLeftBracket)) SyntaxError();
        const int close = aTokens.MatchingBracket(op + 1);
        if (close < 0) throw EParserException("Unequal brackets");
        int argStart = op + 2;
        int depth = 0;
        for (int k = op + 2; k <= close; ++k) {
          TExprWord* token = aTokens.Items(k);
          // Commas split arguments at depth 0 only: in "f(g(a,b),c)" the first comma lies at depth
          // 1 and stays with the inner call. The closing bracket ends the last argument.
          if (k == close || (depth == 0 && Is(token, TVarType::vtComma))) {
            BuildInto(rec, free, aTokens, argStart, k, aLevel);
            argStart = k + 1;
          } else if (Is(token, TVarType::vtLeftBracket)) {
            ++depth;
          } else if (Is(token, TVarType::vtRightBracket)) {
            --depth;
          }
        }
        scan = close + 1;
      } else {
        // Tokens before the operator form its left operand. A sign has none, so what follows it
        // lands in slot 0.
        if (op > scan) BuildInto(rec, free, aTokens, scan, op, aLevel);
        scan = op + 1;
      }
      const auto* function = dynamic_cast<const TFunction*>(word);
      // The operand after the word reaches to the operator NextOper reports for this precedence,
      // or to the end. Operators it passes over stay inside the operand and are built by the
      // recursive call.
      const int next = aTokens.NextOper(scan, function ? function->OperPrec() : 0);
      const int end = next < 0 ? count : next;
      if (end > scan) BuildInto(rec, free, aTokens, scan, end, aLevel);
      scan = end;
      Finish(rec);
      prev = rec;
      if (scan >= count) return rec;
    }
  }

  // --- Argument check, folding, linking ---

  bool ArgCheck(TExpressionRec* aRec) {
    // Slots below the word's argument count must be filled at every level down the tree. Surplus
    // arguments beyond slot 0 are refused only with full checking on; otherwise they are left
    // unused, as the later stages look at the first ArgCount slots.
    const int n = aRec->ExprWord->NFunctionArg();
    for (int i = 0; i < MaxArg; ++i) {
      TExpressionRec*& child = aRec->ArgList[static_cast<size_t>(i)];
      if (i < n) {
        if (child == nullptr || !ArgCheck(child)) return false;
      } else if (FParser.FFullArgsCheck && child != nullptr && i != 0) {
        for (int k = i; k < MaxArg; ++k) aRec->ArgList[static_cast<size_t>(k)] = nullptr;
        return false;
      }
    }
    return true;
  }

  static int ArgCount(const TExpressionRec* aRec) { return std::min(aRec->ExprWord->NFunctionArg(), MaxArg); }

  // The answer is remembered per record because Fold asks again at each level on its way down;
  // without the map a long chain would be walked anew from every link.
  bool Varies(const TExpressionRec* aRec) {
    const auto it = FVaries.find(aRec);
    if (it != FVaries.end()) return it->second;
    bool varies = aRec->ExprWord->CanVary();
    for (int i = 0; i < ArgCount(aRec) && !varies; ++i)
      varies = Varies(aRec->ArgList[static_cast<size_t>(i)]);
    FVaries[aRec] = varies;
    return varies;
  }

  // Replaces the largest constant subtrees by their values. In "x*(2+3)" with a variable x the
  // product varies, so its arguments are folded one by one and 2+3 becomes a constant 5. The
  // parent stores the returned record in its slot.
  TExpressionRec* Fold(TExpressionRec* aRec) {
    if (Varies(aRec)) {
      for (int i = 0; i < ArgCount(aRec); ++i)
        aRec->ArgList[static_cast<size_t>(i)] = Fold(aRec->ArgList[static_cast<size_t>(i)]);
      return aRec;
    }
    if (aRec->ExprWord->isVariable()) return aRec;
    TExpressionRec* first = nullptr;
    TExpressionRec* last = nullptr;
    // Links and runs the constant part once with its ordinary routines, so an error such as
    // integer division by zero is raised while compiling.
    Link(aRec, first, last);
    for (TExpressionRec* r = first; r != nullptr; r = r->Next) r->Oper(r);
    std::unique_ptr<TDoubleConstant> constant;
    // Link appends the root of the subtree last, so last->Res is its value. The boolean kind is
    // carried over because GetAsBoolean and GetAsString ask for it.
    if (last->ExprWord->VarType() == TVarType::vtBoolean)
      constant = std::make_unique<TBooleanConstant>("", last->Res);
    else
      constant = TDoubleConstant::CreateAsDouble("", last->Res);
    TExpressionRec* rec = NewRec();
    Perform(rec, constant.get());
    rec->Oper = &ExprValueCopy;
    // Moving the unique_ptr into FConstants passes on ownership only; the word and this address
    // stay where they are.
    rec->Args[0] = &constant->Value;
    FParser.FConstants.Append(std::move(constant));
    return rec;
  }

  // Post-order: arguments first; a value word yields its Double, an operation joins the list.
  static double* Link(TExpressionRec* aRec, TExpressionRec*& aFirst, TExpressionRec*& aLast) {
    // For "a+b*c" the product joins the list first, and the sum's second slot receives the address
    // of the product's Res. Running the list in order therefore finds each argument already
    // computed.
    for (int i = 0; i < ArgCount(aRec); ++i)
      aRec->Args[static_cast<size_t>(i)] = Link(aRec->ArgList[static_cast<size_t>(i)], aFirst, aLast);
    // The parent reads the word's Double directly, so a changed variable shows in the next run
    // without compiling again.
    if (aRec->ExprWord->isVariable()) return aRec->Args[0];
    aRec->Next = nullptr;
    if (aFirst == nullptr)
      aFirst = aRec;
    else
      aLast->Next = aRec;
    aLast = aRec;
    return &aRec->Res;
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

TExpressionParser::TExpressionParser(bool aAutodefineVariables)
    : FAutoDefineVariables(aAutodefineVariables),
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

// Compiled expressions go first because their records point at the words freed next. Words entered
// by the caller are lost as well and must be defined again after a rebuild.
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
  // FCurrent points into the cache, so it is cleared before the entries go; the constants follow
  // last because records refer to them.
  FCurrent = nullptr;
  FCache.clear();
  FCurrentIndex = -1;
  // Literals, folded values and string comparisons serve only compiled records; without this a parser
  // that compiles and clears again and again would grow for ever.
  FConstants.FreeAll();
}

void TExpressionParser::SetArgSeparator(char aValue) {
  // Rebuilding a table that nothing has touched since it was built with this separator would make the
  // very same table; the catalogue's callers set ";" on every new parser.
  if (aValue == FArgSeparator && FPristine) return;
  FArgSeparator = aValue;
  BuildWordTable();
}

// Takes ownership and replaces a word of the same name. Compiled expressions survive, as
// RebindWord redirects them before the old word is freed. The argument counts must agree because
// existing records were laid out for the old count.
void TExpressionParser::EnterWord(std::unique_ptr<TExprWord> aWord) {
  FPristine = false;
  if (aWord->DoubleFunc() == nullptr) throw EParserException(aWord->Name() + " has no routine");
  if (TExprWord* old = FWordTable.Find(aWord->Name())) {
    if (old->NFunctionArg() != aWord->NFunctionArg())
      throw EParserError("Cannot replace variable/function NFuntionArg doesn't match");
    RebindWord(old, aWord.get());
    FWordTable.AtFree(FWordTable.IndexOf(old));
  }
  FWordTable.Add(std::move(aWord));
}

// Redirects records made from the old word, argument slots that hold the address of its Double,
// and string comparisons. The slots need a search of their own, since an operation keeps only the
// address of a value and not its word. A new word without a Double is represented by FNoValue,
// which starts each evaluation as NaN.
void TExpressionParser::RebindWord(TExprWord* aOld, TExprWord* aNew) {
  double* oldAddress = aOld->AsPointer();
  double* newAddress = aNew->AsPointer() != nullptr ? aNew->AsPointer() : &FNoValue;
  for (TCacheEntry& entry : FCache) {
    for (TExpressionRec* rec = entry.Expr->First; rec != nullptr; rec = rec->Next) {
      if (rec->ExprWord == aOld) {
        rec->ExprWord = aNew;
        rec->Oper = aNew->DoubleFunc();
        // Only a value word reads its own Double through slot 0; in an operation that slot is an
        // argument and must stay.
        if (aNew->isVariable()) rec->Args[0] = newAddress;
      }
      if (oldAddress != nullptr)
        for (double*& arg : rec->Args)
          if (arg == oldAddress) arg = newAddress;
    }
  }
  for (int i = 0; i < FConstants.Count(); ++i)
    if (auto* comparison = dynamic_cast<TLogicalStringOper*>(FConstants.Items(i)))
      comparison->ReplaceArg(aOld, aNew);
}

void TExpressionParser::DefineVariable(std::string_view aVarName, double* aValue) {
  if (aValue == nullptr) throw EParserException(std::string(aVarName) + " is not bound to a value");
  EnterWord(std::make_unique<TDoubleVariable>(aVarName, aValue));
  // Points the dictionary entry at the caller's Double, so SetVariableValue and compiled
  // expressions work on the same storage.
  if (FAutoDefineVariables) {
    const std::string name(aVarName);
    TDoubleVar* var = FVariables.GetVariable(name);
    if (var == nullptr) var = FVariables.Add(std::make_unique<TDoubleVar>(name));
    var->SetPValue(aValue);
  }
}

void TExpressionParser::DefineStringVariable(std::string_view aVarName, const std::string* aValue) {
  EnterWord(std::make_unique<TStringVariable>(aVarName, aValue));
}

void TExpressionParser::DefineFunction(std::string_view aFunctName, TDoubleFunc aFuncAddress,
                                       int aNArguments) {
  EnterWord(std::make_unique<TFunction>(aFunctName, aFuncAddress, aNArguments));
}

void TExpressionParser::ReplaceFunction(std::string_view aOldName, std::unique_ptr<TExprWord> aFunction) {
  FPristine = false;
  if (!aFunction) throw EParserException("ReplaceFunction needs a word");
  if (aFunction->DoubleFunc() == nullptr) throw EParserException(aFunction->Name() + " has no routine");
  // Both words the new one takes the place of are checked before anything changes.
  TExprWord* old = FWordTable.Find(aOldName);
  TExprWord* sameName = FWordTable.Find(aFunction->Name());
  for (const TExprWord* word : {old, sameName})
    if (word != nullptr && word->NFunctionArg() != aFunction->NFunctionArg())
      throw EParserError("Cannot replace variable/function NFuntionArg doesn't match");
  // A word under a different old name is redirected and removed here; one that already bears the
  // new name is left to EnterWord.
  if (old != nullptr && old != sameName) {
    RebindWord(old, aFunction.get());
    FWordTable.AtFree(FWordTable.IndexOf(old));
  }
  EnterWord(std::move(aFunction));
}

void TExpressionParser::DefineAllVariables(std::string_view anExpression) {
  for (const std::string& name : NamePattern().Matches(anExpression)) {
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
    // Binding runs through EnterWord, so a generated variable used by expressions compiled earlier
    // is redirected to this Double too.
    DefineVariable(name, var->PValue());
  }
}

int TExpressionParser::AddExpression(std::string_view anExpression) {
  if (anExpression.empty()) {
    FCurrentIndex = -1;
    return -1;
  }
  // Comes before compiling so that the names are already bound words when Tokenize looks them up.
  if (FAutoDefineVariables) DefineAllVariables(anExpression);
  for (size_t i = 0; i < FCache.size(); ++i) {
    // Texts that differ only in ASCII case share an entry, as compiling lower-cases them anyway.
    // Blanks do count: "a+b" and "a + b" are compiled separately.
    if (SameTextAscii(FCache[i].Text, anExpression)) {
      FCurrent = FCache[i].Expr.get();
      FCurrentIndex = static_cast<int>(i);
      return FCurrentIndex;
    }
  }
  // A NUL would be trimmed away as a blank, and "2\0" or "2\0 garbage" read as 2: a text that holds one
  // was cut or damaged somewhere and is refused.
  if (anExpression.find('\0') != std::string_view::npos) throw EParserException(MsgNul);
  FPristine = false;  // compiling may enter generated variables, and ":=" may write into a constant word
  // The cache grows only after compiling has succeeded, so a text that throws leaves no entry
  // behind.
  std::unique_ptr<TCompiledExpression> compiled = TExprCompiler(*this, anExpression).Run();
  FCache.push_back(TCacheEntry{std::string(anExpression), std::move(compiled)});
  FCurrent = FCache.back().Expr.get();
  FCurrentIndex = static_cast<int>(FCache.size()) - 1;
  return FCurrentIndex;
}

double TExpressionParser::Run(const TCompiledExpression& aExpr) {
  // List order guarantees that arguments are computed before they are read; the last record is the
  // root and holds the result.
  for (TExpressionRec* rec = aExpr.First; rec != nullptr; rec = rec->Next) rec->Oper(rec);
  return aExpr.Last->Res;
}

double TExpressionParser::Evaluate(std::string_view anExpression) {
  if (anExpression.empty()) return NaN;
  AddExpression(anExpression);
  return EvaluateCurrent();
}

double TExpressionParser::EvaluateCurrent() {
  if (FCurrent == nullptr || FCurrent->First == nullptr) return NaN;
  FNoValue = NaN;  // an assignment may have written into it
  return Run(*FCurrent);
}

TExpressionParser::TCacheEntry& TExpressionParser::Entry(int aIndex) {
  if (aIndex < 0 || static_cast<size_t>(aIndex) >= FCache.size()) RaiseListIndexError(aIndex);
  return FCache[static_cast<size_t>(aIndex)];
}

const TExpressionParser::TCacheEntry& TExpressionParser::Entry(int aIndex) const {
  if (aIndex < 0 || static_cast<size_t>(aIndex) >= FCache.size()) RaiseListIndexError(aIndex);
  return FCache[static_cast<size_t>(aIndex)];
}

void TExpressionParser::SetCurrentIndex(int aValue) {
  if (aValue < 0) {
    FCurrent = nullptr;
    FCurrentIndex = -1;
    return;
  }
  // Entry throws for a position past the end before either field changes, so the expression and
  // its index stay in step.
  FCurrent = Entry(aValue).Expr.get();
  FCurrentIndex = aValue;
}

double TExpressionParser::GetResults(int aIndex) {
  if (aIndex < 0) return NaN;
  SetCurrentIndex(aIndex);
  return EvaluateCurrent();
}

bool TExpressionParser::GetAsBoolean(int aIndex) {
  // Called for its range check: GetResults answers a negative index with NaN and leaves FCurrent
  // as it was, possibly null, which the next lines would follow.
  Entry(aIndex);
  const double value = GetResults(aIndex);
  if (FCurrent->Last->ExprWord->VarType() != TVarType::vtBoolean)
    throw EParserException("Expression is not boolean");
  return value >= 0.1 || value <= -0.1;
}

std::string TExpressionParser::GetAsString(int aIndex) {
  Entry(aIndex);
  const double value = GetResults(aIndex);
  if (FCurrent->Last->ExprWord->VarType() == TVarType::vtBoolean) {
    // A boolean result near neither 0 nor 1, such as 0.5, falls through to the number format.
    if (value > -0.1 && value < 0.1) return "False";
    if (value > 0.9 && value < 1.1) return "True";
  }
  return Format("%.10g", {value});  // the process-wide number format, not the parser's
}

std::string TExpressionParser::GetAsHexadecimal(int aIndex) {
  Entry(aIndex);
  const double value = GetResults(aIndex);
  long long n = 0;
  if (!TryRoundToInt64(value, n)) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    throw EParserConvertError("'" + std::string(buffer, result.ptr) + "' is not a valid integer value");
  }
  char buffer[32];
  // The cast gives a negative number its 64-bit two's complement form: -1 yields sixteen F digits.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<unsigned long long>(n), 16);
  std::string digits(buffer, result.ptr);
  for (char& c : digits)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return std::string(1, FHexChar) + digits;
}

std::string TExpressionParser::GetExpression(int aIndex) const {
  return Entry(aIndex).Text;
}

int TExpressionParser::GetExprSize(int aIndex) const {
  if (aIndex < 0) return 0;
  int size = 0;
  // A lone or fully folded value is a list of one value record and counts as size 0.
  for (const TExpressionRec* rec = Entry(aIndex).Expr->First; rec != nullptr; rec = rec->Next)
    if (!rec->ExprWord->isVariable()) ++size;
  return size;
}

void TExpressionParser::GetExprWords(int aIndex, std::vector<const TExprWord*>& aList) const {
  aList.clear();
  if (aIndex < 0) return;
  // Words come in order of evaluation. Operands that an operation reads straight from a Double
  // have no record in the list and do not appear.
  for (const TExpressionRec* rec = Entry(aIndex).Expr->First; rec != nullptr; rec = rec->Next)
    aList.push_back(rec->ExprWord);
}

// The word table still owns the listed variables; the pointers become invalid when a variable is
// replaced or the table is rebuilt.
void TExpressionParser::GetGeneratedVars(std::vector<TGeneratedVariable*>& aList) const {
  aList.clear();
  for (int i = 0; i < FWordTable.Count(); ++i)
    if (auto* generated = dynamic_cast<TGeneratedVariable*>(FWordTable.Items(i))) aList.push_back(generated);
}

// The word table keeps its entries, so auto-defined words go on reading the retired Doubles until
// the next auto-define scan of their names binds them to new ones.
void TExpressionParser::ClearExpressions() {
  DestroyCompiledExpressions();
  FVariables.Clear();
}

void TExpressionParser::SetAutoDefineVariables(bool aValue) {
  if (aValue == FAutoDefineVariables) return;
  FAutoDefineVariables = aValue;
  if (aValue) {
    // Names in expressions compiled before the mode was switched on get their variables now, and
    // the rebinding reaches the existing records.
    for (size_t i = 0; i < FCache.size(); ++i) DefineAllVariables(std::string(FCache[i].Text));
  } else {
    FVariables.Clear();  // the released Doubles are kept by the list, so bound words stay valid
  }
}

}  // namespace foundation
