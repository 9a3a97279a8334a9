// Display texts with the Spanish language library bound: the expected texts are the Spanish wording
// the program's description quotes for each id, the fixed designations, and the fraction rules worked
// by hand. Where an id's wording was written for the libraries, the text is compared with the lookup.
#include "core/app/model/anchor_types_to_str.h"

#include <gtest/gtest.h>

#include "catalogue/dokument.h"
#include "catalogue/enum_names.h"
#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/class_registry.h"
#include "core/app/texts/language_resources.h"
#include "foundation/quantity_values.h"
#include "test_support/anchor_builders.h"
#include "test_support/unit_state_guard.h"

namespace core {
namespace {

using namespace catalogue;

// Holds the language library for the length of each test, since the texts are looked up while the
// checks run. FToStr serves the members that need an object, such as the virtual Material; the
// others are called on the class.
class TToStrTest : public ::testing::Test {
 protected:
  // Only the directory is taken from DOVETTA_LANGUAGE_ES_ES; the library's file name is passed
  // separately.
  TLanguageResources FTexts{std::filesystem::path(DOVETTA_LANGUAGE_ES_ES).parent_path(), "Language.es_ES.so"};
  TToStr FToStr;
};

// The first number of an arrangement selects the group wording and the second the wording for the
// holes. That second part does not give the count: da4_4 and da6_3 both end in "con agujeros
// ranurados", and only da2_1 uses the singular with a slot.
TEST_F(TToStrTest, NamesEveryArrangementByItsGroupAndHoleTexts) {
  const std::pair<TAnchorArrangement, const char*> cases[] = {
      {TAnchorArrangement::da1_0, "Anclaje aislado sin agujero ranurado"},
      {TAnchorArrangement::da2_0, "Par de anclajes sin agujeros ranurados"},
      {TAnchorArrangement::da2_1, "Par de anclajes con agujero ranurado"},
      {TAnchorArrangement::da3_2, "Grupo de tres con agujeros ranurados"},
      {TAnchorArrangement::da4_4, "Grupo de cuatro con agujeros ranurados"},
      {TAnchorArrangement::da6_3, "Grupo de seis con agujeros ranurados"},
      {TAnchorArrangement::da8_0, "Grupo de ocho sin agujeros ranurados"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TToStr::AnchorArrangement(value), text);
}

// An enumerator that has no text yields "?" instead of an empty string, as dbtBiegung and
// apsRhombus show, so a gap stays visible in the output.
TEST_F(TToStrTest, GivesTheLanguageTextOfEachListedValueAndAQuestionMarkOtherwise) {
  // The trailing blank belongs to the language text and is compared too; trimming the lookup would
  // break this line.
  EXPECT_EQ(TToStr::Abstandsmontage(TDuebelBiegungType::dbtNone), "Sin ");
  EXPECT_EQ(TToStr::Abstandsmontage(TDuebelBiegungType::dbtUnterfuetterung), "Stand-off con lechada");
  EXPECT_EQ(TToStr::Abstandsmontage(TDuebelBiegungType::dbtAbstandMitKlemmung), "Stand-off con sujeción");
  EXPECT_EQ(TToStr::Abstandsmontage(TDuebelBiegungType::dbtBiegung), "?");
  EXPECT_EQ(TToStr::AnchorPlateShape(TAnchorPlateShape::apsKreis), "Círculo");
  EXPECT_EQ(TToStr::AnchorPlateShape(TAnchorPlateShape::apsEllipse), "Elipse");
  EXPECT_EQ(TToStr::AnchorPlateShape(TAnchorPlateShape::apsRhombus), "?");
  EXPECT_EQ(TToStr::ConcreteReinforcement(TFlaechenbewehrungType::fbtDicht), "Denso");
  EXPECT_EQ(TToStr::EdgeReinforcement(TRandbewehrungType::rbtAufhaenge), "Derecho con estribos");
  EXPECT_EQ(TToStr::ErdbebenLastermittlungsartType(TErdbebenLastermittlungsArtType::elatA2),
            "a2) Diseño de elasticidad");
  EXPECT_EQ(TToStr::ErdbebenLeistungskategorieType(TErdbebenLeistungskategorieType::elktC2), "C2");
  EXPECT_EQ(TToStr::ErdbebenVerfahrenType(TErdbebenVerfahrenType::evtTR045), "EOTA TR 045");
  EXPECT_EQ(TToStr::ErdbebenVerfahrenType(TErdbebenVerfahrenType::evtCustom), "Personalizado");
}

// The enumeration also holds classes that are not European, such as SFK1_6 and PSI2500. They give
// "?" here, while a custom class gets a translated word.
TEST_F(TToStrTest, WritesTheEuropeanStrengthClassesWithASlash) {
  const std::pair<TMemberStrengthClassType, const char*> cases[] = {
      {TMemberStrengthClassType::msc_Custom, "Personalizado"},
      {TMemberStrengthClassType::C12_15, "C12/15"},
      {TMemberStrengthClassType::C90_105, "C90/105"},
      {TMemberStrengthClassType::LC12_13, "LC12/13"},
      {TMemberStrengthClassType::LC80_88, "LC80/88"},
      {TMemberStrengthClassType::SFK1_6, "?"},
      {TMemberStrengthClassType::PSI2500, "?"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TToStr::ConcreteStrengthClassEN(value), text);
}

TEST_F(TToStrTest, NamesTheStrengthClassesAndMaterials) {
  // The text cannot be derived from the enumerator's name by one rule: fktGrade36 becomes "A36",
  // but fktGrade55 is just "55". The value for no class gives an empty string, which Material
  // relies on being able to leave out.
  const std::pair<TFestigkeitsklasseType, const char*> classes[] = {
      {TFestigkeitsklasseType::fktNone, ""},         {TFestigkeitsklasseType::fkt3_6, "3.6"},
      {TFestigkeitsklasseType::fkt12_9, "12.9"},     {TFestigkeitsklasseType::fkt550, "550"},
      {TFestigkeitsklasseType::fktGradeA, "A"},      {TFestigkeitsklasseType::fktGrade36, "A36"},
      {TFestigkeitsklasseType::fkt1_4565, "1.4565"}, {TFestigkeitsklasseType::fktGrade55, "55"},
      {TFestigkeitsklasseType::fktGrade105, "105"},  {TFestigkeitsklasseType::fktGradeB8_B8M2, "B8/B8M2"},
      {TFestigkeitsklasseType::fktCW2, "CW2"},       {TFestigkeitsklasseType::fkt600, "600"},
  };
  for (const auto& [value, text] : classes) EXPECT_EQ(FToStr.Festigkeitsklasse(value), text);

  // The steel words are looked up once and used to build the expected texts, so the table below
  // shows only how they are combined with designation and class.
  const std::string carbon = GetLanguageText(20000185), stainless = GetLanguageText(20000186),
                    steel = GetLanguageText(20000179);
  // The usual pattern is steel word, designation, class, joined by blanks: matFV with 8.8 gives
  // the carbon steel word, "HDG" and "8.8". The stainless grades A2, A4 and A5 take a hyphen
  // instead, as in "A4-70", and matR and matA5 without a class drop the grade as well. matHCR
  // ignores the class given here, and matBSt and matCAN_CSA_G30_18 start with their own
  // designation, without a steel word.
  const struct {
    TMaterialType FMaterial;
    TFestigkeitsklasseType FClass;
    std::string FText;
  } materials[] = {
      {TMaterialType::matFV, TFestigkeitsklasseType::fkt8_8, carbon + " HDG 8.8"},
      {TMaterialType::matGV, TFestigkeitsklasseType::fkt5_8, carbon + " 5.8"},
      {TMaterialType::matR, TFestigkeitsklasseType::fkt70, stainless + " A4-70"},
      {TMaterialType::matR, TFestigkeitsklasseType::fktNone, stainless},
      {TMaterialType::matA2, TFestigkeitsklasseType::fkt70, stainless + " A2-70"},
      {TMaterialType::matHCR, TFestigkeitsklasseType::fkt70, "HCR"},
      {TMaterialType::matBSt, TFestigkeitsklasseType::fkt500, "BSt 500"},
      {TMaterialType::matCarbonSteel_ASTM_F_1554, TFestigkeitsklasseType::fktGrade36, carbon + " F1554 A36"},
      {TMaterialType::matStainlessSteel_F593, TFestigkeitsklasseType::fktCW, stainless + " F593 CW"},
      {TMaterialType::matCAN_CSA_G30_18, TFestigkeitsklasseType::fkt400, "CAN/CSA-G30.18-400"},
      {TMaterialType::matCarbonSteel_ASTM_A_449, TFestigkeitsklasseType::fktNone, carbon + " A449"},
      {TMaterialType::matStainlessSteel_ASTM_A_193_A_193M, TFestigkeitsklasseType::fktGradeB8_B8M2,
       stainless + " A193/A193M B8/B8M2"},
      {TMaterialType::matStainlessSteel_F593, TFestigkeitsklasseType::fktCW2, stainless + " F593 CW2"},
      {TMaterialType::matASTM_A706, TFestigkeitsklasseType::fktGrade60, carbon + " A706 60"},
      {TMaterialType::matA5, TFestigkeitsklasseType::fkt70, stainless + " A5-70"},
      {TMaterialType::matA5, TFestigkeitsklasseType::fktNone, stainless},
      {TMaterialType::matZlcs, TFestigkeitsklasseType::fktNone, "Acero al carbono templado"},
      {TMaterialType::matDP, TFestigkeitsklasseType::fktNone, steel + " DP"},
      {TMaterialType::matDV, TFestigkeitsklasseType::fkt8_8, steel + " DV 8.8"},
      {TMaterialType::matOther, TFestigkeitsklasseType::fkt8_8, steel + " 8.8"},
      {TMaterialType::matOther, TFestigkeitsklasseType::fktNone, steel},
  };
  // Expected and actual texts both come from the same lookup, so the table alone could not notice
  // a wrong word. These two lines tie the lookup to its Spanish wording.
  EXPECT_EQ(stainless, "Acero inoxidable");
  EXPECT_EQ(steel, "Acero");
  for (const auto& m : materials) EXPECT_EQ(FToStr.Material(m.FMaterial, m.FClass), m.FText);
}

// The product information and the page header of the report name the anchor's steel by this text: a
// value without one would print "?" where the engineer reads what the steel strengths belong to.
TEST_F(TToStrTest, GivesEveryMaterialAndStrengthClassOfTheCatalogueAText) {
  // Runs through every pair of material and strength class, including pairs no real anchor may
  // have. The casts from an index, and the names printed on failure, need both enumerations to
  // count up from 0 without gaps. A value added to either enumeration is covered without touching
  // this test.
  for (std::size_t m = 0; m < cEnumCount<TMaterialType>; ++m) {
    const auto material = static_cast<TMaterialType>(m);
    for (std::size_t k = 0; k < cEnumCount<TFestigkeitsklasseType>; ++k) {
      const auto strength = static_cast<TFestigkeitsklasseType>(k);
      const std::string text = FToStr.Material(material, strength);
      // Must hold for fktNone too: the class alone gives an empty text, but the material still has
      // to supply a name.
      EXPECT_FALSE(text.empty()) << cEnumNames<TMaterialType>[m] << " "
                                 << cEnumNames<TFestigkeitsklasseType>[k];
      // Searches the whole text, because only one part of a composed name may lack its wording,
      // for example the class after a known steel.
      EXPECT_EQ(text.find('?'), std::string::npos)
          << cEnumNames<TMaterialType>[m] << " " << cEnumNames<TFestigkeitsklasseType>[k] << ": " << text;
    }
  }
}

// The edition counts only for ACI 318: TR 029 gives its plain name although an ACI edition is
// passed along. ACI 318 without an edition, and A23.3, give an empty text here and not the "?"
// used for other values.
TEST_F(TToStrTest, NamesTheDesignMethodWithItsEdition) {
  EXPECT_EQ(FToStr.Designmethod(TVerfahrenSelect::veTR029, TDesignMethodACI318Type::dmACI318_14),
            "EOTA TR 029");
  EXPECT_EQ(FToStr.Designmethod(TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_08),
            "ACI 318-08 (IBC 2009)");
  EXPECT_EQ(FToStr.Designmethod(TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_14),
            "ACI 318-14 (IBC 2015)");
  EXPECT_EQ(FToStr.Designmethod(TVerfahrenSelect::veACI318, TDesignMethodACI318Type::dmACI318_None), "");
  EXPECT_EQ(FToStr.Designmethod(TVerfahrenSelect::veA23_3, TDesignMethodACI318Type::dmACI318_11), "");
}

TEST_F(TToStrTest, HeadsEachProofByItsKind) {
  // The single-anchor and the group pry-out share a heading; the row says which it is.
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkPryoutAnchor_Adhesive_Seismic_ACI318_14),
            "Fallo de ruptura del hormigón - Cortante - Anclaje aislado");
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkPryoutGroup_Mechanical_ACI318_08),
            "Fallo de ruptura del hormigón - Cortante - Grupo de anclajes");
  // Anchor type, seismic case and edition are part of the enumerator but not of the heading, so
  // several kinds share one text. The sustained bond check is a kind of its own and is named as
  // such.
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkBondStrength_Seismic_ACI318_11),
            "Fallo de adhesión - Tracción");
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkBondStrengthSustained_ACI318_08),
            "Fallo de adherencia (sostenida) - Tracción");
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkStahlversagenShear_Adhesive_Seismic_ACI318_14),
            GetLanguageText(20000112));
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkInteraktion_Seismic_ACI318), GetLanguageText(20000087));
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkStahlversagenVHTR029), GetLanguageText(20000651));
  // The interaction check has a heading for seismic ACI 318 but none for seismic A23.3, so this
  // kind ends up with the same "?" as nkNone.
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkInteraktion_Seismic_A23_3), "?");
  EXPECT_EQ(TToStr::NachweisKind(TNachweisKind::nkNone), "?");
}

