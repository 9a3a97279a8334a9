// The split of one formula-label text into an operator and at most two operand texts. The language
// knows three forms: infix "{left}op{right}", prefix "word{argument}" and the leaf (everything else,
// drawn as text). Nothing is evaluated and nothing is reported: a text that does not split is a leaf.
// Texts are UTF-32 so a Greek letter is one character. No Qt; any thread.
#pragma once

#include <string>
#include <vector>

namespace formula_label {

using TFormelText = std::u32string;
using TFormelTags = std::vector<TFormelText>;

// The prefix words in the order the tree fills them; compared without regard to case.
const TFormelTags& FormelPrefixWords();

// One split, fresh for every node: Start() fills the operand and operator texts.
struct TFormelParser {
  int fBracesOpened = 0;
  int fPosition = 0;  // 1-based position of the character just read; 0 before the first
  TFormelText fFormel;
  const TFormelTags* fTags = nullptr;  // observed, owned by the tree
  TFormelText fLeft;
  TFormelText fRight;
  TFormelText fOperator;
  TFormelText fTemp;

  void Start(const TFormelText& aFormel, const TFormelTags& aTags);
  bool isLeftChildValid() const { return !fLeft.empty(); }
  bool isRightChildValid() const { return !fRight.empty(); }

 private:
  enum class TStep { Group, Operator, Stop };
  void ParsePrefix();
  TStep ParseGroup();
  TStep ParseOperator();
  bool Advance();
  char32_t Current() const { return fFormel[static_cast<std::size_t>(fPosition - 1)]; }
  bool IsPrefixForm() const { return fFormel.empty() || fFormel.front() != U'{'; }
  bool IsPrefixWord(const TFormelText& aWord) const;
};

}  // namespace formula_label
