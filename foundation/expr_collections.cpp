// List classes of the expression parser: the word table and the token list of one expression.
#include "foundation/expr_collections.h"

#include <algorithm>

#include "foundation/ascii_text.h"

namespace foundation {

void RaiseListIndexError(int aIndex) {
  throw EListError(aIndex);
}

int TExpressList::Compare(const std::string_view& aKey1, const std::string_view& aKey2) const {
  const size_t n = std::min(aKey1.size(), aKey2.size());
  for (size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(LowerAscii(aKey1[i]));
    const auto b = static_cast<unsigned char>(LowerAscii(aKey2[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  if (aKey1.size() == aKey2.size()) return 0;
  return aKey1.size() < aKey2.size() ? -1 : 1;
}

TExprWord* TExpressList::Find(std::string_view aName) const {
  int index = 0;
  return Search(aName, index) ? Items(index) : nullptr;
}

void TExpressList::AddAll(std::vector<std::unique_ptr<TExprWord>> aWords) {
  FItems.reserve(FItems.size() + aWords.size());
  for (auto& word : aWords) FItems.push_back(std::move(word));
  std::stable_sort(FItems.begin(), FItems.end(),
                   [this](const auto& a, const auto& b) { return Compare(a->Name(), b->Name()) < 0; });
  // Of equal names the first stays: the one already listed, else the first given.
  FItems.erase(
      std::unique(FItems.begin(), FItems.end(),
                  [this](const auto& a, const auto& b) { return Compare(a->Name(), b->Name()) == 0; }),
      FItems.end());
}

void TExprCollection::Check() const {
  int depth = 0;
  for (const TExprWord* word : FItems) {
    const TVarType type = word->VarType();
    if (type == TVarType::vtLeftBracket) {
      ++depth;
    } else if (type == TVarType::vtRightBracket) {
      // A ")" before its "(" leaves the bracket walks of the tree builder without a partner.
      if (--depth < 0) throw EParserException("Unequal brackets");
    }
  }
  if (depth != 0) throw EParserException("Unequal brackets");
}

int TExprCollection::MatchingBracket(int aOpen) const {
  int depth = 0;
  for (int i = aOpen; i < Count(); ++i) {
    const TVarType type = FItems[static_cast<size_t>(i)]->VarType();
    if (type == TVarType::vtLeftBracket) {
      ++depth;
    } else if (type == TVarType::vtRightBracket) {
      if (--depth == 0) return i;
    }
  }
  return -1;
}

void TExprCollection::EraseExtraBrackets() {
  while (Count() >= 2 && FItems.front()->VarType() == TVarType::vtLeftBracket &&
         MatchingBracket(0) == Count() - 1) {
    FItems.pop_back();
    FItems.erase(FItems.begin());
  }
}

int TExprCollection::NextOper(int aIStart, int aMinPrec) const {
  int depth = 0;
  for (int i = aIStart < 0 ? 0 : aIStart; i < Count(); ++i) {
    TExprWord* word = FItems[static_cast<size_t>(i)];
    const TVarType type = word->VarType();
    if (type == TVarType::vtLeftBracket) {
      ++depth;
    } else if (type == TVarType::vtRightBracket) {
      --depth;
    } else if (depth == 0 && word->NFunctionArg() > 0) {
      if (aMinPrec < 0) return i;
      const auto* function = dynamic_cast<const TFunction*>(word);
      const int prec = function ? function->OperPrec() : 0;
      if (prec >= aMinPrec) return i;
    }
  }
  return -1;
}

}  // namespace foundation
