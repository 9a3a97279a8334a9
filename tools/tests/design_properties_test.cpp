// The pair check of tools/design_properties.h on sample positions with the real libraries: a related
// position made as the relation makes it holds the relation, and one made wrong on purpose is caught,
// so a clean long run means the engine held, not that the check looked away.
#include "tools/design_properties.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

#include "tools/property_exceptions.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using TDocument = rapidjson::Document;

const fs::path cProgram = DOVETTA_PROGRAM_DIR;
const fs::path cProjects = DOVETTA_SAMPLE_PROJECTS_DIR;
// Calculated in every position of mechanical_edge.json (4 in from the left edge is enough for it).
const std::string cAnchor = "FWA 1/2\" x 4\" carbon steel";

std::string Text(const rapidjson::Value& aValue) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  aValue.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

// The sample mechanical_edge.json with its position aIndex alone: four anchors at (±3, ±3) in, the left
// edge 4 in from the left column, 12 in slab, cracked 4000 psi, 318-14. Positions: 0 N = 6000 lbf;
// 1 N = 3000 lbf, V_uy = −1500 lbf (towards the edge); 2 N = 4000 lbf, V_uz = 1200 lbf, M_uy = 6000 lbf·in.
TDocument SamplePosition(int aIndex) {
  std::ifstream in(cProjects / "mechanical_edge.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TDocument document;
  document.Parse(text.c_str());
  rapidjson::Value& items = document["FPositions"]["@Items"];
  rapidjson::Value kept(items[static_cast<rapidjson::SizeType>(aIndex)], document.GetAllocator());
  items.Clear();
  items.PushBack(kept, document.GetAllocator());
  document["FCurrentPositionID"].SetInt(0);
  return document;
}

rapidjson::Value& Loads(TDocument& aDocument) {
  return aDocument["FPositions"]["@Items"][0]["FLoads"];
}

class TDesignProperties : public ::testing::Test {
 protected:
  static TPairChecker& Checker() {
    static TPairChecker checker{platform::TProgramPaths(cProgram)};
    return checker;
  }
};

// Mirrored in y, the left edge becomes the right one and V_uy = −1500 lbf becomes +1500 lbf, again
// towards the edge: the same design. Turning the anchors and the shear but leaving the edge on the left
// points the shear away from the edge, which changes the edge breakout: that must be reported.
TEST_F(TDesignProperties, MirrorHoldsAndAHalfMirrorIsReported) {
  std::string first = Text(SamplePosition(1));
  const std::string mirrored = RelatedPosition(TRelation::reMirror, first, 1);
  const TPairVerdict held = Checker().Check(TRelation::reMirror, first, mirrored, cAnchor);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");

  TDocument half = SamplePosition(1);
  rapidjson::Value& vy = Loads(half)["FVuy"]["FValue"];
  vy.SetDouble(-vy.GetDouble());
  for (auto& anchor : half["FPositions"]["@Items"][0]["FAnchorGroup"]["FPositions"]["@Items"].GetArray())
    anchor["FPositionY"]["FValue"].SetDouble(-anchor["FPositionY"]["FValue"].GetDouble());
  EXPECT_FALSE(Checker().Check(TRelation::reMirror, first, Text(half), cAnchor).Faults.empty());
}

// Turned 90° clockwise the left edge is the top one and V_uz = 1200 lbf becomes V_uy = 1200 lbf along
// the top edge, M_uy = 6000 lbf·in (pulling the upper row) becomes M_uz = −6000 lbf·in (pulling the
// right column): the same design. With the edge kept on the left, the turned shear points away from it
// instead of along one: reported.
TEST_F(TDesignProperties, RotationHoldsAndAnUnturnedEdgeIsReported) {
  std::string first = Text(SamplePosition(2));
  const std::string turned = RelatedPosition(TRelation::reRotation, first, 1);
  const TPairVerdict held = Checker().Check(TRelation::reRotation, first, turned, cAnchor);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");

  TDocument wrong;
  wrong.Parse(turned.c_str());
  rapidjson::Value& concrete = wrong["FPositions"]["@Items"][0]["FConcrete"];
  concrete["FEdgeTop"].SetBool(false);
  concrete["FEdgeLeft"].SetBool(true);
  EXPECT_FALSE(Checker().Check(TRelation::reRotation, first, Text(wrong), cAnchor).Faults.empty());
}

// The identical relations hold to a millionth: a mirrored twin with one anchor 0.001 in higher, away
// from the edge, has anchor forces within 0.01 lbf and a breakout area A_Nc some 2e-5 larger (its square
// of side 9 in grows 0.001 in on half its width: 0.0045 of 217.5 in²). The check once allowed the plate
// solver's stopping rule, 0.001 kN per anchor (some 1e-3 of this design's demands), and let it pass.
TEST_F(TDesignProperties, AMirroredTwinAThousandthOfAnInchOffIsReported) {
  std::string first = Text(SamplePosition(1));
  TDocument mirrored;
  mirrored.Parse(RelatedPosition(TRelation::reMirror, first, 1).c_str());
  rapidjson::Value& z =
      mirrored["FPositions"]["@Items"][0]["FAnchorGroup"]["FPositions"]["@Items"][1]["FPositionZ"]["FValue"];
  z.SetDouble(z.GetDouble() + 0.001);
  const TPairVerdict verdict = Checker().Check(TRelation::reMirror, first, Text(mirrored), cAnchor);
  EXPECT_FALSE(verdict.Faults.empty());
  EXPECT_EQ(verdict.NotCompared, "");
}

// The four anchors at (±3, ±3) in are their own image turned by 180°: with the left edge turned to the
// right and V_uy = −1500 lbf to +1500 lbf (again towards the edge) each anchor takes the forces of the one
// opposite it, and every proof is the same. Turning the edge but not the shear points it away from the
// edge: reported.
TEST_F(TDesignProperties, HalfTurnHoldsAndAnUnturnedShearIsReported) {
  std::string first = Text(SamplePosition(1));
  const std::string turned = RelatedPosition(TRelation::reHalfTurn, first, 1);
  ASSERT_FALSE(turned.empty());
  const TPairVerdict held = Checker().Check(TRelation::reHalfTurn, first, turned, cAnchor);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");

  TDocument wrong;
  wrong.Parse(turned.c_str());
  rapidjson::Value& concrete = wrong["FPositions"]["@Items"][0]["FConcrete"];
  concrete["FEdgeLeft"].SetBool(true);
  concrete["FEdgeRight"].SetBool(false);
  concrete["FEdgeDistanceLeft"]["FValue"].SetDouble(4);
  EXPECT_FALSE(Checker().Check(TRelation::reHalfTurn, first, Text(wrong), cAnchor).Faults.empty());
}

// An edge 40 in and more from a group whose h_ef is 3 in lies beyond every influence area (1.5 h_ef,
// c_ac = 2 h_ef, 1.5 c_a1 of the left edge 4 in away): moved farther or gone it changes nothing. The same
// edge 4 in from the anchors, within 1.5 h_ef = 4.5 in, cuts their breakout cones (A_Nc, ψed,N): reported.
TEST_F(TDesignProperties, AFarEdgeMovedFartherChangesNothingAndANearOneIsReported) {
  std::string first = Text(SamplePosition(0));
  int edge = -1;
  const std::string farther = RelatedPosition(TRelation::reEdgeFarther, first, 5, nullptr, &edge);
  ASSERT_GE(edge, 0);
  const TPairVerdict held = Checker().Check(TRelation::reEdgeFarther, first, farther, cAnchor, 1, edge);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");

  TDocument near;
  near.Parse(first.c_str());
  const char* const names[] = {"Bottom", "Right", "Top", "Left"};
  rapidjson::Value& concrete = near["FPositions"]["@Items"][0]["FConcrete"];
  concrete[(std::string("FEdgeDistance") + names[edge]).c_str()]["FValue"].SetDouble(4);
  const TPairVerdict verdict =
      Checker().Check(TRelation::reEdgeFarther, Text(near), farther, cAnchor, 1, edge);
  EXPECT_FALSE(verdict.Faults.empty()) << verdict.NotCompared;
}

// N = 6000 lbf × k: the steel, breakout and pull-out demands and utilisations are k times as large at
// the same strengths. Claiming a k 1 % off is caught.
TEST_F(TDesignProperties, ScaledTensionHoldsAndAWrongFactorIsReported) {
  std::string first = Text(SamplePosition(0));
  double k = 0;
  const std::string scaled = RelatedPosition(TRelation::reScaledLoads, first, 7, &k);
  ASSERT_GT(k, 0);
  const TPairVerdict held = Checker().Check(TRelation::reScaledLoads, first, scaled, cAnchor, k);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");
  EXPECT_FALSE(Checker().Check(TRelation::reScaledLoads, first, scaled, cAnchor, k * 1.01).Faults.empty());
}

// A weaker concrete in place of a stronger one is no improvement: the breakout strength falls with
// √f'c (4000 → 2500 psi: × 0.79), which the monotony relation reports.
TEST_F(TDesignProperties, AFallingStrengthIsReported) {
  const std::string first = Text(SamplePosition(0));
  TDocument weaker = SamplePosition(0);
  weaker["FPositions"]["@Items"][0]["FMaterial"]["FACI_CompressiveStrength"].SetString("ccs2500");
  EXPECT_FALSE(Checker().Check(TRelation::reStrongerConcrete, first, Text(weaker), cAnchor).Faults.empty());
  std::string base = first;
  const std::string stronger = RelatedPosition(TRelation::reStrongerConcrete, base, 3);
  const TPairVerdict held = Checker().Check(TRelation::reStrongerConcrete, base, stronger, cAnchor);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");
}

// 12 in of slab and 4 in of edge distance are 304.8 mm and 101.6 mm: the same verdict and, away from the
// 20 % rule, utilisations within ACI 318's own rounding of its SI constants.
TEST_F(TDesignProperties, MillimetresDesignAsInches) {
  std::string first = Text(SamplePosition(1));
  const std::string metric = RelatedPosition(TRelation::reUnits, first, 1);
  ASSERT_NE(metric.find("\"usMetric\""), std::string::npos);
  const TPairVerdict held = Checker().Check(TRelation::reUnits, first, metric, cAnchor);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");
}

// A position found by the pair check: six bonded anchors, the right and the top edge, V_uz = −2470 lbf
// along the right edge. Converted to millimetres the forces leave some 1e-9 of the shear across the
// edge, of another size in each force unit (1.2e-6 lbf, 5e-9 kN on the front row), which must not
// decide whether ψ_ed,V is 1 (along the edge) or 0.935 (inclined): the edge breakout of 318-08 was
// 8.56 % in inches and 7.75 % in millimetres. Taken along the edge in both it is 8.00 % and 7.75 %, the
// metric constant's 3 %; the same in 318-11 and 318-14.
TEST_F(TDesignProperties, ShearAlongAnEdgeIsAlongItInBothUnitSystems) {
  std::ifstream in(fs::path(DOVETTA_TEST_PROJECTS_DIR) / "units_shear_along_edge.json", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const char* edition : {"dmACI318_08", "dmACI318_11", "dmACI318_14"}) {
    SCOPED_TRACE(edition);
    TDocument document;
    document.Parse(text.c_str());
    ASSERT_FALSE(document.HasParseError());
    document["FPositions"]["@Items"][0]["FDesignMethodACI318"].SetString(rapidjson::StringRef(edition));
    std::string first = Text(document);
    const std::string metric = RelatedPosition(TRelation::reUnits, first, 1);
    ASSERT_NE(metric.find("\"usMetric\""), std::string::npos);
    const TPairVerdict held =
        Checker().Check(TRelation::reUnits, first, metric, "FIA 500 FIA-R 1/2\" carbon steel");
    EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
    EXPECT_EQ(held.NotCompared, "");
  }
}

std::string TestProject(const char* aName) {
  std::ifstream in(fs::path(DOVETTA_TEST_PROJECTS_DIR) / aName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A position found by the pair check: two bonded FIA-R 7/8" rods 10.75 in apart, h_ef 3.5 in, 4500 psi,
// 318-14, N = 2930 lbf and a torsion of 24,260 lbf·in alone: V_z = ±24,260 / 10.75 = ±2256.7 lbf, shears
// of both signs, so each rod is proved alone for pry-out besides the two one-rod groups (3 h_ef = 10.5 in
// < 10.75 in). Breakout N_cb = 17 √4500 · 3.5^1.5 = 7467.2 lbf; in millimetres 7 √31.026 · 88.9^1.5 =
// 32.68 kN, the SI constant's 1.6 % less (= 7347 lbf). The rod alone shares its bond area with the other
// one, N_a = 7441 lbf in inches: the bond governs it, 2256.7 / (0.7 · 2 · 7441) = 21.66 %, a hair above
// the group's breakout 21.59 %. In millimetres the rod's N_a, 0.731 · 45.27 = 33.1 kN, lies above its
// N_cb of 32.68 kN: the breakout governs both proofs, they coincide at 21.94 % and the program keeps the
// group's alone. The dropped proof is the group's; compared so, the two designs agree within the
// constants' rounding, and no single-anchor proof goes missing.
TEST_F(TDesignProperties, ADroppedSingleAnchorPryoutIsTheGroupsInTheOtherUnits) {
  std::string first = TestProject("units_pryout_anchor_dropped.json");
  const std::string metric = RelatedPosition(TRelation::reUnits, first, 1);
  ASSERT_NE(metric.find("\"usMetric\""), std::string::npos);
  const TPairVerdict held =
      Checker().Check(TRelation::reUnits, first, metric, "FIA 500 FIA-R 7/8\" stainless steel");
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  EXPECT_EQ(held.NotCompared, "");
}

// Two positions the pair check found while a first share of shear changed the pry-out group. The group
// is the anchors that carry shear (17.5.3.1(b)): a first share brings its anchor's cone in by its share
// in the engine's group, and into the group the code forms whole, which may govern at once. The pair
// holds: without a fault, or with the one named exception for a code's set that changes where a share
// is born, both designs held to the shear reference.
//   Three FUA 1/2" in a column at z = 195, 0, −80 mm (318-08, 3 h_ef = 304.8 mm: one group of three),
//   V_uy = 48.32 kN, V_uz = 0.2416 kN against none: the V_uz gives anchor 3 (slotted along y) 0.12 kN,
//   some 0.25 % of the group's shear, where the group once grew from [1, 2] to [1, 2, 3] and its
//   ψ_ec,N fell from 0.8150 to 0.6191.
//   Three FUA 3/8" x 4" in a row 8.25 in apart (318-14, 3 h_ef = 12 in: one group of three), anchors 1
//   and 2 slotted along y, V_uy = 3460 lbf, M_ux = −20,610 lbf·in, with V_uz = −17.3 lbf (0.5 %) added and
//   taken away, or the shear turned by 1° (V_uz = 3460 sin 1° = 60.39 lbf): the middle anchor's first
//   −5.77 lbf, or 20.1 lbf, once joined the cones of the end anchors, whose torsion shares cancelled in the
//   resultant, and the group took 21.76 % through a slot's view against 23.13 % without the share.
TEST_F(TDesignProperties, AFirstShareOfShearMovesThePryoutGroupByWhatItAdds) {
  const std::string column = TestProject("pryout_group_first_share.json");
  const std::string row = TestProject("pryout_group_component_view.json");
  const auto shifted = [](const std::string& aProject, double aVy, double aVz) {
    TDocument document;
    document.Parse(aProject.c_str());
    Loads(document)["FVuy"]["FValue"].SetDouble(aVy);
    Loads(document)["FVuz"]["FValue"].SetDouble(aVz);
    return Text(document);
  };
  const std::string columnWithout = shifted(column, 48.32, 0);
  const std::string small = shifted(row, 3460, -17.3),
                    turned = shifted(row, 3459.4730252411136, 60.38532627300095);
  const char* const fua12 = "FUA 1/2\" x 4\" carbon steel";
  const char* const fua38 = "FUA 3/8\" x 4\" stainless steel";
  struct TCase {
    TRelation Relation;
    const std::string& First;
    const std::string& Second;
    const char* Anchor;
  };
  for (const TCase& c : {TCase{TRelation::reSmallShearRemoved, column, columnWithout, fua12},
                         TCase{TRelation::reSmallShear, row, small, fua38},
                         TCase{TRelation::reSmallShearRemoved, small, row, fua38},
                         TCase{TRelation::reTurnOneDegree, row, turned, fua38}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Relation) << " " << c.Anchor);
    const TPairVerdict verdict = Checker().Check(c.Relation, c.First, c.Second, c.Anchor);
    EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
    EXPECT_EQ(verdict.NotCompared, "");
    for (const std::string& exception : verdict.Exceptions)
      EXPECT_EQ(exception, property_check::cEdgeSetsChange);
  }
}

// A stronger concrete lets an anchor take its first share of tension: three bonded FIA-R 1/2" in a row
// (318-08, SI), anchors at x = 135, 0 and -185 mm, N = 9.02 kN on the plate. At 2500 psi the plate's
// analysis leaves anchor 3 in the compression zone: N = 6.0994 and 3.5240 kN on anchors 1 and 2, the bond
// of [1, 2] at h_ef,min = 69.85 mm (s_Na = 3 h_ef = 209.55 mm, c_Na = 104.775 mm, τ = 7.24 MPa, κ =
// 0.8075): N_a0 = 0.8075 · 7.24 · π · 12.7 · 69.85 = 16.293 kN, A_Na = (135 + 209.55) · 209.55 = 72,200 mm²,
// ψec,Na = 1 / (1 + 18.07 / 104.775) = 0.8529 (the resultant at x = 85.57 mm, 18.07 mm from the pair's
// centre):
// φ N_ag = 0.45 · 72,200 / 43,911 · 0.8529 · 16.293 = 10.28 kN, 93.6 %. At 3000 psi (E_c up by √1.2)
// anchor 3 takes 0.0133 kN (0.14 % of 9.637 kN) and joins the group: at 69.85 mm τ = 7.24 · 1.2^0.1 =
// 7.373 MPa, N_a0 = 16.593 kN, A_Na = 529.55 · 209.55 = 110,967 mm², and the resultant at x = 85.13 mm lies
// 101.8 mm from the three anchors' centre (-16.67 mm): ψec,Na = 1 / (1 + 101.8 / 104.775) = 0.5072,
// φ N_ag = 0.45 · 2.527 · 0.5072 · 16.593 = 9.571 kN < 9.637 kN, 100.7 %. The search goes on to 70.85 mm
// (99.4 %): a deeper embedment for the stronger concrete, which the membership of the group explains.
TEST_F(TDesignProperties, AFirstShareOfTensionInAStrongerConcreteMayDeepenTheEmbedment) {
  const std::string weaker = TestProject("stronger_concrete_first_tension_share.json");
  TDocument stronger;
  stronger.Parse(weaker.c_str());
  ASSERT_FALSE(stronger.HasParseError());
  stronger["FPositions"]["@Items"][0]["FMaterial"]["FACI_CompressiveStrength"].SetString("ccs3000");
  const TPairVerdict verdict = Checker().Check(TRelation::reStrongerConcrete, weaker, Text(stronger),
                                               "FIA 500 FIA-R 1/2\" stainless steel");
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
  EXPECT_EQ(verdict.Exceptions.count("tension group: an anchor's first share of tension joins the group of "
                                     "the anchors in tension (318-14 17.4.2.4, 17.4.5.3; 318-11 D.5.2.4, "
                                     "D.5.5.3; the 2008 rules' psi_ec,Na)"),
            1u);
}

// The first share of an anchor towards an edge its shear runs along makes that edge's shear inclined
// (318-11 D.6.2.1(c), 318-14 17.5.2.1(c)): its part along the edge stays the parallel check, 2 φ V_cb with
// ψed,V = 1 over the anchors loaded along the edge, and the part towards it adds β⊥ by the elliptic rule,
// η = √(β⊥² + β∥²): a first lbf towards the edge moves the proof by no more than that lbf against its
// strength, and no exception is named. Each pair below was found by the long run when the inclined proof
// took the edge's ψed,V for its part along the edge too, and jumped by 1/ψed,V:
//  - 2 × 2 FSA 3/8" × 2-1/2" (318-11), the column slotted along z, V_uz = 950 lbf along the edge 8.5 in
//    from the row (c_a2 = 8.5 in), M_uz = −5780 lbf·in: anchor 4 carries the 950 lbf along the edge alone,
//    3.562 %. V_uy = −4.75 lbf (0.5 %) gives anchors 3 and 4 a share towards it; their proof (c_a1 =
//    20.67 in from the narrow member) was inclined by 4.75 / 950 with ψed,V = 0.7 + 0.3 × 8.5 / (1.5 ×
//    20.67) = 0.7823 on the whole shear: 4.554 % = 1.2784 × 3.562 %.
//  - Three FWA 3/8" × 2-1/2" in a row (318-11, SI, SDC D), V_uz = 1.91 kN towards the top edge, the right
//    edge 125 mm from anchor 3: the seismic form keeps only the governing proof, the top edge's (anchors
//    1, 2, 3, 7.877 %). V_uy = 0.00955 kN (0.5 %) inclined the right edge's shear along it by that much
//    with ψed,V = 0.924 on the whole of it, and it governed at 8.290 % = 1.052 × 7.877 %.
TEST_F(TDesignProperties, AFirstShareTowardsAnEdgeItsShearRunsAlongMovesTheProofByThatShareAlone) {
  struct TCase {
    const char* File;
    const char* Anchor;
    double Vy;  // the added V_uy in the project's force unit
  };
  for (const TCase& c :
       {TCase{"edge_parallel_beside_inclined.json", "FSA 3/8\" x 2-1/2\" stainless steel", -4.75},
        TCase{"seismic_edge_governs_elsewhere.json", "FWA 3/8\" x 2-1/2\" stainless steel", 0.00955}}) {
    SCOPED_TRACE(c.File);
    const std::string first = TestProject(c.File);
    TDocument shifted;
    shifted.Parse(first.c_str());
    ASSERT_FALSE(shifted.HasParseError());
    Loads(shifted)["FVuy"]["FValue"].SetDouble(c.Vy);
    for (const TRelation relation : {TRelation::reSmallShear, TRelation::reSmallShearRemoved}) {
      const bool removed = relation == TRelation::reSmallShearRemoved;
      const TPairVerdict verdict = Checker().Check(relation, removed ? Text(shifted) : first,
                                                   removed ? first : Text(shifted), c.Anchor);
      EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
      EXPECT_EQ(verdict.NotCompared, "");
      EXPECT_FALSE(
          std::any_of(verdict.Exceptions.begin(), verdict.Exceptions.end(),
                      [](const std::string& aName) { return aName.rfind("edge breakout", 0) == 0; }));
    }
  }
}

// Three FWA 3/8" × 2-1/2" in a column across edge 3 of an uncracked 4000 psi slab (h = 18 in, 318-14),
// anchor 2 in the middle slotted across the column, N = 8970 lbf, V_uz = −2240 lbf: anchor 2 alone carries
// the shear, along edge 3. Anchor 1 (c_a1 = 3.5 in) is the front row whether it carries a share or not;
// anchor 2 stands 8.25 in behind it, farther than its c_a1, so its share along the edge stays with its
// own breakout body (R17.5.2.1), c_a1 = 11.75 in, 8.5 in from a side edge:
// V_b = 6.2649 × √4000 × 11.75^1.5 = 15,959 lbf, A_Vc = (8.5 + 17.625) × 17.625 = 460.5 in², A_Vc0 =
// 621.3 in²; 2240 / (2 × 0.70 × 1.4 × 0.7412 × 15,959) = 9.66 %. With V_uy = −11.2 lbf added, anchors 1 and
// 3 take 5.6 lbf each towards the edge: anchor 1's front proof takes its own 5.6 lbf, and anchor 2's body
// those 5.6 lbf with its 2240 lbf, 9.66 % still. (When the front row was the anchors that happened to carry
// a share, anchor 1 became it at its first lbf and took the 2240 lbf onto its 3.5 in cone, 44.05 %.) The
// pair designs alike with no exception named.
TEST_F(TDesignProperties, AFrontAnchorsFirstShareLeavesTheEdgeSetsAsTheyWere) {
  const std::string first = TestProject("edge_front_anchor_first_share.json");
  TDocument shifted;
  shifted.Parse(first.c_str());
  ASSERT_FALSE(shifted.HasParseError());
  Loads(shifted)["FVuy"]["FValue"].SetDouble(-11.2);
  for (const TRelation relation : {TRelation::reSmallShear, TRelation::reSmallShearRemoved}) {
    const bool removed = relation == TRelation::reSmallShearRemoved;
    const TPairVerdict verdict =
        Checker().Check(relation, removed ? Text(shifted) : first, removed ? first : Text(shifted),
                        "FWA 3/8\" x 2-1/2\" carbon steel");
    EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
    EXPECT_FALSE(verdict.Exceptions.contains(property_check::cEdgeSetsChange));
  }
}

// In uncracked concrete the splitting factor may make another group govern the breakout: three FWA
// 1/2" × 3-1/4" (318-14, f'c capped at 8000 psi), N = 4580 lbf, V_uy = 2000 lbf, anchor 1 at c_a,min =
// 4.25 in from the top edge. Cracked, ψcp,N = 1; uncracked, anchor 1 alone takes ψcp,N = max(4.25,
// 1.5 × 3.25) / c_ac = 4.875 / 8.125 = 0.6 (318-14 17.4.2.7, c_ac = 2.5 h_ef), so its breakout may be
// weaker in the better concrete: ACI's own splitting factor, named, and no fault. (The former loads,
// V_uy = 5370 lbf with M_ux = 19590 lbf·in, turned the verdict at 99.23 → 100.41 %; now that the edge
// breakout no longer nets the torsion's shares, that design fails on the edge in both.)
TEST_F(TDesignProperties, TheSplittingFactorMayMakeASingleAnchorGovernTheBreakout) {
  const std::string first = TestProject("uncracked_single_anchor_governs.json");
  TDocument uncracked;
  uncracked.Parse(first.c_str());
  ASSERT_FALSE(uncracked.HasParseError());
  uncracked["FPositions"]["@Items"][0]["FMaterial"]["FIsCracked"].SetBool(false);
  const TPairVerdict verdict =
      Checker().Check(TRelation::reUncracked, first, Text(uncracked), "FWA 1/2\" x 3-1/4\" stainless steel");
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
  EXPECT_EQ(verdict.NotCompared, "");
  EXPECT_TRUE(std::any_of(verdict.Exceptions.begin(), verdict.Exceptions.end(), [](const std::string& aName) {
    return aName.find("17.4.2.7") != std::string::npos;
  }));
}

// A point-symmetric 2 × 3 group of FUA 3/8" × 4" (318-14) with mixed slots, the left edge 2.75 in from
// the near column, N = 250 lbf, V_uz = 260 lbf along that edge, M_uy = 510 lbf·in: the middle anchor
// of the far column pushes 1.66 lbf towards the edge and stands 11.5 in along the edge from either end
// anchor of the near column, whose middle anchor slides towards the edge in its slot. Each end anchor
// takes half of it, 0.83 lbf (8.30 + 0.83 = 9.13 lbf towards the edge at one, the other's −4.98 + 0.83
// clipped to 0): turned by 180° (the right edge, the loads and slots turned with it) the
// edge proofs are the same; given all to the first listed front anchor they were not (8.30 + 1.66 =
// 9.96 lbf towards the edge in one, 8.30 lbf with the other's share clipped in the turned one).
TEST_F(TDesignProperties, APointSymmetricSlottedLayoutTurnedBy180DegreesHasTheSameEdgeProofs) {
  std::string first = TestProject("half_turn_midway_behind.json");
  const std::string turned = RelatedPosition(TRelation::reHalfTurn, first, 1);
  ASSERT_FALSE(turned.empty());
  const TPairVerdict verdict =
      Checker().Check(TRelation::reHalfTurn, first, turned, "FUA 3/8\" x 4\" stainless steel");
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
  EXPECT_EQ(verdict.NotCompared, "");
}

// A position found by the pair check: six FUA 3/8" x 3" (318-11, cracked 6000 psi) in two columns at
// x = ±2.125 in, rows at y = 4.25, 0, −10.5 in (centroid ȳ = −2.083 in), the front row 2.5 in from the
// bottom edge, the left edge 6.5 in beside it; 640 lbf towards the edge applied 0.75 in beside the
// centroid along the edge at y = 10.25 in, 12.33 in from it. Turned by 1°, 640·sin 1° = 11.17 lbf along
// the edge at the 12.33 in lever takes 137.8 lbf·in off the torsion of 480 lbf·in. Its eccentricity
// was once that of the load, e'_V = 0.75 in (ψec,V 0.8333) moving to 0.5347 or 0.9651 in (ψec,V 0.8752 or
// 0.7953, the proof 33.52 or 36.88 % from 35.20 %). It is that of the shares towards the edge about the
// centroid of their own anchors: the torsion gives each anchor ±T·x/J across the edge, x = ±2.125 in,
// J = 6 · 2.125² + 2 · (6.333² + 2.083² + 8.417²) = 257.7 in², ±480 · 2.125 / 257.7 = ±3.96 lbf, and the
// front row of two anchors 4.25 in apart takes the columns' 320 ± 11.9 lbf: e'_V = 11.9 · 2.125 / 320 =
// 0.079 in, ψec,V = 1 / (1 + 2 · 0.079 / 7.5) = 0.979. A turn of 1° moves the shares by a few lbf and the
// proof with them, as any shear proof moves: no exception is named, either way of turning.
TEST_F(TDesignProperties, AnEccentricShearTurnedNearAnEdgeMovesTheEdgeProofWithItsShares) {
  const std::string first = TestProject("edge_eccentric_turned_shear.json");
  for (const double sign : {1.0, -1.0}) {
    TDocument turned;
    turned.Parse(first.c_str());
    ASSERT_FALSE(turned.HasParseError());
    Loads(turned)["FVuy"]["FValue"].SetDouble(sign * 640 * std::sin(std::numbers::pi / 180));
    Loads(turned)["FVuz"]["FValue"].SetDouble(-640 * std::cos(std::numbers::pi / 180));
    const TPairVerdict verdict =
        Checker().Check(TRelation::reTurnOneDegree, first, Text(turned), "FUA 3/8\" x 3\" stainless steel");
    EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
    EXPECT_EQ(verdict.NotCompared, "");
    EXPECT_TRUE(verdict.Exceptions.empty()) << *verdict.Exceptions.begin();
  }
}

// A position found by the pair check: three FSA 3/8" x 2-1/2" in a column at z = 9.25, 0, -10.5 in
// (318-14, 6500 psi, cracked, left edge 2.25 in away), the top one slotted along z, the bottom one along
// y: anchors 1 and 2 take V_uy = -1390 lbf, anchors 2 and 3 V_uz = -4210 lbf. V_uy acts at z = -0.4167 in,
// 5.0417 in from the centroid of its two anchors: anchor 2 takes 695 + 1390 * 5.0417 / 9.25 = 1452.61 lbf.
// The edge proof of anchors 1 and 2: A_Vc / A_Vc0 = 2 (9.25 in > 3 c_a1), psi_ec,V = 1 / (1 + 2 * 4.625 /
// (3 * 2.25)) = 0.421875, V_b = 7 (2.5 / 0.375)^0.2 sqrt(0.375) sqrt(6500) 2.25^1.5 = 1704.61 lbf,
// phi V_cb = 0.7 * 2 * 0.421875 * 1704.61 = 1006.79 lbf: 144.28 %, and the interaction
// (26.85 + 144.28) / 1.2 = 142.61 %. Turned by 1° (|V| = 4433.5 lbf, V_uy = -1390 cos 1° + 4210 sin 1° =
// -1316.31 lbf) the demand follows V_uy: 1452.61 * 1316.31 / 1390 = 1375.59 lbf, 136.63 %, a move of
// 7.65 points within the added shear's allowance 2 * 2 * 4433.5 sin 0.5° / 1006.79 = 15.4 points; the
// interaction (26.85 + 136.63) / 1.2 = 136.24 % takes the same proof's ratio. Turned the other way,
// V_uy = -1463.26 lbf: 151.89 % and 148.95 %.
TEST_F(TDesignProperties, AnInteractionFollowsAShearRatioThatMovedWithinTheAddedShearsAllowance) {
  const std::string first = TestProject("interaction_edge_turned_shear.json");
  const double angle = std::numbers::pi / 180;
  for (const double sign : {1.0, -1.0}) {
    SCOPED_TRACE(sign);
    TDocument turned;
    turned.Parse(first.c_str());
    ASSERT_FALSE(turned.HasParseError());
    Loads(turned)["FVuy"]["FValue"].SetDouble(-1390 * std::cos(angle) + sign * 4210 * std::sin(angle));
    Loads(turned)["FVuz"]["FValue"].SetDouble(-4210 * std::cos(angle) - sign * 1390 * std::sin(angle));
    const TPairVerdict verdict = Checker().Check(TRelation::reTurnOneDegree, first, Text(turned),
                                                 "FSA 3/8\" x 2-1/2\" hardened carbon steel");
    EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
    EXPECT_EQ(verdict.NotCompared, "");
  }
}

// A position found by the pair check: three bonded FIA-R 1/2" rods at y = −125, 0, 235 mm (the middle
// one slotted along y), 3500 psi cracked, 318-14, N = 24.2 kN, V_uy = 11.13 kN towards the right edge
// 1918 mm away, in a member 330 mm thick between edges 90 and 295 mm from the rods. Both sides and the
// thickness lie within 1.5 c_a1 of the rods, so the far edge's breakout takes the reduced
// c_a1' = max(295 / 1.5, 330 / 1.5, 0) = 220 mm wherever that edge stands: V_b = 0.6 · (101.6 / 12.7)^0.2
// · √12.7 · √24.13 · 220^1.5 = 51.95 kN, A_Vc / A_Vc0 = (90 + 295) · 330 / (4.5 · 220²) = 0.5833,
// ψ_ed,V = 0.7 + 0.3 · 90 / 330 = 0.7818, φ V_cb = 0.70 · 23.69 = 16.58 kN, 11.13 / 16.58 = 67.1 %. The
// interaction (β_N + 67.1) / 1.2 ≤ 100 needs β_N ≤ 52.9 %, which the bond reaches only deeper: at
// h_ef 99.85 mm (l_e = h_ef: the shear ratio 67.3 %) 24.2 / 26.90 = 90.0 % gives (90.0 + 67.3) / 1.2 =
// 131.1 %. Without the right edge no proof looks that way and 99.85 mm passes. The deeper design belongs to
// the moved edge's own proof; the same edge kept but its breakout claimed for another proof is still a fault.
TEST_F(TDesignProperties, ANarrowMembersFarEdgeMayDeepenTheEmbedmentThroughTheInteraction) {
  const std::string first = TestProject("narrow_far_edge_interaction.json");
  TDocument open;
  open.Parse(first.c_str());
  open["FPositions"]["@Items"][0]["FConcrete"]["FEdgeRight"].SetBool(false);
  const std::string anchor = "FIA 500 FIA-R 1/2\" carbon steel";
  const TPairVerdict verdict = Checker().Check(TRelation::reEdgeFarther, first, Text(open), anchor, 1, 1);
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
  EXPECT_EQ(verdict.NotCompared, "the moved edge's own proof governed the embedment depth");
  // Named the bottom edge instead, the right edge's breakout excuses nothing.
  const TPairVerdict other = Checker().Check(TRelation::reEdgeFarther, first, Text(open), anchor, 1, 0);
  EXPECT_FALSE(other.Faults.empty()) << other.NotCompared;
}

// A position found by the pair check: two bonded FIA-R 1" rods 6.75 in apart, 4500 psi cracked, 318-08,
// in a member with four edges; anchor 1 stands 6 in from the right edge, 12 in and 8.5 in from the bottom
// and top and 15 + 6.75 = 21.75 in from the left. At h_ef 14 5/8 in all four lie within 1.5 h_ef =
// 21.94 in: h'_ef = 21.75 / 1.5 = 14.5 in, A_Nc = (6 + 21.75) · (12 + 8.5) = 568.9 in², A_Nc0 = 9 · 14.5² =
// 1892.3 in², N_b = 17 √4500 · 14.5^1.5 = 62,966 lbf, ψed,N = 0.7 + 0.3 · 6 / 21.75 = 0.7828, φ N_cb =
// 0.55 · 0.3006 · 0.7828 · 62,966 = 8150 lbf against 4036 lbf, 49.52 %, and with the edge breakout's
// 67.86 % (7752 lbf against 11,423 lbf, as the design gives it) the interaction
// (49.52 + 67.86) / 1.2 = 97.82 % passes. The left edge moved to 23.48 in stands 30.23 in from anchor 1,
// beyond 1.5 h_ef up to h_ef 20.15 in: h'_ef = 12 / 1.5 = 8 in from the three edges left,
// A_Nc = 18 · 20.5 = 369 in², A_Nc0 = 576 in², N_b = 17 √4500 · 8^1.5 = 25,804 lbf, ψed,N = 0.85,
// φ N_cb = 0.55 · 0.6406 · 0.85 · 25,804 = 7728 lbf, 52.22 %, and (52.22 + 67.86) / 1.2 = 100.07 % at
// every depth the search tries. The narrow-member rule names it; the same files under a relation the
// rule does not bound stay a fault.
TEST_F(TDesignProperties, AnEdgeThatLeavesANarrowMemberMayDeepenTheEmbedment) {
  const std::string base = TestProject("narrow_edge_leaves_breakout.json");
  TDocument moved;
  moved.Parse(base.c_str());
  ASSERT_FALSE(moved.HasParseError());
  moved["FPositions"]["@Items"][0]["FConcrete"]["FEdgeDistanceLeft"]["FValue"].SetDouble(23.48);
  const std::string anchor = "FIA 500 FIA-R 1\" stainless steel";
  const TPairVerdict verdict = Checker().Check(TRelation::reEdgeAway, base, Text(moved), anchor);
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
  EXPECT_EQ(verdict.Exceptions.count("narrow member: an edge beyond 1.5 h_ef leaves c_a,max and h'_ef falls "
                                     "(318-14 17.4.2.3; 318-08/11 D.5.2.3)"),
            1u);
  const TPairVerdict thicker = Checker().Check(TRelation::reThickerMember, base, Text(moved), anchor);
  EXPECT_FALSE(thicker.Faults.empty());
  // With the edge kept, a larger tension deepens the embedment too, but h'_ef stays at 14.5 in: N_u 1570 to
  // 1900 lbf gives anchor 1 4036 + (1900 − 1570) · (4225 − 4036) / (1800 − 1570) = 4307 lbf (the plate's
  // share, 4225 lbf at 1800 lbf), 4307 / 8150 = 52.85 %, and (52.85 + 67.86) / 1.2 = 100.6 % at 14 5/8 in.
  // (1800 lbf now passes there: (51.84 + 67.86) / 1.2 = 99.75 %.) No edge left: nothing is excused.
  TDocument heavier;
  heavier.Parse(base.c_str());
  Loads(heavier)["FNu"]["FValue"].SetDouble(1900);
  const TPairVerdict loaded = Checker().Check(TRelation::reEdgeAway, base, Text(heavier), anchor);
  ASSERT_FALSE(loaded.Faults.empty());
  EXPECT_EQ(loaded.Faults.front().rfind("the better position needs a deeper embedment", 0), 0u)
      << loaded.Faults.front();
}

// Loads × k at one depth scale every tension proof by k, so the first depth that passes moves with k.
// The bonded rods of stronger_concrete_first_tension_share.json under N = 9.02 kN pass at 69.85 mm (93.6
// % at 2500 psi); N × 1.3 = 11.73 kN needs a deeper embedment (compared as another depth). The same pair
// claimed as loads × 0.77 has its depth move against the loads, which is reported.
TEST_F(TDesignProperties, ADepthThatMovesAgainstTheScaledLoadsIsReported) {
  const std::string first = TestProject("stronger_concrete_first_tension_share.json");
  const std::string anchor = "FIA 500 FIA-R 1/2\" stainless steel";
  TDocument larger;
  larger.Parse(first.c_str());
  ASSERT_FALSE(larger.HasParseError());
  rapidjson::Value& tension = Loads(larger)["FNu"]["FValue"];
  tension.SetDouble(1.3 * tension.GetDouble());
  const TPairVerdict held = Checker().Check(TRelation::reScaledLoads, first, Text(larger), anchor, 1.3);
  EXPECT_TRUE(held.Faults.empty()) << held.Faults.front();
  ASSERT_EQ(held.NotCompared, "the embedment-depth search chose another depth");
  const TPairVerdict wrong = Checker().Check(TRelation::reScaledLoads, first, Text(larger), anchor, 1 / 1.3);
  ASSERT_EQ(wrong.Faults.size(), 1u);
  EXPECT_NE(wrong.Faults.front().find("h_ef moves against the loads"), std::string::npos)
      << wrong.Faults.front();
}

// A stiffer concrete shares the loads otherwise (E_c = 57,000 √f'c moves the plate's neutral axis), so the
// concrete strengths follow the shares through ψec alone: six bonded 3/8" rods, 318-08, SDC E, at 7000 and
// 8000 psi. Claimed the other way round (8000 psi as the base, 7000 psi as the better position), the
// strengths without ψec fall with √f'c (the breakout's N_b by √(7/8) = 0.935), which the relation reports
// although the anchor forces differ.
TEST_F(TDesignProperties, AWeakerConcreteIsReportedWhereTheAnchorForcesDiffer) {
  const std::string weaker = TestProject("stronger_concrete_shifted_shares.json");
  TDocument stronger;
  stronger.Parse(weaker.c_str());
  ASSERT_FALSE(stronger.HasParseError());
  stronger["FPositions"]["@Items"][0]["FMaterial"]["FACI_CompressiveStrength"].SetString("ccs8000");
  const std::string anchor = "FIA 500 FIA-R 3/8\" stainless steel";
  const TPairVerdict verdict = Checker().Check(TRelation::reStrongerConcrete, Text(stronger), weaker, anchor);
  ASSERT_FALSE(verdict.Faults.empty()) << verdict.NotCompared;
  EXPECT_TRUE(std::any_of(verdict.Faults.begin(), verdict.Faults.end(), [](const std::string& aFault) {
    return aFault.find("without psi_ec") != std::string::npos;
  })) << verdict.Faults.front();
}

// A pair the check once failed: six bonded 3/8" rods, 318-11, SDC E, 7000 psi, in rows 260.35 mm (10.25 in)
// apart. c_Na is 5.129 in but 130.07 mm (τ rounded in each system): 2 c_Na = 10.258 in joins the rows'
// squares into one area (A_Na 438.55 in², ψec,Na 0.527, bond 51.19 %), 2 c_Na = 260.14 mm keeps them
// apart (A_Na 94,104.6 mm² = 145.86 in², ψec,Na 0.971, bond 44.66 %); the interaction follows, 68.87 %
// against 63.43 %. Both proofs list the same anchors: the area takes the squares of rods it does not list.
TEST_F(TDesignProperties, ABondAreaJoinedAtTheCriticalSpacingInOneUnitSystemIsNamed) {
  std::string first = TestProject("units_bond_area_at_critical_spacing.json");
  const std::string other = RelatedPosition(TRelation::reUnits, first, 1);
  const TPairVerdict verdict =
      Checker().Check(TRelation::reUnits, first, other, "FIA 500 FIA-R 3/8\" stainless steel");
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
  EXPECT_EQ(
      verdict.Exceptions.count("units: bonded anchors at a spacing of 2 c_Na, which the rounded SI constant "
                               "of c_Na puts on either side (318-14 17.4.5.1; 318-11 D.5.5.1)"),
      1u);
}

// A pair the check once failed: six bonded 1/2" rods, 318-11, SDC C, in two rows of three 285 mm apart
// (y = 200, 0, −115 mm), N = 14.4 kN, V_uz = −8.25 kN. The search stops at 94.9 mm in millimetres, 3 h_ef =
// 284.7 mm, and at 3.75 in (95.25 mm), 3 h_ef = 285.75 mm, in inches: the rows stand between, so the pry-out
// cones join into one group of six in inches (A_Nc = (12.402 + 11.25) × (11.220 + 11.25) = 531.46 in²) and
// stay a group of three in millimetres (A_Nc = (315 + 284.7) × 284.7 = 170,735 mm²). (At N = 12.53 kN, and
// at 13.5 kN with V_uz = −9.95 kN once the edge breakout no longer nets the shares, the searches stop at 89.9
// mm and 3 5/8 in, where the rows stay apart in both.)
// Anchor 5 sits in a hole slotted along V_uz and carries none of it: it pushes no concrete out and joins
// neither row's group, so the rows' cones meet at 3 h_ef in neither unit system the way they did through
// it, and the pair designs alike without the named reading.
TEST_F(TDesignProperties, APryoutGroupAtThreeTimesTheDepthDesignsAlikeInBothUnitSystems) {
  std::string first = TestProject("units_pryout_cone_at_spacing.json");
  const std::string other = RelatedPosition(TRelation::reUnits, first, 1);
  const TPairVerdict verdict =
      Checker().Check(TRelation::reUnits, first, other, "FIA 500 FIA-R 1/2\" stainless steel");
  EXPECT_TRUE(verdict.Faults.empty()) << verdict.Faults.front();
}

}  // namespace
}  // namespace tools
