// The pry-out proof classes of one anchor and of the group: their defaults (κ = 1 for the adhesive
// families), registration by qualified name (the typo "Adehsive" kept), every field through both document
// frameworks and through Assign, and the exact document text of a proof list written by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_aci318/proofs/pryout_group_proofs.h"
#include "calc_aci318/proofs/pryout_proofs.h"
#include "calc_aci318/proofs/tests/report_lines_check.h"

namespace calc_aci318 {
namespace {

using catalogue::TLoadType;
using core::TNachweisKind;

// Checks the pry-out proof classes from three sides: what a new object holds, whether each class
// survives a document and a clone, and the literal JSON of a two-proof list. Class names drive the
// first checks through the registry, class types drive the template checks, and the last test sets
// fields by hand and compares text. No strength is calculated here; the numbers are only stored
// and read back. A class added to the family belongs in the defaults table, in the list of
// qualified names and in one of the two template argument lists, because none of them is derived
// from another.
TEST(PryoutProofClasses, AreCreatedByNameWithTheirKindLoadTypeAndSymbol) {
  // These short names keep the table rows narrow. Type and symbol are the same in every row, so a
  // row differs from its neighbours only in class name, kind and load type.
  const TLoadType N = TLoadType::ltNormal, S = TLoadType::ltSeismic;
  const core::TNachweisType V = core::TNachweisType::nwtShear;
  const char* const s = "β_V,cp";
  // Two patterns hold through the table and help when adding a row. Names starting with TCustom
  // expect nkNone, because a kind belongs to a concrete edition of the code, and the others expect
  // a kind of their own. Names containing Seismic expect S, and the rest expect N. A copied row
  // with the wrong kind or load type fails in ExpectDefaults.
  const test::TClassDefaults classes[] = {
      {"TCustomPryoutFailure_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TCustomPryoutFailure_Anchor_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TCustomPryoutFailure_Anchor_Mechanical_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TPryoutFailure_Anchor_Mechanical_ACI318_08", TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_08, N, V,
       s},
      {"TPryoutFailure_Anchor_Mechanical_ACI318_11", TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_11, N, V,
       s},
      {"TPryoutFailure_Anchor_Mechanical_ACI318_14", TNachweisKind::nkPryoutAnchor_Mechanical_ACI318_14, N, V,
       s},
      {"TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318", TNachweisKind::nkNone, S, V, s},
      {"TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08",
       TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_08, S, V, s},
      {"TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11",
       TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_11, S, V, s},
      {"TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14",
       TNachweisKind::nkPryoutAnchor_Mechanical_Seismic_ACI318_14, S, V, s},
      {"TCustomPryoutFailure_Anchor_Adehsive_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TPryoutFailure_Anchor_Adhesive_ACI318_08", TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_08, N, V, s},
      {"TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08",
       TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_08, S, V, s},
      {"TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14", TNachweisKind::nkNone, N, V, s},
      {"TPryoutFailure_Anchor_Adhesive_ACI318_11", TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_11, N, V, s},
      {"TPryoutFailure_Anchor_Adhesive_ACI318_14", TNachweisKind::nkPryoutAnchor_Adhesive_ACI318_14, N, V, s},
      {"TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14", TNachweisKind::nkNone, S, V, s},
      {"TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11",
       TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_11, S, V, s},
      {"TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14",
       TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_14, S, V, s},
      {"TCustomPryoutFailure_Group_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TCustomPryoutFailure_Group_Mechanical_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TPryoutFailure_Group_Mechanical_ACI318_08", TNachweisKind::nkPryoutGroup_Mechanical_ACI318_08, N, V,
       s},
      {"TPryoutFailure_Group_Mechanical_ACI318_11", TNachweisKind::nkPryoutGroup_Mechanical_ACI318_11, N, V,
       s},
      {"TPryoutFailure_Group_Mechanical_ACI318_14", TNachweisKind::nkPryoutGroup_Mechanical_ACI318_14, N, V,
       s},
      {"TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318", TNachweisKind::nkNone, S, V, s},
      {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_08",
       TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_08, S, V, s},
      {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_11",
       TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_11, S, V, s},
      {"TPryoutFailure_Group_Mechanical_Seismic_ACI318_14",
       TNachweisKind::nkPryoutGroup_Mechanical_Seismic_ACI318_14, S, V, s},
      {"TCustomPryoutFailure_Group_Adhesive_ACI318", TNachweisKind::nkNone, N, V, s},
      {"TPryoutFailure_Group_Adhesive_ACI318_08", TNachweisKind::nkPryoutGroup_Adhesive_ACI318_08, N, V, s},
      {"TPryoutFailure_Group_Adhesive_Seismic_ACI318_08",
       TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_08, S, V, s},
      {"TCustomPryoutFailure_Group_Adhesive_ACI318_11_14", TNachweisKind::nkNone, N, V, s},
      {"TPryoutFailure_Group_Adhesive_ACI318_11", TNachweisKind::nkPryoutGroup_Adhesive_ACI318_11, N, V, s},
      {"TPryoutFailure_Group_Adhesive_ACI318_14", TNachweisKind::nkPryoutGroup_Adhesive_ACI318_14, N, V, s},
      {"TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14", TNachweisKind::nkNone, S, V, s},
      {"TPryoutFailure_Group_Adhesive_Seismic_ACI318_11",
       TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_11, S, V, s},
      {"TPryoutFailure_Group_Adhesive_Seismic_ACI318_14",
       TNachweisKind::nkPryoutGroup_Adhesive_Seismic_ACI318_14, S, V, s},
  };
  // A class that is not registered ends only its own ExpectDefaults call, since a fatal assertion
  // returns from the function it stands in. The loop goes on with the next row, so one run lists
  // every wrong class, each labelled with its qualified name by the trace.
  for (const test::TClassDefaults& c : classes) test::ExpectDefaults(c);
}

// Kappa is the exception among the starting values: as a factor, 1 leaves a product unchanged
// where 0 would wipe it out. The document test below depends on this, because it never assigns
// Fkappa and still expects "Fkappa":1 in the text.
TEST(PryoutProofClasses, StartTheBondFactorKappaAtOneAndEverythingElseAtZero) {
  // The objects are built directly, without the registry, so the values come from the constructors
  // and member initialisers alone. One anchor class and one group class stand for their families,
  // and their accessors are spelled differently: kappa() here, Kappa() on the group.
  const TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11 anchor;
  EXPECT_EQ(anchor.kappa(), 1.0);
  EXPECT_EQ(anchor.FTau, 0);
  EXPECT_EQ(anchor.FKsust, 0);
  EXPECT_EQ(anchor.FTau_Bondstrength, 0);
  const TPryoutFailure_Group_Adhesive_ACI318_08 group;
  EXPECT_EQ(group.Kappa(), 1.0);
  EXPECT_EQ(group.FN_a0, 0);
  EXPECT_TRUE(group.MassgebendeDuebel().empty());
}

// The qualified name is what a document stores under "@Type", so these strings are part of the
// file format. Renaming a class, or correcting the spelling of the one with "Adehsive", would
// change the documents written and would need the name here and in the defaults table to change
// with it.
TEST(PryoutProofClasses, ReadBackFromAProofListAsThemselves) {
  test::ExpectClassesReadBackAsThemselves({
      "CalcNachweiseACI318.TCustomPryoutFailure_ACI318",
      "CalcNachweiseACI318.TCustomPryoutFailure_Anchor_ACI318",
      "CalcNachweiseACI318.TCustomPryoutFailure_Anchor_Mechanical_ACI318",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Mechanical_ACI318_08",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Mechanical_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Mechanical_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Anchor_Adehsive_ACI318",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_ACI318_08",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08",
      "CalcNachweiseACI318.TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Group_ACI318",
      "CalcNachweiseACI318.TCustomPryoutFailure_Group_Mechanical_ACI318",
      "CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_ACI318_08",
      "CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318",
      "CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_Seismic_ACI318_08",
      "CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_Seismic_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_Seismic_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Group_Adhesive_ACI318",
      "CalcNachweiseACI318.TPryoutFailure_Group_Adhesive_ACI318_08",
      "CalcNachweiseACI318.TPryoutFailure_Group_Adhesive_Seismic_ACI318_08",
      "CalcNachweiseACI318.TCustomPryoutFailure_Group_Adhesive_ACI318_11_14",
      "CalcNachweiseACI318.TPryoutFailure_Group_Adhesive_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Group_Adhesive_ACI318_14",
      "CalcNachweiseACI318.TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14",
      "CalcNachweiseACI318.TPryoutFailure_Group_Adhesive_Seismic_ACI318_11",
      "CalcNachweiseACI318.TPryoutFailure_Group_Adhesive_Seismic_ACI318_14",
  });
}

// Every class is a template argument of its own, the TCustom bases included, so each of them must
// stay default constructible and cannot become abstract. The helper first runs the round trip for
// all classes, then fills each source with distinct values, clones it and compares the two
// documents. A described field that is missing from Assign therefore fails here without a check
// written for that field.
TEST(PryoutProofClasses, PersistAndCopyEveryFieldOfOneAnchor) {
  test::ExpectEveryClassPersistsAndCopiesEveryField<
      TCustomPryoutFailure_ACI318, TCustomPryoutFailure_Anchor_ACI318,
      TCustomPryoutFailure_Anchor_Mechanical_ACI318, TPryoutFailure_Anchor_Mechanical_ACI318_08,
      TPryoutFailure_Anchor_Mechanical_ACI318_11, TPryoutFailure_Anchor_Mechanical_ACI318_14,
      TCustomPryoutFailure_Anchor_Mechanical_Seismic_ACI318,
      TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_08, TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_11,
      TPryoutFailure_Anchor_Mechanical_Seismic_ACI318_14, TCustomPryoutFailure_Anchor_Adehsive_ACI318,
      TPryoutFailure_Anchor_Adhesive_ACI318_08, TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_08,
      TCustomPryoutFailure_Anchor_Adhesive_ACI318_11_14, TPryoutFailure_Anchor_Adhesive_ACI318_11,
      TPryoutFailure_Anchor_Adhesive_ACI318_14, TCustomPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11_14,
      TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11, TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_14>();
}

// The group classes get the same treatment in a test of their own, so a failure already tells
// which half of the family is affected. Their fields include the text FMassgebendeDuebel beside
// the numbers, and it has to survive the clone and the documents as well.
TEST(PryoutProofClasses, PersistAndCopyEveryFieldOfTheGroup) {
  test::ExpectEveryClassPersistsAndCopiesEveryField<
      TCustomPryoutFailure_Group_ACI318, TCustomPryoutFailure_Group_Mechanical_ACI318,
      TPryoutFailure_Group_Mechanical_ACI318_08, TPryoutFailure_Group_Mechanical_ACI318_11,
      TPryoutFailure_Group_Mechanical_ACI318_14, TCustomPryoutFailure_Group_Mechanical_Seismic_ACI318,
      TPryoutFailure_Group_Mechanical_Seismic_ACI318_08, TPryoutFailure_Group_Mechanical_Seismic_ACI318_11,
      TPryoutFailure_Group_Mechanical_Seismic_ACI318_14, TCustomPryoutFailure_Group_Adhesive_ACI318,
      TPryoutFailure_Group_Adhesive_ACI318_08, TPryoutFailure_Group_Adhesive_Seismic_ACI318_08,
      TCustomPryoutFailure_Group_Adhesive_ACI318_11_14, TPryoutFailure_Group_Adhesive_ACI318_11,
      TPryoutFailure_Group_Adhesive_ACI318_14, TCustomPryoutFailure_Group_Adhesive_Seismic_ACI318_11_14,
      TPryoutFailure_Group_Adhesive_Seismic_ACI318_11, TPryoutFailure_Group_Adhesive_Seismic_ACI318_14>();
}

// A seismic 2011 adhesive pry-out of one anchor and a 2014 mechanical group pry-out with the anchors it
// takes. Keys: each class's own fields first, then its parents', "@Type" last.
const char* const cPryoutDocument =
    R"({"@Items":[)"
    R"({"FPhi_Seismic":0.75,"FAlpha_N_seis":0.75,"FTau_Bondstrength":10,)"
    R"("FLambda_b":1,"FN_ba":37.5,"Fpsi_cpNa":0.6,)"
    R"("FA_Na":75000,"FA_Na0":90000,"Fc_crNa":150,"Fd":16,"Fh_ef_Na":100,"FN_a":17,"Fpsi_edNa":0.9,)"
    R"("Fs_crNa":300,"FTau":7.5,"Fc_ac":250,"Fkappa":1,"FKsust":1,)"
    R"("FN_cp":17,"FV_cp":34,"FN_cb":22.05,)"
    R"("FA_Nc0":90000,"FA_Nc":75000,"Ff_c":25,"Fk_cp":2,"Fk_c":7,"Fh_ef":100,"FLambda_c":1,"FN_b":35,)"
    R"("Fphi":0.7,"Fpsi_edN":0.9,"Fpsi_cpN":0.6,"Fpsi_cN":1.4,"FV_ua":10,"Fcamin":100,"Fcac":250,)"
    R"("FDuebelNr":[1],"FDuebelY":[0],"FDuebelZ":[0],"FDuebelVy":[0],"FDuebelVz":[10],"Fe_Ny":0,"Fe_Nz":0,)"
    R"("FEta":56.25,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkPryoutAnchor_Adhesive_Seismic_ACI318_11","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":17.85,"FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11"},)"
    R"({"FN_cpg":11468.5,"FV_cpg":22937,"FMassgebendeDuebel":"1, 2","FPsi_ecN":1,"FN_cbg":11468.5,)"
    R"("FA_Nc0":144,"FA_Nc":192,"Ff_c":4000,"Fk_cp":2,"Fk_c":17,"Fh_ef":4,"FLambda_c":1,"FN_b":8601.4,)"
    R"("Fphi":0.7,"Fpsi_edN":1,"Fpsi_cpN":1,"Fpsi_cN":1,"FV_ua":6000,"Fcamin":6,"Fcac":6,)"
    R"("FDuebelNr":[1,2],"FDuebelY":[-2,2],"FDuebelZ":[0,0],"FDuebelVy":[0,0],"FDuebelVz":[3000,3000],)"
    R"("Fe_Ny":0,"Fe_Nz":0,)"
    R"("FEta":37.5,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkPryoutGroup_Mechanical_ACI318_14","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":16055.9,"FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usImperial",)"
    R"("@Type":"CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_ACI318_14"}]})";