TEST_F(TToStrTest, JoinsTheDrillingMethodsInEnumerationOrder) {
  using enum TBohrverfahrenType;
  // The order comes from the enumeration and not from the caller: bvtDrehbohren is passed first,
  // yet its text, 20000876, comes second.
  EXPECT_EQ(TToStr::Bohrverfahren({bvtDrehbohren, bvtHammerbohren}),
            GetLanguageText(20000875) + "; " + GetLanguageText(20000876));
  // A method without a text keeps its place in the list as "?". It stands before bvtDrehbohren
  // although it was passed after it.
  EXPECT_EQ(TToStr::Bohrverfahren({bvtDrehbohren, bvtDiamantbohren}), "?; " + GetLanguageText(20000876));
  // No methods give an empty string, with no separator left over.
  EXPECT_EQ(TToStr::Bohrverfahren({}), "");
}

// A value that is a whole number of sixteenths is written as a reduced fraction: 12.75 is 12 and
// 12/16, hence "12 3/4". The whole part is left out when it is zero, and the fraction when there
// is no remainder. Other values stay decimal: 0.3 × 16 = 4.8 is not whole. Negative values stay
// decimal as well, even -0.375, which is exactly six sixteenths.
TEST(TToStrFraction, WritesInchesAsMixedSixteenths) {
  const std::pair<double, const char*> cases[] = {
      {0.375, "3/8"},     {1.5, "1 1/2"},    {2.0, "2"},         {0.3, "0.3"},
      {1.0625, "1 1/16"}, {0.9375, "15/16"}, {12.75, "12 3/4"},  {0.0625, "1/16"},
      {3.125, "3 1/8"},   {0.51, "0.51"},    {-0.375, "-0.375"}, {1.0, "1"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(TToStr::Fraction(value), text) << value;
}

TEST(TToStrDiameter, NamesRebarsByBarSizeAndOtherAnchorsByThread) {
  test_support::TAnchorCatalogue catalogue;
  auto* gruppe = catalogue.Gruppe("G", catalogue.Familie("F", true));
  // Makes a new anchor in the shared group on each call and returns its diameter text. The size is
  // stored in the data set that belongs to the diameter type, metric or imperial.
  const auto anchor = [&](TMaterialType aMaterial, TAnchorDiameterType aType, double aD) {
    auto* duebel = catalogue.Aci<TDuebel_ACI318_Adhesive>("A", gruppe);
    duebel->SetMaterial(aMaterial);  // matBSt makes an adhesive anchor a rebar
    duebel->SetDiameterType(aType);
    (aType == TAnchorDiameterType::adMetric ? duebel->Metric() : duebel->Imperial())->Setd(aD);
    return TToStr::Diameter(*duebel);
  };
  using enum TAnchorDiameterType;
  EXPECT_EQ(anchor(TMaterialType::matBSt, adMetric, 12.0), "\u00D812");
  // Inch rebars are numbered in eighths of an inch: 0.625 × 8 = 5 gives "#5", and 1.25 × 8 = 10
  // gives "#10".
  EXPECT_EQ(anchor(TMaterialType::matBSt, adFractional, 0.625), "#5");
  EXPECT_EQ(anchor(TMaterialType::matBSt, adFractional, 1.25), "#10");
  // 0.6 × 8 = 4.8 is no bar number, so the text is empty; it is neither rounded to "#5" nor
  // written as a decimal.
  EXPECT_EQ(anchor(TMaterialType::matBSt, adFractional, 0.6), "");
  EXPECT_EQ(anchor(TMaterialType::matGV, adMetric, 16.0), "M16");
  // Threaded inch sizes go out as a fraction followed by the double prime sign, U+2033, not a
  // plain quotation mark.
  EXPECT_EQ(anchor(TMaterialType::matGV, adFractional, 0.5), "1/2\u2033");
}

TEST(TToStrHef, ShowsEmbedmentDepthsInTheUnitSystemOfThePosition) {
  // Created before the global length unit is changed in the next line, so that the change falls
  // within the guard's scope.
  test_support::UnitStateGuard units;
  foundation::TLengthValue::SetGlobalUnit(foundation::lu_mm);
  test_support::TAnchorCatalogue catalogue;
  auto* gruppe = catalogue.Gruppe("G", catalogue.Familie("F", false));
  auto* mechanical = catalogue.Aci<TDuebel_ACI318_Mechanical>("M", gruppe);
  // The two data sets deliberately do not match: 3.25 in would be 82.55 mm, not 80 mm. The
  // expected texts thus show that the depth is read from the set of the requested unit system and
  // not converted from the other one.
  mechanical->Imperial()->Seth_ef(3.25);
  mechanical->Metric()->Seth_ef(80.0);
  auto* adhesive = catalogue.Aci<TDuebel_ACI318_Adhesive>("A", gruppe);
  // An adhesive anchor has a range of depths where a mechanical one has a single value, so its
  // text joins minimum and maximum with " - ".
  adhesive->Imperial()->Seth_ef_min(2.375);
  adhesive->Imperial()->Seth_ef_max(7.5);
  adhesive->Metric()->Seth_ef_min(60.0);
  adhesive->Metric()->Seth_ef_max(190.0);
  using enum TUnitSystem;
  EXPECT_EQ(TToStr::Hef(*mechanical, usImperial), "3 1/4\u2033");
  EXPECT_EQ(TToStr::Hef(*mechanical, usMetric), "80 mm");
  EXPECT_EQ(TToStr::Hef(*adhesive, usImperial), "2 3/8\u2033 - 7 1/2\u2033");
  EXPECT_EQ(TToStr::Hef(*adhesive, usMetric), "60 mm - 190 mm");
  // An anchor that is neither mechanical nor adhesive has no depth to show and gives a dash.
  EXPECT_EQ(TToStr::Hef(*catalogue.Aci<TCustomDuebel_ACI318>("C", gruppe), usMetric), "-");
}

TEST_F(TToStrTest, NamesTheLastApprovalOfTheGroupAndTheAnchorWithItsMaterial) {
  test_support::TAnchorCatalogue catalogue;
  auto* gruppe = catalogue.Gruppe("G", catalogue.Familie("F", false));
  gruppe->SetDisplayName("Fenwa FX 12");
  auto* duebel = catalogue.Aci<TDuebel_ACI318_Mechanical>("FX", gruppe);
  duebel->SetMaterial(TMaterialType::matR);
  duebel->SetFestigkeitsklasse(TFestigkeitsklasseType::fkt70);
  EXPECT_EQ(FToStr.AnchorApprovalName(*duebel), "");  // the group has no documents

  // Makes a document of the given type and name. The list for the group is put together from
  // these, and the last check uses one that belongs to no group.
  const auto document = [&](TDokumentType aType, const char* aName) {
    auto* nummer = catalogue.Make<TDokumentNummer>();
    nummer->SetDokumentTyp(aType);
    nummer->SetName(aName);
    return nummer;
  };
  // The order is part of the test: two approvals, then a flyer. Taking the last document would
  // give "Flyer" and taking the first approval "ESR-1001"; the expected "ESR-2002" is the last
  // entry of the approval type.
  gruppe->SetDokumente(std::make_shared<TDokumentNummerList>(std::vector<TDokumentNummer*>{
      document(TDokumentType::dtZulassung, "ESR-1001"), document(TDokumentType::dtZulassung, "ESR-2002"),
      document(TDokumentType::dtFlyer, "Flyer")}));
  EXPECT_EQ(FToStr.AnchorApprovalName(*duebel), "ESR-2002");
  // The result name is the group's display name alone; the report header adds the steel after " -
  // ", composed by Material from matR and fkt70.
  EXPECT_EQ(FToStr.AnchorNameForResult(*duebel), "Fenwa FX 12");
  EXPECT_EQ(FToStr.AnchorNameForReportHeader(*duebel), "Fenwa FX 12 - Acero inoxidable A4-70");
  // The document type decides on the prefix: an approval gets the translated word in front of the
  // name passed in, a video only that name.
  EXPECT_EQ(TToStr::DokumentNummer(*gruppe->Dokumente()->First(), "ESR-1001"), "Homologación ESR-1001");
  EXPECT_EQ(TToStr::DokumentNummer(*document(TDokumentType::dtVideo, "V"), "V"), "V");
}

// Overrides Material alone. The name functions of the base class call it virtually, so a variant
// can change the steel text inside a complete anchor name without rewriting the name functions.
class TMakerToStr : public TToStr {
 public:
  std::string Material(TMaterialType, TFestigkeitsklasseType) const override { return "maker steel"; }
};

TEST_F(TToStrTest, AVariantRegisteredForTheClassChangesTheAnchorName) {
  test_support::TAnchorCatalogue catalogue;
  auto* gruppe = catalogue.Gruppe("G", catalogue.Familie("F", false));
  gruppe->SetDisplayName("FX");
  auto* duebel = catalogue.Aci<TDuebel_ACI318_Mechanical>("FX", gruppe);
  // With nothing registered, Construct returns the general class. The anchor has been given
  // neither material nor class, and its steel text is then the bare word "Acero".
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->AnchorNameForReportProductInfo(*duebel), "FX - Acero");
  TClassRegistry::Register<TToStr, TMakerToStr>();
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->AnchorNameForReportProductInfo(*duebel), "FX - maker steel");
  // The registry is shared by the whole test program, so the entry has to be removed; otherwise
  // later tests that construct a TToStr would get the variant.
  TClassRegistry::Unregister<TToStr>();
}

