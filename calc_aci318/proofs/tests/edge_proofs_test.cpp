// Concrete edge failure proofs: the classes by name (the Li classes included) with their kinds and
// defaults, the report lines of each edition, single and group, ordinary and seismic (golden text from the
// hand calculations in the comments), copying and the document.
#include "calc_aci318/proofs/edge_proofs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "calc_aci318/proofs/tests/report_lines_check.h"
#include "test_support/persistence_round_trip.h"

namespace calc_aci318 {
namespace {

using catalogue::TAmerica_LoadFactors;
using catalogue::TLoadType;
using core::TLineType;
using test::ExpectLines;
using test::TLine;

using test::cEd11;
using test::cEd14;
using test::Qualified;

// Kinds as ordinals of TNachweisKind, from the class table of the module; a Li class has its edition's.
struct TClassRow {
  // Class name without its module prefix; the tests pass it through Qualified before they look the
  // class up.
  const char* Name;
  // Ordinal compared with the enum value cast to int, so inserting or reordering enumerators ahead
  // of it in TNachweisKind breaks these rows even if no proof class changes.
  int Kind;
  // Decides the expected FLoadType: ltSeismic for true, ltNormal for false.
  bool Seismic;
};
// A Li row repeats the ordinal of the plain class of the same edition and load type, for example
// 303 twice. The kind alone therefore can't tell the two apart; only the class name does. A new
// concrete class needs its own row here to be covered by both loops below.
const TClassRow cClasses[] = {
    {"TConcreteEdgeFailure_ACI318_08", 302, false},
    {"TConcreteEdgeFailure_ACI318_11", 303, false},
    {"TConcreteEdgeFailure_Li_ACI318_11", 303, false},
    {"TConcreteEdgeFailure_ACI318_14", 304, false},
    {"TConcreteEdgeFailure_Li_ACI318_14", 304, false},
    {"TConcreteEdgeFailure_Seismic_ACI318_08", 306, true},
    {"TConcreteEdgeFailure_Seismic_ACI318_11", 307, true},
    {"TConcreteEdgeFailure_Li_Seismic_ACI318_11", 307, true},
    {"TConcreteEdgeFailure_Seismic_ACI318_14", 308, true},
    {"TConcreteEdgeFailure_Li_Seismic_ACI318_14", 308, true},
};

// Each proof is made through the factory by its qualified name, so a class that is missing from
// the registration or registered under another name fails here, before any report is written.
TEST(EdgeProofClasses, AreCreatedByNameWithTheirKindLoadTypeAndSymbol) {
  for (const TClassRow& row : cClasses) {
    SCOPED_TRACE(row.Name);
    const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(Qualified(row.Name));
    EXPECT_EQ(persistence::InstanceOf(*proof).Class->QualifiedName(), Qualified(row.Name));
    EXPECT_EQ(static_cast<int>(proof->FNachweisKind), row.Kind);
    EXPECT_EQ(proof->FLoadType, row.Seismic ? TLoadType::ltSeismic : TLoadType::ltNormal);
    EXPECT_EQ(proof->FNachweisType, core::TNachweisType::nwtShear);
    EXPECT_EQ(proof->FFailureKind, core::TFailureKind::fkNone);
    EXPECT_EQ(proof->ShortName(), "β_V,c");
    // Both sides are booleans: the edition 08 classes, ordinary and seismic, must produce no
    // report lines at all, and every other row must produce at least one. A plain check for zero
    // lines would miss the second half.
    EXPECT_EQ(test::LineCountAfterTwoReports(*proof) == 0, std::string(row.Name).ends_with("_08"));
  }
}

// The three TCustom bases are listed beside the concrete classes, so they too must be known by
// name and come back as their own type, not as a descendant.
TEST(EdgeProofClasses, ReadBackFromAProofListAsThemselvesWithTheirBases) {
  std::vector<std::string> names = {Qualified("TCustomConcreteEdgeFailure_ACI318"),
                                    Qualified("TCustomConcreteEdgeFailure_ACI318_11_14"),
                                    Qualified("TCustomConcreteEdgeFailure_Seismic_ACI318_11_14")};
  for (const TClassRow& row : cClasses) names.push_back(Qualified(row.Name));
  test::ExpectClassesReadBackAsThemselves(names);
}

// The concrete seismic classes report ltSeismic in the table test, while their shared base still
// has ltNormal and nkNone. Load type and kind must therefore be set below this base; moving either
// up into it breaks this test.
TEST(EdgeProofClasses, TheSeismicIntermediateBaseSetsNoLoadTypeOfItsOwn) {
  EXPECT_EQ(TCustomConcreteEdgeFailure_Seismic_ACI318_11_14().FLoadType, TLoadType::ltNormal);
  EXPECT_EQ(TCustomConcreteEdgeFailure_Seismic_ACI318_11_14().FNachweisKind, core::TNachweisKind::nkNone);
  const TConcreteEdgeFailure_ACI318_11 proof;
  // This default matters for the report: with lfACI318_Section_9_2 left in place, an edition 11
  // proof labels ϕ with D.4.3, whereas lfACI318_Appendix_C gives D.4.4.
  EXPECT_EQ(proof.FLoadFactor, TAmerica_LoadFactors::lfACI318_Section_9_2);
  EXPECT_EQ(proof.fn, 0);
  EXPECT_EQ(proof.Fk2, 0);
  EXPECT_EQ(proof.FVollTragendeDuebel, "");
}

// The helpers take the class as a template argument, so the name table can't drive them and each
// class is spelled out. The first six lines go through persistence and the last five through
// cloning; a field added to a class has to survive both.
TEST(EdgeProofClasses, PersistAndCopyEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TConcreteEdgeFailure_ACI318_08>();
  test_support::ExpectEveryFieldRoundTrips<TConcreteEdgeFailure_Seismic_ACI318_08>();
  test_support::ExpectEveryFieldRoundTrips<TConcreteEdgeFailure_ACI318_11>();
  test_support::ExpectEveryFieldRoundTrips<TConcreteEdgeFailure_Seismic_ACI318_14>();
  test_support::ExpectEveryFieldRoundTrips<TConcreteEdgeFailure_Li_ACI318_14>();
  test_support::ExpectEveryFieldRoundTrips<TConcreteEdgeFailure_Li_Seismic_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TConcreteEdgeFailure_ACI318_08>();
  test::ExpectCloneCopiesEveryField<TConcreteEdgeFailure_Seismic_ACI318_08>();
  test::ExpectCloneCopiesEveryField<TConcreteEdgeFailure_ACI318_14>();
  test::ExpectCloneCopiesEveryField<TConcreteEdgeFailure_Seismic_ACI318_11>();
  test::ExpectCloneCopiesEveryField<TConcreteEdgeFailure_Li_Seismic_ACI318_14>();
}

// ---- Report lines -----------------------------------------------------------------------------------

// Single anchor, metric (ACI 318M: k1 = 0.6, k2 = 3.7): l_e = 80 mm, d_a = 12 mm, f_c' = 25 N/mm²,
// c_a1 = 100 mm, λ_a = 1: 0.6 · (80 / 12)^0.2 · √12 · √25 · 100^1.5 = 0.6 · 1.4614 · 3.4641 · 5 · 1000 =
// 15 187 N; 3.7 · √25 · 100^1.5 = 18 500 N; V_b = 15.19 kN. c_a2 = 150 mm = 1.5 · c_a1: ψ_ed,V = 1 by
// equation (D-37); A_Vc = A_Vc0 = 4.5 · 100² = 45 000 mm²; V_cb = 15.19 kN. ϕ = 0.70, α = 0:
// ϕ·V_cb = 10.63 kN; V_ua = 5 kN: 5 / 10.631 = 0.470 -> "0.47".
void FillSingleMetric(TCustomConcreteEdgeFailure_ACI318_11_14& aProof) {
  // The factor 5 is √25 and 1000 is 100^1.5; the final division by 1000 turns N into kN, the unit
  // in which the forces of this proof are stored. The result is about 15.187.
  const double vb = 0.6 * std::pow(80.0 / 12, 0.2) * std::sqrt(12.0) * 5 * 1000 / 1000;
  aProof.FV_ua = 5;
  aProof.FPhi = 0.7;
  aProof.FPsi_ecV = 1;
  aProof.Fc_a1 = 100;
  aProof.FEdgeIndex = 2;
  aProof.FVollTragendeDuebel = "1";
  aProof.Fd = 12;
  aProof.Fh_ef = 80;
  aProof.Ff_c = 25;
  aProof.Fk1 = 0.6;
  aProof.Fk2 = 3.7;
  aProof.FMassgebendeDuebel = "1";
  // Exactly 1.5 times Fc_a1, so this sits on the boundary: equality must still select equation
  // D-37 and not the reduced one.
  aProof.Fc_a2 = 150;
  aProof.FV_b = vb;
  aProof.FA_Vc = 45000;
  aProof.FA_Vc0 = 45000;
  aProof.FPsi_edV = 1;
  aProof.FPsi_hV = 1;
  // With a zero angle the sine term vanishes and the interaction formula collapses to ϕ·V_cb,
  // which is why FCapacity below is simply 0.7 times vb.
  aProof.FAlpha_V = 0;
  aProof.FV_cb = vb;
  aProof.FPsi_cV = 1;
  aProof.Flambda = 1;
  aProof.fn = 1;
  aProof.FCapacity = 0.7 * vb;
  // Stored in percent: 100 · 5 / 10.631 = 47.03. The report shows the same utilisation as a ratio,
  // 0.47.
  aProof.FEta = 100 * 5 / aProof.FCapacity;
}

// Twenty lines in fixed order: first the utilisation formula, then its inputs and factors, then
// the intermediate results, and last the utilisation itself. V_b and V_cb appear twice, once as a
// formula with its code reference and once as a value without one. There is no ψ_ec,V line
// although FPsi_ecV is filled with 1.
const std::vector<TLine> cSingleMetric11 = {
    {"β_{V,cb}", "V_{ua} / (ϕ * V_{cb})", "", TLineType::ltAuslastung, ""},
    {"V_{ua}", "", "5.00 kN", TLineType::ltBemessungswert, ""},
    {"ϕ", "0.70", "", cEd11, "D.4.3"},
    {"V_{cb}", "{A_{Vc} / A_{Vc0}} * ψ_{ed,V} * ψ_{c,V} * ψ_{h,V} * V_b", "", cEd11, "D.6.2.1 (D-30)"},
    {"A_{Vc}", "45000 mm²", "", cEd11, "D.6.2.1"},
    {"A_{Vc0}", "45000 mm²", "", cEd11, "D.6.2.1 (D-32)"},
    {"ψ_{ed,V}", "1.00", "", cEd11, "D.6.2.6 (D-37)"},
    {"ψ_{c,V}", "1.00", "", cEd11, "D.6.2.7"},
    {"ψ_{h,V}", "1.00", "", cEd11, "D.6.2.8 (D-39)"},
    // D-33 carries √d_a: V_b = k1 · (l_e / d_a)^0.2 · √d_a · λ_a · √f_c' · c_a1^1.5.
    {"V_b",
     "min(0.6 * (l_e / d_a)^{0.2} * √(d_a) * λ_a * √(f_c^') * c_{a1}^{1.5}; 3.7 * λ_a * √(f_c^') * "
     "c_{a1}^{1.5})",
     "", cEd11, "D.6.2.2 (D-33, D-34)"},
    {"l_e", "80.0 mm", "", cEd11, "D.6.2.2"},
    {"d_a", "12.0 mm", "", cEd11, "D.6.2.2"},
    {"λ_a", "1.00", "", cEd11, "D.3.6"},
    {"f_c'", "25.00 N/mm²", "", TLineType::ltInput, ""},
    {"V_b", "15.19 kN", "", TLineType::ltGeneral, ""},
    {"V_{cb}", "15.19 kN", "", TLineType::ltGeneral, ""},
    {"ϕ * V_{cb}", "√(1 / ((cos(α) / (ϕ * V_{cb}))^2 + (sin(α) / ( 2 * ϕ * V_{cb}))^2))", "", cEd11,
     "D.6.2.1 (RD.6.2.1 (c))"},
    {"α", "0.00\\text{°}", "", TLineType::ltInput, ""},
    {"ϕ * V_{cb}", "", "10.63 kN", cEd11, "D.6.2"},
    {"β_{V,cb}", "", "0.47", TLineType::ltFinalResult, ""}};

// One expected list serves all four edition 11 classes, so neither the seismic load type nor the
// Li method may change a line, label or line type. A deliberate difference in one class would need
// its own list.
TEST(ConcreteEdgeFailureReport, WritesTheSameLinesForASingleAnchorOrdinarySeismicAndByTheLiMethod) {
  // Kept alive for the whole test, so that the reports are written while metric display is in
  // force.
  test::MetricDisplayUnits units;
  std::unique_ptr<TCustomConcreteEdgeFailure_ACI318_11_14> proofs[] = {
      std::make_unique<TConcreteEdgeFailure_ACI318_11>(),
      std::make_unique<TConcreteEdgeFailure_Seismic_ACI318_11>(),
      std::make_unique<TConcreteEdgeFailure_Li_ACI318_11>(),
      std::make_unique<TConcreteEdgeFailure_Li_Seismic_ACI318_11>()};
  for (auto& proof : proofs) {
    SCOPED_TRACE(persistence::InstanceOf(*proof).Class->QualifiedName());
    FillSingleMetric(*proof);
    proof->UpdateReport(core::TReportFormat::rfDefault);
    ExpectLines(*proof, cSingleMetric11);
  }
}

// Group of three anchors towards one edge, imperial (k1 = 7, k2 = 9): c_a1 = 6 in, c_a2 = 4 in < 9 in:
// ψ_ed,V = 0.7 + 0.3 · 4 / 9 = 0.83 by equation (b). V_cb,g = 10 000 lbf, ϕ = 0.75, α = 30°:
// 1 / √((cos 30° / 7500)² + (sin 30° / 15 000)²) = 1 / √(1.3333e-8 + 1.1111e-9) = 8320.5 lbf;
// V_ua,g = 6000 lbf: 6000 / 8320.5 = 0.721 -> "0.72".
void FillGroupImperial(TCustomConcreteEdgeFailure_ACI318_11_14& aProof) {
  // FAlpha_V is held in radians; π / 6 is printed as 30.00°.
  const double alpha = std::numbers::pi / 6;
  aProof.FUnitSystem = catalogue::TUnitSystem::usImperial;
  aProof.FV_ua = 6000;
  aProof.FPhi = 0.75;
  aProof.FPsi_ecV = 0.95;
  aProof.FeV = 0.5;
  aProof.Fc_a1 = 6;
  aProof.FVollTragendeDuebel = "1, 2, 3";
  aProof.Fd = 0.5;
  aProof.Fh_ef = 4;
  aProof.Ff_c = 4000;
  aProof.Fk1 = 7;
  aProof.Fk2 = 9;
  aProof.FMassgebendeDuebel = "1, 2, 3";
  aProof.Fc_a2 = 4;
  // V_b and V_cb,g are chosen numbers, not results of the other inputs: 202.5 / 162 · 0.95 ·
  // 0.8333 · 1.2 · 5000 gives 5937.5, not 10 000. The expected lines still show 5000 lbf and 10000
  // lbf, so the report must print the stored fields and not recompute them.
  aProof.FV_b = 5000;
  aProof.FA_Vc = 202.5;
  aProof.FA_Vc0 = 162;
  aProof.FPsi_edV = 0.7 + 0.3 * 4 / 9;
  aProof.FPsi_hV = 1;
  aProof.FAlpha_V = alpha;
  aProof.FV_cb = 10000;
  aProof.FPsi_cV = 1.2;
  aProof.Flambda = 1;
  aProof.fn = 3;
  aProof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Section_5_3;
  // 7500 is 0.75 · 10 000, the resistance towards the edge, and 15 000 is twice that for the
  // parallel part. The result 8320.503 is printed without decimals as 8321 lbf.
  aProof.FCapacity =
      1 / std::sqrt(std::pow(std::cos(alpha) / 7500, 2) + std::pow(std::sin(alpha) / 15000, 2));
  // About 72.11 percent, shown as 0.72.
  aProof.FEta = 100 * 6000 / aProof.FCapacity;
}

const std::vector<TLine> cGroupImperial14 = {
    {"β_{V,cbg}", "V_{ua,g} / (ϕ * V_{cb,g})", "", TLineType::ltAuslastung, ""},
    {"V_{ua,g}", "", "6000 lbf", TLineType::ltBemessungswert, ""},
    {"ϕ", "0.75", "", cEd14, "17.3.3"},
    {"V_{cb,g}", "{A_{Vc} / A_{Vc0}} * ψ_{ec,V} * ψ_{ed,V} * ψ_{c,V} * ψ_{h,V} * V_b", "", cEd14,
     "17.5.2.1 (17.5.2.1b)"},
    {"A_{Vc}", "202.50 in²", "", cEd14, "17.5.2.1"},
    {"A_{Vc0}", "162.00 in²", "", cEd14, "17.5.2.1 (17.5.2.1c)"},
    {"ψ_{ec,V}", "0.95", "", cEd14, "17.5.2.5 (17.5.2.5)"},
    {"ψ_{ed,V}", "0.83", "", cEd14, "17.5.2.6 (17.5.2.6b)"},
    {"ψ_{c,V}", "1.20", "", cEd14, "17.5.2.7"},
    {"ψ_{h,V}", "1.00", "", cEd14, "17.5.2.8 (17.5.2.8)"},
    {"V_b",
     "min(7.0 * (l_e / d_a)^{0.2} * √(d_a) * λ_a * √(f_c^') * c_{a1}^{1.5}; 9.0 * λ_a * √(f_c^') * "
     "c_{a1}^{1.5})",
     "", cEd14, "17.5.2.2 (17.5.2.2a, 17.5.2.2b)"},
    {"l_e", "4.00 in", "", cEd14, "17.5.2.2"},
    {"d_a", "0.50 in", "", cEd14, "17.5.2.2"},
    {"λ_a", "1.00", "", cEd14, "17.2.6"},
    {"f_c'", "4000 psi", "", TLineType::ltInput, ""},
    {"V_b", "5000 lbf", "", TLineType::ltGeneral, ""},
    {"V_{cbg}", "10000 lbf", "", TLineType::ltGeneral, ""},
    {"ϕ * V_{cb}", "√(1 / ((cos(α) / (ϕ * V_{cb,g}))^2 + (sin(α) / ( 2 * ϕ * V_{cb,g}))^2))", "", cEd14,
     "17.5.2.1 (R17.5.2.1 (c))"},
    {"α", "30.00\\text{°}", "", TLineType::ltGeneral, ""},
    {"ϕ * V_{cbg}", "", "8321 lbf", cEd14, "17.5.2"},
    {"β_{V,cbg}", "", "0.72", TLineType::ltFinalResult, ""}};

// As with edition 11, the four classes must agree line for line, here with a group, imperial units
// and a load at an angle to the edge.
TEST(ConcreteEdgeFailureReport, WritesAGroupOfEdition14WithItsEccentricityFactorAndTheAngleAsAResult) {
  test::ImperialDisplayUnits units;
  std::unique_ptr<TCustomConcreteEdgeFailure_ACI318_11_14> proofs[] = {
      std::make_unique<TConcreteEdgeFailure_ACI318_14>(),
      std::make_unique<TConcreteEdgeFailure_Seismic_ACI318_14>(),
      std::make_unique<TConcreteEdgeFailure_Li_ACI318_14>(),
      std::make_unique<TConcreteEdgeFailure_Li_Seismic_ACI318_14>()};
  for (auto& proof : proofs) {
    SCOPED_TRACE(persistence::InstanceOf(*proof).Class->QualifiedName());
    FillGroupImperial(*proof);
    proof->UpdateReport(core::TReportFormat::rfDefault);
    ExpectLines(*proof, cGroupImperial14);
  }
}

// Crosses the two fixtures with the editions they weren't written for, so that labels come from
// the class and the stored case, not from the fixture. Each block has its own display units, which
// end with it.
TEST(ConcreteEdgeFailureReport, LabelsEachEditionAndKeepsTheEquationOfPsiEdVAtItsLimit) {
  // The single anchor of edition 11 above, written for edition 14; then the group of edition 14 for
  // edition 11 with c_a2 raised to 1.5 · c_a1 = 9 in (equation D-37).
  {
    test::MetricDisplayUnits units;
    // FLoadFactor keeps its default, lfACI318_Section_9_2, and ϕ is still labelled 17.3.3, the
    // same as for lfACI318_Section_5_3 in the group above.
    TConcreteEdgeFailure_ACI318_14 proof;
    FillSingleMetric(proof);
    proof.UpdateReport(core::TReportFormat::rfDefault);
    const core::TProofReportResult& lines = *proof.ReportResult();
    ASSERT_EQ(lines.Count(), 20U);
    // Empty entries are lines without a code reference: the utilisation, the design load, f_c',
    // the values of V_b and V_cb, and α.
    const char* labels[] = {"",
                            "",
                            "17.3.3",
                            "17.5.2.1 (17.5.2.1a)",
                            "17.5.2.1",
                            "17.5.2.1 (17.5.2.1c)",
                            "17.5.2.6 (17.5.2.6a)",
                            "17.5.2.7",
                            "17.5.2.8 (17.5.2.8)",
                            "17.5.2.2 (17.5.2.2a, 17.5.2.2b)",
                            "17.5.2.2",
                            "17.5.2.2",
                            "17.2.6",
                            "",
                            "",
                            "",
                            "17.5.2.1 (R17.5.2.1 (c))",
                            "",
                            "17.5.2",
                            ""};
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(lines[i]->FZeilenZusatz, labels[i]) << "line " << i + 1;
  }
  {
    test::ImperialDisplayUnits units;
    TConcreteEdgeFailure_Seismic_ACI318_11 proof;
    FillGroupImperial(proof);
    // Only the distance changes; FPsi_edV stays at 0.83. The label must still move to D-37, so the
    // equation is chosen by comparing c_a2 with 1.5 · c_a1 and not by looking at the factor.
    proof.Fc_a2 = 9;
    proof.FLoadFactor = TAmerica_LoadFactors::lfACI318_Appendix_C;
    proof.UpdateReport(core::TReportFormat::rfDefault);
    const core::TProofReportResult& lines = *proof.ReportResult();
    // The extra ψ_ec,V line at index 6 pushes everything after it down by one: ψ_ed,V is at 7
    // instead of 6, and V_b at 10 instead of 9.
    ASSERT_EQ(lines.Count(), 21U);
    EXPECT_EQ(lines[2]->FZeilenZusatz, "D.4.4");
    EXPECT_EQ(lines[3]->FZeilenZusatz, "D.6.2.1 (D-31)");
    EXPECT_EQ(lines[6]->FZeilenZusatz, "D.6.2.5 (D-36)");
    EXPECT_EQ(lines[7]->FZeilenZusatz, "D.6.2.6 (D-37)");
    EXPECT_EQ(lines[10]->FZeilenZusatz, "D.6.2.2 (D-33, D-34)");
    EXPECT_EQ(lines[17]->FZeilenZusatz, "D.6.2.1 (RD.6.2.1 (c))");
    EXPECT_EQ(lines[19]->FZeilenZusatz, "D.6.2");
  }
}

// ---- The document -----------------------------------------------------------------------------------

// A single-anchor edge proof of 318-14 by the Li method (metric; 4 / 8 = 50 %).
const std::string cDocument =
    R"({"@Items":[)"
    R"({"Fk2":3.7,"FV_ua":4,"FPhi":0.7,"FPsi_ecV":1,"FeV":0,"Fc_a1":100,"FEdgeIndex":2,)"
    R"("FVollTragendeDuebel":"1","Fd":12,"Fh_ef":80,"Ff_c":25,"Fk1":0.6,"FMassgebendeDuebel":"1",)"
    R"("Fc_a2":150,"FV_b":15,"FA_Vc":45000,"FA_Vc0":45000,"FPsi_edV":1,"FPsi_hV":1,"FAlpha_V":0.5,)"
    R"("FV_cb":15,"FPsi_cV":1,"Flambda":1,"fn":1,"FLoadFactor":"lfACI318_Section_9_2",)"
    R"("FDuebelAnteile":{"@Items":[],"FSKType":{"FSKNachweisType":"skDefault","FEdgeIndex":0,"FForRandnahOnly":false},)"
    R"("FSchwerpunktDruck":{"x":0,"y":0},"FHasSchwerpunktDruck":false,"FInPointsDruck":{"@Items":[]},)"
    R"("FSchwerpunktZug":{"x":0,"y":0},"FHasSchwerpunktZug":false,"FNulllinienPunkt1":{"x":0,"y":0},)"
    R"("FNulllinienPunkt2":{"x":0,"y":0},"FSigmaB":0,"FBetonKraft":0},)"
    R"("FDuebelAnteilePar":{"@Items":[],"FSKType":{"FSKNachweisType":"skDefault","FEdgeIndex":0,"FForRandnahOnly":false},)"
    R"("FSchwerpunktDruck":{"x":0,"y":0},"FHasSchwerpunktDruck":false,"FInPointsDruck":{"@Items":[]},)"
    R"("FSchwerpunktZug":{"x":0,"y":0},"FHasSchwerpunktZug":false,"FNulllinienPunkt1":{"x":0,"y":0},)"
    R"("FNulllinienPunkt2":{"x":0,"y":0},"FSigmaB":0,"FBetonKraft":0},)"
    R"("Fc_a1Par":0,"FV_bPar":0,"FA_VcPar":0,"FA_Vc0Par":0,"FPsi_ecVPar":0,"FeVPar":0,"FPsi_hVPar":0,)"
    R"("FV_cbPar":0,)"
    R"("FEta":50,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkConcreteEdgeFailure_ACI318_14","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":8,"FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TConcreteEdgeFailure_Li_ACI318_14"}]})";

