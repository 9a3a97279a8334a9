// Proofs in the result document: the exact text of a proof list, proofs re-created by class name, and
// what a name the program does not know turns into. Texts are written by hand from the key rules: a
// class's own fields first, then its parent's, "@Type" last; doubles in at most 15 digits, infinity as null.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/calc/calc_document.h"
#include "core/calc/calc_nachweise_ec.h"
#include "core/calc/custom_calc_nachweise.h"
#include "core/calc/tests/nachweis_registry_check.h"
#include "core/calc/tests/nachweis_test_classes.h"
#include "foundation/quantity_values.h"
#include "test_support/described_fields.h"
#include "test_support/persistence_round_trip.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using catalogue::TLoadType;
using catalogue::TUnitSystem;

// Steel failure, metric: N_Rk,s 30 kN / γ_Ms 1.5 = 20 kN design resistance; 12.5 / 20 = 62.5 %.
// Interaction, imperial seismic, linear with the 120 % rule: (0.625 + 0.5) / 1.2 = 93.75 %.
const std::string cTwoProofs =
    R"({"@Items":[)"
    R"({"FNsdh":12.5,"FGammaMs":1.5,"FNrks":30,)"
    R"("FEta":62.5,"FNachweisGefuehrt":true,"FNachweisType":"nwtTension",)"
    R"("FNachweisKind":"nkStahlversagenEN1992_4_Mech","FReportResult":null,"FLoad":12.5,"FCapacity":20,)"
    R"("FFailureKind":"fkSteel","FLoadType":"ltNormal","FUnitSystem":"usMetric",)"
    R"("@Type":"CalcNachweiseEC.TCustomNachweisStahlVersagen"},)"
    R"({"FBetaV":0.5,"FBetaN":0.625,"FAlpha":1,"FInteraktion120Prozent":true,)"
    R"("FEta":93.75,"FNachweisGefuehrt":true,"FNachweisType":"nwtInteraktion",)"
    R"("FNachweisKind":"nkInteraktion_Seismic_ACI318","FReportResult":null,"FLoad":0,"FCapacity":0,)"
    R"("FFailureKind":"fkNone","FLoadType":"ltSeismic","FUnitSystem":"usImperial",)"
    R"("@Type":"CustomCalcNachweise.TCustomNachweisInteraktion"}]})";

// Sets only what differs from the class defaults. The proof types and the failure kind fkSteel in
// the expected text come from the constructors, so changing a default there breaks the text
// comparisons too.
void FillTwoProofs(TNachweisList& aList) {
  auto* steel = aList.AddNew<TCustomNachweisStahlVersagen>();
  steel->FNsdh = 12.5;
  steel->FGammaMs = 1.5;
  steel->FNrks = 30;
  // FEta is a percentage that the test stores itself; nothing here computes it from load and
  // capacity.
  steel->FEta = 62.5;
  steel->FNachweisGefuehrt = true;
  steel->FNachweisKind = TNachweisKind::nkStahlversagenEN1992_4_Mech;
  steel->FLoad = 12.5;
  steel->FCapacity = 20;
  auto* interaction = aList.AddNew<TCustomNachweisInteraktion>();
  interaction->FBetaV = 0.5;
  // The betas are ratios, unlike FEta: 0.625 is the 62.5 % of the steel proof.
  interaction->FBetaN = 0.625;
  interaction->FAlpha = 1;
  interaction->FInteraktion120Prozent = true;
  interaction->FEta = 93.75;
  interaction->FNachweisGefuehrt = true;
  interaction->FNachweisKind = TNachweisKind::nkInteraktion_Seismic_ACI318;
  interaction->FLoadType = TLoadType::ltSeismic;
  interaction->FUnitSystem = TUnitSystem::usImperial;
}

TEST(TNachweisList, WritesTheDocumentTextOfTwoProofs) {
  TNachweisList list;
  FillTwoProofs(list);
  // FReportResult is null in both proofs because UpdateReport has not been called.
  EXPECT_EQ(CalcDocumentToJson(list), cTwoProofs);
}