// The same proofs as a document written before the proofs kept their anchors: it still reads, the
// anchors empty.
const char* const cPryoutDocumentWithoutAnchors =
    R"({"@Items":[)"
    R"({"FPhi_Seismic":0.75,"FAlpha_N_seis":0.75,"FTau_Bondstrength":10,)"
    R"("FLambda_b":1,"FN_ba":37.5,"Fpsi_cpNa":0.6,)"
    R"("FA_Na":75000,"FA_Na0":90000,"Fc_crNa":150,"Fd":16,"Fh_ef_Na":100,"FN_a":17,"Fpsi_edNa":0.9,)"
    R"("Fs_crNa":300,"FTau":7.5,"Fc_ac":250,"Fkappa":1,"FKsust":1,)"
    R"("FN_cp":17,"FV_cp":34,"FN_cb":22.05,)"
    R"("FA_Nc0":90000,"FA_Nc":75000,"Ff_c":25,"Fk_cp":2,"Fk_c":7,"Fh_ef":100,"FLambda_c":1,"FN_b":35,)"
    R"("Fphi":0.7,"Fpsi_edN":0.9,"Fpsi_cpN":0.6,"Fpsi_cN":1.4,"FV_ua":10,"Fcamin":100,"Fcac":250,)"
    R"("FEta":56.25,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkPryoutAnchor_Adhesive_Seismic_ACI318_11","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":17.85,"FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseACI318.TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11"},)"
    R"({"FN_cpg":11468.5,"FV_cpg":22937,"FMassgebendeDuebel":"1, 2","FPsi_ecN":1,"FN_cbg":11468.5,)"
    R"("FA_Nc0":144,"FA_Nc":192,"Ff_c":4000,"Fk_cp":2,"Fk_c":17,"Fh_ef":4,"FLambda_c":1,"FN_b":8601.4,)"
    R"("Fphi":0.7,"Fpsi_edN":1,"Fpsi_cpN":1,"Fpsi_cN":1,"FV_ua":6000,"Fcamin":6,"Fcac":6,)"
    R"("FEta":37.5,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
    R"("FNachweisKind":"nkPryoutGroup_Mechanical_ACI318_14","FReportResult":null,"FLoad":0,)"
    R"("FCapacity":16055.9,"FFailureKind":"fkNone","FLoadType":"ltNormal","FUnitSystem":"usImperial",)"
    R"("@Type":"CalcNachweiseACI318.TPryoutFailure_Group_Mechanical_ACI318_14"}]})";