// The maker's line "Fenwa VIRELO" is named as not assessed wherever an engineer picks or reads one of its
// anchors; the group name is matched exactly, and every other anchor keeps the general texts.
TEST_F(TToStrTest, TheMakersTextsMarkOnlyTheNonAssessedLine) {
  test_support::TAnchorCatalogue catalogue;
  // The group name and the display name differ on purpose: the line is recognised by the group
  // name, while the texts show the display name. Each group also gets an approval, so an empty
  // approval text for the marked line comes from the rule and not from a lack of documents.
  const auto anchorOf = [&](const char* aGroupName) {
    auto* gruppe = catalogue.Gruppe(aGroupName, catalogue.Familie("F", true));
    gruppe->SetDisplayName("Shown name");
    auto* nummer = catalogue.Make<TDokumentNummer>();
    nummer->SetDokumentTyp(TDokumentType::dtZulassung);
    nummer->SetName("ESR-3003");
    gruppe->SetDokumente(std::make_shared<TDokumentNummerList>(std::vector<TDokumentNummer*>{nummer}));
    return catalogue.Aci<TDuebel_ACI318_Adhesive>("A", gruppe);
  };
  struct TCase {
    const char* Group;
    bool Marked;
  };
  const TFenwaAnchorTypesToStr maker;
  // The near misses fix how strict the match is: different letter case, a trailing blank and
  // another name of the same maker all count as ordinary anchors.
  for (const TCase& c : {TCase{"Fenwa VIRELO", true}, TCase{"Fenwa virelo", false},
                         TCase{"Fenwa VIRELO ", false}, TCase{"Fenwa FIS", false}}) {
    // Adds the group name to the message of any failed check in this round.
    SCOPED_TRACE(c.Group);
    const TCustomDuebel& anchor = *anchorOf(c.Group);
    if (c.Marked) {
      // The mark depends on the place: a leading asterisk in the selection, a written-out suffix
      // in the result.
      EXPECT_EQ(maker.AnchorNameForSelection(anchor), "* Shown name");
      EXPECT_EQ(maker.AnchorNameForResult(anchor), "Shown name (non-assessed)");
      // The two approval functions complement each other: for the marked line the name is empty
      // and the notice is filled, for the other groups in the table it is the reverse. A caller
      // can therefore print both without a contradiction.
      EXPECT_EQ(maker.AnchorApprovalName(anchor), "");
      EXPECT_EQ(maker.AnchorApprovalNone(anchor), "non-assessed (no current approval / report available)");
    } else {
      EXPECT_EQ(maker.AnchorNameForSelection(anchor), "Shown name");
      EXPECT_EQ(maker.AnchorNameForResult(anchor), "Shown name");
      EXPECT_EQ(maker.AnchorApprovalName(anchor), "ESR-3003");
      EXPECT_EQ(maker.AnchorApprovalNone(anchor), "");
    }
  }
  // An anchor without a group is no anchor of the line.
  const auto* loose = catalogue.Make<TDuebel_ACI318_Mechanical>();
  // With no group there is no display name either, so the name is empty, and the notice must stay
  // empty too. Both calls have to cope with an anchor whose group is not set.
  EXPECT_EQ(maker.AnchorNameForSelection(*loose), "");
  EXPECT_EQ(maker.AnchorApprovalNone(*loose), "");

  // The checks above used the maker's class directly; from here it is reached through the
  // registry, as a caller that asks only for TToStr would get it. The entry is removed again at
  // the end so that it does not carry over into other tests.
  RegisterFenwaAnchorTypesToStr();
  EXPECT_EQ(TClassRegistry::Construct<TToStr>()->AnchorNameForResult(*anchorOf("Fenwa VIRELO")),
            "Shown name (non-assessed)");
  TClassRegistry::Unregister<TToStr>();
}

}  // namespace
}  // namespace core