TEST(TNachweisList, ReadsEveryProofBackWithItsOwnClass) {
  TNachweisList list;
  list.AddNew<TCustomNachweis>();  // replaced by the document's items
  ASSERT_TRUE(CalcDocumentFromJson(cTwoProofs, list));
  ASSERT_EQ(list.Count(), 2U);
  // The casts give null for a proof of another class, and the assertions below stop the test
  // before such a pointer is used.
  const auto* steel = dynamic_cast<TCustomNachweisStahlVersagen*>(list[0]);
  const auto* interaction = dynamic_cast<TCustomNachweisInteraktion*>(list[1]);
  ASSERT_NE(steel, nullptr);
  ASSERT_NE(interaction, nullptr);
  EXPECT_EQ(steel->FNrks, 30);
  // The short name is not in the document; it comes from the class, so the right answer shows that
  // the proof was really re-created as a steel proof.
  EXPECT_EQ(steel->ShortName(), "β_N,s");
  EXPECT_EQ(interaction->FBetaN, 0.625);
  EXPECT_EQ(interaction->FUnitSystem, TUnitSystem::usImperial);
  EXPECT_EQ(interaction->ReportResult(), nullptr);
  // Writing the list again compares all fields at once, including those not checked singly above.
  EXPECT_EQ(CalcDocumentToJson(list), cTwoProofs);
}

TEST(TNachweisList, ReadsAnUnknownOrForeignTypeAsAPlainProof) {
  const std::string foreignTypes[] = {"CalcACI318.TNoSuchProof_ACI318", "ProofReportResult.TProofReportLine",
                                      "CustomCalcNachweise.TNachweisList"};
  // The text holds FPsi and FBetaV, which a plain proof does not have. They must be skipped
  // without failing the read, while the common fields such as FEta and FCapacity are kept.
  for (const std::string& type : foreignTypes) {
    SCOPED_TRACE(type);
    const std::string text =
        R"({"@Items":[{"FPsi":0.7,"FEta":75,"FNachweisGefuehrt":true,"FNachweisType":"nwtShear",)"
        R"("FLoad":3,"FCapacity":4,"FBetaV":1,"@Type":")" +
        type + R"("}]})";
    TNachweisList list;
    ASSERT_TRUE(CalcDocumentFromJson(text, list));
    ASSERT_EQ(list.Count(), 1U);
    // typeid asks for the exact class; a dynamic_cast to TCustomNachweis would also succeed for
    // every derived proof.
    EXPECT_EQ(typeid(*list[0]), typeid(TCustomNachweis));
    EXPECT_EQ(list[0]->FEta, 75);
    EXPECT_EQ(list[0]->FNachweisType, TNachweisType::nwtShear);
    EXPECT_EQ(list[0]->FCapacity, 4);
    EXPECT_EQ(list[0]->ShortName(), "");
    // Even the plain proof gets a report object, only without lines, so after UpdateReport the
    // pointer can be used.
    list[0]->UpdateReport(TReportFormat::rfDefault);
    ASSERT_NE(list[0]->ReportResult(), nullptr);
    EXPECT_EQ(list[0]->ReportResult()->Count(), 0U);
  }
}

// An abstract class cannot be created, so its entry becomes a plain proof: FVerschiebungNV is
// lost, but eta, the performed flag and the type are kept.
TEST(TNachweisList, ReadsTheAbstractDisplacementBaseAsAPlainProofInsteadOfDroppingIt) {
  const std::string text =
      R"({"@Items":[{"FVerschiebungNV":0.4,"FEta":40,"FNachweisGefuehrt":true,)"
      R"("FNachweisType":"nwtVerschiebung","@Type":"CustomCalcNachweise.TCustomNachweisVerschiebungen"},)"
      R"({"FEta":10,"@Type":"CustomCalcNachweise.TCustomNachweis"}]})";
  TNachweisList list;
  ASSERT_TRUE(CalcDocumentFromJson(text, list));
  ASSERT_EQ(list.Count(), 2U);
  EXPECT_EQ(typeid(*list[0]), typeid(TCustomNachweis));
  EXPECT_EQ(list[0]->FEta, 40);
  // If the first entry were dropped, the governing 40 would vanish from the maximum and the result
  // would look better than it is.
  EXPECT_EQ(list.MaxEta(), 40);
}

