// The automatic spaces between neighbouring tokens: which space, if any, a token wants on its left.
#include <memory>

#include "report/equations/command_token_classes.h"
#include "report/equations/literal_token_classes.h"
#include "report/equations/token_classes.h"

namespace equations {

namespace {

// The result of GapBetween; GetGapToken turns every value but gNone into a new token.
enum class TGap { gNone, gThree, gFour, gFive };

// The token to the left of an operation sign, seen from the token right of it.
const TCustomToken* LeftOfSign(const TCustomToken& aRightToken, const TCustomToken& aSign) {
  if (const TCustomToken* parent = aRightToken.Parent()) {
    const int index = parent->IndexOfChild(aSign);
    // Index 0 means the sign comes first among its siblings, -1 that it has another parent, as
    // happens once GapBetween has descended into a group. Both cases ask the sign's own parent
    // instead.
    if (index > 0) return parent->ChildList()[static_cast<std::size_t>(index) - 1]->GetOuterRightToken();
  }
  return aSign.Parent() != nullptr ? aSign.Parent()->GetOuterLeftToken(aSign) : nullptr;
}

bool IsLetter(const TCustomToken& aToken) {
  return aToken.Is(TSimpleCharLiteral::ClassRef());
}

// The rows are tried from the top; the first whose right and left conditions hold decides.
TGap GapBetween(const TCustomToken& aLeft, const TCustomToken& aRight) {
  if (aRight.Is(TExponentToken::ClassRef()) || aRight.Is(TTextCommandToken::ClassRef())) return TGap::gNone;
  // Has to precede the TCustomCommandToken row, since TArgumentToken derives from that class. The
  // first child decides for the group, through nested groups too.
  if (aRight.Is(TArgumentToken::ClassRef())) {
    return aRight.ChildList().empty() ? TGap::gNone : GapBetween(aLeft, *aRight.ChildList().front());
  }
  if (aRight.Is(TCustomCommandToken::ClassRef())) {
    const bool spaced = aLeft.Is(TCommandToken::ClassRef()) || aLeft.Is(TLiteralToken::ClassRef());
    return spaced ? TGap::gFive : TGap::gNone;
  }
  if (aRight.Is(TOperationLiteral::ClassRef()) || aRight.Is(TEscapedLiteral::ClassRef())) {
    return aLeft.Is(TCustomCommandToken::ClassRef()) ? TGap::gFive : TGap::gFour;
  }
  const bool leftNumber = aLeft.Is(TSimpleNumberLiteral::ClassRef());
  // The order of the pair matters: a letter after a number gets gThree, a number after a letter
  // gFour.
  if (IsLetter(aRight) && (IsLetter(aLeft) || leftNumber)) return TGap::gThree;
  if (aRight.Is(TSimpleNumberLiteral::ClassRef()) && IsLetter(aLeft)) return TGap::gFour;
  if (!aRight.Is(TSimpleLiteral::ClassRef())) return TGap::gNone;
  if (aLeft.Is(TOperationLiteral::ClassRef())) {
    // With a sign s and operands a and b, b in "a s b" finds a before the sign and gets gFour. In
    // "s b" or "a s s b" it finds nothing or another sign, so s counts as a prefix and b stays
    // close to it.
    const TCustomToken* beforeSign = LeftOfSign(aRight, aLeft);
    return beforeSign != nullptr && !beforeSign->Is(TOperationLiteral::ClassRef()) ? TGap::gFour
                                                                                   : TGap::gNone;
  }
  return aLeft.Is(TCommandToken::ClassRef()) ? TGap::gFour : TGap::gNone;
}

}  // namespace

// Leaves the child list alone: the caller owns the returned token and has to insert it.
std::unique_ptr<TCustomToken> TCustomToken::GetGapToken(const TCustomToken& aLeftToken) const {
  switch (GapBetween(aLeftToken, *this)) {
    case TGap::gThree:
      return std::make_unique<TThreeEighteenthSpaceToken>(FParent);
    case TGap::gFour:
      return std::make_unique<TFourEighteenthSpaceToken>(FParent);
    case TGap::gFive:
      return std::make_unique<TFiveEighteenthSpaceToken>(FParent);
    case TGap::gNone:
      break;
  }
  return nullptr;
}

}  // namespace equations
