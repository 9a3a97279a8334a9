// The bond and sustained-bond proof classes: their defaults, registration by qualified name (typos of
// the names kept: "Bonsd"), every field through both document frameworks and through Assign, and the
// exact document text of a proof list written by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calc_aci318/proofs/bond_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;
using core::TNachweisKind;
using core::TNachweisType;

// The table is run through one check per row. In the rows, the names starting with TCustom carry
// nkNone, while each remaining class has a kind of its own that names its edition.
TEST(BondProofClasses, AreCreatedByNameWithTheirKindLoadTypeAndSymbol) {
  // Load type is the part that varies from row to row; the proof type is tension throughout, so T
  // needs no second value.
  const TLoadType N = TLoadType::ltNormal, S = TLoadType::ltSeismic;
  const TNachweisType T = TNachweisType::nwtTension;
  // The symbol tells the two families apart: β_N,b for the bond proofs and β_N,ba for the
  // sustained ones. It does not change with the edition or the load type.
  const test::TClassDefaults classes[] = {
      {"TCustomBondStrengthFailure_ACI318", TNachweisKind::nkNone, N, T, "β_N,b"},
      {"TBondStrengthFailure_ACI318_08", TNachweisKind::nkBondStrength_ACI318_08, N, T, "β_N,b"},
      {"TBondStrengthFailure_Seismic_ACI318_08", TNachweisKind::nkBondStrength_Seismic_ACI318_08, S, T,
       "β_N,b"},
      {"TCustomBondStrengthFailure_ACI318_11_14", TNachweisKind::nkNone, N, T, "β_N,b"},
      {"TBondStrengthFailure_ACI318_11", TNachweisKind::nkBondStrength_ACI318_11, N, T, "β_N,b"},
      {"TBondStrengthFailure_ACI318_14", TNachweisKind::nkBondStrength_ACI318_14, N, T, "β_N,b"},
      {"TCustomBondStrengthFailure_Seismic_ACI318_11_14", TNachweisKind::nkNone, S, T, "β_N,b"},
      {"TBondStrengthFailure_Seismic_ACI318_11", TNachweisKind::nkBondStrength_Seismic_ACI318_11, S, T,
       "β_N,b"},
      {"TBondStrengthFailure_Seismic_ACI318_14", TNachweisKind::nkBondStrength_Seismic_ACI318_14, S, T,
       "β_N,b"},
      {"TCustomBonsdStrengthSustained_ACI318", TNachweisKind::nkNone, N, T, "β_N,ba"},
      {"TBondStrengthSustainedFailure_ACI318_08", TNachweisKind::nkBondStrengthSustained_ACI318_08, N, T,
       "β_N,ba"},
      {"TBondStrengthSustainedFailure_Seismic_ACI318_08",
       TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_08, S, T, "β_N,ba"},
      {"TCustomBondStrengthSustainedFailure_ACI318_11_14", TNachweisKind::nkNone, N, T, "β_N,ba"},
      {"TBondStrengthSustainedFailure_ACI318_11", TNachweisKind::nkBondStrengthSustained_ACI318_11, N, T,
       "β_N,ba"},
      {"TBondStrengthSustainedFailure_ACI318_14", TNachweisKind::nkBondStrengthSustained_ACI318_14, N, T,
       "β_N,ba"},
      // The seismic intermediate base of the sustained family has no constructor of its own.
      {"TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14", TNachweisKind::nkNone, N, T, "β_N,ba"},
      {"TBondStrengthSustainedFailure_Seismic_ACI318_11",
       TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_11, S, T, "β_N,ba"},
      {"TBondStrengthSustainedFailure_Seismic_ACI318_14",
       TNachweisKind::nkBondStrengthSustained_Seismic_ACI318_14, S, T, "β_N,ba"},
  };
  // The same 18 classes stand in three lists: this table, the qualified names of the next test and
  // the type list of the one after. A new bond class needs an entry in each of them, since nothing
  // here links the lists.
  for (const test::TClassDefaults& c : classes) test::ExpectDefaults(c);
}

