// What the numbers of the calculation documents can be: a member outline with edges that have a length,
// anchors at distinct points, and formula texts held at every depth a calculation evaluates them.
#include "core/calc/calc_document_domain.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
      {"a corner 0.002 mm from another",
       [](TCalcParameterMember& m) { m.FPoints[3]->Fx = 1000.002, m.FPoints[3]->Fy = 500; }, nullptr},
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

// A formula is held at the depth it is evaluated at, also between the steps of the search: the pry-out
// proofs take k_cp at a reduced depth h'_ef of a narrow member, which may be any length.
TEST(CalcDocumentDomain, AFormulaIsHeldAtEveryDepthACalculationEvaluatesIt) {
  TCalcDuebelACI318_Adhesive anchor;
  anchor.Fd_bit = 0.625;
  // k_cp: 2 except on (3.001, 3.009) in, where it gives 1.5 (no grid of steps lands there).
  anchor.Fk_cp = "if(hef<3,001;2;if(hef<3,009;1,5;2))";
  EXPECT_EQ(CheckedKcp(anchor, 3.0), 2.0);
  EXPECT_EQ(CheckedKcp(anchor, 3.01), 2.0);
  EXPECT_EQ(
      Refusal([&] { CheckedKcp(anchor, 3.005); }),
      "the key \"Fk_cp\" holds \"if(hef<3,001;2;if(hef<3,009;1,5;2))\", which gives 1.5 at hef = 3.005, "
      "which is neither 1 nor 2: k_cp is 1.0 or 2.0, ACI 318-14 17.5.3.1 and 318-11 D.6.3.1");
  // A text that reads but gives no number at one depth (0/0 there) is refused as its value at that depth,
  // not as a text that does not read.
  anchor.Fk_cp = "if(hef<3,001;2;if(hef<3,009;0/0;2))";
  EXPECT_EQ(CheckedKcp(anchor, 3.0), 2.0);
  EXPECT_EQ(Refusal([&] { CheckedKcp(anchor, 3.005); }),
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