TEST(TNachweisList, CarriesAnInfiniteEtaAsNullAndKeepsItGoverning) {
  TNachweisList list;
  list.AddNew<TCustomNachweis>()->FEta = 100;
  auto* overloaded = list.AddNew<TCustomNachweis>();
  overloaded->FEta = std::numeric_limits<double>::infinity();
  auto* notPossible = list.AddNew<TCustomNachweis>();
  notPossible->FEta = -1;
  // All three are marked as performed, so this flag cannot be the reason why a proof is missing
  // from the maximum.
  for (const auto& nachweis : list) nachweis->FNachweisGefuehrt = true;
  const std::string text = CalcDocumentToJson(list);
  // JSON has no number for infinity, so the value is written as null. The brace directly before
  // the key works because a plain proof has no fields of its own ahead of FEta.
  EXPECT_NE(text.find(R"({"FEta":null,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"({"FEta":-1,)"), std::string::npos) << text;
  TNachweisList read;
  ASSERT_TRUE(CalcDocumentFromJson(text, read));
  // The null comes back as NaN, not as infinity, so code that reads FEta from a loaded document
  // must expect NaN.
  EXPECT_TRUE(std::isnan(read[1]->FEta));
  EXPECT_EQ(read[2]->FEta, -1);
  // NaN compares false with every number, so a simple search for the larger value would pass over
  // it and answer 100. MaxEta must report it as infinity, which keeps the overloaded proof
  // governing.
  EXPECT_EQ(read.MaxEta(), std::numeric_limits<double>::infinity());
}

TEST(NachweisRegistration, KnowsTheClassesOfThisModule) {
  test::ExpectNachweisClassesKnown(
      {"CustomCalcNachweise.TCustomNachweis", "CustomCalcNachweise.TCustomNachweisInteraktion",
       "CalcNachweiseEC.TCustomNachweisStahlVersagen", "CalcNachweiseEC.TCustomNachweisBetonkantenbruch"});
  // The abstract class can be found by name although no proof of it can be created. A found class
  // therefore does not mean that CreateNachweis returns an object of it.
  EXPECT_NE(FindNachweisClass("CustomCalcNachweise.TCustomNachweisVerschiebungen"), nullptr);
  test::ExpectRegisteredNachweisClassesReadBack();
}

TEST(NachweisRegistration, NamesWhatAReaderWouldNotTurnIntoItsOwnClass) {
  const std::vector<std::string> unknown = FindUnknownNachweisClassNames(
      {"CalcACI318.TNoSuchProof", "customcalcnachweise.TCustomNachweis",  // another spelling
       "CustomCalcNachweise.TCustomNachweisVerschiebungen",               // abstract
       "ProofReportResult.TProofReportLine",                              // not a proof
       "CustomCalcNachweise.TCustomNachweisInteraktion"});
  // The names come back in the order given, and only the interaction proof, which is known and
  // creatable, is left out. Upper and lower case matter: the second name differs from a registered
  // one in nothing else.
  EXPECT_EQ(unknown,
            (std::vector<std::string>{"CalcACI318.TNoSuchProof", "customcalcnachweise.TCustomNachweis",
                                      "CustomCalcNachweise.TCustomNachweisVerschiebungen",
                                      "ProofReportResult.TProofReportLine"}));
  // Registration refuses a class that is not a proof with an exception instead of ignoring it.
  EXPECT_THROW(RegisterNachweisClassInfo(TProofReportResult::ClassInfo()), foundation::EDovettaError);
}

// The outcomes match those of reading a document: a known class gives its own object, an unknown
// or abstract one a plain proof.
TEST(NachweisRegistration, CreatesAProofByNameOrAPlainOne) {
  EXPECT_EQ(typeid(*CreateNachweis("CalcNachweiseEC.TCustomNachweisBetonkantenbruch")),
            typeid(TCustomNachweisBetonkantenbruch));
  EXPECT_EQ(typeid(*CreateNachweis("CalcACI318.TNoSuchProof")), typeid(TCustomNachweis));
  EXPECT_EQ(typeid(*CreateNachweis("CustomCalcNachweise.TCustomNachweisVerschiebungen")),
            typeid(TCustomNachweis));
}

TEST(TCustomNachweis, StartsWithTheDefaultsOfEachClass) {
  const TCustomNachweis plain;
  // A proof written by itself has no "@Type" key; only as an item of a list does it carry one.
  EXPECT_EQ(CalcDocumentToJson(plain),
            R"({"FEta":0,"FNachweisGefuehrt":false,"FNachweisType":"nwtNone","FNachweisKind":"nkNone",)"
            R"("FReportResult":null,"FLoad":0,"FCapacity":0,"FFailureKind":"fkNone","FLoadType":"ltNormal",)"
            R"("FUnitSystem":"usMetric"})");
  // The derived classes preset their proof type, and steel and concrete edge failure also their
  // failure kind. FillTwoProofs relies on this.
  const TCustomNachweisInteraktion interaction;
  EXPECT_EQ(interaction.FNachweisType, TNachweisType::nwtInteraktion);
  EXPECT_EQ(interaction.ShortName(), "β_NV");
  const TCustomNachweisStahlVersagen steel;
  EXPECT_EQ(steel.FFailureKind, TFailureKind::fkSteel);
  EXPECT_EQ(steel.FNachweisType, TNachweisType::nwtTension);
  const TCustomNachweisBetonkantenbruch edge;
  EXPECT_EQ(edge.FFailureKind, TFailureKind::fkConcrete);
  EXPECT_EQ(edge.FNachweisType, TNachweisType::nwtShear);
  EXPECT_EQ(edge.NumberOfAlternatingLoadAnchor(), -1);
  EXPECT_FALSE(edge.ConsiderFactorInteraction());
  EXPECT_EQ(edge.ShortName(), "β_V,c");
}

// Every described field of a filled proof comes back through Clone (Assign), except the report lines.
template <class C>
void ExpectCloneCopiesEveryField() {
  // The template runs for several classes, so the trace tells which one failed.
  SCOPED_TRACE(C::ClassInfo().QualifiedName());
  C source;
  test_support::FillDescribedFields(persistence::InstanceOf(source), false);
  // FReportResult is null until the first UpdateReport, so this call must come before the line is
  // added.
  source.UpdateReport(TReportFormat::rfDefault);
  // With a line in the source, the null report of the clone proves that the report was left out
  // and not merely empty from the start.
  source.FReportResult->AddLine("β", "=", "1", "", TLineType::ltGeneral, "");
  const std::unique_ptr<TCustomNachweis> clone = source.Clone();
  // The clone is returned as a pointer to the base class, so the exact class has to be checked at
  // run time.
  ASSERT_EQ(typeid(*clone), typeid(C));
  EXPECT_EQ(clone->ReportResult(), nullptr);
  // The clone writes its report as null. The source must drop its own one first, or the two texts
  // would differ there although all other fields agree.
  source.FReportResult.reset();
  EXPECT_EQ(CalcDocumentToJson(*clone), CalcDocumentToJson(source));
}

TEST(TCustomNachweis, CloneKeepsTheClassAndCopiesEveryFieldButTheReportLines) {
  ExpectCloneCopiesEveryField<TCustomNachweis>();
  ExpectCloneCopiesEveryField<TCustomNachweisInteraktion>();
  ExpectCloneCopiesEveryField<TCustomNachweisStahlVersagen>();
  ExpectCloneCopiesEveryField<TCustomNachweisBetonkantenbruch>();
  // The displacement base is abstract and cannot be cloned itself, so a concrete test class takes
  // its place.
  ExpectCloneCopiesEveryField<test::TTestVerschiebung>();
}

TEST(TNachweisList, AssignDeepCopiesTheProofsWithTheirClasses) {
  TNachweisList source;
  FillTwoProofs(source);
  TNachweisList copy;
  // This proof must be gone after Assign; if the copies were appended to it, the count would be 3.
  copy.AddNew<TCustomNachweis>();
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 2U);
  // Different addresses show that the items were copied and not shared; the text comparison then
  // covers their classes and fields.
  EXPECT_NE(copy[0], source[0]);
  EXPECT_EQ(CalcDocumentToJson(copy), cTwoProofs);
}

TEST(TNachweisList, AssignToItselfKeepsTheProofs) {
  TNachweisList list;
  FillTwoProofs(list);
  // An Assign that emptied the target before copying would here delete its own source.
  list.Assign(list);
  EXPECT_EQ(CalcDocumentToJson(list), cTwoProofs);
}

TEST(TNachweisList, UpdateReportBuildsTheLinesOfEveryProofAfresh) {
  TNachweisList list;
  FillTwoProofs(list);
  list.UpdateReport(TReportFormat::rfDefault);
  // This line plays the leftover of an earlier report, which the next UpdateReport has to remove.
  list[0]->ReportResult()->AddLine("stale", "", "", "", TLineType::ltGeneral, "");
  // The address is kept to show that the second call reuses the report object, so a pointer
  // obtained earlier still points to the current report.
  TProofReportResult* lines = list[0]->ReportResult();
  list.UpdateReport(TReportFormat::rfDefault);
  EXPECT_EQ(list[0]->ReportResult(), lines);  // created once, cleared on every later call
  // The steel proof adds no lines of its own here, so 0 means that the stale line is gone.
  EXPECT_EQ(lines->Count(), 0U);
  ASSERT_NE(list[1]->ReportResult(), nullptr);
}

TEST(TNachweisList, AddNewRefusesAClassThatIsNoCreatableProof) {
  TNachweisList list;
  // This overload takes the class at run time, so the kind of proof is checked by the call and not
  // by the compiler.
  EXPECT_EQ(typeid(*list.AddNew(TCustomNachweisStahlVersagen::ClassInfo())),
            typeid(TCustomNachweisStahlVersagen));
  EXPECT_THROW(list.AddNew(TProofReportLine::ClassInfo()), foundation::EDovettaError);
  EXPECT_THROW(list.AddNew(TCustomNachweisVerschiebungen::ClassInfo()), foundation::EDovettaError);
  // Both refused calls must leave the list as it was, with only the steel proof in it.
  EXPECT_EQ(list.Count(), 1U);
}

TEST(TCustomNachweis, KnowsItsClassAndAncestorsByName) {
  const TCustomNachweisBetonkantenbruch edge;
  EXPECT_TRUE(edge.IsClass<TCustomNachweisBetonkantenbruch>());
  EXPECT_TRUE(edge.IsClass<TCustomNachweis>());
  // The answer is yes for the class itself and its ancestors, but no for a sibling and, in the
  // next check, no for a descendant.
  EXPECT_FALSE(edge.IsClass<TCustomNachweisStahlVersagen>());
  EXPECT_FALSE(TCustomNachweis().IsClass<TCustomNachweisBetonkantenbruch>());
}

TEST(TCustomNachweis, AnswersCapacityAndLoadSituation) {
  TCustomNachweis nachweis;
  // The limit for a capacity lies between 1e-13 and 1e-11, so rounding remains count as none. The
  // sign counts too: -5 is no capacity, however large its amount. Only the first entry names
  // std::pair; the others take their type from it.
  for (auto [capacity, has] : {std::pair{0.0, false}, {1e-13, false}, {-5.0, false}, {1e-11, true}}) {
    nachweis.FCapacity = capacity;
    EXPECT_EQ(nachweis.HasCapacity(), has) << capacity;
  }
  nachweis.FLoadType = TLoadType::ltSeismic;
  // The three questions read the one FLoadType, so a proof in the seismic situation is neither
  // fire nor dynamic.
  EXPECT_TRUE(nachweis.IsSeismic());
  EXPECT_FALSE(nachweis.IsFire());
  EXPECT_FALSE(nachweis.IsDynamic());
}

TEST(TCustomNachweis, ValueStrFillsThePlaceholdersInTurn) {
  // "%v" and "%V" both become "%.2f"; a surplus value is ignored.
  EXPECT_EQ(TCustomNachweis::ValueStr("%v / %V", {12.5, 3.0, 7.0}), "12.50 / 3.00");
  // Too few values is an error, whereas too many is not: a placeholder without a value could not
  // be filled.
  EXPECT_THROW(TCustomNachweis::ValueStr("%v / %v", {1.0}), foundation::EFormatError);
  // The v after a doubled percent sign is ordinary text and must not take a value, so the single
  // 0.5 is enough.
  EXPECT_EQ(TCustomNachweis::ValueStr("%v %%v", {0.5}), "0.50 %v");  // "%%" is a percent sign

  // Units and decimal places are set globally, so the guard is created before the first change
  // below.
  test_support::UnitStateGuard guard;
  foundation::TLengthValue::SetGlobalUnit(foundation::TLengthUnit::lu_mm);
  foundation::TLengthValue::SetDecimalPlaces(foundation::TLengthUnit::lu_mm, 1);
  foundation::TForceValue::SetGlobalUnit(foundation::TForceUnit::fu_kN);
  foundation::TForceValue::SetDecimalPlaces(foundation::TForceUnit::fu_kN, 2);
  using foundation::TFormatUnit;
  // 2 in = 50.8 mm; 1000 lbf = 4.448 kN (1 lbf = 4.4482216 N).
  EXPECT_EQ(TCustomNachweis::ValueStr("c = %v, N = %V", {2.0, 1000.0, 9.0},
                                      {TFormatUnit::flu_in, TFormatUnit::ffu_lbf, TFormatUnit::ffu_kN}),
            "c = 50.8 mm, N = 4.45 kN");
  // The last argument adds decimal places to the global setting: 1 + 1 = 2, so 50.8 is written as
  // 50.80.
  EXPECT_EQ(TCustomNachweis::ValueStr("%v", {2.0}, {TFormatUnit::flu_in}, {1}), "50.80 mm");
  // There are enough values but only one unit for two placeholders, which is refused as well.
  EXPECT_THROW(TCustomNachweis::ValueStr("%v %v", {1.0, 2.0}, {TFormatUnit::flu_mm}),
               foundation::EFormatError);

  TCustomNachweis imperial;
  imperial.FUnitSystem = TUnitSystem::usImperial;
  // The unit system of the proof decides how a bare number is understood. An imperial proof takes
  // 1000 as lbf, which is 4.448 kN, and a length of 4 as inches, 4 · 25.4 = 101.6 mm; the metric
  // proof below takes its force as kN already.
  EXPECT_EQ(imperial.ValueStrForce("N_sa = %v", 1000.0), "N_sa = 4.45 kN");
  EXPECT_EQ(imperial.ValueStrLength("h_ef = %v", 4.0), "h_ef = 101.6 mm");
  TCustomNachweis metric;
  EXPECT_EQ(metric.ValueStrForce("N_sa = %v", 4.448), "N_sa = 4.45 kN");
}

// The hand-written texts cover only the steel and interaction proofs, and leave load and capacity
// at 0 in the latter; this check is there for the remaining classes and fields.
TEST(ProofClasses, PersistEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweis>();
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweisInteraktion>();
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweisStahlVersagen>();
  test_support::ExpectEveryFieldRoundTrips<TCustomNachweisBetonkantenbruch>();
  test_support::ExpectEveryFieldRoundTrips<test::TTestVerschiebung>();
  test_support::ExpectEveryFieldRoundTrips<TNachweisList>();
}

}  // namespace
}  // namespace core
