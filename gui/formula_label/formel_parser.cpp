/*
 * Splits a label text at its outer braces into an operator and up to two operands, leaving nested
 * braces inside the operands for a later split. ParsePrefix collects the text before the first
 * brace, then ParseGroup and ParseOperator take turns, naming the next step until one stops. They
 * share the position and the count of open braces.
 */
#include "gui/formula_label/formel_parser.h"

#include <algorithm>

namespace formula_label {
namespace {

bool IsBrace(char32_t aChar) {
  return aChar == U'{' || aChar == U'}';
}

char32_t FoldCase(char32_t aChar) {
  return (aChar >= U'A' && aChar <= U'Z') ? aChar + (U'a' - U'A') : aChar;
}

bool SameWithoutCase(const TFormelText& aLeft, const TFormelText& aRight) {
  return std::ranges::equal(aLeft, aRight, [](char32_t a, char32_t b) { return FoldCase(a) == FoldCase(b); });
}

}  // namespace

const TFormelTags& FormelPrefixWords() {
  static const TFormelTags words = {
      U"abs", U"(",  U")",  U"add", U"nroot", U"over", U"ortho", U"parallel", U"slash", U"sum", U"sqrt",
      U"to",  U"+-", U"-+", U"+",   U"-",     U"[",    U"]",     U"Min(",     U"Max(",  U",",   U";"};
  return words;
}

// fTags just points at aTags, so the list must stay alive while the parser uses it.
void TFormelParser::Start(const TFormelText& aFormel, const TFormelTags& aTags) {
  fFormel = aFormel;
  fTags = &aTags;
  fTemp.clear();
  fLeft.clear();
  fRight.clear();
  fPosition = 0;
  fBracesOpened = 0;
  ParsePrefix();
}

// Moves first and then tests, so Current may be read only after this returned true.
bool TFormelParser::Advance() {
  ++fPosition;
  return static_cast<std::size_t>(fPosition) <= fFormel.size();
}

bool TFormelParser::IsPrefixWord(const TFormelText& aWord) const {
  return fTags != nullptr &&
         std::ranges::any_of(*fTags, [&](const TFormelText& tag) { return SameWithoutCase(tag, aWord); });
}

// The three steps call each other in a chain; they run as a loop so a long text never deepens the stack.
void TFormelParser::ParsePrefix() {
  while (Advance()) {
    const char32_t a = Current();
    if (a == U'}') break;
    if (a == U'{') {
      ++fBracesOpened;
      TStep step = TStep::Group;
      while (step != TStep::Stop) step = step == TStep::Group ? ParseGroup() : ParseOperator();
      break;
    }
    fTemp += a;
  }
  // A text without an operator becomes its own operator, which is how a leaf such as "abc" keeps
  // its characters.
  if (fOperator.empty()) fOperator = fFormel;
}

TFormelParser::TStep TFormelParser::ParseGroup() {
  if (!Advance()) return TStep::Stop;
  const char32_t a = Current();
  const bool hasNext = static_cast<std::size_t>(fPosition) < fFormel.size();
  if (IsPrefixForm()) {
    // An unknown word stops before any operand is filled, so the whole text ends up as a leaf. For
    // "sqrt{x}" the word is known, and x goes to fLeft.
    if (!IsPrefixWord(fTemp)) return TStep::Stop;
    fOperator = fTemp;
  }
  if (a == U'{') ++fBracesOpened;
  if (a == U'}') --fBracesOpened;
  // The last character, normally the closing brace, never joins an operand.
  if (!hasNext) return TStep::Stop;
  // Braces are balanced again, so the operator follows. In "{a}+{b}" this happens after a, and b
  // then goes to fRight because fOperator is filled.
  if (fBracesOpened == 0) return TStep::Operator;
  (fOperator.empty() || IsPrefixForm() ? fLeft : fRight) += a;
  return TStep::Group;
}

TFormelParser::TStep TFormelParser::ParseOperator() {
  if (!Advance()) return TStep::Stop;
  const char32_t a = Current();
  const char32_t before = fFormel[static_cast<std::size_t>(fPosition - 2)];
  if (!IsBrace(a)) {
    fOperator += a;
    return TStep::Operator;
  }
  if (a == U'{' && !IsBrace(before)) {
    ++fBracesOpened;
    return TStep::Group;
  }
  // Reached by a closing brace or by a group directly after another, as in "{a}{b}".
  return TStep::Stop;
}

}  // namespace formula_label
