// The parameter documents as the libraries read them: golden texts written by hand from the key tables
// (keys, order, defaults, "@Type" of list items), round trips, foreign item types, missing and unknown
// keys, damaged text, and every described field through both frameworks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/calc/calc_document.h"
#include "core/calc/calc_parameter.h"
#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/calc_parameter_beton_ec.h"
#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_parameter_tr029.h"
#include "core/calc/described_assign.h"
#include "foundation/dovetta_error.h"
#include "persistence/xpers_errors.h"
#include "test_support/persistence_round_trip.h"

namespace core {
namespace {

using catalogue::TUnitSystem;

// Owned objects, which the parameter classes do not have, for the owned-object paths of Assign.
class TAssignProbe {
 public:
  virtual ~TAssignProbe() = default;
  // The pointer is declared for the base point but may hold a derived one. The test stores a
  // TCalcParameterAnchorPoint2D here to see that a copy keeps the class of the object and not that
  // of the pointer.
  std::unique_ptr<TCalcParameterPoint2D> FOwned;
  // Left null in the source and filled in the target, so the copy has an existing object to
  // remove.
  std::unique_ptr<TCalcParameterPoint2D> FSpare;
  DV_CLASS(TAssignProbe, void, "CalcParameterTest")
  static void DvDescribe(persistence::TClassBuilder<TAssignProbe>& c) {
    c.Field(DV_FIELD(FOwned));
    c.Field(DV_FIELD(FSpare));
  }
};

// The common keys of a fresh parameter object, written from the tables: every list empty, the anchor
// group's factors 1.0, 60, 1.2 and 1.5, plate and profile visible, utilisation limit 100 %.
const std::string cFreshGeometry =
    R"("FGeometry":{"FAnchorGroup":{"FLayout":"agl_Custom","FPoints":{"@Items":[]},"FDuebelBiegung":"dbtNone",)"
    R"("FConstructiveMeasures":false,"FRingspalt":false,"FMountingDistance":0,"FAlphaM":1,"FMortarStrength":60,)"
    R"("FIsUserEinbindetiefe":false,"FHefNutzerdefiniert":0,"FSlottedHoleSizeType":"sht2",)"
    R"("FFaktorRandabstandRundloch":1.2,"FFaktorRandabstandLangloch":1.5,"FCalcDuebelbiegung":true,)"
    R"("FWasherThickness":0},)"
    R"("FAnchorPlate":{"FPoints":{"@Items":[]},"FThickness":0,"FHeight":0,"FEccentricityUp":0,)"
    R"("FLastangriffspunkt":{"Fx":0,"Fy":0},"FIsVisible":true,"Fdf":0},)"
    R"("FMember":{"FPoints":{"@Items":[]},"FEdges":{"@Items":[]},"FThickness":0,"FBevelWidth":0}},)";

// The closing brace of the whole document stands at the end of this text, so it has to come last
// when a golden text is put together. cFreshGeometry ends with a comma for the same reason: these
// keys follow it directly.
const std::string cFreshCommonTail =
    R"("FBemessungsmethode":"Default","FConsiderDisplacement":true,"FUnitSystem":"usMetric",)"
    R"("FInstallationType":"maAuto","FUtilisationMax":100,"FNutzungsdauer":"nd50Jahre"})";

// A fresh ACI 318-14 parameter object: its own (inherited ACI 318) keys first, then the common ones.
const std::string cFreshAci318_14 =
    R"({"FLoads":{"FLoadFactors":"lfACI318_Section_9_2","FACI_SeismicCategory":"scA","FBuiltUpGroutPads":false,)"
    R"("FSustainedLoad":false,"FSeismicTensionType":"stb","FSeismicShearType":"ssb","FOmega":2.5},)"
    R"("FMaterial":{"FCracked":true,"FCompressiveStrength":{"FValue":2500,"FUnit":"su_psi"},)"
    R"("FReinforcementTension":false,"FInspection":"inContinuous","FConcreteCondition":"ccDry",)"
    R"("FInstallDirection":"aid_Down","FReinforcementShear":false,"FReinforcementShearStirrups":false,)"
    R"("FReinforcementSplitting":false,"FLambda":0,"FConcreteType":"Normalbeton",)"
    R"("FSupplementaryReinforcementShear":false},)"
    R"("FProofs":{"FDoNotEvaluateConcreteShear":false,"FDoNotEvaluateConcreteTension":false},)"
    R"("FShortTimeTemperature":0,"FLongTimeTemperature":0,)" +
    cFreshGeometry + cFreshCommonTail;

// A forces document with one item in every list: a profile outline (a list inside a list), a slotted
// anchor, a plate corner, two member corners and one finite edge with working arrays.
const std::string cForcesDocument =
    R"({"FProfile":{"FAngle":90,"FIsVisible":true,"FOutlineList":{"@Items":[{"@Items":[)"
    R"({"Fx":-10,"Fy":0,"@Type":"CalcParameter.TCalcParameterPoint2D"},)"
    R"({"Fx":10,"Fy":0.5,"@Type":"CalcParameter.TCalcParameterPoint2D"}],)"
    R"("@Type":"CalcParameter.TCalcParameterPoint2DList"}]}},)"
    R"("FEs":210000,"FEcm":33000,"FAbweichungQuerkraftUnguenstigsteDuebel":true,"FDuebelCanDruck":false,)"
    R"("FGeometry":{"FAnchorGroup":{"FLayout":"agl_1","FPoints":{"@Items":[{"FIsSlottedHole":true,"FHoleAngle":90,)"
    R"("Fx":-60,"Fy":0.25,"@Type":"CalcParameter.TCalcParameterAnchorPoint2D"}]},"FDuebelBiegung":"dbtNone",)"
    R"("FConstructiveMeasures":false,"FRingspalt":true,"FMountingDistance":0,"FAlphaM":1,"FMortarStrength":60,)"
    R"("FIsUserEinbindetiefe":false,"FHefNutzerdefiniert":0,"FSlottedHoleSizeType":"sht2",)"
    R"("FFaktorRandabstandRundloch":1.2,"FFaktorRandabstandLangloch":1.5,"FCalcDuebelbiegung":true,)"
    R"("FWasherThickness":0},)"
    R"("FAnchorPlate":{"FPoints":{"@Items":[{"Fx":-100,"Fy":-100,"@Type":"CalcParameter.TCalcParameterPoint2D"}]},)"
    R"("FThickness":15,"FHeight":0,"FEccentricityUp":0,"FLastangriffspunkt":{"Fx":0,"Fy":12.5},"FIsVisible":true,)"
    R"("Fdf":14},)"
    R"("FMember":{"FPoints":{"@Items":[{"Fx":-1000,"Fy":-1000,"@Type":"CalcParameter.TCalcParameterPoint2D"},)"
    R"({"Fx":1000,"Fy":-1000,"@Type":"CalcParameter.TCalcParameterPoint2D"}]},)"
    R"("FEdges":{"@Items":[{"FP1":0,"FP2":1,"FIsInfinite":false,"BreakPointsTop":[1.5],"BreakPointsBottom":[],)"
    R"("BreakMatrix":[[1,2],[]],"@Type":"CalcParameter.TCalcEdge"}]},"FThickness":200,"FBevelWidth":0}},)"
    R"("FBemessungsmethode":"Li","FConsiderDisplacement":false,"FUnitSystem":"usMetric",)"
    R"("FInstallationType":"maVorsteck","FUtilisationMax":95.5,"FNutzungsdauer":"nd50Jahre"})";

// Sets the values in which cForcesDocument differs from a fresh object; the remaining keys of that
// text, such as FDuebelCanDruck or FAlphaM, are defaults. A change here or there needs the
// matching change in the other. The lists are appended to, so the argument must be a fresh object:
// a second call on the same one would double the items.
void FillForcesDocument(TCalcParameterForces& p) {
  p.FProfile.FAngle = 90;
  // The outline is itself a list inside FOutlineList. Its two points become the inner "@Items"
  // array in the order in which they are added.
  auto* outline = p.FProfile.FOutlineList.Emplace();
  outline->NewPoint(-10, 0);
  outline->NewPoint(10, 0.5);
  p.FEs = 210000;
  p.FEcm = 33000;
  p.FAbweichungQuerkraftUnguenstigsteDuebel = true;
  TCalcParameterGeometry& g = p.FGeometry;
  g.FAnchorGroup.FLayout = catalogue::TAnchorGroupLayout::agl_1;
  // The arguments are Fx, Fy, the slotted-hole flag and the hole angle. The 90 is what makes
  // IsSlottedHoleDirZ true once the document has been read back.
  g.FAnchorGroup.FPoints.NewPoint(-60, 0.25, true, 90);
  g.FAnchorGroup.FRingspalt = true;
  g.FAnchorPlate.FPoints.NewPoint(-100, -100);
  g.FAnchorPlate.FThickness = 15;
  g.FAnchorPlate.FLastangriffspunkt = TCalcParameterPoint2D(0, 12.5);
  g.FAnchorPlate.Fdf = 14;
  g.FMember.FPoints.NewPoint(-1000, -1000);
  g.FMember.FPoints.NewPoint(1000, -1000);
  // New gives back the position of the added edge, not the edge, hence the lookup in the same
  // list. Its arguments appear in the text as FP1 0, FP2 1 and FIsInfinite false.
  TCalcEdge* edge = g.FMember.FEdges[static_cast<std::size_t>(g.FMember.FEdges.New(0, 1, false))];
  edge->BreakPointsTop = {1.5};
  // The second row is deliberately empty and must appear as [[1,2],[]]. A writer or reader that
  // dropped empty rows would change the number of rows. BreakPointsBottom is left unset and covers
  // the empty flat array.
  edge->BreakMatrix = {{1, 2}, {}};
  g.FMember.FThickness = 200;
  p.FBemessungsmethode = catalogue::TBemessungsmethodeType::Li;
  p.FConsiderDisplacement = false;
  p.FInstallationType = catalogue::TMontageArt::maVorsteck;
  p.FUtilisationMax = 95.5;
}

// The whole text is compared, so a changed default, a moved key, a renamed key or another number
// format all fail here, even where reading the document back would still work.
TEST(TCalcParameterDocument, FreshAci318_14IsWrittenAsTheTablesSay) {
  const TCalcParameterACI318_14 fresh;
  EXPECT_EQ(fresh.ToJson(), cFreshAci318_14);
}

// The expected text is again the complete document: five keys of the class itself, then the same
// two common pieces as in the ACI 318-14 text. A changed common default therefore has to be
// corrected in only one place.
TEST(TCalcParameterDocument, FreshForcesParameterStartsWithItsOwnKeys) {
  const TCalcParameterForces fresh;
  EXPECT_EQ(fresh.ToJson(),
            R"({"FProfile":{"FAngle":0,"FIsVisible":true,"FOutlineList":{"@Items":[]}},"FEs":0,"FEcm":0,)"
            R"("FAbweichungQuerkraftUnguenstigsteDuebel":false,"FDuebelCanDruck":false,)" +
                cFreshGeometry + cFreshCommonTail);
}

TEST(TCalcParameterDocument, ForcesDocumentWithEveryListIsWrittenAndReadBackExactly) {
  TCalcParameterForces written;
  FillForcesDocument(written);
  // Writing is checked against the handwritten text before anything is read. A mistake that writer
  // and reader share would cancel out in a plain round trip, but not here.
  EXPECT_EQ(written.ToJson(), cForcesDocument);

  TCalcParameterForces read;
  read.FromJson(cForcesDocument);
  EXPECT_EQ(read.ToJson(), cForcesDocument);
  // The counts are asserted, not just expected, because the next line takes item 0 and would reach
  // into an empty list if reading had lost the items.
  ASSERT_EQ(read.FGeometry.FAnchorGroup.FPoints.Count(), 1u);
  EXPECT_TRUE(read.FGeometry.FAnchorGroup.FPoints[0]->IsSlottedHoleDirZ());
  ASSERT_EQ(read.FProfile.FOutlineList.Count(), 1u);
  EXPECT_EQ(read.FProfile.FOutlineList[0]->Count(), 2u);
}

// The expected text comes from the writer itself, so this test shows that reading loses nothing of
// what was written. The seismic tension type and the temperature of 43 have no check of their own;
// the comparison of the two texts covers them.
TEST(TCalcParameterDocument, Aci318RoundTripKeepsEveryChangedValue) {
  TCalcParameterACI318_14 written;
  written.FLoads.SetSeismicTensionType(catalogue::TACI_SeismicTensionType::stD);
  written.FMaterial.FCompressiveStrength =
      foundation::TStressValueRecord(27.5, foundation::TStressUnit::su_N_mm2);
  written.FMaterial.FConcreteType = catalogue::TACI_ConcreteType::All_lightweightConcrete;
  written.FLongTimeTemperature = 43;
  written.FUnitSystem = TUnitSystem::usImperial;
  const std::string text = written.ToJson();
  // A quantity is written with its own unit. The 27.5 N/mm² stay as they are although the unit
  // system of the document is imperial; they are not converted to psi.
  EXPECT_NE(text.find(R"("FCompressiveStrength":{"FValue":27.5,"FUnit":"su_N_mm2"})"), std::string::npos);

  TCalcParameterACI318_14 read;
  read.FromJson(text);
  EXPECT_EQ(read.ToJson(), text);
  // No key holds this answer: it follows from FConcreteType, so it shows that the enum name was
  // read back as the right value and not merely as some text.
  EXPECT_TRUE(read.FMaterial.IsLightWeightConcrete());
  EXPECT_EQ(read.FUnitSystem, TUnitSystem::usImperial);
}

// Whatever an item's "@Type" names (a class no program knows, a class of another kind, the item class's
// own ancestor), the item is read into the list's declared item class with its fields. (An item
// without "@Type" was never written: it is refused, see below.)
TEST(TCalcParameterDocument, ForeignItemTypesLoadTheDeclaredItemClass) {
  // The coordinates run 1, 2, then 3, 4, then 5, 6, so each item can be recognised by its
  // position. FUnitSystem is there because a document without it is refused before the items could
  // be judged.
  const std::string text =
      R"({"FGeometry":{"FAnchorGroup":{"FPoints":{"@Items":[)"
      R"({"FIsSlottedHole":true,"FHoleAngle":0,"Fx":1,"Fy":2,"@Type":"Elsewhere.TUnknownAnchor"},)"
      R"({"FIsSlottedHole":true,"FHoleAngle":0,"Fx":3,"Fy":4,"@Type":"CalcParameterForces.TCalcParameterProfil"},)"
      R"({"FIsSlottedHole":true,"FHoleAngle":0,"Fx":5,"Fy":6,"@Type":"CalcParameter.TCalcParameterPoint2D"}]}}},)"
      R"("FUnitSystem":"usMetric"})";
  TCalcParameterACI318_11 p;
  p.FromJson(text);
  const TCalcParameterDuebelPoint2DList& points = p.FGeometry.FAnchorGroup.FPoints;
  ASSERT_EQ(points.Count(), 3u);
  // Item i was written with Fx = 2i + 1 and Fy = 2i + 2, which gives 5 and 6 for i = 2. A skipped
  // or reordered item would show as a wrong pair.
  for (std::size_t i = 0; i < points.Count(); ++i) {
    SCOPED_TRACE(i);
    // typeid of the dereferenced item gives the class of the object itself. The third item names
    // the ancestor, which would not do as the item class here: the slotted-hole flag and the angle
    // have to survive.
    EXPECT_EQ(typeid(*points[i]), typeid(TCalcParameterAnchorPoint2D));
    // Angle 0 means the Y direction, where the 90 of the forces document means Z. The check also
    // needs FIsSlottedHole to have been read from the item.
    EXPECT_TRUE(points[i]->IsSlottedHoleDirY());
    EXPECT_EQ(points[i]->Fx, 2.0 * i + 1);
    EXPECT_EQ(points[i]->Fy, 2.0 * i + 2);
  }
}

// Keys that are absent keep their values (unknown keys are refused: see below).
TEST(TCalcParameterDocument, MissingKeysKeepValues) {
  TCalcParameterACI318_08 p;
  p.FUtilisationMax = 80;  // not in the text: stays
  p.FGeometry.FAnchorGroup.FPoints.NewPoint(1, 1);
  // Three depths of absence in one text: FMaterial is present but empty, FLoads and FMember hold
  // one key each, and FUtilisationMax and FAnchorGroup are missing altogether. An object that is
  // only partly given must not reset its other members.
  p.FromJson(R"({"FLoads":{"FOmega":3},"FMaterial":{},)"
             R"("FGeometry":{"FMember":{"FThickness":250}},"FUnitSystem":"usMetric"})");
  EXPECT_EQ(p.FLoads.Omega(), 3.0);
  // FOmega was given beside it, the shear type was not, so the default has to remain.
  EXPECT_EQ(p.FLoads.SeismicShearType(), catalogue::TACI_SeismicShearType::ssb);
  EXPECT_TRUE(p.FMaterial.FCracked);
  EXPECT_EQ(p.FMaterial.FCompressiveStrength.FValue, 2500.0);
  // A document older than the supplementary-reinforcement flag reads as Condition B in shear.
  EXPECT_FALSE(p.FMaterial.FSupplementaryReinforcementShear);
  EXPECT_EQ(p.FUtilisationMax, 80.0);
  EXPECT_EQ(p.FGeometry.FMember.FThickness, 250.0);
  EXPECT_EQ(p.FGeometry.FAnchorGroup.FPoints.Count(), 1u);  // the list is not in the text
}

// Every length, force and stress of the documents is in their unit system: a document without it is
// refused naming the key, never read in the default's millimetres and kilonewtons.
TEST(TCalcParameterDocument, AMissingUnitSystemIsRefusedAsMissing) {
  // One text holds a length without its unit system, the other holds nothing at all. Both have to
  // fail on the same key, so the check does not depend on a length being present.
  for (const char* text : {R"({"FGeometry":{"FMember":{"FThickness":10}}})", "{}"}) {
    SCOPED_TRACE(text);
    TCalcParameterForces forces;
    // A try block is used instead of EXPECT_THROW because the message matters as well as the
    // class. An exception of another class is not caught here and fails the test.
    try {
      forces.FromJson(text);
      ADD_FAILURE() << "read without a unit system";
    } catch (const persistence::xPers::EDocumentContentError& error) {
      // rfind with start position 0 can match only at the beginning, so the result 0 means that
      // the message starts with this text.
      EXPECT_EQ(std::string(error.what()).rfind("the key \"FUnitSystem\" is missing", 0), 0u) << error.what();
    }
  }
  TCalcParameterACI318_14 imperial;
  // The counterpart: the unit system alone makes a readable document, and everything else may be
  // absent.
  imperial.FromJson(R"({"FUnitSystem":"usImperial"})");
  EXPECT_EQ(imperial.FUnitSystem, catalogue::TUnitSystem::usImperial);
}

// Replaces the first occurrence only, so aFrom must be long enough to hit the intended place:
// "FThickness":200 names the member, since the plate has 15. A pattern that is not found fails the
// test, because the unchanged golden text would be a valid document and the case would prove
// nothing. EXPECT is used since ASSERT cannot stand in a function that returns a value.
std::string Replaced(std::string aText, const std::string& aFrom, const std::string& aTo) {
  const auto at = aText.find(aFrom);
  EXPECT_NE(at, std::string::npos) << aFrom;
  if (at != std::string::npos) aText.replace(at, aFrom.size(), aTo);
  return aText;
}

// aText with the object or array that follows "aKey": replaced by null.
std::string Nulled(std::string aText, const std::string& aKey) {
  // The quotes and the colon belong to the search text, so a longer key or a value that contains
  // the same letters does not match. The first such key in the text is taken.
  const std::string key = "\"" + aKey + "\":";
  const auto at = aText.find(key);
  EXPECT_NE(at, std::string::npos) << aKey;
  if (at == std::string::npos) return aText;
  const auto start = at + key.size();
  // Finds the end of the value by counting brackets. For {"Fx":0,"Fy":12.5} the first character
  // raises depth to 1 and the last brings it back to 0, leaving end just behind it. The body has
  // to run once before the test, as depth starts at 0. The value must begin with a bracket, and no
  // string inside it may contain one, since strings are not recognised.
  std::size_t end = start, depth = 0;
  do {
    if (aText[end] == '{' || aText[end] == '[') ++depth;
    if (aText[end] == '}' || aText[end] == ']') --depth;
    ++end;
  } while (depth > 0 && end < aText.size());
  return aText.replace(start, end - start, "null");
}

// A document is read as it stands, or refused with the key path: a value of the wrong kind, a misspelt
// or duplicated key, an unknown name, a number where a name belongs, a fraction for an integer or a
// number beyond the doubles would otherwise be read as a zero, a default or the first value.
TEST(TCalcParameterDocument, ContentThatCannotBeReadAsItStandsIsRefusedWithItsKeyPath) {
  // Message is only a part of the expected text. Where the wording matters it holds a whole
  // phrase, elsewhere just the quoted key path. Text is a std::string because it is built from the
  // golden document when the test runs.
  struct TCase {
    const char* Name;
    std::string Text;
    const char* Message;
  };
  // Each case puts one defect into a document that is otherwise read without complaint, so the
  // error can only come from that defect. The paths count items from 0: the 7 placed before the
  // plate corner is FPoints[0]. 1e400 lies beyond the largest double, about 1.8e308. 2^63 is one
  // more than a signed 64-bit integer holds and 2^64 one more than an unsigned one; for these two
  // the message is compared only up to the first digit.
  const TCase cases[] = {
      {"number as text", Replaced(cForcesDocument, R"("FEs":210000)", R"("FEs":"210000")"),
       R"(the key "FEs" holds "210000", which cannot be read)"},
      {"misspelt key", Replaced(cForcesDocument, R"("FEs":210000)", R"("FEss":210000)"),
       R"(the document holds the key "FEss", which CalcParameterForces.TCalcParameterForces does not know)"},
      {"misspelt nested key", Replaced(cForcesDocument, R"("FAngle":90)", R"("FAngel":90)"),
       R"("FProfile.FAngel")"},
      {"unknown name", Replaced(cForcesDocument, R"("maVorsteck")", R"("maVorstek")"),
       R"("FInstallationType")"},
      {"number for a name", Replaced(cForcesDocument, R"("maVorsteck")", "0.5"), R"("FInstallationType")"},
      {"flag as text", Replaced(cForcesDocument, R"("FRingspalt":true)", R"("FRingspalt":"true")"),
       R"("FGeometry.FAnchorGroup.FRingspalt")"},
      {"flag as null", Replaced(cForcesDocument, R"("FRingspalt":true)", R"("FRingspalt":null)"),
       R"("FGeometry.FAnchorGroup.FRingspalt")"},
      {"beyond the doubles", Replaced(cForcesDocument, R"("FThickness":200)", R"("FThickness":1e400)"),
       R"("FGeometry.FMember.FThickness")"},
      {"fraction for an integer", Replaced(cForcesDocument, R"("FP2":1)", R"("FP2":1.5)"),
       R"("FGeometry.FMember.FEdges[0].FP2")"},
      {"item of another kind",
       Replaced(cForcesDocument, R"("FAnchorPlate":{"FPoints":{"@Items":[)",
                R"("FAnchorPlate":{"FPoints":{"@Items":[7,)"),
       R"("FGeometry.FAnchorPlate.FPoints[0]")"},
      {"array element", Replaced(cForcesDocument, R"("BreakPointsTop":[1.5])", R"("BreakPointsTop":["x"])"),
       R"("FGeometry.FMember.FEdges[0].BreakPointsTop[0]")"},
      {"object of another kind",
       Replaced(cForcesDocument, R"("FLastangriffspunkt":{"Fx":0,"Fy":12.5})",
                R"("FLastangriffspunkt":12.5)"),
       R"("FGeometry.FAnchorPlate.FLastangriffspunkt")"},
      {"item class as a number",
       Replaced(cForcesDocument, R"({"Fx":-100,"Fy":-100,"@Type":"CalcParameter.TCalcParameterPoint2D"})",
                R"({"Fx":-100,"Fy":-100,"@Type":0})"),
       R"(the key "FGeometry.FAnchorPlate.FPoints[0].@Type" holds 0)"},
      {"item class as null",
       Replaced(cForcesDocument, R"({"Fx":-100,"Fy":-100,"@Type":"CalcParameter.TCalcParameterPoint2D"})",
                R"({"Fx":-100,"Fy":-100,"@Type":null})"),
       R"("FGeometry.FAnchorPlate.FPoints[0].@Type" holds null)"},
      {"item without a class",
       Replaced(cForcesDocument, R"({"Fx":-100,"Fy":-100,"@Type":"CalcParameter.TCalcParameterPoint2D"})",
                R"({"Fx":-100,"Fy":-100})"),
       R"(the key "FGeometry.FAnchorPlate.FPoints[0].@Type" is missing, which the program always writes)"},
      {"item class as an object",
       Replaced(cForcesDocument, R"({"Fx":-100,"Fy":-100,"@Type":"CalcParameter.TCalcParameterPoint2D"})",
                R"({"Fx":-100,"Fy":-100,"@Type":{}})"),
       R"("FGeometry.FAnchorPlate.FPoints[0].@Type" holds {})"},
      // The parameters hold finite numbers, objects in place and integers within 64 bits only: what
      // stood in place of null would be the class's default (a member corner at NaN designs at 0 %,
      // the default material, no edges) and the number beyond 64 bits was passed over as absent.
      {"null for a number",
       Replaced(cForcesDocument, R"({"Fx":-1000,"Fy":-1000,)", R"({"Fx":null,"Fy":-1000,)"),
       R"(the key "FGeometry.FMember.FPoints[0].Fx" holds null, which cannot be read)"},
      {"null for a number of an array",
       Replaced(cForcesDocument, R"("BreakPointsTop":[1.5])", R"("BreakPointsTop":[null])"),
       R"("FGeometry.FMember.FEdges[0].BreakPointsTop[0]" holds null)"},
      {"null for a list", Nulled(cForcesDocument, "FEdges"),
       R"(the key "FGeometry.FMember.FEdges" holds null)"},
      {"null for an object", Nulled(cForcesDocument, "FAnchorPlate"),
       R"(the key "FGeometry.FAnchorPlate" holds null)"},
      {"null for a point", Nulled(cForcesDocument, "FLastangriffspunkt"),
       R"(the key "FGeometry.FAnchorPlate.FLastangriffspunkt" holds null)"},
      {"2^63 for an integer", Replaced(cForcesDocument, R"("FP2":1)", R"("FP2":9223372036854775808)"),
       R"(the key "FGeometry.FMember.FEdges[0].FP2" holds 9)"},
      {"2^64 for an integer", Replaced(cForcesDocument, R"("FP2":1)", R"("FP2":18446744073709551616)"),
       R"(the key "FGeometry.FMember.FEdges[0].FP2" holds 1)"},
      {"duplicated key", Replaced(cForcesDocument, R"("FEs":210000)", R"("FEs":210000,"FEs":21000)"),
       R"(the document holds the key "FEs" twice)"},
      {"duplicated nested key", Replaced(cForcesDocument, R"("FP2":1)", R"("FP2":1,"FP2":0)"),
       R"(the document holds the key "FGeometry.FMember.FEdges[0].FP2" twice)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new object for each case, so nothing read before an earlier refusal can influence the next
    // one.
    TCalcParameterForces p;
    try {
      p.FromJson(c.Text);
      // Reached only if the document was accepted, which is the failure this test looks for.
      // Without this line such a case would pass unnoticed.
      ADD_FAILURE() << "read";
    } catch (const persistence::xPers::EDocumentContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
    }
  }
  // The ACI 318 strength is a quantity: a number for its unit is no unit (ordinal 0 would be psi).
  TCalcParameterACI318_14 aci;
  // These two check only the class of the error. The cases after them also compare the key path in
  // the message.
  EXPECT_THROW(aci.FromJson(Replaced(cFreshAci318_14, R"("FUnit":"su_psi")", R"("FUnit":0.5)")),
               persistence::xPers::EDocumentContentError);
  EXPECT_THROW(aci.FromJson(Replaced(cFreshAci318_14, R"("FValue":2500)", R"("FValue":"2500")")),
               persistence::xPers::EDocumentContentError);
  // The same rules one class further: the paths lead through FMaterial into the strength, down to
  // its FValue, so a quantity is treated like an ordinary object with keys of its own.
  const std::pair<std::string, const char*> aciCases[] = {
      {Nulled(cFreshAci318_14, "FMaterial"), R"(the key "FMaterial" holds null)"},
      {Nulled(cFreshAci318_14, "FCompressiveStrength"),
       R"(the key "FMaterial.FCompressiveStrength" holds null)"},
      {Replaced(cFreshAci318_14, R"("FValue":2500)", R"("FValue":null)"),
       R"(the key "FMaterial.FCompressiveStrength.FValue" holds null)"},
      {Replaced(cFreshAci318_14, R"("FOmega":2.5)", R"("FOmega":null)"),
       R"(the key "FLoads.FOmega" holds null)"},
  };
  for (const auto& [text, message] : aciCases) {
    SCOPED_TRACE(message);
    try {
      // One object serves all four texts. That is enough here because each text has to be refused,
      // and the check looks at the message and not at the values left behind.
      aci.FromJson(text);
      ADD_FAILURE() << "read";
    } catch (const persistence::xPers::EDocumentContentError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }
}

// Keys that are absent keep the values the object had, and the reader says which they were.
TEST(TCalcParameterDocument, AbsentKeysKeepTheirValuesAndAreListed) {
  TCalcParameterForces p;
  // 1 is neither the default 0 nor the 210000 of the golden text. If it is still there after
  // reading, the value was really kept and not reset or read.
  p.FEs = 1;
  std::vector<std::string> absent;
  // CalcDocumentFromJson is called directly because it takes the list that receives the absent
  // keys. Both replacements remove the comma along with the key, so the text stays valid JSON and
  // the missing keys are the only difference.
  ASSERT_TRUE(CalcDocumentFromJson(
      Replaced(Replaced(cForcesDocument, R"("FEs":210000,)", ""), R"("FP2":1,)", ""), p, &absent));
  EXPECT_EQ(p.FEs, 1);
  // Absent keys are named by their full path, with the index of the list item, and appear in the
  // order of the document: the top-level key first, then the one inside the edge.
  EXPECT_EQ(absent, (std::vector<std::string>{"FEs", "FGeometry.FMember.FEdges[0].FP2"}));
  // Emptied so that the last check speaks for the second read alone.
  absent.clear();
  ASSERT_TRUE(CalcDocumentFromJson(cForcesDocument, p, &absent));
  EXPECT_TRUE(absent.empty());
}

// Damaged text raises the persistence error (one root for the library entry), never crashes, and
// leaves the object as it was.
TEST(TCalcParameterDocument, DamagedTextRaisesThePersistenceError) {
  // Two kinds of damage: the first four texts are not valid JSON, while the last three are valid
  // but hold an array, a number or null where the document object belongs. Both kinds must end in
  // the same error class.
  for (const char* text : {"", "{", "not json", R"({"FLoads":{"FOmega":1,})", "[1,2]", "42", "null"}) {
    SCOPED_TRACE(text);
    TCalcParameterACI318_14 p;
    EXPECT_THROW(p.FromJson(text), persistence::xPers::EJsonParserError);
    // The fourth text contains a readable FOmega of 1 before the place where it breaks. The
    // unchanged fresh document shows that no value is taken over before the whole text has been
    // parsed.
    EXPECT_EQ(p.ToJson(), cFreshAci318_14);
  }
}

// Values of the wrong kind or out of range are not taken, and nothing crashes.
TEST(TCalcParameterDocument, ValuesOfTheWrongKindDoNotCrash) {
  // The texts put scalars, null and arrays where objects belong, and an object where a list
  // belongs. None of them holds a valid unit system: four lack it and the last gives a number.
  for (const char* text :
       {R"({"FLoads":5,"FMaterial":null,"FGeometry":[1]})",
        R"({"FLoads":{"FOmega":"abc","FLoadFactors":"lfNone"}})",
        R"({"FGeometry":{"FAnchorGroup":{"FPoints":{"@Items":[1,null,"x",[]]}}}})",
        R"({"FGeometry":{"FAnchorGroup":{"FPoints":{"@Items":{"Fx":1}}}}})",
        R"({"FUnitSystem":7,"FMaterial":{"FCompressiveStrength":{"FValue":1,"FUnit":"su_bogus"}}})"}) {
    SCOPED_TRACE(text);
    TCalcParameterACI318_14 p;
    // Both outcomes are accepted, a completed read or an error of the common root class. Only
    // another kind of exception, a crash or a changed value fails the test.
    try {
      p.FromJson(text);
    } catch (const foundation::EDovettaError&) {
    }
    // The second text offers lfNone beside an unreadable FOmega and the last one offers su_bogus
    // as a unit. In both cases the defaults must still stand afterwards.
    EXPECT_EQ(p.FLoads.FLoadFactors, catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2);
    EXPECT_EQ(p.FMaterial.FCompressiveStrength.FUnit, foundation::TStressUnit::su_psi);
  }
}

// The copy is compared as text with the golden document, so one comparison covers every written
// key, the nested lists and the arrays inside the edge.
TEST(TCalcParameterDocument, AssignCopiesAWholeDocumentDeeply) {
  TCalcParameterForces source;
  FillForcesDocument(source);
  TCalcParameterForces copy;
  copy.FGeometry.FAnchorGroup.FPoints.NewPoint(5, 5);  // replaced, not kept
  AssignDescribed(copy, source);
  EXPECT_EQ(copy.ToJson(), cForcesDocument);
  // The source is changed at two of its deepest places, the points of the inner outline list and
  // the rows of the edge's matrix. If the copy shared either with the source, its text would
  // change too.
  source.FProfile.FOutlineList[0]->Clear();
  source.FGeometry.FMember.FEdges[0]->BreakMatrix.clear();
  EXPECT_EQ(copy.ToJson(), cForcesDocument);

  // Assigning clears the target's lists before or while it fills them, as the replaced point above
  // shows. Onto itself that must not empty the source.
  AssignDescribed(copy, copy);  // onto itself: unchanged
  EXPECT_EQ(copy.ToJson(), cForcesDocument);

  TCalcParameterACI318_14 aci;
  // The two classes share only the common ancestor, so neither object can take the other's fields.
  EXPECT_THROW(AssignDescribed(aci, copy), EInvalidCast);
  TCustomCalcParameter& common = aci;  // the object's own class decides, not the reference's
  EXPECT_THROW(AssignDescribed(common, copy), EInvalidCast);
  // Checked after both refusals: the class has to be compared before the first field is copied, or
  // the common keys would already have been overwritten.
  EXPECT_EQ(aci.ToJson(), cFreshAci318_14);
}

TEST(TCalcParameterDocument, AssignCopiesOwnedObjectsWithTheirClass) {
  TAssignProbe source;
  // The derived class and the values true and 90 are chosen so that a copy reduced to the base
  // point would lose something visible.
  source.FOwned = std::make_unique<TCalcParameterAnchorPoint2D>(1, 2, true, 90);
  TAssignProbe target;
  target.FSpare = std::make_unique<TCalcParameterPoint2D>(3, 4);
  AssignDescribed(target, source);
  ASSERT_NE(target.FOwned, nullptr);
  // Different addresses show that the object was duplicated. With the same address, two unique_ptr
  // members would own one object and delete it twice.
  EXPECT_NE(target.FOwned.get(), source.FOwned.get());
  // Asserted because the next line casts without a check. If the class were wrong, that cast would
  // be undefined behaviour.
  ASSERT_EQ(typeid(*target.FOwned), typeid(TCalcParameterAnchorPoint2D));
  EXPECT_TRUE(static_cast<TCalcParameterAnchorPoint2D&>(*target.FOwned).IsSlottedHoleDirZ());
  EXPECT_EQ(target.FSpare, nullptr);  // the source holds none
}

// Every class is known under the qualified name the documents carry in "@Type", and a library can
// create it from that name alone.
TEST(TCalcParameterDocument, ClassesAreRegisteredUnderTheirQualifiedNames) {
  // The names are part of the stored documents, so a renamed C++ class still has to keep its entry
  // here. std::type_info cannot be copied, which is why the table holds pointers; the objects live
  // as long as the program.
  const std::pair<const char*, const std::type_info*> cases[] = {
      {"CalcParameter.TCalcParameterPoint2D", &typeid(TCalcParameterPoint2D)},
      {"CalcParameter.TCalcParameterAnchorPoint2D", &typeid(TCalcParameterAnchorPoint2D)},
      {"CalcParameter.TCalcParameterPoint2DList", &typeid(TCalcParameterPoint2DList)},
      {"CalcParameter.TCalcParameterPoint2DPolyList", &typeid(TCalcParameterPoint2DPolyList)},
      {"CalcParameter.TCalcParameterDuebelPoint2DList", &typeid(TCalcParameterDuebelPoint2DList)},
      {"CalcParameter.TCalcEdge", &typeid(TCalcEdge)},
      {"CalcParameter.TCalcEdgeList", &typeid(TCalcEdgeList)},
      {"CalcParameter.TCalcParameterMember", &typeid(TCalcParameterMember)},
      {"CalcParameter.TCalcParameterAnchorGroup", &typeid(TCalcParameterAnchorGroup)},
      {"CalcParameter.TCalcParameterAnchorPlate", &typeid(TCalcParameterAnchorPlate)},
      {"CalcParameter.TCalcParameterGeometry", &typeid(TCalcParameterGeometry)},
      {"CalcParameter.TCalcParameterReinforcement", &typeid(TCalcParameterReinforcement)},
      {"CalcParameter.TCalcParameterInstallationsbedingung", &typeid(TCalcParameterInstallationsbedingung)},
      {"CalcParameter.TCustomCalcParameterBelastung", &typeid(TCustomCalcParameterBelastung)},
      {"CalcParameter.TCustomCalcParameter", &typeid(TCustomCalcParameter)},
      {"CalcParameterForces.TCalcParameterProfil", &typeid(TCalcParameterProfil)},
      {"CalcParameterForces.TCalcParameterForces", &typeid(TCalcParameterForces)},
      {"CalcParameterACI318.TCalcParameterLoads", &typeid(TCalcParameterLoads)},
      {"CalcParameterACI318.TCalcParameterMaterial", &typeid(TCalcParameterMaterial)},
      {"CalcParameterACI318.TCalcParameterProofs", &typeid(TCalcParameterProofs)},
      {"CalcParameterACI318.TCustomCalcParameterACI318", &typeid(TCustomCalcParameterACI318)},
      {"CalcParameterACI318.TCalcParameterACI318_08", &typeid(TCalcParameterACI318_08)},
      {"CalcParameterACI318.TCalcParameterACI318_11", &typeid(TCalcParameterACI318_11)},
      {"CalcParameterACI318.TCalcParameterACI318_14", &typeid(TCalcParameterACI318_14)},
      {"CalcParameterBetonEC.TCalcParameterSeismic", &typeid(TCalcParameterSeismic)},
      {"CalcParameterBetonEC.TCalcParameterFire", &typeid(TCalcParameterFire)},
      {"CalcParameterBetonEC.TCalcParameterFatique", &typeid(TCalcParameterFatique)},
      {"CalcParameterBetonEC.TCalcParameterBelastung", &typeid(TCalcParameterBelastung)},
      {"CalcParameterBetonEC.TCalcParameterConcrete", &typeid(TCalcParameterConcrete)},
      {"CalcParameterBetonEC.TCalcParameterBetonEC", &typeid(TCalcParameterBetonEC)},
      {"CalcParameterTR029.TCalcParameterTR029", &typeid(TCalcParameterTR029)},
  };
  for (const auto& [name, type] : cases) {
    SCOPED_TRACE(name);
    const persistence::TClassInfo* info = persistence::FindClass(name);
    // The lines below dereference info, so the test stops at the first unknown name. The trace
    // tells which one it was.
    ASSERT_NE(info, nullptr);
    // std::type_index makes the type comparable by value. This catches two classes registered
    // under each other's names, which finding the name alone would not.
    EXPECT_EQ(info->CppType(), std::type_index(*type));
    EXPECT_EQ(info->QualifiedName(), name);
    ASSERT_TRUE(info->CanCreate());
    // What Create returns belongs to the caller and goes back through Destroy of the same class
    // info. The pair shows that both work without the C++ type being named at this place.
    info->Destroy(info->Create());
  }
}

// TCustomCalcParameter and TCustomCalcParameterACI318 are in the name table above but have no line
// here; their fields are covered by the classes derived from them, such as TCalcParameterForces
// and TCalcParameterACI318_14. A new parameter class needs a line of its own in both places.
TEST(TCalcParameterDocument, EveryDescribedFieldRoundTrips) {
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterPoint2D>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterAnchorPoint2D>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterPoint2DList>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterPoint2DPolyList>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterDuebelPoint2DList>();
  test_support::ExpectEveryFieldRoundTrips<TCalcEdge>();
  test_support::ExpectEveryFieldRoundTrips<TCalcEdgeList>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterMember>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterAnchorGroup>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterAnchorPlate>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterGeometry>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterReinforcement>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterInstallationsbedingung>();
  test_support::ExpectEveryFieldRoundTrips<TCustomCalcParameterBelastung>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterProfil>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterForces>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterLoads>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterMaterial>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterProofs>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterACI318_08>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterACI318_11>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterACI318_14>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterSeismic>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterFire>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterFatique>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterBelastung>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterConcrete>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterBetonEC>();
  test_support::ExpectEveryFieldRoundTrips<TCalcParameterTR029>();
}

// Only parts of the text are compared, chosen where one object ends and the next key begins. This
// fixes the order across the objects without repeating the whole document. The text is added to
// each failure message, since a failed search alone would not show what was written.
TEST(TCalcParameterDocument, EuropeanParametersKeepTheirKeyOrder) {
  const TCalcParameterTR029 fresh;
  const std::string text = fresh.ToJson();
  EXPECT_TRUE(
      text.starts_with(R"({"FShortTimeTemperature":0,"FLongTimeTemperature":0,"FBelastung":{"FSeismic":)"))
      << text;
  // The fragment runs from the last member of FBelastung into FInst, so no key may be inserted
  // between the two.
  EXPECT_NE(
      text.find(R"("FFatique":{"FDynamicType":"dtschwellend","FIsFatique":false},"FBemessungslasten":false},)"
                R"("FInst":{"FBohrlochType":"bltTrocken")"),
      std::string::npos)
      << text;
  // FConcrete is followed directly by FGeometry, the first of the common keys. This shows that the
  // class's own keys end here, as in the ACI 318 and forces documents.
  EXPECT_NE(
      text.find(R"("FConcrete":{"FEs":0,"FEcm":0,"FTyp":"btGerissen","FFestigkeitsklasse":"msc_Custom",)"
                R"("FWuerfelZylinderGroesse":"wzt200_200_200","FFck":0,"FFck_cube":0},"FGeometry":)"),
      std::string::npos)
      << text;
}

}  // namespace
}  // namespace core
