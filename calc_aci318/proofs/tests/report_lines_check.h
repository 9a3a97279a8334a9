// Test helpers of the ACI 318 proof tests: fixed display units (so a value text can be written by hand),
// the comparison of a proof's report lines with a golden table, and the check that proof classes read
// back from a proof list as themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/calc/calc_document.h"
#include "core/calc/custom_calc_nachweise.h"
#include "foundation/quantity_values.h"
#include "test_support/described_fields.h"
#include "test_support/unit_state_guard.h"

namespace calc_aci318::test {

// Display units kN (2 decimals), mm (1), mm² (0), N/mm² (2), kNm (2); restored when it goes.
class MetricDisplayUnits {
 public:
  MetricDisplayUnits() {
    foundation::TForceValue::SetGlobalUnit(foundation::TForceUnit::fu_kN);
    foundation::TForceValue::SetDecimalPlaces(foundation::TForceUnit::fu_kN, 2);
    foundation::TLengthValue::SetGlobalUnit(foundation::TLengthUnit::lu_mm);
    foundation::TLengthValue::SetDecimalPlaces(foundation::TLengthUnit::lu_mm, 1);
    foundation::TSurfaceValue::SetGlobalUnit(foundation::TSurfaceUnit::su_mm2);
    foundation::TSurfaceValue::SetDecimalPlaces(foundation::TSurfaceUnit::su_mm2, 0);
    foundation::TStressValue::SetGlobalUnit(foundation::TStressUnit::su_N_mm2);
    foundation::TStressValue::SetDecimalPlaces(foundation::TStressUnit::su_N_mm2, 2);
    foundation::TMomentValue::SetGlobalUnit(foundation::TMomentUnit::mu_kNm);
    foundation::TMomentValue::SetDecimalPlaces(foundation::TMomentUnit::mu_kNm, 2);
  }

 private:
  test_support::UnitStateGuard FGuard;
};

// Display units lbf (0 decimals), in (2), in² (2), psi (0), lbf·in (0); restored when it goes.
class ImperialDisplayUnits {
 public:
  ImperialDisplayUnits() {
    foundation::TForceValue::SetGlobalUnit(foundation::TForceUnit::fu_lbf);
    foundation::TForceValue::SetDecimalPlaces(foundation::TForceUnit::fu_lbf, 0);
    foundation::TLengthValue::SetGlobalUnit(foundation::TLengthUnit::lu_in);
    foundation::TLengthValue::SetDecimalPlaces(foundation::TLengthUnit::lu_in, 2);
    foundation::TSurfaceValue::SetGlobalUnit(foundation::TSurfaceUnit::su_in2);
    foundation::TSurfaceValue::SetDecimalPlaces(foundation::TSurfaceUnit::su_in2, 2);
    foundation::TStressValue::SetGlobalUnit(foundation::TStressUnit::su_psi);
    foundation::TStressValue::SetDecimalPlaces(foundation::TStressUnit::su_psi, 0);
    foundation::TMomentValue::SetGlobalUnit(foundation::TMomentUnit::mu_lbf_in);
    foundation::TMomentValue::SetDecimalPlaces(foundation::TMomentUnit::mu_lbf_in, 0);
  }

 private:
  test_support::UnitStateGuard FGuard;
};

// One expected report line; the relation is always "=".
struct TLine {
  std::string Zeichen;
  std::string Formel;
  std::string Ergebnis;
  core::TLineType ZeilenTyp;
  std::string ZeilenZusatz;
};

// One line is aExpected, with the relation "=".
inline void ExpectLine(const core::TProofReportLine& aLine, const TLine& aExpected) {
  EXPECT_EQ(aLine.FZeichen, aExpected.Zeichen);
  EXPECT_EQ(aLine.FVergleichsOperator, "=");
  EXPECT_EQ(aLine.FFormel, aExpected.Formel);
  EXPECT_EQ(aLine.FErgebnis, aExpected.Ergebnis);
  EXPECT_EQ(aLine.FZeilenTyp, aExpected.ZeilenTyp);
  EXPECT_EQ(aLine.FZeilenZusatz, aExpected.ZeilenZusatz);
}

// The proof's lines are exactly aExpected, in order (each line named by its number from 1 on failure).
inline void ExpectLines(const core::TCustomNachweis& aProof, const std::vector<TLine>& aExpected) {
  ASSERT_NE(aProof.ReportResult(), nullptr);
  const core::TProofReportResult& lines = *aProof.ReportResult();
  EXPECT_EQ(lines.Count(), aExpected.size());
  for (std::size_t i = 0; i < lines.Count() && i < aExpected.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    ExpectLine(*lines[i], aExpected[i]);
  }
}

// Each name is registered and a proof list naming it reads back an object of exactly that class (the
// name the object's own description gives), so the program keeps the class the library wrote.
inline void ExpectClassesReadBackAsThemselves(const std::vector<std::string>& aQualifiedNames) {
  for (const std::string& name : aQualifiedNames) {
    SCOPED_TRACE(name);
    const persistence::TClassInfo* c = core::FindNachweisClass(name);
    ASSERT_NE(c, nullptr) << "not registered";
    ASSERT_TRUE(c->CanCreate());
    core::TNachweisList written;
    written.AddNew(*c);
    const std::string text = core::CalcDocumentToJson(written);
    EXPECT_NE(text.find("\"@Type\":\"" + name + "\""), std::string::npos) << text;
    core::TNachweisList read;
    ASSERT_TRUE(core::CalcDocumentFromJson(text, read));
    ASSERT_EQ(read.Count(), 1U);
    EXPECT_EQ(persistence::InstanceOf(*read[0]).Class->QualifiedName(), name);
  }
}

// Assign carries every described field: a proof filled with values a new one does not have, assigned to a
// new proof of its class, writes the same document text (the governing proof is kept this way).
template <class C>
void ExpectAssignCopiesEveryField() {
  SCOPED_TRACE(C::ClassInfo().QualifiedName());
  C source;
  test_support::FillDescribedFields(persistence::InstanceOf(source), false);
  C target;
  target.Assign(source);
  EXPECT_EQ(core::CalcDocumentToJson(target), core::CalcDocumentToJson(source));
}

// The proof writes its lines afresh on every UpdateReport, and an edition-08 proof writes none.
inline std::size_t LineCountAfterTwoReports(core::TCustomNachweis& aProof) {
  aProof.UpdateReport(core::TReportFormat::rfDefault);
  aProof.UpdateReport(core::TReportFormat::rfDefault);
  return aProof.ReportResult() ? aProof.ReportResult()->Count() : 0;
}

}  // namespace calc_aci318::test
