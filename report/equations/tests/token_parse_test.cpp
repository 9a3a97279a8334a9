// The token trees the parser builds, with the automatic spaces, for the formula language's cases. The
// expected trees are written by hand from the rules of the language (see token_dump.h for the form).
#include <gtest/gtest.h>

#include <string>

#include "report/equations/command_token_classes.h"
#include "report/equations/literal_token_classes.h"
#include "report/equations/tests/token_dump.h"

namespace equations {
namespace {

struct TTreeCase {
  const char* Formula;
  bool Strict;
  const char* Expected;
};

void ExpectTrees(const std::initializer_list<TTreeCase>& aCases) {
  for (const TTreeCase& c : aCases) {
    const auto root = ParseEquation(c.Formula, c.Strict);
    EXPECT_EQ(DumpTokens(*root), c.Expected) << c.Formula;
  }
}

TEST(TRootToken, ParsesTheReportFormulaWithSubscriptSpaceAndText) {
  ExpectTrees({
      // The letter takes the braced subscript; \Quad is a written space; the \Text argument is taken as
      // written. No automatic space before a text command or after a written space following a letter.
      {R"(N_{ua} \Quad \Text{[kN]})", false,
       "Root(Char[N]_{Sub(Exp(Arg(Char[u] Char[a])[}]))} Quad[\\Quad] TextCmd(Text[[kN]]))"},
      {R"(N_{ua} \quad \text{[kN]})", false,
       "Root(Char[N]_{Sub(Exp(Arg(Char[u] Char[a])[}]))} Quad[\\quad] TextCmd(Text[[kN]]))"},
      // A Greek letter with a subscript, a space and a bracket group holding an escaped percent sign: a
      // command after a literal gets 5/18, an escaped character after a non-command 4/18.
      {"\u03B2_N \\Quad [\\%]", false,
       "Root(Greek[\u03B2]_{Sub(Exp(Char[N]))} Quad[\\Quad] Sp5 Paren(Group[[] Sp4 Esc[\\%] Group[]])[]])"},
      {"", false, "Root()"},
  });
}

TEST(TRootToken, AttachesScriptsToTheTokenBeforeThem) {
  ExpectTrees({
      {"x^23", false, "Root(Char[x]^{Sup(Exp(Num[23]))})"},  // the whole digit run
      // Only a is raised; b follows x at letter distance (the base's scripts do not count).
      {"x^ab", false, "Root(Char[x]^{Sup(Exp(Char[a]))} Sp3 Char[b])"},
      {"x^{ab}", false, "Root(Char[x]^{Sup(Exp(Arg(Char[a] Char[b])[}]))})"},  // no spaces inside scripts
      // "-" became the minus sign, which alone is raised; the 1 after x is a number after a letter.
      {"x^-1", false, "Root(Char[x]^{Sup(Exp(Op[\u2212]))} Sp4 Num[1])"},
      {"x^{-1}", false, "Root(Char[x]^{Sup(Exp(Arg(Op[\u2212] Num[1])[}]))})"},
      {"x_a^b", false, "Root(Char[x]_{Sub(Exp(Char[a]))}^{Sup(Exp(Char[b]))})"},
      {"x^a^b", false, "Root(Char[x]^{Sup(Exp(Char[a]))^{Sup(Exp(Char[b]))}})"},  // b on the script a
      {"{^a}", false, "Root(Arg(Text[]^{Sup(Exp(Char[a]))})[}])"},                // an empty base
      {"x^", false, "Root(Char[x]^{Sup(Exp())})"},                                // the argument is missing
  });
}

TEST(TRootToken, ParsesFractionsRootsAndTheirArguments) {
  ExpectTrees({
      // \over takes everything before it in its group and everything after it up to the group's end.
      {"a \\over b c", false, "Root(Over(Arg(Char[a])[] Sp3 Arg(Char[b] Sp3 Char[c])))"},
      {"{a \\over b} c", false, "Root(Arg(Over(Arg(Char[a])[] Sp3 Arg(Char[b])[}]))[}] Sp4 Char[c])"},
      {"\\sqrt[3]{x}", false, "Root(Sqrt(Deg(Opt(Num[3])[]]) Arg(Char[x])[}]))"},
      // The root ends with its radicand; the bracket group after it is a command after a command.
      {"\\sqrt{x}[3]", false, "Root(Sqrt(Arg(Char[x])[}]) Sp5 Paren(Group[[] Num[3] Group[]])[]])"},
      {"\\frac{a}", false, "Root(Frac(Arg(Char[a])[}]))"},
      {"\\FRAC ab", false, "Root(Frac(Char[a] Sp3 Char[b]))"},  // single tokens as arguments, any case
      {"a \\frac{1}{2}", false, "Root(Char[a] Sp5 Frac(Arg(Num[1])[}] Arg(Num[2])[}]))"},
      {"\\binom{n}{k}", false, "Root(Binom(Arg(Char[n])[}] Sp3 Arg(Char[k])[}]))"},
      // The loose syntax turns "/" into \over (the name ends before the b).
      {"a/b", false, "Root(Over(Arg(Char[a])[] Sp3 Arg(Char[b])))"},
      {"a/b", true, "Root(Char[a] Sp4 Op[/] Sp4 Char[b])"},
  });
}

TEST(TRootToken, ParsesTextFunctionsAndFontStyles) {
  ExpectTrees({
      {"\\text{abc}", false, "Root(TextCmd(Text[abc]))"},
      // Without a brace the text is the next character; the parse goes on after it.
      {"\\textx+1", false, "Root(TextCmd(Text[x]) Sp4 Op[+] Sp4 Num[1])"},
      {"\\text {abc}", false, "Root(TextCmd(Text[ ]) Arg(Char[a] Sp3 Char[b] Sp3 Char[c])[}])"},
      {"\\text{a\\}b}", false, "Root(TextCmd(Text[a\\}b]))"},  // an escaped brace stays inside
      {"\\sin x", false, "Root(Math(Fn[sin]) Sp4 Char[x])"},
      {"\\arcsin x", false, "Root(Math(Fn[arcsin]) Sp4 Char[x])"},
      {"\\bold{F} \\it x", false, "Root(Bold(Arg(Char[F])[}]) Sp5 Italic(Char[x]))"},
      {"\\mathunderline a", false, "Root(Underline(Char[a]))"},
  });
}

TEST(TRootToken, ParsesDelimiterGroups) {
  ExpectTrees({
      // The loose syntax stretches ordinary parentheses: f\left (x\right ).
      {"f(x)", false, "Root(Char[f] Sp5 Left(Char[x])[\\right )])"},
      {"\\Left( x \\right)", true, "Root(Left(Char[x])[\\right)])"},
      // A parenthesis group ends at the first closer of any kind.
      {"(a]", true, "Root(Paren(Group[(] Char[a] Group[]])[]])"},
      {"(a", true, "Root(Paren(Group[(] Char[a] Group[])[])"},  // never closed: no closer drawn
      {"{a", false, "Root(Arg(Char[a])[])"},
  });
  const auto root = ParseEquation("\\left[ a \\right]", true);
  const auto& left = dynamic_cast<const TLeftOperationToken&>(*root->ChildList().front());
  EXPECT_EQ(left.StartText(), "[");
  EXPECT_EQ(left.EndText(), "]");
  const auto braces = ParseEquation("\\left\\{ a \\right\\}", true);
  const auto& braced = dynamic_cast<const TLeftOperationToken&>(*braces->ChildList().front());
  EXPECT_EQ(braced.StartText(), "{");
  EXPECT_EQ(braced.EndText(), "}");
  const auto open = ParseEquation("\\left( a", true);
  EXPECT_EQ(dynamic_cast<const TLeftOperationToken&>(*open->ChildList().front()).EndText(), "");
}

TEST(TRootToken, SpacesLettersNumbersAndSignsAutomatically) {
  ExpectTrees({
      {"2*a - b", false, "Root(Num[2] Sp4 Op[\u2219] Sp4 Char[a] Sp4 Op[\u2212] Sp4 Char[b])"},
      {"-a", false, "Root(Op[\u2212] Char[a])"},                          // a sign with nothing on its left
      {"a+-b", false, "Root(Char[a] Sp4 Op[+] Sp4 Op[\u2212] Char[b])"},  // a sign after a sign
      {"2x", false, "Root(Num[2] Sp3 Char[x])"},
      {"x2", false, "Root(Char[x] Sp4 Num[2])"},
      {"a,b", false, "Root(Char[a] Sep[,] Char[b])"},
      {"\\k", false, "Root(Esc[\\k])"},
      // An unknown command name: the escaped f, then the letters (escaped letters count as letters).
      {"\\foo", false, "Root(Esc[\\f] Sp3 Char[o] Sp3 Char[o])"},
      {"%x", false, "Root(Char[%] Sp3 Char[x])"},
      {"\u0416\u4E2D", false, "Root(Cyr[\u0416] Sp3 Han[\u4E2D])"},
      {"a\\,b\\!c", false, "Root(Char[a] Sp3[\\,] Char[b] SpNeg3[\\!] Char[c])"},
  });
}

TEST(TRootToken, CountsScriptLevelsFromTheExponents) {
  const auto root = ParseEquation("x^{a_b} \\sqrt[n]{y}");
  const TCustomToken& a =
      *root->ChildList()[0]->SuperScriptToken()->ChildList()[0]->ChildList()[0]->ChildList()[0];
  EXPECT_EQ(a.GetScriptLevel(), 1);
  const TCustomToken& b = *a.SubScriptToken()->ChildList()[0]->ChildList()[0];
  EXPECT_EQ(b.GetScriptLevel(), 2);
  const TCustomToken& sqrt = *root->ChildList().back();
  const TCustomToken& n = *sqrt.ChildList()[0]->ChildList()[0]->ChildList()[0];
  EXPECT_EQ(n.Text(), "n");
  EXPECT_EQ(n.GetScriptLevel(), 2);
}

// In x^{a_b}, a sits under one superscript and b under a superscript and a subscript; the degree n of
// a root is under no script command, though its script level is 2.
TEST(TRootToken, CountsSubscriptsAndSuperscriptsApart) {
  const auto root = ParseEquation("x^{a_b} \\sqrt[n]{y}");
  const TCustomToken& x = *root->ChildList()[0];
  const TCustomToken& a = *x.SuperScriptToken()->ChildList()[0]->ChildList()[0]->ChildList()[0];
  const TCustomToken& b = *a.SubScriptToken()->ChildList()[0]->ChildList()[0];
  const TCustomToken& n = *root->ChildList().back()->ChildList()[0]->ChildList()[0]->ChildList()[0];
  struct TCase {
    const TCustomToken& FToken;
    int FSub;
    int FSuper;
  };
  for (const TCase& c : {TCase{x, 0, 0}, TCase{a, 0, 1}, TCase{b, 1, 1}, TCase{n, 0, 0}}) {
    SCOPED_TRACE(c.FToken.Text());
    EXPECT_EQ(c.FToken.GetSubScriptLevel(), c.FSub);
    EXPECT_EQ(c.FToken.GetSuperScriptLevel(), c.FSuper);
  }
}

TEST(TRootToken, ParsesAgainWhenTheFormulaOrTheSyntaxModeChanges) {
  const auto root = ParseEquation("a/b");
  EXPECT_EQ(DumpTokens(*root), "Root(Over(Arg(Char[a])[] Sp3 Arg(Char[b])))");
  root->OwnSettings().SetStrictSyntax(true);
  EXPECT_EQ(DumpTokens(*root), "Root(Char[a] Sp4 Op[/] Sp4 Char[b])");
  root->OwnSettings().SetFormula("x\u00B2 +\u00A0y\u00B3");  // stored as "x^2 + y^3"
  EXPECT_EQ(root->OwnSettings().Formula(), "x^2 + y^3");
  EXPECT_EQ(DumpTokens(*root), "Root(Char[x]^{Sup(Exp(Num[2]))} Sp4 Op[+] Sp4 Char[y]^{Sup(Exp(Num[3]))})");
  root->OwnSettings().SetFormula("");
  EXPECT_EQ(DumpTokens(*root), "Root()");
}

}  // namespace
}  // namespace equations
