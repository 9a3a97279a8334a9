/*
 * Describes the literal tokens to the parser and turns the start of a formula into one of them.
 * Each descriptor is a function-local static built on first call that names its parent's
 * descriptor, so a parent is ready before its child whatever the order of calls. It carries a
 * pattern tied to the start of the text and, for classes GetToken can create, a factory. GetToken
 * tries the spaces before the other literals, and this order decides which class wins where
 * patterns overlap.
 */
#include "report/equations/literal_token_classes.h"

#include <string>

namespace equations {

namespace {

// A space's pattern: a caret, a backslash and the caption, whose own backslash the first one escapes.
std::string SpaceSymbol(std::string_view aEditorCaption) {
  // The caption "\," gives the pattern "^\\,", which matches one backslash and a comma. The rest
  // of the caption is pattern text too, so a character special in patterns would need escaping.
  return "^\\" + std::string(aEditorCaption);
}

}  // namespace

const TTokenClass& TLiteralToken::ClassRef() {
  static const TTokenClass cls("TLiteralToken", &TCustomToken::ClassRef(), "");
  return cls;
}

std::unique_ptr<TCustomToken> TLiteralToken::GetToken(std::string_view aFormula, TCustomToken* aParent) {
  // Must be searched before literalTable: TEscapedLiteral takes a backslash and any one character,
  // so it would turn "\quad" into an escaped q and three letters. Within this table the order is
  // free, since no caption is the start of another.
  static const TTokenClass* const spaceTable[] = {
      &TThreeEighteenthSpaceToken::ClassRef(),
      &TFourEighteenthSpaceToken::ClassRef(),
      &TFiveEighteenthSpaceToken::ClassRef(),
      &TNegativeThreeEighteenthSpaceToken::ClassRef(),
      &TQuadToken::ClassRef(),
      &TQquadToken::ClassRef(),
  };
  // The four script classes all accept "%" and the first match is taken, so "%" becomes a
  // TAsciiCharLiteral.
  static const TTokenClass* const literalTable[] = {
      &TSeparatorLiteral::ClassRef(), &TOperationLiteral::ClassRef(),    &TSimpleNumberLiteral::ClassRef(),
      &TAsciiCharLiteral::ClassRef(), &TGreekCharLiteral::ClassRef(),    &TEscapedLiteral::ClassRef(),
      &THanCharLiteral::ClassRef(),   &TCyrillicCharLiteral::ClassRef(),
  };
  if (auto token = SearchTokenTable(spaceTable, aFormula, aParent)) return token;
  return SearchTokenTable(literalTable, aFormula, aParent);
}

const TTokenClass& TOperationLiteral::ClassRef() {
  // \p{Sm} covers "+", "=" and the minus sign U+2212, but not the ASCII hyphen, which Unicode
  // counts as dash punctuation.
  static const TTokenClass cls("TOperationLiteral", &TLiteralToken::ClassRef(), "^[/\\p{Sm}\u00B7]",
                               std::nullopt, "Operationszeichen", &MakeToken<TOperationLiteral>);
  return cls;
}

const TTokenClass& TSimpleLiteral::ClassRef() {
  static const TTokenClass cls("TSimpleLiteral", &TLiteralToken::ClassRef(), "");
  return cls;
}

const TTokenClass& TTextLiteral::ClassRef() {
  // Text in braces, where "\}" does not end it: "{a\}b}" matches as a whole. If no later brace
  // closes the text, that brace does, so "{a\}" matches as well.
  static const TTokenClass cls("TTextLiteral", &TSimpleLiteral::ClassRef(), R"(^{((\\}){1}|[^}])*})");
  return cls;
}

const TTokenClass& TMathFunctionLiteral::ClassRef() {
  static const TTokenClass cls("TMathFunctionLiteral", &TSimpleLiteral::ClassRef(),
                               R"(^\\(sin|cos|tan|arctan))", std::nullopt, "Mathematische Funktionen");
  return cls;
}

const TTokenClass& TSimpleNumberLiteral::ClassRef() {
  // The run is taken greedily, so "12.5" becomes a number, a separator and a number.
  static const TTokenClass cls("TSimpleNumberLiteral", &TSimpleLiteral::ClassRef(), "^[0-9]+", std::nullopt,
                               "Zahlen", &MakeToken<TSimpleNumberLiteral>);
  return cls;
}

const TTokenClass& TSeparatorLiteral::ClassRef() {
  static const TTokenClass cls("TSeparatorLiteral", &TSimpleLiteral::ClassRef(), "^[\\,\\.\\;\\:\\'\\\u00B4]",
                               std::nullopt, "Interpunktionszeichen", &MakeToken<TSeparatorLiteral>);
  return cls;
}

const TTokenClass& TSimpleGroupLiteral::ClassRef() {
  static const TTokenClass cls("TSimpleGroupLiteral", &TSimpleLiteral::ClassRef(), "");
  return cls;
}

const TTokenClass& TSimpleCharLiteral::ClassRef() {
  static const TTokenClass cls("TSimpleCharLiteral", &TSimpleLiteral::ClassRef(), "");
  return cls;
}

const TTokenClass& TAsciiCharLiteral::ClassRef() {
  static const TTokenClass cls("TAsciiCharLiteral", &TSimpleCharLiteral::ClassRef(), R"(^([\p{Latin}]|%))",
                               std::nullopt, "Buchstaben (lateinisch)", &MakeToken<TAsciiCharLiteral>);
  return cls;
}

const TTokenClass& TGreekCharLiteral::ClassRef() {
  static const TTokenClass cls("TGreekCharLiteral", &TSimpleCharLiteral::ClassRef(), R"(^([\p{Greek}]|%))",
                               std::nullopt, "Buchstaben (griechisch)", &MakeToken<TGreekCharLiteral>);
  return cls;
}

const TTokenClass& THanCharLiteral::ClassRef() {
  static const TTokenClass cls("THanCharLiteral", &TSimpleCharLiteral::ClassRef(), R"(^([\p{Han}]|%))",
                               std::nullopt, "Buchstaben (Chinesisch)", &MakeToken<THanCharLiteral>);
  return cls;
}

const TTokenClass& TCyrillicCharLiteral::ClassRef() {
  static const TTokenClass cls("TCyrillicCharLiteral", &TSimpleCharLiteral::ClassRef(),
                               R"(^([\p{Cyrillic}]|%))", std::nullopt, "Buchstaben (Kyrillisch)",
                               &MakeToken<TCyrillicCharLiteral>);
  return cls;
}

const TTokenClass& TEscapedLiteral::ClassRef() {
  static const TTokenClass cls("TEscapedLiteral", &TSimpleCharLiteral::ClassRef(), R"(^\\.)", std::nullopt,
                               "Reservierte Zeichen", &MakeToken<TEscapedLiteral>);
  return cls;
}

std::string TEscapedLiteral::GetCaption() const {
  // Drops the backslash, so "\%" is drawn as "%". substr(1) throws on an empty string, hence the
  // check.
  return Text().empty() ? std::string() : Text().substr(1);
}

const TTokenClass& TCustomSpaceLiteral::ClassRef() {
  static const TTokenClass cls("TCustomSpaceLiteral", &TSimpleLiteral::ClassRef(), "", std::nullopt,
                               "Leerzeichen / Zwischenr\u00E4ume");
  return cls;
}

const TTokenClass& TLatexSpaceLiteral::ClassRef() {
  static const TTokenClass cls("TLatexSpaceLiteral", &TCustomSpaceLiteral::ClassRef(), "");
  return cls;
}

std::string TLatexSpaceLiteral::GetEditorHinttext() const {
  const int numerator = GetSpaceNumerator();
  const int width = numerator < 0 ? -numerator : numerator;
  // The sign goes into the words, the size into the share. A whole number of quads loses its
  // fraction (36 gives "2"); any other stays unreduced, so 4 gives "4/18", not "2/9".
  const std::string share = width % GetSpaceDenominator() == 0
                                ? std::to_string(width / GetSpaceDenominator())
                                : std::to_string(width) + "/" + std::to_string(GetSpaceDenominator());
  return (numerator < 0 ? "Negativer Abstand von " : "Abstand von ") + share + " Geviert";
}

// Defines the static members the header's macro declares. The pattern is built from EditorCaption,
// so the caption and what the parser accepts cannot drift apart.
#define EQUATIONS_SPACE_CLASS(Name, Caption, Numerator)                                                \
  const TTokenClass& Name::ClassRef() {                                                                \
    static const TTokenClass cls(#Name, &TLatexSpaceLiteral::ClassRef(), SpaceSymbol(EditorCaption()), \
                                 std::nullopt, {}, &MakeToken<Name>);                                  \
    return cls;                                                                                        \
  }                                                                                                    \
  std::string_view Name::EditorCaption() {                                                             \
    return Caption;                                                                                    \
  }                                                                                                    \
  int Name::SpaceNumerator() {                                                                         \
    return Numerator;                                                                                  \
  }

// Numerators count eighteenths, so 18 is one quad. The negative one gives its token a negative
// width in the layout, which pulls the following tokens to the left.
EQUATIONS_SPACE_CLASS(TThreeEighteenthSpaceToken, "\\,", 3)
EQUATIONS_SPACE_CLASS(TFourEighteenthSpaceToken, "\\:", 4)
EQUATIONS_SPACE_CLASS(TFiveEighteenthSpaceToken, "\\;", 5)
EQUATIONS_SPACE_CLASS(TNegativeThreeEighteenthSpaceToken, "\\!", -3)
EQUATIONS_SPACE_CLASS(TQuadToken, "\\quad", 18)
EQUATIONS_SPACE_CLASS(TQquadToken, "\\qquad", 36)

#undef EQUATIONS_SPACE_CLASS

}  // namespace equations
