// What the numbers of the calculation documents can be: a member outline with edges that have a length,
// anchors at distinct points, and formula texts held at every depth a calculation evaluates them.
#include "core/calc/calc_document_domain.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_forces.h"
#include "persistence/xpers_errors.h"

namespace core {
namespace {

// The message aCheck refuses with; empty when it passes.
std::string Refusal(const std::function<void()>& aCheck) {
  try {
    aCheck();
  } catch (const persistence::xPers::EDocumentContentError& error) {
    return error.what();
  }
  return {};
}

// A rectangular member of 1000 × 500 (corners counter-clockwise, one edge per side, the left one
// finite) with two anchors, as the converter writes it.
template <class Parameter>
void Rectangle(Parameter& aParameter) {
  TCalcParameterMember& member = aParameter.FGeometry.FMember;
  member.FPoints.NewPoint(0, 0);
  member.FPoints.NewPoint(1000, 0);
  member.FPoints.NewPoint(1000, 500);
  member.FPoints.NewPoint(0, 500);
  member.FEdges.New(0, 1, true);
  member.FEdges.New(1, 2, true);
  member.FEdges.New(2, 3, true);
  member.FEdges.New(3, 0, false);
  member.FThickness = 200;
  aParameter.FGeometry.FAnchorGroup.FPoints.NewPoint(100, 100);
  aParameter.FGeometry.FAnchorGroup.FPoints.NewPoint(250, 100);
}

// An edge of no length drops its edge proof (a design failing at 112 % passed at 67 %): each way of making
// one is refused naming its key, in the forces and the ACI 318 parameters alike, the rectangle too.
TEST(CalcDocumentDomain, AMemberOutlineWhoseEdgesHaveNoLengthOrDoNotChainIsRefusedNamingTheKey) {
  const struct {
    const char* Name;
    std::function<void(TCalcParameterMember&)> Damage;
    const char* Message;  // null: read
  } cases[] = {
      {"the rectangle", [](TCalcParameterMember&) {}, nullptr},
      {"an edge from a corner to itself", [](TCalcParameterMember& m) { m.FEdges[1]->FP2 = 1; },
       "the key \"FGeometry.FMember.FEdges[1].FP2\" holds 1, which is the edge's FP1 as well: the edge runs "
       "from "
       "a corner to itself and has no length"},
      {"a corner moved onto its neighbour",
       [](TCalcParameterMember& m) { m.FPoints[2]->Fx = 1000, m.FPoints[2]->Fy = 0; },
       "the key \"FGeometry.FMember.FPoints[2]\" holds (1000, 0), which is the point of corner 1 as well: "
       "two "
       "corners of the member's outline coincide"},
      // 0.0005 mm apart: within the 0.001 mm of a minimum length; 0.002 mm apart is an edge.
      {"a corner 0.0005 mm from another",
       [](TCalcParameterMember& m) { m.FPoints[3]->Fx = 1000.0005, m.FPoints[3]->Fy = 500; },
       "the key \"FGeometry.FMember.FPoints[3]\" holds (1000.0005, 500), which is the point of corner 2 as "
       "well"},
      // A step of 0.002 mm in the top side, corners 2 and 3 0.002 mm apart; corner 3 moved so close to
      // corner 2 instead turns the outline back within 0.0009 mm of the side from corner 2 to corner 0.
      {"a corner 0.002 mm from another",
       [](TCalcParameterMember& m) {
         m.FPoints.Clear(), m.FEdges.Clear();
         for (const auto& [x, y] : {std::pair{0.0, 0.0},
                                    {1000.0, 0.0},
                                    {1000.0, 500.0},
                                    {999.998, 500.0},
                                    {999.998, 600.0},
                                    {0.0, 600.0}})
           m.FPoints.NewPoint(x, y);
         for (int i = 0; i < 6; ++i) m.FEdges.New(i, (i + 1) % 6, i != 5);
       },
       nullptr},
      {"a corner moved 0.002 mm beyond the right side",
       [](TCalcParameterMember& m) { m.FPoints[3]->Fx = 1000.002, m.FPoints[3]->Fy = 500; },
       "the key \"FGeometry.FMember.FPoints[3]\" holds (1000.002, 500), which lies on the straight line "
       "through "
       "corners 2 and 0"},
      {"an edge list that does not chain",
       [](TCalcParameterMember& m) { m.FEdges[2]->FP1 = 3, m.FEdges[2]->FP2 = 2; },
       "the key \"FGeometry.FMember.FEdges[2].FP1\" holds 3, which is not corner 2, where edge 1 ends: the "
       "edges "
       "do not run round the outline one after the other"},
      {"an edge list that does not close", [](TCalcParameterMember& m) { m.FEdges[3]->FP2 = 1; },
       "the key \"FGeometry.FMember.FEdges[0].FP1\" holds 0, which is not corner 1, where edge 3 ends"},
      {"an edge to a corner the outline lacks", [](TCalcParameterMember& m) { m.FEdges[1]->FP2 = 4; },
       "the key \"FGeometry.FMember.FEdges[1].FP2\" holds 4, which names no corner of the member's outline: "
       "its 4 "
       "corners are counted from 0"},
      // Four corners and no edge: every edge proof vanished (a breakout at 112 % passed at 67 %).
      {"corners without edges", [](TCalcParameterMember& m) { m.FEdges.Clear(); },
       "the key \"FGeometry.FMember.FEdges\" holds 0 edges, which is not one edge per corner of the "
       "outline's "
       "4: the edges run round the outline once; a member's outline has its corners counter-clockwise and "
       "one edge from each corner to the next, an unbounded side an infinite edge, as the program writes it"},
      {"an edge list that runs round twice",
       [](TCalcParameterMember& m) {
         for (int i = 0; i < 4; ++i) m.FEdges.New(i, (i + 1) % 4, true);
       },
       "the key \"FGeometry.FMember.FEdges\" holds 8 edges, which is not one edge per corner of the "
       "outline's "
       "4"},
      // No corner and no edge: a member without edges, the forces library's fixtures among them.
      {"no outline", [](TCalcParameterMember& m) { m.FPoints.Clear(), m.FEdges.Clear(); }, nullptr},
      {"two corners",
       [](TCalcParameterMember& m) {
         m.FPoints.Clear(), m.FEdges.Clear();
         m.FPoints.NewPoint(0, 0), m.FPoints.NewPoint(1000, 0);
         m.FEdges.New(0, 1, false), m.FEdges.New(1, 0, false);
       },
       "the key \"FGeometry.FMember.FPoints\" holds 2 corners, which is no outline of a member"},
      // The edges the other way round, each from a corner to the one before it.
      {"the edges reversed",
       [](TCalcParameterMember& m) {
         for (int i = 0; i < 4; ++i) m.FEdges[static_cast<std::size_t>(i)]->FP1 = (5 - i) % 4;
         for (int i = 0; i < 4; ++i) m.FEdges[static_cast<std::size_t>(i)]->FP2 = (4 - i) % 4;
       },
       "the key \"FGeometry.FMember.FEdges[0].FP2\" holds 0, which is not corner 2, the one after corner 1"},
      {"the edges from corner 1 on",
       [](TCalcParameterMember& m) {
         for (int i = 0; i < 4; ++i)
           m.FEdges[static_cast<std::size_t>(i)]->FP1 = (i + 1) % 4,
           m.FEdges[static_cast<std::size_t>(i)]->FP2 = (i + 2) % 4;
       },
       nullptr},
      // The same rectangle listed clockwise: 1000 × 500 = 500000 mm², negative by the shoelace formula.
      {"the corners clockwise",
       [](TCalcParameterMember& m) {
         std::swap(m.FPoints[1]->Fx, m.FPoints[3]->Fx), std::swap(m.FPoints[1]->Fy, m.FPoints[3]->Fy);
       },
       "the key \"FGeometry.FMember.FPoints\" holds corners that run clockwise (signed area -500000 mm²), "
       "which run the other way round than an outline: a member's outline has its corners counter-clockwise"},
      // The bottom side split at x = 500 by a fifth corner: each half proved with its own anchors only.
      {"a corner on a straight side",
       [](TCalcParameterMember& m) {
         m.FPoints.Clear(), m.FEdges.Clear();
         for (const auto& [x, y] : {std::pair{0, 0}, {500, 0}, {1000, 0}, {1000, 500}, {0, 500}})
           m.FPoints.NewPoint(x, y);
         for (int i = 0; i < 5; ++i) m.FEdges.New(i, (i + 1) % 5, true);
       },
       "the key \"FGeometry.FMember.FPoints[1]\" holds (500, 0), which lies on the straight line through "
       "corners 0 and 2: the outline does not turn there"},
      // Corners 2 and 3 exchanged: the sides from (1000, 0) to (0, 500) and from (1000, 500) to (0, 0) cross
      // at (500, 250).
      {"an outline that crosses itself",
       [](TCalcParameterMember& m) { std::swap(m.FPoints[2]->Fx, m.FPoints[3]->Fx); },
       "the key \"FGeometry.FMember.FEdges[3]\" holds the side from (1000, 500) to (0, 0), which meets edge "
       "1: "
       "the outline crosses itself"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TCalcParameterForces forces;
    forces.FEs = 200000;
    forces.FEcm = 30000;
    TCalcParameterACI318_14 aci318;
    Rectangle(forces);
    Rectangle(aci318);
    c.Damage(forces.FGeometry.FMember);
    c.Damage(aci318.FGeometry.FMember);
    for (const std::string& message : {Refusal([&] { CheckCalcParameterDomain(forces); }),
                                       Refusal([&] { CheckCalcParameterDomain(aci318); })}) {
      if (c.Message == nullptr)
        EXPECT_EQ(message, "");
      else
        EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
    }
  }
}

// The project's check refuses two anchors within 1e-9 mm of each other ("Two or more anchors of the group
// lie at the same point."); a document gets the same words, in inches as in millimetres.
TEST(CalcDocumentDomain, TwoAnchorsAtOnePointAreRefusedAsTheProjectRefusesThem) {
  TCalcParameterACI318_14 parameters;
  Rectangle(parameters);
  ASSERT_EQ(Refusal([&] { CheckCalcParameterDomain(parameters); }), "");
  parameters.FGeometry.FAnchorGroup.FPoints.NewPoint(250, 100);
  EXPECT_EQ(
      Refusal([&] { CheckCalcParameterDomain(parameters); }),
      "the key \"FGeometry.FAnchorGroup.FPoints[2]\" holds (250, 100), which is the point of anchor 2 as "
      "well: two or more anchors of the group lie at the same point");
  // 1e-7 in is 2.54e-6 mm: two points; 1e-11 in (2.54e-10 mm) is one.
  parameters.FUnitSystem = catalogue::TUnitSystem::usImperial;
  parameters.FGeometry.FAnchorGroup.FPoints[2]->Fx = 250 + 1e-7;
  EXPECT_EQ(Refusal([&] { CheckCalcParameterDomain(parameters); }), "");
  parameters.FGeometry.FAnchorGroup.FPoints[2]->Fx = 250 + 1e-11;
  EXPECT_NE(Refusal([&] { CheckCalcParameterDomain(parameters); }), "");
}

// An anchor group 10 m outside the member designed at 12945 %: an anchor outside the outline is refused
// naming the anchors outside; one on an edge (c = 0, which the window allows) is in the member. The left
// side of the rectangle lies at x = 0, so (-10000, 100) is 10000 mm outside it.
TEST(CalcDocumentDomain, AnAnchorOutsideTheMemberIsRefusedNamingTheAnchorsOutside) {
  const struct {
    const char* Name;
    double X1, Y1, X2, Y2;
    const char* Message;  // null: read
  } cases[] = {
      {"inside", 100, 100, 250, 100, nullptr},
      {"on the left edge and on a corner", 0, 100, 1000, 500, nullptr},
      {"one 10 m outside", 100, 100, -10000, 100,
       "the key \"FGeometry.FAnchorGroup.FPoints[1]\" holds (-10000, 100), which lies 10000 mm outside the "
       "member's outline (anchor 2 of 2): an anchor is set in the member, inside its outline or on an edge"},
      // 0.002 mm beyond the bottom edge, past the 0.001 mm a length is held to.
      {"both outside", 100, -0.002, -10000, 100,
       "the key \"FGeometry.FAnchorGroup.FPoints[0]\" holds (100, -0.002), which lies 0.002 mm outside the "
       "member's outline (anchors 1 and 2 of 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TCalcParameterACI318_14 parameters;
    Rectangle(parameters);
    TCalcParameterDuebelPoint2DList& anchors = parameters.FGeometry.FAnchorGroup.FPoints;
    anchors[0]->Fx = c.X1, anchors[0]->Fy = c.Y1, anchors[1]->Fx = c.X2, anchors[1]->Fy = c.Y2;
    const std::string message = Refusal([&] { CheckCalcParameterDomain(parameters); });
    if (c.Message == nullptr)
      EXPECT_EQ(message, "");
    else
      EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
  }
}

// An imperial bonded anchor searched from h_ef,min to h_ef,max.
TCalcDuebelACI318_Adhesive BondedAnchor(double aHefMin, double aHefMax, const std::string& aKcp,
                                        const std::string& aHmin = "hef+2*d0") {
  TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd = 0.5;
  anchor.Fd_bit = 0.625;
  anchor.Fh_ef_min = aHefMin;
  anchor.Fh_ef_max = aHefMax;
  anchor.Fk_cp = aKcp;
  anchor.Fh_min = aHmin;
  return anchor;
}

// 17.5.3.1 (318-14), D.6.3.1 (318-08, 318-11): k_cp = 1.0 for h_ef < 2.5 in, 2.0 from there. "2" searched
// from 2 in passed the pry-out at 94.0 % where k_cp = 1 gives 187.9 %: a formula is held to the rule at
// every depth, also at 2.5 in and just below it, which no grid of steps meets.
TEST(CalcDocumentDomain, AKcpIsHeldToTheCodesOneBelowTwoAndAHalfInchesAndTwoFromThere) {
  const char* const rule =
      ", which is not the code's k_cp there, %: k_cp is 1 below h_ef = 2.5 in (63.5 mm) and 2 from there";
  const auto why = [&](const char* aCode) {
    std::string text = rule;
    text.replace(text.find('%'), 1, aCode);
    return text;
  };
  const struct {
    const char* Kcp;
    double HefMin, HefMax;
    std::string Message;  // empty: read
  } cases[] = {
      {"if(hef<2,5;1;2)", 2, 4, ""},
      // trunc(h_ef / 2.5) is 0 below 2.5 in and 1 up to 5 in: the rule written with other functions.
      {"max(1;min(2;trunc(hef/2,5)+1))", 2, 4, ""},
      // Deeper than 2.5 in throughout, yet a narrow member's pry-out takes k_cp at its reduced depth h'_ef,
      // which may lie below 2.5 in: there the code's k_cp is 1.
      {"2", 3, 6, "the key \"Fk_cp\" holds \"2\", which gives 2 at hef = 2.4999999999999996" + why("1")},
      {"2", 2, 4, "the key \"Fk_cp\" holds \"2\", which gives 2 at hef = 2" + why("1")},
      {"if(hef<2,5;2;1)", 2, 4,
       "the key \"Fk_cp\" holds \"if(hef<2,5;2;1)\", which gives 2 at hef = 2" + why("1")},
      {"1", 3, 6, "the key \"Fk_cp\" holds \"1\", which gives 1 at hef = 3" + why("2")},
      // Both ends sound, the turn at 2.6 in: 1 at 2.5 in.
      {"if(hef<2,6;1;2)", 2, 4,
       "the key \"Fk_cp\" holds \"if(hef<2,6;1;2)\", which gives 1 at hef = 2.5" + why("2")},
      // The turn at 2.49 in: 2 just below 2.5 in, between the steps of 1/32 in.
      {"if(hef<2,49;1;2)", 2, 4,
       "the key \"Fk_cp\" holds \"if(hef<2,49;1;2)\", which gives 2 at hef = 2.4999999999999996" + why("1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kcp);
    const TCalcDuebelACI318_Adhesive anchor = BondedAnchor(c.HefMin, c.HefMax, c.Kcp);
    const std::string message =
        Refusal([&] { CheckCalcAnchorDomain(anchor, catalogue::TUnitSystem::usImperial); });
    if (c.Message.empty())
      EXPECT_EQ(message, "");
    else
      EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
  }
  // In millimetres the turn is 2.5 × 25.4 = 63.5 mm: the catalogue's metric k_cp holds, "2" from 60 mm not.
  TCalcDuebelACI318_Adhesive metric = BondedAnchor(60, 200, "if(hef<63,5;1;2)");
  EXPECT_EQ(Refusal([&] { CheckCalcAnchorDomain(metric, catalogue::TUnitSystem::usMetric); }), "");
  metric.Fk_cp = "2";
  EXPECT_EQ(Refusal([&] {
              CheckCalcAnchorDomain(metric, catalogue::TUnitSystem::usMetric);
            }).rfind("the key \"Fk_cp\" holds \"2\", which gives 2 at hef = 60" + why("1"), 0),
            0u);
  // A depth a calculation asks once the anchor holds its formulas is held to the same rule.
  TCalcDuebelACI318_Adhesive held = BondedAnchor(2, 4, "if(hef<2,5;1;2)");
  held.HoldFormulas(catalogue::TUnitSystem::usImperial);
  EXPECT_EQ(held.Get_k_cp(2.4), 1.0);
  EXPECT_EQ(held.Get_k_cp(2.5), 2.0);
  held.Fk_cp = "if(hef<2,45;1;2)";  // another text is compiled anew: 2 at 2.47 in, where the code has 1
  EXPECT_NE(Refusal([&] { held.Get_k_cp(2.47); }).find("which gives 2 at hef = 2.47" + why("1")),
            std::string::npos);
}

// A formula of an anchor document is a function of the depth and nothing else: "if(random<0,5;1;2)"
// designed at another depth from run to run, "hef:=2" as "2" (the assignment writes the depth). Numbers,
// the depth (and d0 for h_min) and the pure functions and operators read; every other word is refused,
// named.
TEST(CalcDocumentDomain, AFormulaThatIsNoFunctionOfTheDepthAloneIsRefusedNamingTheWord) {
  const char* const rest =
      ": a formula of an anchor document is a function of hef alone, of numbers and the functions and "
      "operators whose value follows from their arguments";
  const struct {
    const char* Kcp;
    const char* Hmin;
    std::string Message;  // empty: read
  } cases[] = {
      {"if(hef<2,5;1;2)", "hef+2*d0", ""},
      {"if(hef<2,5;1;2)*sqr(sin(pi/2))", "max(hef+max(1,25;2*d0);4)", ""},
      {"if(random<0,5;1;2)", "hef+2*d0",
       std::string("the key \"Fk_cp\" holds \"if(random<0,5;1;2)\", which uses \"random\"") + rest},
      {"if(hef<2,5;1;2)+0*randg(0;1)", "hef+2*d0",
       "the key \"Fk_cp\" holds \"if(hef<2,5;1;2)+0*randg(0;1)\", "
       "which uses \"randg\""},
      {"hef:=2", "hef+2*d0", "the key \"Fk_cp\" holds \"hef:=2\", which uses \":=\""},
      // Folded away with the parser's optimisation, yet an assignment: into the constant pi.
      {"if(hef<2,5;1;2)+0*(pi:=3)", "hef+2*d0",
       "the key \"Fk_cp\" holds \"if(hef<2,5;1;2)+0*(pi:=3)\", "
       "which uses \":=\""},
      {"if(hef<2,5;1;2)+0*x", "hef+2*d0",
       "the key \"Fk_cp\" holds \"if(hef<2,5;1;2)+0*x\", which uses \"x\""},
      // A comparison of texts is no number of the depth, though it is a constant.
      {"if('a'='a';if(hef<2,5;1;2);0)", "hef+2*d0",
       "the key \"Fk_cp\" holds \"if('a'='a';if(hef<2,5;1;2);0)\", which uses a comparison of texts: a "
       "formula"},
      // d0 is a word of h_min alone.
      {"if(hef<2,5;1;2)+0*d0", "hef+2*d0",
       "the key \"Fk_cp\" holds \"if(hef<2,5;1;2)+0*d0\", which uses \"d0\""},
      {"if(hef<2,5;1;2)", "hef+2*d0+random*0",
       "the key \"Fh_min\" holds \"hef+2*d0+random*0\", which uses \"random\": a formula of an anchor "
       "document is a function of hef and d0 alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kcp) + " / " + c.Hmin);
    const TCalcDuebelACI318_Adhesive anchor = BondedAnchor(2, 4, c.Kcp, c.Hmin);
    const std::string message =
        Refusal([&] { CheckCalcAnchorDomain(anchor, catalogue::TUnitSystem::usImperial); });
    if (c.Message.empty())
      EXPECT_EQ(message, "");
    else
      EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
  }
}

// A k_cp of 8 KB took 49 s for a search of 10,000 steps, parsed at each: a text is bounded, its bound
// named; the rule of 15 characters padded with "+0" to 1000 bytes reads (the parser trims the blank).
TEST(CalcDocumentDomain, AFormulaLongerThanAnyAnchorsIsRefusedWithoutQuotingItWhole) {
  std::string text = "if(hef<2,5;1;2)";
  while (text.size() + 2 <= cMaxAnchorFormulaLength) text += "+0";
  text.resize(cMaxAnchorFormulaLength, ' ');
  TCalcDuebelACI318_Adhesive anchor = BondedAnchor(2, 4, text);
  EXPECT_EQ(Refusal([&] { CheckCalcAnchorDomain(anchor, catalogue::TUnitSystem::usImperial); }), "");
  anchor.Fk_cp += "0";
  EXPECT_EQ(
      Refusal([&] { CheckCalcAnchorDomain(anchor, catalogue::TUnitSystem::usImperial); }),
      "the key \"Fk_cp\" holds a text of 1001 bytes beginning \"if(hef<2,5;1;2)+0+0+0+0+0+0+0+0+0+0+0+0+\", "
      "which is no formula of an anchor: the catalogue's are a few dozen characters, and a document's "
      "formula has at most 1000");
}

// A formula is held at the depth it is evaluated at, also between the steps of the search: the pry-out
// proofs take k_cp at a reduced depth h'_ef of a narrow member, which may be any length.
TEST(CalcDocumentDomain, AFormulaIsHeldAtEveryDepthACalculationEvaluatesIt) {
  TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd_bit = 0.625;
  // k_cp: 2 except on (3.001, 3.009) in, where it gives 1.5 (no grid of steps lands there).
  anchor.Fk_cp = "if(hef<3,001;2;if(hef<3,009;1,5;2))";
  const auto imperial = catalogue::TUnitSystem::usImperial;
  EXPECT_EQ(CheckedKcp(anchor, 3.0, imperial), 2.0);
  EXPECT_EQ(CheckedKcp(anchor, 3.01, imperial), 2.0);
  EXPECT_EQ(
      Refusal([&] { CheckedKcp(anchor, 3.005, imperial); }),
      "the key \"Fk_cp\" holds \"if(hef<3,001;2;if(hef<3,009;1,5;2))\", which gives 1.5 at hef = 3.005, "
      "which is not the code's k_cp there, 2: k_cp is 1 below h_ef = 2.5 in (63.5 mm) and 2 from there, "
      "ACI 318-14 17.5.3.1 and 318-08/11 D.6.3.1");
  // A text that reads but gives no number at one depth (0/0 there) is refused as its value at that depth,
  // not as a text that does not read.
  anchor.Fk_cp = "if(hef<3,001;2;if(hef<3,009;0/0;2))";
  EXPECT_EQ(CheckedKcp(anchor, 3.0, imperial), 2.0);
  EXPECT_EQ(Refusal([&] { CheckedKcp(anchor, 3.005, imperial); }),
            "the key \"Fk_cp\" holds \"if(hef<3,001;2;if(hef<3,009;0/0;2))\", which gives no number at hef = "
            "3.005");
  // h_min: hef + 2 d0 is 4.25 in at hef = 3; a member is thicker than the depth, so 1 at 3.005 in is refused.
  anchor.Fh_min = "if(hef<3,001;hef+2*d0;if(hef<3,009;1;hef+2*d0))";
  EXPECT_DOUBLE_EQ(CheckedHmin(anchor, 3.0, catalogue::TUnitSystem::usImperial), 4.25);
  EXPECT_NE(Refusal([&] {
              CheckedHmin(anchor, 3.005, catalogue::TUnitSystem::usImperial);
            }).find("which gives 1 at hef = 3.005, which is not more than hef"),
            std::string::npos);
  // The calculators ask the anchor itself: an anchor a library read from a document holds its texts so
  // (HoldFormulas), one the program builds from its catalogue answers as before.
  EXPECT_DOUBLE_EQ(anchor.Get_h_min(3.005), 1.0);
  anchor.HoldFormulas(catalogue::TUnitSystem::usImperial);
  EXPECT_DOUBLE_EQ(anchor.Get_k_cp(3.0), 2.0);
  EXPECT_NE(Refusal([&] { anchor.Get_k_cp(3.005); }), "");
  EXPECT_NE(Refusal([&] { anchor.Get_h_min(3.005); }), "");
  TCalcDuebelACI318_Adhesive copy;
  copy.HoldFormulasAs(anchor);
  copy.Fk_cp = anchor.Fk_cp;
  EXPECT_NE(Refusal([&] { copy.Get_k_cp(3.005); }), "");
}

}  // namespace
}  // namespace core