// Sets the fields that both proofs of the document test inherit from TCustomPryoutFailure_ACI318,
// which is why a reference to that base is enough. Fk_cp 2, FLambda_c 1 and Fphi 0.7 are fixed for
// both. The other arguments are all doubles, so a swapped pair still compiles; note that FA_Nc0
// comes before FA_Nc. The remaining breakout factors differ between the proofs and are set by the
// caller.
void FillBreakout(TCustomPryoutFailure_ACI318& p, double aA_Nc0, double aA_Nc, double af_c, double ak_c,
                  double ah_ef, double aN_b) {
  p.FA_Nc0 = aA_Nc0, p.FA_Nc = aA_Nc, p.Ff_c = af_c, p.Fk_cp = 2, p.Fk_c = ak_c, p.Fh_ef = ah_ef;
  p.FLambda_c = 1, p.FN_b = aN_b, p.Fphi = 0.7;
}

// Works in three steps: write a hand-filled list and compare the text, read the older form without
// anchors, then read the full form and write it again. The first comparison is exact, so
// reordering, renaming or adding a described field in these classes or their parents breaks it,
// and the literal has to be changed with the class.
TEST(PryoutProofDocument, WritesTheExactTextAndReadsEachProofBackIntoItsOwnClass) {
  core::TNachweisList list;
  // The proof belongs to the list and the pointer is used to fill it in place. It is used again
  // after the second AddNew, so the list has to keep its objects where they are when it grows.
  auto* anchor = list.AddNew<TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11>();
  // The order of these assignments does not matter, because the key order in the text comes from
  // the class description. Kind, type, load type and unit system are not assigned at all: the
  // expected "ltSeismic" and "usMetric" are what the constructor left.
  anchor->FPhi_Seismic = 0.75, anchor->FAlpha_N_seis = 0.75, anchor->FTau_Bondstrength = 10;
  anchor->FLambda_b = 1, anchor->FN_ba = 37.5, anchor->Fpsi_cpNa = 0.6;
  anchor->FA_Na = 75000, anchor->FA_Na0 = 90000, anchor->Fc_crNa = 150, anchor->Fd = 16,
  anchor->Fh_ef_Na = 100;
  anchor->FN_a = 17, anchor->Fpsi_edNa = 0.9, anchor->Fs_crNa = 300, anchor->FTau = 7.5, anchor->Fc_ac = 250;
  // FN_cp is the smaller of FN_a 17 and FN_cb 22.05, and FV_cp is Fk_cp times that, 2 * 17 = 34.
  // The values are entered as results, so changing one does not update the others.
  anchor->FKsust = 1, anchor->FN_cp = 17, anchor->FV_cp = 34, anchor->FN_cb = 22.05;
  // With the factors set on the next line these inputs agree with FN_cb: 75000 / 90000 * 0.9 * 0.6
  // * 1.4 * 35 = 22.05.
  FillBreakout(*anchor, 90000, 75000, 25, 7, 100, 35);
  anchor->Fpsi_edN = 0.9, anchor->Fpsi_cpN = 0.6, anchor->Fpsi_cN = 1.4, anchor->FV_ua = 10;
  anchor->Fcamin = 100, anchor->Fcac = 250;
  // FCapacity matches Fphi * FPhi_Seismic * FV_cp = 0.7 * 0.75 * 34 = 17.85. FLoad is left alone
  // and is expected as 0, although FV_ua is 10.
  anchor->FEta = 56.25, anchor->FNachweisGefuehrt = true, anchor->FCapacity = 17.85;
  auto* group = list.AddNew<TPryoutFailure_Group_Mechanical_ACI318_14>();
  // The second proof uses the other unit system, so the list shows that the setting is kept per
  // proof. Setting it converts nothing; the numbers below are written as they are assigned.
  group->FUnitSystem = catalogue::TUnitSystem::usImperial;
  // The group figures fit together too: 192 / 144 * 8601.4 gives FN_cbg 11468.5, twice that is
  // FV_cpg 22937, and 0.7 * 22937 gives FCapacity 16055.9.
  group->FN_cpg = 11468.5, group->FV_cpg = 22937, group->FMassgebendeDuebel = "1, 2", group->FPsi_ecN = 1;
  group->FN_cbg = 11468.5;
  FillBreakout(*group, 144, 192, 4000, 17, 4, 8601.4);
  group->Fpsi_edN = 1, group->Fpsi_cpN = 1, group->Fpsi_cN = 1, group->FV_ua = 6000, group->Fcamin = 6;
  group->Fcac = 6, group->FEta = 37.5, group->FNachweisGefuehrt = true, group->FCapacity = 16055.9;
  // The five vectors run in parallel, with index i describing the same anchor in each, so they
  // must have equal length. The FDuebelVz entries add up to FV_ua: 10 for the single anchor, 3000
  // + 3000 = 6000 for the group. Fe_Ny and Fe_Nz stay unset and are expected as 0.
  anchor->FDuebelNr = {1}, anchor->FDuebelY = {0}, anchor->FDuebelZ = {0}, anchor->FDuebelVy = {0};
  anchor->FDuebelVz = {10};
  group->FDuebelNr = {1, 2}, group->FDuebelY = {-2, 2}, group->FDuebelZ = {0, 0};
  group->FDuebelVy = {0, 0}, group->FDuebelVz = {3000, 3000};
  EXPECT_EQ(core::CalcDocumentToJson(list), cPryoutDocument);
  // The older text lacks the five anchor vectors as well as Fe_Ny and Fe_Nz. Reading has to accept
  // missing keys and leave those members at their defaults, while the keys that are present still
  // arrive, as FN_cbg shows.
  core::TNachweisList older;
  ASSERT_TRUE(core::CalcDocumentFromJson(cPryoutDocumentWithoutAnchors, older));
  ASSERT_EQ(older.Count(), 2U);
  const auto* olderGroup = dynamic_cast<const TPryoutFailure_Group_Mechanical_ACI318_14*>(older[1]);
  ASSERT_NE(olderGroup, nullptr);
  EXPECT_TRUE(olderGroup->FDuebelNr.empty());
  EXPECT_EQ(olderGroup->FN_cbg, 11468.5);

  // A fresh list keeps the two reads apart, so nothing left from the older document can satisfy
  // the checks below.
  core::TNachweisList read;
  ASSERT_TRUE(core::CalcDocumentFromJson(cPryoutDocument, read));
  ASSERT_EQ(read.Count(), 2U);
  // The cast yields null if "@Type" led to an unrelated class, and the assertion after it stops
  // the test before the pointer is used. The same pattern guards the group proof.
  const auto* readAnchor = dynamic_cast<const TPryoutFailure_Anchor_Adhesive_Seismic_ACI318_11*>(read[0]);
  ASSERT_NE(readAnchor, nullptr);
  EXPECT_EQ(readAnchor->Tau_bondstrength(), 10);
  EXPECT_EQ(readAnchor->Phi_Seismic(), 0.75);
  EXPECT_EQ(readAnchor->N_cb(), 22.05);
  const auto* readGroup = dynamic_cast<const TPryoutFailure_Group_Mechanical_ACI318_14*>(read[1]);
  ASSERT_NE(readGroup, nullptr);
  EXPECT_EQ(readGroup->MassgebendeDuebel(), "1, 2");
  EXPECT_EQ(readGroup->FUnitSystem, catalogue::TUnitSystem::usImperial);
  // Vector equality covers length and order as well as the values, so a lost, extra or swapped
  // anchor entry fails.
  EXPECT_EQ(readGroup->FDuebelVz, (std::vector<double>{3000, 3000}));
  // Writing the read list again covers all the fields not checked one by one above: a value lost
  // or altered in reading would make this text differ from the one that was read.
  EXPECT_EQ(core::CalcDocumentToJson(read), cPryoutDocument);
}

}  // namespace
}  // namespace calc_aci318
