// The anchor documents: keys, key order, defaults and value forms written by hand from the document
// tables, byte-exact both ways, and the lenient reading of the anchor document.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/calc/calc_duebel.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_converter.h"
#include "core/calc/calc_duebel_forces.h"
#include "core/calc/tests/calc_duebel_test_anchors.h"
#include "persistence/xpers_errors.h"
#include "test_support/persistence_round_trip.h"

namespace core {
namespace {

using namespace catalogue;

// Each list item ends with its "@Type". The base keys as every ACI 318 and forces document ends: df and the
// lengths are never set there.
#define BASE_TAIL(Montagearten, IsBonded, Krafteinleitung)                                          \
  "\"Fdf\":0,\"FMontagearten\":\"" Montagearten                                                     \
  "\",\"FLaenge\":null,\"FLaenge_Unbenutzbar\":0,"                                                  \
  "\"FLaenge_Befestigung\":null,\"FIsBonded\":" IsBonded ",\"FKrafteinleitung\":\"" Krafteinleitung \
  "\",\"FNutzungsdauern\":\"[]\"}"

// The expansion anchor of calc_duebel_test_anchors.h, from its imperial record (in, lbf, psi).
const std::string cMechanicDocument =
    "{\"Fn_cr\":0.5,\"Fn_uncr\":0.25,\"FN_eq\":2270,\"FN_p_cr\":2275,\"FN_p_uncr\":3000,"
    "\"FInstallationType\":\"itExpansion\",\"Fh_ef\":2,\"FV_eq\":1985,\"Fccr\":4.5,"
    "\"Fk_ucr\":24,\"Fk_cr\":17,\"Fd\":0.5,\"FfAnchorCategory\":\"acPostInstalled_Cat1\","
    "\"FSteelDuctility\":\"sdDuctile\",\"FV_sa\":4060,\"FN_sa\":6765,\"Fk_cp\":\"1\",\"FLambda_Concrete\":1,"
    "\"Fd_bit\":0.5,\"Fh_min\":\"max(1,5*hef;4)\",\"FIsPostInstalledAnchor\":true,\"Ffu\":125000," BASE_TAIL(
        "[maDurchsteck,maVorsteck]", "false", "Kraftkontrolliert");

// The adhesive anchor from its metric record (mm, kN, N/mm²) in cracked, dry concrete under continuous
// inspection, 43 °C long-term and 60 °C short-term: the range 80/50 °C (k_sust 0.62, τ_cr 7.2,
// τ_uncr 13.1), φ 0.65 and κ 1 of (continuous, dry).
const std::string cAdhesiveDocument =
    "{\"FTau_uncr\":13.1,\"FLambda_BondStrength\":1,\"Fh_ef_min\":60,\"Fk_sust\":0.62,"
    "\"Fk_phi_bondstrength\":1,\"Fh_ef_max\":240,\"FConditionPhi\":0.65,\"FTau_cr\":7.2,"
    "\"FAlpha_v_seis\":0.7,\"FAlpha_n_seis\":0.85,\"Fn_cr\":0.24,\"Fn_uncr\":0.15,"
    "\"Fk_ucr\":10,\"Fk_cr\":7,\"Fd\":12,\"FfAnchorCategory\":\"acPostInstalled_Cat2\","
    "\"FSteelDuctility\":\"sdDuctile\",\"FV_sa\":33.7,\"FN_sa\":56.2,\"Fk_cp\":\"2\",\"FLambda_Concrete\":1,"
    "\"Fd_bit\":14,\"Fh_min\":\"hef+30\",\"FIsPostInstalledAnchor\":true,\"Ffu\":800," BASE_TAIL(
        "[maVorsteck]", "true", "Verbundanker");

template <class Anchor>
void ExpectDocumentRoundTrips(const Anchor& aAnchor, const std::string& aDocument) {
  EXPECT_EQ(aAnchor.ToJson(), aDocument);
  Anchor readBack;
  ASSERT_TRUE(readBack.FromJson(aDocument));
  EXPECT_EQ(readBack.ToJson(), aDocument);
}

TEST(TCalcAnchorDocument, WritesAndReadsTheFilledMechanicalAnchorByteExact) {
  test_support::TAnchorCatalogue catalogue;
  TCalcDuebelACI318_Mechanic anchor;
  FillCalcAnchorACI318Mechanic(anchor, calc_duebel_test::MakeExpansionAnchor(catalogue));
  ExpectDocumentRoundTrips(anchor, cMechanicDocument);
}

TEST(TCalcAnchorDocument, WritesAndReadsTheFilledAdhesiveAnchorByteExact) {
  test_support::TAnchorCatalogue catalogue;
  TCalcDuebelACI318_Adhesive anchor;
  FillCalcAnchorACI318Adhesive(anchor, calc_duebel_test::MakeAdhesiveAnchor(catalogue), TUnitSystem::usMetric,
                               true, 43, 60, TACI_ConcreteCondition::ccDry, TACI_Inspection::inContinuous);
  ExpectDocumentRoundTrips(anchor, cAdhesiveDocument);
}

TEST(TCalcAnchorDocument, WritesTheOtherClassesWithTheirOwnKeysFirst) {
  TCalcDuebelForces forces;
  forces.FCoreDiameter = 9.5;
  ExpectDocumentRoundTrips(forces, "{\"FCoreDiameter\":9.5," BASE_TAIL("[]", "false", "None"));

  TCalcAnchorEN_Concrete en;
  en.FMaterial = TMaterialType::matHCR;
  en.FLaenge = 110;
  auto* range = en.FTemperaturbereiche.Emplace();
  range->FLongTermTemperature = 50;
  range->FShortTermTemperature = 80;
  ExpectDocumentRoundTrips(
      en,
      "{\"FBetonzustaende\":\"[]\",\"FFactorConcrete\":0,\"FFactorDuctility\":0,\"FFactorPryout\":\"0\","
      "\"FGammaMcN\":0,\"FGammaMspN\":0,\"FGammaMcpV\":0,\"FGammaMpN\":0,\"FGammaMcV\":0,"
      "\"FForceFactorDuctility\":false,\"Fhef\":0,\"FNrks\":0,\"FGammaMsN\":0,\"FGammaMsV\":0,\"Fcmin_N\":0,"
      "\"Fcmin_V\":0,\"Fcmin_smin\":0,\"Fsmin\":0,\"Fsmin_cmin\":0,\"FAspmin\":0,\"FVrks\":0,"
      "\"FDurchmesserAsFloat\":0,\"FNenndurchmesser\":0,\"FMaterial\":\"matHCR\",\"FSpannungsquerschnitt\":0,"
      "\"FKerndurchmesser\":0,\"FBohrernenndurchmesser\":0,\"FBohrverfahren\":\"[]\","
      "\"FNutzungskategorien\":\"[]\",\"FFeuerklassen\":\"[]\",\"FErdbebenkategorien\":\"[]\","
      "\"FTemperaturbereiche\":{\"@Items\":[{\"FLongTermTemperature\":50,\"FShortTermTemperature\":80,"
      "\"@Type\":\"CalcDuebel.TTemperatureRange\"}]},\"FFuerAbstandsmontage\":false,"
      "\"FFuerAbstandsmontageKlemmung\":false,\"Fdf\":0,\"FMontagearten\":\"[]\",\"FLaenge\":110,"
      "\"FLaenge_Unbenutzbar\":0,\"FLaenge_Befestigung\":null,\"FIsBonded\":false,\"FKrafteinleitung\":"
      "\"None\","
      "\"FNutzungsdauern\":\"[]\"}");
}

// A key the anchor classes do not know is refused by its name (keys are case-sensitive: "fd" is not
// "Fd"); a key of another anchor class is one the document may carry for another library.
TEST(TCalcAnchorDocument, RefusesUnknownKeysAndTakesTheKeysOfOtherAnchorClasses) {
  for (const char* unknown : {"\"FUnknown\":{\"a\":[1,null]},", "\"fd\":99,"}) {
    SCOPED_TRACE(unknown);
    std::string text = cMechanicDocument;
    text.insert(1, unknown);
    TCalcDuebelACI318_Mechanic anchor;
    EXPECT_THROW(anchor.FromJson(text), persistence::xPers::EDocumentContentError);
  }
  std::string text = cMechanicDocument;
  text.insert(1, "\"FTau_cr\":7.2,\"FCoreDiameter\":10,");
  TCalcDuebelACI318_Mechanic anchor;
  ASSERT_TRUE(anchor.FromJson(text));
  EXPECT_EQ(anchor.ToJson(), cMechanicDocument);
  // A foreign "@Type" reads the document as the anchor's own class; the keys of the class it names are
  // that class's.
  text = cMechanicDocument;
  text.insert(1, "\"@Type\":\"CalcDuebelACI318.TCalcDuebelACI318_Adhesive\",\"FSomethingAdhesive\":1,");
  ASSERT_TRUE(anchor.FromJson(text));
  EXPECT_EQ(anchor.ToJson(), cMechanicDocument);
}

TEST(TCalcAnchorDocument, RefusesTextThatIsNoObjectAndKeepsTheAnchor) {
  const char* const texts[] = {"", "{", "not json", "[1,2]", "null", "{\"Fd\":", "{\"Fd\":1,}", "\xff{}"};
  for (const char* text : texts) {
    TCalcDuebelACI318_Mechanic anchor;
    anchor.Fd = 0.5;
    EXPECT_FALSE(anchor.FromJson(text)) << text;
    EXPECT_EQ(anchor.Fd, 0.5) << text;
  }
}

// A value of the wrong kind is refused by its key, never read as a zero or a default.
TEST(TCalcAnchorDocument, RefusesFieldsWhoseValuesAreOfTheWrongKind) {
  const struct {
    const char* Text;
    const char* Key;
  } cases[] = {
      {R"({"Fd":"abc"})", R"("Fd")"},
      {R"({"Fh_ef":[1]})", R"("Fh_ef")"},
      {R"({"Fccr":{}})", R"("Fccr")"},
      {R"({"FfAnchorCategory":"acNone"})", R"("FfAnchorCategory")"},
      {R"({"FInstallationType":7})", R"("FInstallationType")"},
      {R"({"FIsBonded":1})", R"("FIsBonded")"},
      {R"({"Fk_cp":5})", R"("Fk_cp")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    TCalcDuebelACI318_Mechanic anchor;
    try {
      anchor.FromJson(c.Text);
      ADD_FAILURE() << "read";
    } catch (const persistence::xPers::EDocumentContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Key), std::string::npos) << error.what();
    }
  }
}

TEST(TCalcAnchorDocument, ReadsUnlimitedLengthsBackAsUnlimited) {
  TCalcDuebelACI318_Mechanic anchor;
  ASSERT_TRUE(anchor.FromJson(anchor.ToJson()));
  EXPECT_TRUE(std::isnan(anchor.FLaenge_Befestigung));  // null reads back as NaN ...
  EXPECT_EQ(anchor.Laenge_Befestigung(), INFINITY);     // ... which still means unlimited
  EXPECT_EQ(anchor.Laenge(), INFINITY);
  EXPECT_EQ(anchor.GetTfixmax(80), INFINITY);
  anchor.FLaenge_Befestigung = 0;  // now the anchor length decides: unlimited - 10 - 80
  anchor.FLaenge_Unbenutzbar = 10;
  EXPECT_EQ(anchor.GetTfixmax(80), INFINITY);
}

TEST(TCalcAnchorDocument, PersistsEveryField) {
  test_support::ExpectEveryFieldRoundTrips<TCustomCalcAnchor>();
  test_support::ExpectEveryFieldRoundTrips<TCustomCalcDuebelACI318>();
  test_support::ExpectEveryFieldRoundTrips<TCalcDuebelACI318_Mechanic>();
  test_support::ExpectEveryFieldRoundTrips<TCalcDuebelACI318_Adhesive>();
  test_support::ExpectEveryFieldRoundTrips<TCalcDuebelForces>();
  test_support::ExpectEveryFieldRoundTrips<TTemperatureRange>();
  test_support::ExpectEveryFieldRoundTrips<TTemperatureRangeList>();
  test_support::ExpectEveryFieldRoundTrips<TCalcAnchorEN>();
  test_support::ExpectEveryFieldRoundTrips<TCalcAnchorEN_Concrete>();
}

}  // namespace
}  // namespace core