// These names carry the prefix that "@Type" has in the document text further down, whereas the
// table above uses the bare class names.
TEST(BondProofClasses, ReadBackFromAProofListAsThemselves) {
  // The intermediate bases are listed with the concrete classes, so they too must be creatable by
  // name. The names are plain strings: renaming a class without its registered name, or the
  // reverse, shows up at run time and not when compiling.
  test::ExpectClassesReadBackAsThemselves({
      "CalcNachweiseACI318.TCustomBondStrengthFailure_ACI318",
      "CalcNachweiseACI318.TBondStrengthFailure_ACI318_08",
      "CalcNachweiseACI318.TBondStrengthFailure_Seismic_ACI318_08",
      "CalcNachweiseACI318.TCustomBondStrengthFailure_ACI318_11_14",
      "CalcNachweiseACI318.TBondStrengthFailure_ACI318_11",
      "CalcNachweiseACI318.TBondStrengthFailure_ACI318_14",
      "CalcNachweiseACI318.TCustomBondStrengthFailure_Seismic_ACI318_11_14",
      "CalcNachweiseACI318.TBondStrengthFailure_Seismic_ACI318_11",
      "CalcNachweiseACI318.TBondStrengthFailure_Seismic_ACI318_14",
      "CalcNachweiseACI318.TCustomBonsdStrengthSustained_ACI318",
      "CalcNachweiseACI318.TBondStrengthSustainedFailure_ACI318_08",
      "CalcNachweiseACI318.TBondStrengthSustainedFailure_Seismic_ACI318_08",
      "CalcNachweiseACI318.TCustomBondStrengthSustainedFailure_ACI318_11_14",
      "CalcNachweiseACI318.TBondStrengthSustainedFailure_ACI318_11",
      "CalcNachweiseACI318.TBondStrengthSustainedFailure_ACI318_14",
      "CalcNachweiseACI318.TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14",
      "CalcNachweiseACI318.TBondStrengthSustainedFailure_Seismic_ACI318_11",
      "CalcNachweiseACI318.TBondStrengthSustainedFailure_Seismic_ACI318_14",
  });
}

TEST(BondProofClasses, PersistAndCopyEveryField) {
  // Here the classes are template arguments, so a renamed or removed class stops the build instead
  // of failing a run.
  test::ExpectEveryClassPersistsAndCopiesEveryField<
      TCustomBondStrengthFailure_ACI318, TBondStrengthFailure_ACI318_08,
      TBondStrengthFailure_Seismic_ACI318_08, TCustomBondStrengthFailure_ACI318_11_14,
      TBondStrengthFailure_ACI318_11, TBondStrengthFailure_ACI318_14,
      TCustomBondStrengthFailure_Seismic_ACI318_11_14, TBondStrengthFailure_Seismic_ACI318_11,
      TBondStrengthFailure_Seismic_ACI318_14, TCustomBonsdStrengthSustained_ACI318,
      TBondStrengthSustainedFailure_ACI318_08, TBondStrengthSustainedFailure_Seismic_ACI318_08,
      TCustomBondStrengthSustainedFailure_ACI318_11_14, TBondStrengthSustainedFailure_ACI318_11,
      TBondStrengthSustainedFailure_ACI318_14, TCustomBondStrengthSustainedFailure_Seismic_ACI318_11_14,
      TBondStrengthSustainedFailure_Seismic_ACI318_11, TBondStrengthSustainedFailure_Seismic_ACI318_14>();
}

// A seismic 2011 group bond proof and a 2014 sustained proof that found no capacity under a positive
// sustained tension: its infinite utilisation travels as null. Keys: each class's own fields first, then
// its parents', "@Type" last.
const char* const cBondDocument =
    R"({"@Items":[)"
    R"({"Fphi_seismic":0.75,"FAlpha_N_seis":0.75,"FTau_BondStrength":10,)"
    R"("FLambda":1,"FN_ba":62.5,"Fpsi_cpNa":1,"Fksust":1,"Fn":3,"Fcamin":200,"Fc_ac":250,)"
    R"("FA_Na":150000,"FA_Na0":90000,"Fc_Na":150,"Fd":16,"Fh_ef":125,"FKappa":1,"FN_a":104.5,"FN_ua":30,)"
    R"("Fphi":0.65,"Fpsi_ecNa":1,"Fpsi_edNa":1,"Fs_Na":300,"FTau":7.5,"FMassgebendeDuebel":"1, 2, 3",)"
    R"("FEta":58.75,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension",)"
    R"("FNachweisKind":"nkBondStrength_Seismic_ACI318_11","FReportResult":null,"FLoad":0,"FCapacity":51,)"
    R"("FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TBondStrengthFailure_Seismic_ACI318_11"},)"
    R"({"Fksust":0.8,"FN_ba":0,"FLambda":1,"FTau_BondStrength":0,"FAlpha_N_seis":1,)"
    R"("FTau":0,"Fd":0.625,"Fh_ef":4.5,"FPhi":0.65,"FFactor_Sustained":0.55,"FN_ua":2500,"FKappa":1,)"
    R"("FEta":null,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension",)"
    R"("FNachweisKind":"nkBondStrengthSustained_ACI318_14","FReportResult":null,"FLoad":0,"FCapacity":0,)"
    R"("FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usImperial",)"
    R"("@Type":"CalcNachweiseACI318.TBondStrengthSustainedFailure_ACI318_14"}]})";

