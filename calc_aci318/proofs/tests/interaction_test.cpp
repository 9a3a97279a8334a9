// The interaction proofs of ACI 318: their identity (kind, load type, type), Assign, no report lines,
// every field through both document frameworks, and the document name carrying this module although
// their base belongs to the proof model.
#include <gtest/gtest.h>

#include "calc_aci318/proofs/interaction_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;
using core::TNachweisKind;
using core::TNachweisType;

// Pins what the two interaction proof classes are when created by name, then what they copy,
// report and write as a document. The helpers take names differently: ExpectDefaults puts
// "CalcNachweiseACI318." in front itself, while ExpectClassesReadBackAsThemselves is given the
// qualified names.
TEST(InteractionProofClasses, AreCreatedByNameWithTheirKindLoadTypeAndSymbol) {
  test::ExpectDefaults({"TInteraktionACI318", TNachweisKind::nkInteraktion_ACI318, TLoadType::ltNormal,
                        TNachweisType::nwtInteraktion, "β_NV"});
  test::ExpectDefaults({"TInteraktionSeismicACI318", TNachweisKind::nkInteraktion_Seismic_ACI318,
                        TLoadType::ltSeismic, TNachweisType::nwtInteraktion, "β_NV"});
  test::ExpectClassesReadBackAsThemselves(
      {"CalcNachweiseACI318.TInteraktionACI318", "CalcNachweiseACI318.TInteraktionSeismicACI318"});
}

TEST(InteractionProofClasses, CopyBothUtilisationsAlphaAndTheLimitFlagAndWriteNoLines) {
  TInteraktionSeismicACI318 source;
  // Each value here differs from the class default, so a field that Assign drops shows up in the
  // checks below. FEta is set by hand: (62.5 + 37.5) / 1.2 gives 83.33.
  source.FBetaN = 62.5, source.FBetaV = 37.5, source.FAlpha = 1, source.FInteraktion120Prozent = true;
  source.FEta = 83.33, source.FNachweisGefuehrt = true;
  TInteraktionSeismicACI318 copy;
  copy.Assign(source);
  EXPECT_EQ(copy.FBetaN, 62.5);
  EXPECT_EQ(copy.FBetaV, 37.5);
  EXPECT_EQ(copy.FAlpha, 1);
  EXPECT_TRUE(copy.FInteraktion120Prozent);
  EXPECT_EQ(copy.FEta, 83.33);
  // ReportResult is read only after UpdateReport, since a proof without it writes FReportResult as
  // null. An object with a count of 0 is expected, not a null pointer.
  copy.UpdateReport(core::TReportFormat::rfDefault);
  ASSERT_NE(copy.ReportResult(), nullptr);
  EXPECT_EQ(copy.ReportResult()->Count(), 0U);
  test::ExpectEveryClassPersistsAndCopiesEveryField<TInteraktionACI318, TInteraktionSeismicACI318>();
}

TEST(InteractionProofDocument, NamesTheClassWithThisModule) {
  core::TNachweisList list;
  auto* proof = list.AddNew<TInteraktionACI318>();
  proof->FBetaN = 62.5, proof->FBetaV = 37.5, proof->FEta = 83.33, proof->FNachweisGefuehrt = true;
  // Fields left unset appear with their defaults, such as FAlpha 0. The same text serves as
  // expected output and then as input for reading.
  const char* const expected =
      R"({"@Items":[{"FBetaV":37.5,"FBetaN":62.5,"FAlpha":0,"FInteraktion120Prozent":false,)"
      R"("FEta":83.33,"FNachweisGefuehrt":true,"FNachweisType":"nwtInteraktion",)"
      R"("FNachweisKind":"nkInteraktion_ACI318","FReportResult":null,"FLoad":0,"FCapacity":0,)"
      R"("FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usMetric",)"
      R"("@Type":"CalcNachweiseACI318.TInteraktionACI318"}]})";
  EXPECT_EQ(core::CalcDocumentToJson(list), expected);
  core::TNachweisList read;
  ASSERT_TRUE(core::CalcDocumentFromJson(expected, read));
  ASSERT_EQ(read.Count(), 1U);
  const auto* readProof = dynamic_cast<const TInteraktionACI318*>(read[0]);
  ASSERT_NE(readProof, nullptr);
  EXPECT_EQ(readProof->FBetaN, 62.5);
}

}  // namespace
}  // namespace calc_aci318