// The same proof as documents before the terms kept their anchors and the parallel term.
const std::string cOlderDocument =
    R"({"@Items":[)"
    R"({"Fk2":3.7,"FV_ua":4,"FPhi":0.7,"FPsi_ecV":1,"FeV":0,"Fc_a1":100,"FEdgeIndex":2,)"
    R"("FVollTragendeDuebel":"1","Fd":12,"Fh_ef":80,"Ff_c":25,"Fk1":0.6,"FMassgebendeDuebel":"1",)"
    R"("Fc_a2":150,"FV_b":15,"FA_Vc":45000,"FA_Vc0":45000,"FPsi_edV":1,"FPsi_hV":1,"FAlpha_V":0.5,)"
    R"("FV_cb":15,"FPsi_cV":1,"Flambda":1,"fn":1,"FLoadFactor":"lfACI318_Section_9_2",)"
    R"("FEta":50,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkConcreteEdgeFailure_ACI318_14","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":8,"FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TConcreteEdgeFailure_Li_ACI318_14"}]})";

// No report is updated here, so FReportResult is written as null.
TEST(EdgeProofDocument, WritesTheExactTextAndReadsALiProofBackIntoItsOwnClass) {
  core::TNachweisList list;
  auto* proof = list.AddNew<TConcreteEdgeFailure_Li_ACI318_14>();
  FillSingleMetric(*proof);
  // These overrides replace the computed values of the fixture, whose long fractions would
  // otherwise appear in the text. They needn't agree with each other beyond 100 · 4 / 8 = 50;
  // FCapacity isn't derived from V_cb.
  proof->FV_ua = 4;
  proof->FV_b = 15;
  proof->FV_cb = 15;
  proof->FAlpha_V = 0.5;
  proof->FCapacity = 8;
  proof->FEta = 50;
  proof->FNachweisGefuehrt = true;
  // A comparison of the whole string: field names, their order, number format and the position of
  // @Type after the fields are all fixed. Renaming or reordering a persisted field fails here.
  EXPECT_EQ(core::CalcDocumentToJson(list), cDocument);

  core::TNachweisList read;
  ASSERT_TRUE(core::CalcDocumentFromJson(cDocument, read));
  ASSERT_EQ(read.Count(), 1U);
  // FNachweisKind in the text is the one shared with the non-Li class, so @Type alone can restore
  // the Li class; the cast checks that it did.
  const auto* readProof = dynamic_cast<TConcreteEdgeFailure_Li_ACI318_14*>(read[0]);
  ASSERT_NE(readProof, nullptr);
  EXPECT_EQ(readProof->Fk2, 3.7);
  EXPECT_EQ(readProof->FEdgeIndex, 2);
  EXPECT_EQ(readProof->fn, 1);
  EXPECT_EQ(readProof->FVollTragendeDuebel, "1");
  // Writing the read list again catches a field that is lost or altered on reading, beyond the few
  // compared above.
  EXPECT_EQ(core::CalcDocumentToJson(read), cDocument);

  core::TNachweisList older;
  // The older text lacks FDuebelAnteile, FDuebelAnteilePar and the numeric fields ending in Par.
  // Reading must accept that and leave them at their defaults, empty lists and zeros, so that
  // saving yields the full current text. A new field with another default would have to appear
  // with that default in cDocument.
  ASSERT_TRUE(core::CalcDocumentFromJson(cOlderDocument, older));
  EXPECT_EQ(core::CalcDocumentToJson(older), cDocument);
}

}  // namespace
}  // namespace calc_aci318