// Works in three steps: build the list and compare its text, read the literal into a second list
// and compare the classes and some fields, then write that list again and expect the same text.
// The literal stands between writer and reader, so a mistake made alike in both cannot cancel out.
TEST(BondProofDocument, WritesTheExactTextAndReadsEachProofBackIntoItsOwnClass) {
  core::TNachweisList list;
  // The order of the AddNew calls is the order of "@Items". Kind, proof type and load type are not
  // assigned below, yet they appear in the expected text: the constructor of the class supplies
  // them.
  auto* bond = list.AddNew<TBondStrengthFailure_Seismic_ACI318_11>();
  // The comma operator runs the assignments from left to right as one statement. The reduced bond
  // stress set further down fits these two values: 0.75 · 10 = 7.5.
  bond->Fphi_seismic = 0.75, bond->FAlpha_N_seis = 0.75, bond->FTau_BondStrength = 10;
  bond->FLambda = 1, bond->FN_ba = 62.5, bond->Fpsi_cpNa = 1, bond->Fksust = 1, bond->Fn = 3;
  bond->Fcamin = 200, bond->Fc_ac = 250, bond->FA_Na = 150000, bond->FA_Na0 = 90000, bond->Fc_Na = 150;
  bond->Fd = 16, bond->Fh_ef = 125, bond->FKappa = 1, bond->FN_a = 104.5, bond->FN_ua = 30, bond->Fphi = 0.65;
  bond->Fpsi_ecNa = 1, bond->Fpsi_edNa = 1, bond->Fs_Na = 300, bond->FTau = 7.5;
  bond->FMassgebendeDuebel = "1, 2, 3";
  // FEta is a percentage: 30 against a capacity of 51 is about 0.59, stored as 58.75.
  bond->FEta = 58.75, bond->FNachweisGefuehrt = true, bond->FCapacity = 51;
  auto* sustained = list.AddNew<TBondStrengthSustainedFailure_ACI318_14>();
  // A new proof starts as metric, so the unit system has to be set for a proof whose values are in
  // inches and pounds-force.
  sustained->FUnitSystem = catalogue::TUnitSystem::usImperial;
  sustained->Fksust = 0.8, sustained->FLambda = 1, sustained->FAlpha_N_seis = 1, sustained->Fd = 0.625;
  // The fields left out here, FN_ba, FTau, FTau_BondStrength and FCapacity, keep their initial
  // zero and stand as 0 in the expected text.
  sustained->Fh_ef = 4.5, sustained->FPhi = 0.65, sustained->FFactor_Sustained = 0.55,
  sustained->FN_ua = 2500;
  // HUGE_VAL is positive infinity for IEEE doubles. JSON has no number for it, which is why the
  // expected text has null in this place.
  sustained->FKappa = 1, sustained->FEta = HUGE_VAL, sustained->FNachweisGefuehrt = true;
  // The comparison is by exact text, so it also fixes the order of the keys and the way numbers
  // are written. Moving a persisted field changes the document and fails here.
  EXPECT_EQ(core::CalcDocumentToJson(list), cBondDocument);

  core::TNachweisList read;
  // An assertion rather than an expectation, because the lines below index into the list and would
  // run past its end after a failed read.
  ASSERT_TRUE(core::CalcDocumentFromJson(cBondDocument, read));
  ASSERT_EQ(read.Count(), 2U);
  // The cast gives null if the item came back as a parent or a sibling class, so a non-null result
  // shows that "@Type" led to the right class.
  const auto* readBond = dynamic_cast<const TBondStrengthFailure_Seismic_ACI318_11*>(read[0]);
  ASSERT_NE(readBond, nullptr);
  EXPECT_EQ(readBond->Fn, 3);
  EXPECT_EQ(readBond->FMassgebendeDuebel, "1, 2, 3");
  EXPECT_EQ(readBond->FTau_BondStrength, 10);
  const auto* readSustained = dynamic_cast<const TBondStrengthSustainedFailure_ACI318_14*>(read[1]);
  ASSERT_NE(readSustained, nullptr);
  EXPECT_EQ(readSustained->FN_ua, 2500);
  // Infinity does not survive the trip: null is read as not-a-number. NaN compares unequal even to
  // itself, hence isnan instead of an equality check.
  EXPECT_TRUE(std::isnan(readSustained->FEta));
  // Writing the NaN gives null again, so the text is stable from the first read onwards. This also
  // covers the fields that were not checked one by one above.
  EXPECT_EQ(core::CalcDocumentToJson(read), cBondDocument);

  // The failed sustained check (2 500 lbf against no capacity) reports its utilisation as infinite.
  test::ImperialDisplayUnits units;
  // The report is made from the proof that was read, so it starts from NaN and not from the
  // infinity that was stored. The display units above must be alive during this call.
  read[1]->UpdateReport(core::TReportFormat::rfDefault);
  const core::TProofReportResult& lines = *read[1]->ReportResult();
  // Index 11 below is the last of the twelve lines; the assertion keeps it from reaching past the
  // end.
  ASSERT_EQ(lines.Count(), 12U);
  EXPECT_EQ(lines[11]->FErgebnis, "∞");
}

}  // namespace
}  // namespace calc_aci318
