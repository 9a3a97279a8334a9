// Test helpers of the ACI 318 proof tests: fixed display units (so a value text can be written by hand),
// the comparison of a proof's report lines with a golden table, and the checks every proof class gets
// (defaults when created by name, reading back from a proof list as itself, every field copied).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/calc/calc_document.h"
#include "core/calc/custom_calc_nachweise.h"
#include "foundation/quantity_values.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/unit_state_guard.h"

namespace calc_aci318::test {

// The line types of the formula lines of editions 2011 and 2014.
constexpr core::TLineType cEd11 = core::TLineType::ltACI318_11;
constexpr core::TLineType cEd14 = core::TLineType::ltACI318_14;

// The qualified name of a class of the module.
inline std::string Qualified(const std::string& aName) {
  return "CalcNachweiseACI318." + aName;
}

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

// What a new proof of a class is.
struct TClassDefaults {
  const char* Name;  // the class name; the qualified name is "CalcNachweiseACI318." + Name
  core::TNachweisKind Kind;
  catalogue::TLoadType LoadType;
  core::TNachweisType Type;
  const char* ShortName;
};

inline void ExpectDefaults(const TClassDefaults& aClass) {
  const std::string name = Qualified(aClass.Name);
  SCOPED_TRACE(name);
  ASSERT_NE(core::FindNachweisClass(name), nullptr) << "not registered";
  const std::unique_ptr<core::TCustomNachweis> proof = core::CreateNachweis(name);
  EXPECT_EQ(persistence::InstanceOf(*proof).Class->QualifiedName(), name);
  EXPECT_EQ(proof->FNachweisKind, aClass.Kind);
  EXPECT_EQ(proof->FLoadType, aClass.LoadType);
  EXPECT_EQ(proof->FNachweisType, aClass.Type);
  EXPECT_EQ(proof->ShortName(), aClass.ShortName);
  EXPECT_EQ(proof->FUnitSystem, catalogue::TUnitSystem::usMetric);
  EXPECT_EQ(proof->FFailureKind, core::TFailureKind::fkNone);
  EXPECT_EQ(proof->FEta, 0);
  EXPECT_FALSE(proof->FNachweisGefuehrt);
}

// A copy made by Clone (a new object of the class, then Assign) writes the same document as its source
// with every described field filled with a value of its own.
template <class Proof>
void ExpectCloneCopiesEveryField() {
  SCOPED_TRACE(Proof::ClassInfo().QualifiedName());
  Proof source;
  test_support::FillDescribedFields(persistence::InstanceOf(source), false);
  source.FReportResult.reset();  // Assign never copies report lines
  const std::unique_ptr<core::TCustomNachweis> copy = source.Clone();
  EXPECT_EQ(core::CalcDocumentToJson(*copy), core::CalcDocumentToJson(source));
}

template <class... Proofs>
void ExpectEveryClassPersistsAndCopiesEveryField() {
  (test_support::ExpectEveryFieldRoundTrips<Proofs>(), ...);
  (ExpectCloneCopiesEveryField<Proofs>(), ...);
}

// The proof writes its lines afresh on every UpdateReport, and an edition-08 proof writes none.
inline std::size_t LineCountAfterTwoReports(core::TCustomNachweis& aProof) {
  aProof.UpdateReport(core::TReportFormat::rfDefault);
  aProof.UpdateReport(core::TReportFormat::rfDefault);
  return aProof.ReportResult() ? aProof.ReportResult()->Count() : 0;
}

}  // namespace calc_aci318::test
