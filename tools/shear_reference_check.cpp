/*
 * Designs positions with the program's own libraries and holds the edge and pry-out proofs of the
 * engine's result document to the same proofs formed by the ACI 318 reference.
 * RunShearReferenceCommand turns the arguments into options, RunShearReferenceCheck generates or
 * loads the positions, and one TChecker designs them and compares. Check works on the project its
 * design run has open, so the geometry and the product data are read after the design and before
 * the next position is opened. Judge sorts a comparison into held, explained by a named reading,
 * or fault; the text it stores as the group is also the key the outcome counts it under.
 */
#include "tools/shear_reference_check.h"

#include <rapidjson/document.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "catalogue/duebel_aci318.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/anchor_result_converter.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "core/calc/calc_duebel_aci318.h"
#include "core/calc/calc_duebel_converter.h"
#include "core/calc/calc_parameter_aci318.h"
#include "tools/shear_reference.h"
#include "tools/shear_reference_positions.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using TValue = rapidjson::Value;

// Above the reference by more than this the engine needs a named reading.
constexpr double cAboveBound = 1.10;

// Mixes both halves of the run's seed and of the index, so that neighbouring indices give
// unrelated position seeds while the same pair gives the same one again. The result is the number
// printed with a position and accepted by --position.
std::uint64_t PositionSeed(std::uint64_t aSeed, std::size_t aIndex) {
  std::seed_seq sequence{static_cast<std::uint32_t>(aSeed), static_cast<std::uint32_t>(aSeed >> 32),
                         static_cast<std::uint32_t>(aIndex), static_cast<std::uint32_t>(aIndex >> 32), 17u};
  std::array<std::uint32_t, 2> out{};
  sequence.generate(out.begin(), out.end());
  // The first generated word becomes the upper half of the 64 bits, the second the lower half.
  return (static_cast<std::uint64_t>(out[0]) << 32) | out[1];
}

// Falls back to aDefault when aObject is no object, the key is absent, or its value is not a
// number, a JSON null included. The object test comes first because HasMember and operator[] may
// only be used on an object.
double NumberOr(const TValue& aObject, const char* aKey, double aDefault) {
  if (!aObject.IsObject() || !aObject.HasMember(aKey) || !aObject[aKey].IsNumber()) return aDefault;
  return aObject[aKey].GetDouble();
}

// As NumberOr, with the empty string as the fallback, so the substring tests on a missing kind or
// anchor list simply find nothing.
std::string StringOr(const TValue& aObject, const char* aKey) {
  if (!aObject.IsObject() || !aObject.HasMember(aKey) || !aObject[aKey].IsString()) return {};
  return aObject[aKey].GetString();
}

bool Contains(const std::string& aText, const char* aPart) {
  return aText.find(aPart) != std::string::npos;
}

// ---- The engine's proofs, read from the result document ----------------------------------------------

struct TEngineProof {
  std::string Kind;  // the kind's name
  // Set from parts of the kind's name. Group is true for pry-out groups only; an edge proof on
  // several anchors leaves it false.
  bool Edge = false, Pryout = false, Group = false, Adhesive = false;
  // -1 where the document names no edge; such a proof matches no edge's index in CheckResult.
  int EdgeIndex = -1;
  // Utilisation in percent; infinite where the document holds null.
  double Eta = 0;
  // Borrowed from the parsed result document, which has to outlive the proof. ReadProofs sets it
  // before a proof is stored, and Number relies on it not being null.
  const TValue* Value = nullptr;
  double Number(const char* aKey, double aDefault = 0) const { return NumberOr(*Value, aKey, aDefault); }
};

// Appends to aProofs without clearing it, so that CheckResult can gather the proofs of two lists
// in one vector. A value that is no list adds nothing.
void ReadProofs(const TValue& aList, std::vector<TEngineProof>& aProofs) {
  if (!aList.IsObject() || !aList.HasMember("@Items")) return;
  for (const TValue& item : aList["@Items"].GetArray()) {
    // Entries not marked as carried out are passed over; their values must not become the engine's
    // governing utilisation.
    if (!item.HasMember("FNachweisGefuehrt") || !item["FNachweisGefuehrt"].IsBool() ||
        !item["FNachweisGefuehrt"].GetBool())
      continue;
    TEngineProof proof;
    proof.Kind = StringOr(item, "FNachweisKind");
    proof.Edge = Contains(proof.Kind, "ConcreteEdge") || Contains(proof.Kind, "EdgeFailure");
    proof.Pryout = Contains(proof.Kind, "Pryout");
    proof.Group = Contains(proof.Kind, "PryoutGroup");
    proof.Adhesive = Contains(proof.Kind, "Adhesive");
    proof.EdgeIndex = static_cast<int>(NumberOr(item, "FEdgeIndex", -1));
    // JSON has no infinity, so a null utilisation is read as one: the proof then governs over all
    // finite ones. An absent value counts as 0 instead.
    proof.Eta = item.HasMember("FEta") && item["FEta"].IsNull() ? INFINITY : NumberOr(item, "FEta", 0);
    proof.Value = &item;
    // Proofs of other kinds are dropped here, so the rest of the comparison only has to tell edge
    // from pry-out.
    if (proof.Edge || proof.Pryout) aProofs.push_back(proof);
  }
}

// A bonded anchor's N_cp is min(N_cb, N_a) (17.5.3.1); the reference forms the breakout part only, so
// the engine's proof may stand above it by N_cb / N_cp where bond governs.
double BondRatio(const TEngineProof& aProof) {
  if (!aProof.Adhesive) return 1;
  // A group proof and the proof of one anchor keep the strengths under different keys, so the pair
  // is chosen by Group.
  const double ncp = aProof.Number(aProof.Group ? "FN_cpg" : "FN_cp"),
               ncb = aProof.Number(aProof.Group ? "FN_cbg" : "FN_cb");
  // With N_cb 30 and N_cp 20 the ratio is 1.5, and the engine may stand at 1.10 x 1.5 = 1.65 times
  // the reference. Missing strengths read as 0 and give 1, which allows nothing extra.
  return ncp > 0 && ncb > ncp ? ncb / ncp : 1;
}

// Returned as a reading by ComparePryout; the whole text is the key in the outcome's Readings, so
// rewording it starts a new group in the summary.
const char* const cBondGoverns =
    "pry-out: bond governs N_cp = min(N_cb, N_a) of a bonded anchor, where the reference forms the breakout "
    "(17.5.3.1, pry-out; within N_cb / N_cp)";

// An anchor slotted towards an edge slides there: the engine proves the shares of that edge from the first
// row that holds the shear towards it, as though the sliding anchors were gone, where the code's sets let
// the front row of the shear along the edge stand in front of it. Taken within the reference formed
// without those anchors.
const char* const cSlidingFrontRow =
    "edge: a slot towards the edge, the shares proved from the first row that holds the shear towards it "
    "(R17.5.2.1 without the anchors that slide; within that reference)";

// The engine combines the part towards the edge and the part along it by the elliptic rule on one row
// whose cones overlap, where the code's sets prove them on bodies the reference keeps apart: within the
// elliptic combination of the reference's two governing parts.
const char* const cRowCombined =
    "edge: the parts towards and along the edge combined on one row of overlapping cones (17.5.2.1(c), "
    "elliptic; within the combination of the reference's two parts)";

// A share below a quarter of the mean joins the engine's pry-out group by its share, so that a first lbf
// moves the proof by about what it adds: between the code's group and that of the anchors with a full
// share, under the whole shear.
const char* const cJoiningShare =
    "pry-out: a small share joins the group by its share (17.5.3.1(b); within 1.21 x the group of the "
    "anchors with a quarter of the mean shear or more, under the whole shear)";

// Whether aAnchor's slot runs across aEdge, so that it slides towards it.
bool SlidesTowards(const TReferenceAnchor& aAnchor, const TReferenceEdge& aEdge) {
  const double dx = aEdge.EndX - aEdge.StartX, dy = aEdge.EndY - aEdge.StartY;
  const double length = std::hypot(dx, dy);
  // Written as a negated comparison so that a length that is not a number is turned away along
  // with zero, before the divisions below.
  if (!(length > 0)) return false;
  // For an edge from (0, 0) to (0, 10) dy / length is 1, so a slot along x runs straight at it.
  // The limit of 0.999 admits a deviation of about 2.6 degrees; an edge at 45 degrees gives 0.707
  // and counts for neither slot direction.
  if (aAnchor.Slot == TReferenceSlot::rsAlongX) return std::fabs(dy / length) > 0.999;
  if (aAnchor.Slot == TReferenceSlot::rsAlongY) return std::fabs(dx / length) > 0.999;
  return false;
}

// ---- The reference's inputs: the member and the anchors from the parameters the design run builds -----

struct TGeometry {
  TReferenceMember Member;
  // Numbered from 1 in the order of the parameters' points; shares and the engine's anchor lists
  // are matched by these numbers, not by place in the vector.
  std::vector<TReferenceAnchor> Anchors;
  bool Metric = false;
  bool Cracked = true;
  bool SeismicCF = false;
  int Edition = 14;
  double LoadX = 0, LoadY = 0;  // where the load acts on the plate
  // Filled by GeometryOf except for the edition, which Check sets from the design's outcome before
  // the reference values are formed.
  TReferenceConditions Conditions;
  // For the bonded anchor's data of the condition.
  double LongTermTemperature = 0, ShortTermTemperature = 0;
  catalogue::TACI_ConcreteCondition ConcreteCondition = catalogue::TACI_ConcreteCondition::ccDry;
  catalogue::TACI_Inspection Inspection = catalogue::TACI_Inspection::inContinuous;
};

// Runs the converter on the position to fill the calculation's parameters and copies from them
// what the reference needs. The reference so shares the engine's inputs, while its shares and
// proofs are computed separately.
TGeometry GeometryOf(const core::TAnchorPosition& aPosition) {
  core::TCalcParameterACI318_14 parameters;
  core::TAnchorResultConverter(aPosition).Convert_ACI318(&parameters);
  TGeometry geometry;
  const core::TCalcParameterMember& member = parameters.FGeometry.FMember;
  geometry.Member.Thickness = member.FThickness;
  for (std::size_t i = 0; i < member.FEdges.Count(); ++i) {
    const core::TCalcEdge& edge = *member.FEdges[i];
    // Infinite edges have no ends to prove against. The index i still counts them, so that the
    // stored Index stays the place in the full edge list, which the engine's FEdgeIndex is
    // compared with.
    if (edge.FIsInfinite) continue;
    const foundation::TPoint2D start = member.EdgeStart(edge), end = member.EdgeEnd(edge);
    geometry.Member.Edges.push_back({static_cast<int>(i), start.x, start.y, end.x, end.y,
                                     member.FEdges.EdgeIsInfinitLeft(i),
                                     member.FEdges.EdgeIsInfinitRight(i)});
  }
  const foundation::TDblRect rect = member.GetMemberRect(0);
  geometry.Member.Left = rect.Left, geometry.Member.Right = rect.Right;
  geometry.Member.Bottom = rect.Bottom, geometry.Member.Top = rect.Top;
  int number = 1;
  for (const auto& point : parameters.FGeometry.FAnchorGroup.FPoints) {
    TReferenceAnchor anchor{number++, point->Fx, point->Fy, TReferenceSlot::rsNone};
    // The remainder folds the hole's angle into -90 to 90 degrees, as a slot turned by 180 degrees
    // is the same slot. An angle of 170 becomes -10 and counts as along x; 100 becomes -80 and
    // counts as along y; exactly 45 goes to y.
    if (point->FIsSlottedHole)
      anchor.Slot = std::fabs(std::remainder(point->FHoleAngle, 180)) < 45 ? TReferenceSlot::rsAlongX
                                                                           : TReferenceSlot::rsAlongY;
    geometry.Anchors.push_back(anchor);
  }
  geometry.Metric = parameters.FUnitSystem == catalogue::TUnitSystem::usMetric;
  geometry.Cracked = parameters.FMaterial.FCracked;
  const auto category = parameters.FLoads.FACI_SeismicCategory;
  // Anything other than category A or B is taken as C to F.
  geometry.SeismicCF =
      category != catalogue::TACI_SeismicCategory::scA && category != catalogue::TACI_SeismicCategory::scB;
  geometry.LoadX = parameters.FGeometry.FAnchorPlate.FLastangriffspunkt.Fx;
  geometry.LoadY = parameters.FGeometry.FAnchorPlate.FLastangriffspunkt.Fy;
  TReferenceConditions& conditions = geometry.Conditions;
  const core::TCalcParameterMaterial& material = parameters.FMaterial;
  conditions.Metric = geometry.Metric;
  conditions.Cracked = material.FCracked;
  conditions.EdgeBar = material.FReinforcementShear;
  // Stirrups count only together with the edge bar; without it the flag stays false whatever the
  // material says.
  conditions.EdgeStirrups = material.FReinforcementShear && material.FReinforcementShearStirrups;
  conditions.SplittingReinforcement = material.FReinforcementSplitting;
  conditions.ConditionA = material.FSupplementaryReinforcementShear;
  conditions.AppendixC =
      parameters.FLoads.FLoadFactors == catalogue::TAmerica_LoadFactors::lfACI318_Appendix_C;
  conditions.SeismicCF = geometry.SeismicCF;
  conditions.LegacySeismicShear =
      parameters.FLoads.FSeismicShearType == catalogue::TACI_SeismicShearType::ssLegacy;
  // Asked for in psi in both unit systems, because FcPsi is defined in psi; the other lengths and
  // forces stay in the calculation's units.
  conditions.FcPsi = material.FCompressiveStrength.GetValueIn(foundation::TStressUnit::su_psi);
  conditions.Thickness = member.FThickness;
  geometry.LongTermTemperature = parameters.FLongTimeTemperature;
  geometry.ShortTermTemperature = parameters.FShortTimeTemperature;
  geometry.ConcreteCondition = material.FConcreteCondition;
  geometry.Inspection = material.FInspection;
  return geometry;
}

// ---- One comparison --------------------------------------------------------------------------------

struct TComparison {
  std::string What;  // "edge 0", "pry-out"
  // Both in percent. Engine stays 0 where no engine proof was found for the edge.
  double Engine = 0, Reference = 0;
  std::string Group;  // the disagreement's group, or the reading that explains it
  // At most one of the two is set. With both false the engine is neither below the reference nor
  // more than 10 % above it.
  bool Fault = false, Reading = false;
  std::string Detail;
};

std::string Percent(double aValue) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(1) << aValue << " %";
  return text.str();
}

std::string Values(const TReferenceProof& aProof) {
  std::ostringstream text;
  text << "V " << aProof.Demand << ", c_a1 " << aProof.Ca1 << ", A_Vc " << aProof.Avc << ", A_Vc0 "
       << aProof.Avc0 << ", psi_ec " << aProof.PsiEcV << ", psi_ed " << aProof.PsiEdV << ", psi_h "
       << aProof.PsiHV << ", V_b " << aProof.Vb << ", strength " << aProof.Strength;
  return text.str();
}

std::string EngineValues(const TEngineProof& aProof) {
  std::ostringstream text;
  // Printing from key + 1 drops the leading F, so FV_ua appears as V_ua. A value the proof does
  // not have is printed as 0.
  for (const char* key : {"FV_ua", "FAlpha_V", "Fc_a1", "Fc_a2", "FA_Vc", "FA_Vc0", "FPsi_ecV", "FeV",
                          "FPsi_edV", "FPsi_hV", "FV_b", "FV_cb", "FPhi", "FCapacity", "Fd", "Fh_ef", "Ff_c"})
    text << key + 1 << " " << aProof.Number(key) << ", ";
  return text.str();
}

std::string Anchors(const std::vector<int>& aNumbers) {
  std::string text;
  for (int number : aNumbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

// Why the engine's edge proof is below the reference, as far as its own values tell.
std::string EdgeBelowGroup(const TEngineProof& aEngine, const TReferenceEdgeResult& aReference) {
  // The angle is in radians from the normal of the edge, so the cosine gives the part towards it:
  // a V_ua of 1000 at 60 degrees leaves 500. The tests below run in order and the first that fits
  // names the group, so moving one changes how disagreements are counted.
  const double alpha = aEngine.Number("FAlpha_V");
  const double towards = aEngine.Number("FV_ua") * std::cos(alpha);
  // The part with the higher utilisation; on a tie the perpendicular one.
  const TReferenceProof& governing = aReference.Perpendicular.Eta >= aReference.Parallel.Eta
                                         ? aReference.Perpendicular
                                         : aReference.Parallel;
  // The reference's Case text decides here and in the next test. If ReferenceEdge words its cases
  // differently, these disagreements fall through to the later groups without any error.
  if (governing.Case.find("row behind") != std::string::npos)
    return "edge below: a row behind on its own breakout body under the shares of itself and the rows in "
           "front, e'_V to its own anchors' centroid (R17.5.2.1, second case)";
  if (governing.Case.find("front row") != std::string::npos &&
      aEngine.Number("Fc_a1") > governing.Ca1 * (1 + 1e-6) + 1e-9)
    return "edge below: the front row the geometry forms, loaded or not, with the shares moved onto it "
           "(directly behind a front anchor, or from a row closer than c_a1; R17.5.2.1), nearer the edge "
           "than the "
           "engine's";
  // Reached when the engine covers the larger part but not the two together: parts of 60 % and 80
  // % can combine to 100 %, and an engine at 85 % holds both parts and is still below.
  if (aReference.Combined > std::max(aReference.Perpendicular.Eta, aReference.Parallel.Eta) * (1 + 1e-6) &&
      aEngine.Eta >= std::max(aReference.Perpendicular.Eta, aReference.Parallel.Eta) * (1 - 1e-6))
    return "edge below: the elliptic combination of a part towards the edge with the part along it whose "
           "cones overlap its own, under the plate's shares at once (the engine's proofs hold each part)";
  if (aEngine.Number("Fc_a1") > std::max(aReference.Perpendicular.Ca1, aReference.Parallel.Ca1) + 1e-6)
    return "edge below: the engine's c_a1 above the anchors' distance to the edge (17.5.2.4 limits c_a1 in a "
           "narrow "
           "member, never raises it)";
  // The perpendicular tests need a utilisation above 0; otherwise that proof has no anchors and
  // its values are only defaults.
  if (aReference.Perpendicular.Eta > 0 && towards < aReference.Perpendicular.Demand * (1 - 1e-6))
    return "edge below: the engine's share towards the edge is smaller than the sum of the shares towards it "
           "(a share away netted against one towards it, 17.5.2.1(a)/(b) with 17.5.2.5)";
  // The tolerance grows with the engine's eccentricity, so that rounding in a large e'_V is not
  // taken for a difference while a value near 0 still has an absolute margin.
  if (aReference.Perpendicular.Eta > 0 &&
      std::fabs(aEngine.Number("FeV") - aReference.Perpendicular.EccentricityV) >
          1e-6 * (1 + aEngine.Number("FeV")))
    return "edge below: the engine's e'_V not that of the shares towards the edge (17.5.2.5; an inclined "
           "load's "
           "eccentricity, anchors not loaded towards the edge)";
  // List and number are both wrapped in separators so that only whole numbers match: \"1, 12\"
  // becomes \", 1, 12,\", which holds \", 12,\" but not \", 2,\". The Case test comes first
  // because front() needs an anchor in the list.
  if (aReference.Perpendicular.Case == "anchor alone" &&
      !Contains(", " + StringOr(*aEngine.Value, "FMassgebendeDuebel") + ",",
                (", " + std::to_string(aReference.Perpendicular.Anchors.front()) + ",").c_str()))
    return "edge below: an anchor loaded towards the edge, proved alone (17.5.2.1(a)), above the engine's "
           "proof, "
           "which does not take it";
  // A last hint before the catch-all: the parallel part counts as the cause when it exceeds half
  // the perpendicular one.
  if (aReference.Parallel.Eta > 0.5 * aReference.Perpendicular.Eta)
    return "edge below: the parallel part (17.5.2.1(c) per sign along the edge, elliptic with the "
           "perpendicular)";
  return "edge below: other";
}

// aOwnTowards, aOwnAlong: the sums of the plate's shares towards the edge and of the magnitudes of those
// along it of the engine proof's own anchors.
std::string EdgeAboveGroup(const TEngineProof& aEngine, const TReferenceEdgeResult& aReference,
                           double aOwnTowards, double aOwnAlong) {
  const TReferenceProof& perpendicular = aReference.Perpendicular;
  const double alpha = aEngine.Number("FAlpha_V");
  // Both components are checked, each against the plate's own shares of the same anchors; the
  // margin of 1e-3 keeps small differences between the two plate solutions from being read as
  // moved shares.
  if (aEngine.Number("FV_ua") * std::cos(alpha) > aOwnTowards * (1 + 1e-3) + 1e-9 ||
      aEngine.Number("FV_ua") * std::fabs(std::sin(alpha)) > aOwnAlong * (1 + 1e-3) + 1e-9)
    return "edge above: the engine's proof carries shares the code does not move onto its anchors (the "
           "shares behind moved onto the front row, R17.5.2.1)";
  // Only a truly inclined shear qualifies. The bounds leave out 0 and 90 degrees, where one of the
  // two parts vanishes.
  if (alpha > 0 && alpha < std::numbers::pi / 2 - 1e-9 && aEngine.Number("FPsi_edV", 1) < 1 &&
      aReference.Parallel.Eta > perpendicular.Eta)
    return "edge above: psi_ed,V of the perpendicular proof on the parallel part of an inclined shear "
           "(17.5.2.1(c))";
  // The engine's count is compared with the number of anchors in the reference's perpendicular
  // proof, so the Eta test is needed first: without a perpendicular part that list is empty and
  // any count would exceed it.
  if (perpendicular.Eta > 0 && aEngine.Number("fn", 0) > static_cast<double>(perpendicular.Anchors.size()))
    return "edge above: anchors not loaded towards the edge in the engine's proof (A_Vc, V_cbg of "
           "17.5.2.1(b), "
           "17.5.2.5)";
  if (perpendicular.Eta > 0 && aEngine.Number("FeV") > perpendicular.EccentricityV + 1e-6)
    return "edge above: e'_V larger than that of the shares towards the edge (17.5.2.5)";
  if (perpendicular.Eta > 0 && aEngine.Number("Fc_a1") < perpendicular.Ca1 - 1e-6)
    return "edge above: a smaller c_a1 than the loaded anchors' (an anchor not loaded towards the edge forms "
           "the row)";
  return "edge above: other";
}

// The anchor numbers of a list such as "1, 2, 4".
std::vector<int> AnchorNumbers(const std::string& aList) {
  std::vector<int> numbers;
  for (const char* at = aList.c_str(); *at != 0;) {
    int number = 0;
    // Characters that start no number make from_chars fail without moving, so the loop steps over
    // them singly: in \"1, 2\" the comma and the blank are skipped one after the other and 2 is
    // read next. An empty list gives an empty vector.
    const auto [end, error] = std::from_chars(at, aList.c_str() + aList.size(), number);
    if (error == std::errc())
      numbers.push_back(number), at = end;
    else
      ++at;
  }
  return numbers;
}

// What differs where the engine's governing pry-out and the reference's part, in the reference's readings
// of 17.5.3.1 with 17.4.2.4: the demand Σ|V_i|, e'_N about the centroid of every anchor of the cone group.
std::string PryoutGroup(const TEngineProof& aEngine, const TReferencePryoutResult& aReference, bool aBelow,
                        double aKcp) {
  // On a tie the group is taken as governing, the same choice ComparePryout makes for its detail
  // text; the two have to agree or text and group would describe different proofs.
  const TReferencePryoutProof& governing =
      aReference.Group.Eta >= aReference.Alone.Eta ? aReference.Group : aReference.Alone;
  // Both lists are sorted because they are compared for equality and handed to std::includes,
  // which requires sorted ranges. The reference's list is copied so that its own order stays as it
  // is.
  std::vector<int> engineAnchors = AnchorNumbers(StringOr(*aEngine.Value, "FMassgebendeDuebel"));
  std::vector<int> referenceAnchors = governing.Anchors;
  std::sort(engineAnchors.begin(), engineAnchors.end());
  std::sort(referenceAnchors.begin(), referenceAnchors.end());
  const double demand = aEngine.Number("FV_ua"), psi = aEngine.Number("FPsi_ecN", 1),
               area = aEngine.Number("FA_Nc"), hef = aEngine.Number("Fh_ef");
  // The same anchors with another h'_ef: 17.4.2.3 (D.5.2.3) takes the greater of c_a,max/1.5 and s/3,
  // s the maximum spacing within the group, the longest side of the group's outline below 3 h_ef.
  if (engineAnchors == referenceAnchors &&
      std::fabs(hef - governing.HefReduced) > 1e-6 * governing.HefReduced)
    return std::string("pry-out ") + (aBelow ? "below" : "above") +
           ": the engine's h'_ef (17.4.2.3, D.5.2.3) not the reference's (s/3 with s the longest side of "
           "the group's outline below 3 h_ef, c_a,max/1.5)";
  // The tests go from the particular to the general. The one for other anchors near the end
  // catches every remaining difference in the sets, so a more specific test on the sets has to
  // stand before it.
  if (aBelow) {
    // True for a strict superset only: engine anchors 1, 2, 4 against 1, 2 fit, while 1, 3, 4 do
    // not.
    if (governing.Case == "group" &&
        std::includes(engineAnchors.begin(), engineAnchors.end(), referenceAnchors.begin(),
                      referenceAnchors.end()) &&
        engineAnchors.size() > referenceAnchors.size())
      return "pry-out below: the engine's group takes anchors that carry no shear (17.5.3.1(b) with "
             "17.4.2.4: "
             "the group of the anchors that act)";
    if (governing.Resultant)
      return "pry-out below: the resultant of the shares on its line of action, e'_N to the group's centroid "
             "(17.4.2.4 through 17.5.3.1), above the engine's reading";
    if (governing.Case == "anchor alone" && engineAnchors != referenceAnchors)
      return "pry-out below: an anchor alone under its own |V| (17.5.3.1(a)) above the engine's proofs";
    // From here the same anchors are on both sides, so a difference can be put down to a single
    // factor: first the demand, then psi_ec,N, then the area.
    if (engineAnchors == referenceAnchors && demand < governing.Demand * (1 - 1e-6))
      return "pry-out below: the engine's V_ua below the sum of |V_i| of the group (opposite shares netted "
             "in "
             "a vector resultant, 17.5.3.1)";
    // A larger psi_ec,N raises the strength and so lowers the utilisation, which is why this
    // stands under below and the opposite comparison under above.
    if (engineAnchors == referenceAnchors && psi > governing.PsiEcN + 1e-6)
      return "pry-out below: the engine's psi_ec,N above that of the sum of |V_i| about the group's centroid "
             "(17.4.2.4 per axis)";
    if (engineAnchors == referenceAnchors && area > governing.Anc * (1 + 1e-6))
      return "pry-out below: the engine's A_Nc above the group's cones within the member";
    if (engineAnchors != referenceAnchors)
      return "pry-out below: the engine's governing proof takes other anchors than the cone group of every "
             "anchor (17.5.3)";
    return "pry-out below: other";
  }
  // The product's k_cp is also the default, so that a proof without the value does not fall into
  // this group.
  if (aEngine.Number("Fk_cp", aKcp) < aKcp - 1e-9)
    return "pry-out above: the engine's k_cp below the product's at h_ef (17.5.3.1 takes h_ef, not the "
           "reduced "
           "h'_ef of 17.4.2.3)";
  // Only the sizes are compared; it is enough that the engine's proof takes fewer anchors than the
  // reference's governing group.
  if (engineAnchors.size() < referenceAnchors.size() && governing.Case == "group")
    return "pry-out above: the engine's group leaves out anchors of the cone group (an anchor without a "
           "share, 17.5.3)";
  if (area < governing.Anc * (1 - 1e-6))
    return "pry-out above: a smaller A_Nc than the group's or the anchor's own cone (cut at a neighbour, "
           "17.5.3)";
  if (psi < governing.PsiEcN - 1e-6)
    return "pry-out above: the engine's psi_ec,N below that of the sum of |V_i| about the group's centroid "
           "(17.4.2.4 per axis; the line of action of the vector resultant)";
  if (demand > governing.Demand * (1 + 1e-6))
    return "pry-out above: the engine's V_ua above the sum of |V_i| of its anchors";
  return "pry-out above: other";
}

// ---- Named readings ------------------------------------------------------------------------------------

// The used embedment depth of a result document in the calculation's unit.
double HefOf(const std::string& aDocument, bool aMetric) {
  rapidjson::Document document;
  document.Parse(aDocument.c_str());
  // A depth of 0 makes ProductOf fail, so a document without the depth ends as a position not
  // designed rather than with a comparison at a false depth.
  if (document.HasParseError() || !document.IsObject() || !document.HasMember("FHefOptimiert")) return 0;
  const TValue& hef = document["FHefOptimiert"];
  const double value = NumberOr(hef, "FValue", 0);
  const std::string unit = StringOr(hef, "FUnit");
  // Everything goes through millimetres: 4 in become 101.6 mm, returned as 101.6 in a metric
  // calculation and divided back to 4 in an imperial one. A unit not named here is taken as
  // millimetres.
  const double mm = unit == "lu_in"   ? value * 25.4
                    : unit == "lu_cm" ? value * 10
                    : unit == "lu_m"  ? value * 1000
                                      : value;
  return aMetric ? mm : mm / 25.4;
}

// A message up to its first number, so that the same reason counts once.
std::string Unnumbered(const std::string& aText) {
  // \"Edge distance 3.5 too small\" becomes \"Edge distance \", so messages that differ only in
  // their values share one entry in NotDesigned. A text without digits is kept up to 90
  // characters.
  const std::size_t digit = aText.find_first_of("0123456789");
  return aText.substr(0, std::min<std::size_t>(digit == std::string::npos ? aText.size() : digit, 90));
}

// ---- One position ----------------------------------------------------------------------------------

class TChecker {
 public:
  // The scratch path is only stored; the directory must exist and stay until the last Check has
  // written its file there.
  TChecker(const platform::TProgramPaths& aPaths, fs::path aScratch)
      : FSession(aPaths), FRun(FSession), FScratch(std::move(aScratch)) {}

  // Lent to the position generator, so that positions are drawn with the same data module that
  // later designs them.
  core::TdmAnchor& DataModule() { return FRun.DataModule(); }

  // The comparisons of one position; aNotDesigned receives why there are none.
  std::vector<TComparison> Check(const TShearPosition& aPosition, std::uint64_t aSeed, std::string& aAnchor,
                                 std::string& aNotDesigned) {
    const fs::path file = FScratch / "position.json";
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete before Open reads it. Each position overwrites the one before.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << aPosition.Json;
    FRun.Open(file);
    const core::TPositionOutcome offered = FRun.ListAnchors(1);
    // The list must not be empty past this point: the modulo by its size below depends on it.
    if (!offered.Designed() || offered.Anchors.empty()) {
      aNotDesigned = offered.Designed() ? "no anchor offered" : "position refused";
      return {};
    }
    // An anchor named by the caller is kept; otherwise the seed picks one, so replaying a position
    // takes the same anchor as long as the offered list is unchanged. With 5 anchors seed 17 gives
    // place 2. The name goes back to the caller for its messages.
    if (aAnchor.empty()) aAnchor = offered.Anchors[aSeed % offered.Anchors.size()].Name;
    const core::TPositionOutcome designed = FRun.DesignPosition(1, aAnchor, true);
    if (designed.Anchors.empty() || !designed.Anchors.front().Calculated) {
      aNotDesigned = "anchor not calculated";
      if (!designed.Anchors.empty() && !designed.Anchors.front().Errors.empty())
        aNotDesigned += ": " + Unnumbered(designed.Anchors.front().Errors.front());
      return {};
    }
    TGeometry geometry = GeometryOf(*FRun.DataModule().Project()->Positions()[0]);
    const std::string edition = designed.Edition;
    // Declared outside the loops because the engine's proofs point into it while the results are
    // compared.
    rapidjson::Document document;
    document.Parse(designed.Anchors.front().ResultDocument.c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("FLastkombinationen")) {
      aNotDesigned = "result document unreadable";
      return {};
    }
    // Found by the digits in the edition's name; a name with neither 08 nor 11 is treated as
    // 318-14.
    geometry.Conditions.Edition = Contains(edition, "08")   ? TReferenceEdition::re08
                                  : Contains(edition, "11") ? TReferenceEdition::re11
                                                            : TReferenceEdition::re14;
    TReferenceProduct product;
    if (!ProductOf(aAnchor, geometry, HefOf(designed.Anchors.front().ResultDocument, geometry.Metric),
                   product)) {
      aNotDesigned = "no ACI 318 product data of the anchor";
      return {};
    }
    // Formed once for the position: depth, material and product do not change between its load
    // combinations, only the shares do.
    const TReferenceValues values = ReferenceValuesOf(product, geometry.Conditions);
    std::vector<TComparison> comparisons;
    for (const TValue& combination : document["FLastkombinationen"]["@Items"].GetArray()) {
      const TReferenceLoad load = LoadOf(combination, geometry);
      // Computed from the load by the reference's own rigid plate, not read from the engine's
      // result, so an error in the engine's distribution shows up in the comparison too.
      const std::vector<TReferenceShear> shares =
          ReferencePlateShares(geometry.Anchors, load, values.NoForce);
      for (const TValue& result : combination["FLastfallResultList"]["@Items"].GetArray())
        CheckResult(result, geometry, values, shares, comparisons);
    }
    return comparisons;
  }

 private:
  // The product's data, as the calculation anchor document gives them for the position's conditions.
  bool ProductOf(const std::string& aName, const TGeometry& aGeometry, double aHef,
                 TReferenceProduct& aProduct) {
    // The list may be null and the name may be absent; the pointer then stays null, both casts
    // below give null, and the method returns false.
    const auto& list = FRun.DataModule().CurrentAnchorList_ACI();
    const catalogue::TCustomDuebel* anchor = nullptr;
    for (std::size_t i = 0; list && i < list->Count(); ++i)
      if (list->GetItem(i)->Bezeichnung() == aName) anchor = list->GetItem(i);
    aProduct.Hef = aHef;
    if (const auto* mechanical = dynamic_cast<const catalogue::TDuebel_ACI318_Mechanical*>(anchor)) {
      core::TCalcDuebelACI318_Mechanic calc;
      core::FillCalcAnchorACI318Mechanic(calc, mechanical);
      aProduct.Adhesive = false;
      aProduct.Da = calc.Fd;
      aProduct.KcCracked = calc.Fk_cr, aProduct.KcUncracked = calc.Fk_ucr;
      // Taken at the depth in use, since the factor is asked for by depth.
      aProduct.Kcp = calc.Get_k_cp(aHef);
      aProduct.Cac = calc.Fccr;
      // False for a depth of 0, the value HefOf returns when it finds none.
      return aHef > 0;
    }
    if (const auto* adhesive = dynamic_cast<const catalogue::TDuebel_ACI318_Adhesive*>(anchor)) {
      core::TCalcDuebelACI318_Adhesive calc;
      // The bonded data are filled for one set of conditions, so cracking, both temperatures, the
      // concrete's condition and the inspection have to be those of this position.
      core::FillCalcAnchorACI318Adhesive(
          calc, adhesive,
          aGeometry.Metric ? catalogue::TUnitSystem::usMetric : catalogue::TUnitSystem::usImperial,
          aGeometry.Conditions.Cracked, aGeometry.LongTermTemperature, aGeometry.ShortTermTemperature,
          aGeometry.ConcreteCondition, aGeometry.Inspection);
      aProduct.Adhesive = true;
      aProduct.Da = calc.Fd;
      aProduct.KcCracked = calc.Fk_cr, aProduct.KcUncracked = calc.Fk_ucr;
      aProduct.Kcp = calc.Get_k_cp(aHef);
      // Cac is left at 0 for a bonded anchor; these uncracked bond values are what its c_ac is
      // worked out from.
      aProduct.TauUncracked = calc.FTau_uncr, aProduct.TauExponent = calc.Fn_uncr;
      aProduct.Kappa = calc.Fk_phi_bondstrength;
      return aHef > 0;
    }
    return false;
  }

  // The combination's design shear on the plate: the sum of its load cases, each with its factors; the
  // torsion Mx about the plate's normal (kN·m in a metric document, in the calculation's kN·mm here).
  static TReferenceLoad LoadOf(const TValue& aCombination, const TGeometry& aGeometry) {
    TReferenceLoad load;
    load.X = aGeometry.LoadX, load.Y = aGeometry.LoadY;
    // Without load cases the combination carries no shear: the load comes back as zero at the
    // plate's load point.
    if (!aCombination.HasMember("FLastfallItemList") ||
        !aCombination["FLastfallItemList"].HasMember("@Items"))
      return load;
    for (const TValue& item : aCombination["FLastfallItemList"]["@Items"].GetArray()) {
      // Missing factors count as 1 and so leave the load as it is. With FGamma 1.6 and FPsi0 0.5
      // and the others absent, a shear of 10 adds 8.
      const double factor = NumberOr(item, "FGamma", 1) * NumberOr(item, "FPsi0", 1) *
                            NumberOr(item, "FPsi1", 1) * NumberOr(item, "FPsi2", 1);
      // The document's y and z are the plate's x and y here; the torsion about the remaining axis
      // follows below.
      load.Vx += factor * NumberOr(item, "FVy", 0);
      load.Vy += factor * NumberOr(item, "FVz", 0);
      // A metric moment of 0.5 kN·m adds 500 kN·mm, matching anchor coordinates in millimetres;
      // imperial moments are taken unchanged.
      load.Torsion += factor * NumberOr(item, "FMx", 0) * (aGeometry.Metric ? 1000 : 1);
    }
    return load;
  }

  void CheckResult(const TValue& aResult, const TGeometry& aGeometry, const TReferenceValues& aValues,
                   const std::vector<TReferenceShear>& aShares, std::vector<TComparison>& aComparisons) {
    // One vector for both lists: edge proofs may stand in either, and the searches below look at
    // all of them.
    std::vector<TEngineProof> proofs;
    ReadProofs(aResult["FNachweise"], proofs);
    ReadProofs(aResult["FBetonkantenNachweise"], proofs);
    if (FVerbose) {
      *FOut << "  shares of the plate:";
      for (const TReferenceShear& share : aShares)
        *FOut << " [" << share.Number << ": " << share.Vx << ", " << share.Vy << "]";
      *FOut << "\n  the engine's:";
      for (const TValue& set : aResult["FSchnittkraftList"]["@Items"].GetArray()) {
        // Only the first set of the default type is printed, hence the break after it. Direct,
        // eccentric and torsional parts are added to one force per anchor so that the line can be
        // read against the plate's shares above it.
        if (StringOr(set["FSKType"], "FSKNachweisType") != "skDefault") continue;
        for (const TValue& anchor : set["@Items"].GetArray())
          *FOut << " [" << NumberOr(anchor, "FDuebelIndex", 0) << ": "
                << NumberOr(anchor, "FVyiVy", 0) + NumberOr(anchor, "FVyiEx", 0) +
                       NumberOr(anchor, "FVyiMx", 0)
                << ", "
                << NumberOr(anchor, "FVziVz", 0) + NumberOr(anchor, "FVziEx", 0) +
                       NumberOr(anchor, "FVziMx", 0)
                << "]";
        break;
      }
      *FOut << "\n";
    }
    // The seismic form keeps only the governing edge proof of all edges: an edge without a proof of its
    // own is held by that one.
    const TEngineProof* governingEdge = nullptr;
    for (const TEngineProof& proof : proofs)
      if (proof.Edge && (governingEdge == nullptr || proof.Eta > governingEdge->Eta)) governingEdge = &proof;
    for (const TReferenceEdge& edge : aGeometry.Member.Edges) {
      // An edge without length has no direction; its normal is formed further down by dividing by
      // this length.
      if (!(std::hypot(edge.EndX - edge.StartX, edge.EndY - edge.StartY) > 0)) continue;
      const TReferenceEdgeResult reference =
          ReferenceEdge(aGeometry.Member, edge, aGeometry.Anchors, aShares, aValues, TReferenceSets::rsCode);
      // Nothing to hold the engine to when no share loads this edge, so no comparison is recorded
      // for it.
      if (!(reference.Combined > 0)) continue;
      const int index = edge.Index;
      const TEngineProof* engine = nullptr;
      // Several proofs can belong to one edge; the one with the highest utilisation stands for the
      // engine.
      for (const TEngineProof& proof : proofs)
        if (proof.Edge && proof.EdgeIndex == index && (engine == nullptr || proof.Eta > engine->Eta))
          engine = &proof;
      // Noted before the seismic proof is put in its place, since a borrowed proof is judged
      // differently: its surplus over this edge's reference says nothing about this edge.
      const bool own = engine != nullptr;
      if (engine == nullptr && governingEdge != nullptr && Contains(governingEdge->Kind, "Seismic"))
        engine = governingEdge;
      TComparison comparison;
      comparison.What = "edge " + std::to_string(index);
      // With 0 here and a reference above 0, an edge the engine left out is judged to lie below.
      comparison.Engine = engine != nullptr ? engine->Eta : 0;
      comparison.Reference = reference.Combined;
      comparison.Detail = "reference: perpendicular " + Percent(reference.Perpendicular.Eta) + " (" +
                          reference.Perpendicular.Case + ", anchors " +
                          Anchors(reference.Perpendicular.Anchors) +
                          (reference.Perpendicular.Body.empty()
                               ? std::string()
                               : ", on the body of " + Anchors(reference.Perpendicular.Body)) +
                          ", e'_V " + std::to_string(reference.Perpendicular.EccentricityV) + "), parallel " +
                          Percent(reference.Parallel.Eta) + " (" + reference.Parallel.Case + ", anchors " +
                          Anchors(reference.Parallel.Anchors) + ")";
      if (engine != nullptr)
        comparison.Detail += "; engine: " + engine->Kind + " anchors " +
                             StringOr(*engine->Value, "FMassgebendeDuebel") + ", V_ua " +
                             std::to_string(engine->Number("FV_ua")) + ", alpha " +
                             std::to_string(engine->Number("FAlpha_V") * 180 / std::numbers::pi) + ", e'_V " +
                             std::to_string(engine->Number("FeV"));
      if (engine != nullptr && FVerbose)
        comparison.Detail += "\n    reference perpendicular " + Values(reference.Perpendicular) +
                             "\n    reference parallel " + Values(reference.Parallel) + "\n    engine " +
                             EngineValues(*engine);
      if (!own && engine != nullptr) comparison.What += " (held by the seismic governing edge proof)";
      // A borrowed proof that covers the reference is set equal to it. With 80 % governing at
      // another edge and a reference of 30 % here, the ratio of 2.7 would otherwise be judged as
      // too far above.
      if (!own && comparison.Engine >= comparison.Reference)
        comparison.Engine = comparison.Reference;  // held
      // The callbacks capture locals by reference, which holds because Judge calls them before it
      // returns. Detail and What have to be filled by then only for the output, but Engine and
      // Reference decide the verdict.
      Judge(
          comparison,
          [&](bool aBelow) {
            // The missing and the borrowed proof are sorted out first, because the two functions
            // below read the engine proof's values as those of this edge.
            if (engine == nullptr) return std::string("edge below: no engine proof of this edge");
            if (!own)
              return std::string(
                  "edge below: the seismic governing edge proof below another edge's reference");
            if (aBelow) return EdgeBelowGroup(*engine, reference);
            // The shares towards the edge the plate gives the engine proof's own anchors.
            const double length = std::hypot(edge.EndX - edge.StartX, edge.EndY - edge.StartY);
            // The member lies on the edge's left, so this normal points out of it. For a bottom
            // edge from (0, 0) to (10, 0) it is (0, -1); a share of (3, -4) then gives 4 towards
            // the edge and 3 along it.
            const double nx = (edge.EndY - edge.StartY) / length, ny = -(edge.EndX - edge.StartX) / length;
            // This sum hides the outer flag of the same name inside the callback.
            double own = 0, along = 0;
            for (int number : AnchorNumbers(StringOr(*engine->Value, "FMassgebendeDuebel")))
              for (const TReferenceShear& share : aShares)
                if (share.Number == number) {
                  // A share pointing away counts as 0 instead of being netted against one towards
                  // the edge, as in the reference's perpendicular demand.
                  own += std::max(0.0, nx * share.Vx + ny * share.Vy);
                  along += std::fabs(ny * share.Vx - nx * share.Vy);
                }
            return EdgeAboveGroup(*engine, reference, own, along);
          },
          [&](double) {
            // The combination here joins the two governing parts even where they come from
            // different anchors, so it can exceed the reference's Combined. Parts of 60 % and 80 %
            // give 100 %, and the engine is accepted up to 110 %.
            if (comparison.Engine <=
                cAboveBound * std::hypot(reference.Perpendicular.Eta, reference.Parallel.Eta) + 1e-9)
              return std::string(cRowCombined);
            std::vector<TReferenceAnchor> held;
            std::vector<TReferenceShear> heldShares;
            for (const TReferenceAnchor& anchor : aGeometry.Anchors)
              if (!SlidesTowards(anchor, edge)) held.push_back(anchor);
            // An empty text means no reading applies. If no anchor slides, the second reference
            // would equal the first and could explain nothing.
            if (held.size() == aGeometry.Anchors.size()) return std::string();
            // The shares are filtered with the anchors, so that no share is left for an anchor
            // that is no longer in the set.
            for (const TReferenceShear& share : aShares)
              if (std::any_of(held.begin(), held.end(),
                              [&](const auto& a) { return a.Number == share.Number; }))
                heldShares.push_back(share);
            const double without =
                ReferenceEdge(aGeometry.Member, edge, held, heldShares, aValues, TReferenceSets::rsCode)
                    .Combined;
            // The larger of the two references is the bound, so leaving anchors out can widen what
            // is accepted but never narrow it.
            return comparison.Engine <= cAboveBound * std::max(without, comparison.Reference) + 1e-9
                       ? std::string(cSlidingFrontRow)
                       : std::string();
          });
      aComparisons.push_back(comparison);
    }
    // Once per result and after the edges, since pry-out concerns the plate as a whole and not one
    // edge.
    ComparePryout(aGeometry, aValues, aShares, proofs, aComparisons);
  }

  void ComparePryout(const TGeometry& aGeometry, const TReferenceValues& aValues,
                     const std::vector<TReferenceShear>& aShares, const std::vector<TEngineProof>& aProofs,
                     std::vector<TComparison>& aComparisons) {
    // The largest single share decides, not the vector sum: two anchors with (5, 0) and (-5, 0)
    // add up to nothing, yet both pry.
    double largest = 0;
    for (const TReferenceShear& shear : aShares) largest = std::max(largest, std::hypot(shear.Vx, shear.Vy));
    // With all shares below the force the plate solution resolves there is no pry-out to compare.
    if (!(largest >= aValues.NoForce)) return;
    TComparison comparison;
    comparison.What = "pry-out";
    const TEngineProof* engine = nullptr;
    for (const TEngineProof& proof : aProofs)
      if (proof.Pryout && (engine == nullptr || proof.Eta > engine->Eta)) engine = &proof;
    // Marked as a fault directly, without Judge, because its callbacks read the engine proof that
    // is missing here.
    if (engine == nullptr) {
      comparison.Group = "pry-out below: the engine formed no pry-out proof under shear";
      comparison.Fault = true;
      aComparisons.push_back(comparison);
      return;
    }
    const TReferencePryoutResult reference =
        ReferencePryout(aGeometry.Member, aGeometry.Anchors, aShares, aValues, TReferenceSets::rsCode);
    comparison.Engine = engine->Eta;
    comparison.Reference = reference.Eta;
    const TReferencePryoutProof& governing =
        reference.Group.Eta >= reference.Alone.Eta ? reference.Group : reference.Alone;
    comparison.Detail =
        "reference: " + governing.Case + (governing.Resultant ? " (the resultant on its line)" : "") +
        " anchors " + Anchors(governing.Anchors) + ", V " + std::to_string(governing.Demand) + ", A_Nc " +
        std::to_string(governing.Anc) + ", e'_N " + std::to_string(governing.EccentricityNX) + " / " +
        std::to_string(governing.EccentricityNY) + ", psi_ec,N " + std::to_string(governing.PsiEcN) +
        "; engine: " + engine->Kind + " anchors " + StringOr(*engine->Value, "FMassgebendeDuebel") +
        ", V_ua " + std::to_string(engine->Number("FV_ua")) + ", A_Nc " +
        std::to_string(engine->Number("FA_Nc")) + ", psi_ec,N " +
        std::to_string(engine->Number("FPsi_ecN", 1));
    if (FVerbose)
      comparison.Detail +=
          "\n    reference h'_ef " + std::to_string(governing.HefReduced) + ", A_Nc0 " +
          std::to_string(governing.Anc0) + ", psi_ed,N " + std::to_string(governing.PsiEdN) + ", psi_cp,N " +
          std::to_string(governing.PsiCpN) + ", N_b " + std::to_string(governing.Nb) + ", strength " +
          std::to_string(governing.Strength) + "\n    engine h_ef " +
          std::to_string(engine->Number("Fh_ef")) + ", A_Nc0 " + std::to_string(engine->Number("FA_Nc0")) +
          ", e_N " + std::to_string(engine->Number("Fe_Ny")) + " / " +
          std::to_string(engine->Number("Fe_Nz")) + ", psi_ed,N " +
          std::to_string(engine->Number("Fpsi_edN", 1)) + ", psi_cp,N " +
          std::to_string(engine->Number("Fpsi_cpN", 1)) + ", N_b " + std::to_string(engine->Number("FN_b")) +
          ", c_a,min " + std::to_string(engine->Number("Fcamin")) + ", phi " +
          std::to_string(engine->Number("Fphi")) + ", k_cp " + std::to_string(engine->Number("Fk_cp"));
    // The engine's group proofs that take anchors beyond the reference's group of the anchors that carry
    // shear, all of its anchors among them.
    bool wider = false;
    std::vector<int> carrying = reference.Group.Anchors;
    std::sort(carrying.begin(), carrying.end());
    for (const TEngineProof& proof : aProofs) {
      // All group proofs are looked at, not only the governing one, since a single anchor's proof
      // may govern while the group formed beside it is the wider one.
      if (!proof.Group) continue;
      std::vector<int> anchors = AnchorNumbers(StringOr(*proof.Value, "FMassgebendeDuebel"));
      std::sort(anchors.begin(), anchors.end());
      wider = wider || (!carrying.empty() && anchors.size() > carrying.size() &&
                        std::includes(anchors.begin(), anchors.end(), carrying.begin(), carrying.end()));
    }
    Judge(
        comparison,
        [&](bool aBelow) {
          // Asked before PryoutGroup, which sees only the governing engine proof and could not
          // tell that the group behind it was the wider one. It applies only where the reference's
          // own group governs.
          if (aBelow && wider && reference.Group.Eta >= reference.Alone.Eta)
            return std::string(
                "pry-out below: the engine's group takes anchors that carry no shear (17.5.3.1(b) with "
                "17.4.2.4: the group of the anchors that act)");
          return PryoutGroup(*engine, reference, aBelow, aValues.Kcp);
        },
        [&](double aRatio) {
          // Judge asks for a reading only above the 10 % bound, so with a bond ratio of 1 this
          // cannot explain anything; it takes effect for bonded anchors whose N_cp lies below
          // N_cb.
          if (aRatio <= cAboveBound * BondRatio(*engine)) return std::string(cBondGoverns);
          // The group of the anchors with a full share, under the whole shear.
          double total = 0, full = 0;
          std::size_t loaded = 0;
          for (const TReferenceShear& share : aShares) {
            const double v = std::hypot(share.Vx, share.Vy);
            // Shares below the resolution are left out of the count too, as they would pull down
            // the mean that sets the limit below.
            if (v >= aValues.NoForce) total += v, ++loaded;
          }
          std::vector<TReferenceShear> fullShares;
          // Keeps the anchors with at least a quarter of the mean. For shares of 10, 10 and 1 the
          // mean is 7 and the limit 1.75, so the third drops out: total is 21 and full is 20.
          for (const TReferenceShear& share : aShares)
            if (loaded > 0 && std::hypot(share.Vx, share.Vy) >= 0.25 * total / static_cast<double>(loaded)) {
              fullShares.push_back(share);
              full += std::hypot(share.Vx, share.Vy);
            }
          // If no loaded anchor fell below the limit there is no joining share and no reading. The
          // test on full also keeps the division below from a zero.
          if (!(full > 0) || fullShares.size() == loaded) return std::string();
          // The remaining anchors are proved under their own shares and the result is scaled to
          // the whole shear, in the example by 21 / 20 = 1.05.
          const double bound = ReferencePryout(aGeometry.Member, aGeometry.Anchors, fullShares, aValues,
                                               TReferenceSets::rsCode)
                                   .Eta *
                               total / full;
          // The joining cones move the centroid by their weights too: 10 % more than that group.
          return comparison.Engine <= cAboveBound * cAboveBound * BondRatio(*engine) *
                                          std::max(bound, comparison.Reference)
                     ? std::string(cJoiningShare)
                     : std::string();
        });
    aComparisons.push_back(comparison);
  }

  // Sets the verdict of one comparison. aGrouping names the kind of disagreement and is told
  // whether the engine is below; aReading gets the ratio and returns a named reading or an empty
  // text. With a reference of 80 % an engine at 88 % is held, while 90 % needs a reading and is a
  // fault without one. A held comparison keeps an empty group.
  template <class Grouping, class Reading>
  static void Judge(TComparison& aComparison, Grouping aGrouping, Reading aReading) {
    // Being below is tested first and admits no reading: readings can only excuse an engine that
    // is too high.
    if (!ReferenceHolds(aComparison.Engine, aComparison.Reference)) {
      aComparison.Fault = true;
      aComparison.Group = aGrouping(true);
    } else if (aComparison.Engine > aComparison.Reference * cAboveBound + 1e-9) {
      // With a reference of 0 the ratio is passed as infinite instead of dividing by it.
      const std::string reading =
          aReading(aComparison.Reference > 0 ? aComparison.Engine / aComparison.Reference : INFINITY);
      aComparison.Reading = !reading.empty();
      aComparison.Fault = reading.empty();
      aComparison.Group = reading.empty() ? aGrouping(false) : reading;
    }
  }

  // Has to stand before FRun: members are built in the order of their declaration, and FRun is
  // constructed from the session.
  core::TDesignSession FSession;
  core::TDesignRun FRun;
  fs::path FScratch;

 public:
  bool FVerbose = false;  // each compared set of shares and each proof's values to FOut
  // Not owned; the caller's stream must outlive the checker.
  std::ostream* FOut = &std::cout;
};

// Owns the directory the positions are written to and removes it with its contents on leaving the
// scope, also when an exception ends the run.
struct TScratch {
  fs::path Path;
  TScratch() {
    // The process number keeps runs that go on at the same time in separate directories.
    Path = fs::temp_directory_path() / ("shear-reference-" + std::to_string(::getpid()));
    fs::create_directories(Path);
  }
  ~TScratch() {
    // The form with an error code is used so that a failed removal does not throw out of the
    // destructor; the error is ignored.
    std::error_code error;
    fs::remove_all(Path, error);
  }
};

}  // namespace

// Adds up the disagreements only. Named readings and positions that could not be designed are no
// faults.
std::size_t TShearCheckOutcome::Faults() const {
  std::size_t faults = 0;
  for (const auto& [name, count] : Disagreements) faults += count.Count;
  return faults;
}

std::size_t TShearCheckOutcome::FaultsBelow() const {
  std::size_t faults = 0;
  for (const auto& [name, count] : Disagreements)
    if (name.find(" below") != std::string::npos) faults += count.Count;
  return faults;
}

TShearCheckOutcome RunShearReferenceCheck(const TShearCheckOptions& aOptions,
                                          const platform::TProgramPaths& aPaths, std::ostream& aOut) {
  // Declared before the checker so that it is destroyed after it: the directory is removed only
  // once the design run is gone.
  TScratch scratch;
  TChecker checker(aPaths, scratch.Path);
  checker.FVerbose = aOptions.Verbose;
  checker.FOut = &aOut;
  TShearCheckOutcome outcome;
  // A given position or project file is a single case, whatever number of positions was asked for;
  // 0 stands for no position given.
  const bool one = aOptions.OnlyPosition != 0 || !aOptions.Project.empty();
  const std::size_t count = one ? 1 : aOptions.Positions;
  for (std::size_t i = 0; i < count; ++i) {
    // A position's number is already its final seed and must not be mixed again, or it would give
    // another position than the one printed. For a project file the seed only picks the anchor
    // when none is named.
    const std::uint64_t seed =
        aOptions.OnlyPosition != 0 ? aOptions.OnlyPosition : PositionSeed(aOptions.Seed, i);
    TShearPosition position;
    if (aOptions.Project.empty()) {
      position = GenerateShearPosition(checker.DataModule(), seed);
    } else {
      std::ifstream file(aOptions.Project, std::ios::binary);
      position.Json.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    if (!aOptions.Save.empty())
      std::ofstream(aOptions.Save, std::ios::binary | std::ios::trunc) << position.Json;
    // A project file belongs to no generated layout family and is counted in a row of its own.
    const std::string familyName =
        aOptions.Project.empty() ? ShearLayoutFamilyName(position.Family) : "project";
    TShearFamilyCount& family = outcome.Families[familyName];
    ++family.Positions;
    // Copied afresh for each position, because Check writes the anchor it picked into it;
    // otherwise the first pick would be forced on all later positions.
    std::string anchor = aOptions.Anchor, notDesigned;
    std::vector<TComparison> comparisons;
    // Only the design run's own error is turned into a reason for a position not designed. Other
    // exceptions leave the loop and end the check.
    try {
      // The used depth is read before the comparisons need it: the design run gives the document.
      comparisons = checker.Check(position, seed, anchor, notDesigned);
    } catch (const core::EDesignRunError& e) {
      notDesigned = std::string("design run: ") + e.what();
    }
    if (!notDesigned.empty()) {
      ++outcome.NotDesigned[notDesigned];
      continue;
    }
    // Counted even when no comparison follows, for instance where no edge is loaded.
    ++family.Designed;
    for (const TComparison& comparison : comparisons) {
      ++family.Compared;
      // A reference of 0 gives an infinite ratio, which stands as the extreme of its group when
      // the engine is not below.
      const double ratio = comparison.Reference > 0 ? comparison.Engine / comparison.Reference : INFINITY;
      if (comparison.Fault) {
        (comparison.Engine < comparison.Reference ? family.Below : family.Above)++;
        TShearGroupCount& group = outcome.Disagreements[comparison.Group];
        // Keeps the worst case and its seed: the lowest ratio where the engine is below, the
        // highest where it is above. Ratios of 0.9 and then 0.7 leave 0.7 as the example. The
        // first entry is taken whatever its ratio, as there is nothing yet to compare with.
        if (group.Count++ == 0 ||
            (comparison.Engine < comparison.Reference ? ratio < group.Largest : ratio > group.Largest))
          group.Largest = ratio, group.Example = seed;
        aOut << (aOptions.Project.empty() ? "position " + std::to_string(seed) : aOptions.Project) << " ("
             << familyName << ", " << anchor << "), " << comparison.What << ": engine "
             << Percent(comparison.Engine) << ", reference " << Percent(comparison.Reference) << "\n  "
             << comparison.Group << "\n  " << comparison.Detail << "\n";
      } else if (comparison.Reading) {
        ++family.WithReading;
        TShearGroupCount& group = outcome.Readings[comparison.Group];
        // Readings arise only above the reference, so the extreme is the highest ratio.
        if (group.Count++ == 0 || ratio > group.Largest) group.Largest = ratio, group.Example = seed;
      } else {
        ++family.Held;
      }
      // Faults are already printed with their detail above, so the verbose output adds the held
      // comparisons and those with a reading.
      if (aOptions.Verbose && !comparison.Fault)
        aOut << "position " << seed << " " << comparison.What << ": engine " << Percent(comparison.Engine)
             << ", reference " << Percent(comparison.Reference) << "\n  " << comparison.Detail << "\n";
    }
  }
  return outcome;
}

void PrintShearSummary(const TShearCheckOutcome& aOutcome, std::ostream& aOut) {
  aOut << "\nfamily      positions designed compared   held reading  below  above\n";
  for (const auto& [name, count] : aOutcome.Families)
    aOut << std::left << std::setw(11) << name << std::right << std::setw(10) << count.Positions
         << std::setw(9) << count.Designed << std::setw(9) << count.Compared << std::setw(7) << count.Held
         << std::setw(8) << count.WithReading << std::setw(7) << count.Below << std::setw(7) << count.Above
         << "\n";
  const auto groups = [&](const char* aTitle, const std::map<std::string, TShearGroupCount>& aGroups) {
    // An empty group prints no heading, so a run without readings or disagreements shows only the
    // table.
    if (aGroups.empty()) return;
    aOut << "\n" << aTitle << " (count, extreme ratio engine/reference, example position)\n";
    for (const auto& [name, count] : aGroups)
      aOut << std::setw(6) << count.Count << "  " << std::fixed << std::setprecision(3) << count.Largest
           << "  " << count.Example << "  " << name << "\n";
  };
  groups("named readings", aOutcome.Readings);
  groups("disagreements", aOutcome.Disagreements);
  if (!aOutcome.NotDesigned.empty()) {
    aOut << "\nnot designed\n";
    for (const auto& [reason, count] : aOutcome.NotDesigned)
      aOut << std::setw(6) << count << "  " << reason << "\n";
  }
}

namespace {

// Printed to the normal output for --help and to the error output after a bad command line. An
// option added to the parser has to be added here by hand.
const char* const cUsage =
    "usage: shear-reference-check [--positions N] [--seed S|random] [--position P] [--verbose]\n"
    "       [--project FILE] [--anchor NAME] [--save FILE] [--below-only]\n"
    "Designs N random positions (default 300) with the program's libraries and holds the governing concrete\n"
    "shear proofs of each (edge breakout of every edge, pry-out) to the reference of ACI 318 17.5.2, 17.5.3\n"
    "(D.6.2, D.6.3): the engine is never below it (1e-6 relative) and above it by more than 10 % only where "
    "a\n"
    "named reading says why. The same seed gives the same positions; --seed random draws one and prints it.\n"
    "--position P designs only the position printed as P, --project FILE the first position of a project\n"
    "file; --anchor NAME designs that anchor; --save FILE writes the (last) position as a project file.\n"
    "Exit status 0 when every proof held, 1 otherwise, 2 for a bad command line; with --below-only 0 when\n"
    "no proof is below the reference (those above are listed all the same).\n";

// The whole text has to be a number: \"300\" gives 300, while an empty text, \"30x\", \"-5\" and a
// value beyond 64 bits throw. The option's name is passed in only for the message.
std::uint64_t WholeNumber(const std::string& aText, const std::string& aOption) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size())
    throw std::invalid_argument(aOption + " takes a whole number, not \"" + aText + "\"");
  return value;
}

}  // namespace

int RunShearReferenceCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                             std::ostream& aOut, std::ostream& aErr) {
  TShearCheckOptions options;
  try {
    for (std::size_t i = 0; i < aArguments.size(); ++i) {
      const std::string& argument = aArguments[i];
      // Ends at once with status 0, and the arguments after it are not looked at; a bad argument
      // before it has already thrown.
      if (argument == "--help" || argument == "-h") {
        aOut << cUsage;
        return 0;
      }
      if (argument == "--verbose") {
        options.Verbose = true;
        continue;
      }
      if (argument == "--below-only") {
        options.BelowOnly = true;
        continue;
      }
      // Tested before the value is asked for, so that a mistyped last option is reported as
      // unknown and not as lacking a value.
      if (argument != "--positions" && argument != "--seed" && argument != "--position" &&
          argument != "--project" && argument != "--anchor" && argument != "--save")
        throw std::invalid_argument("unknown option " + argument);
      if (i + 1 >= aArguments.size()) throw std::invalid_argument(argument + " needs a value");
      // Steps over the value as well, and takes it as it stands, even if it begins with two
      // dashes.
      const std::string& value = aArguments[++i];
      if (argument == "--positions") {
        options.Positions = WholeNumber(value, argument);
      } else if (argument == "--seed") {
        if (value == "random") {
          // Two 32-bit draws make one 64-bit seed: 4294967296 is 2^32 and shifts one of them into
          // the upper half.
          options.Seed = std::random_device{}() * 4294967296ull + std::random_device{}();
          options.SeedDrawn = true;
        } else {
          options.Seed = WholeNumber(value, argument);
        }
      } else if (argument == "--position") {
        options.OnlyPosition = WholeNumber(value, argument);
      } else if (argument == "--project") {
        options.Project = value;
      } else if (argument == "--anchor") {
        options.Anchor = value;
      } else if (argument == "--save") {
        options.Save = value;
      } else {
        // Reached only if an option is admitted by the list above but has no branch here.
        throw std::invalid_argument("unknown option " + argument);
      }
    }
  } catch (const std::invalid_argument& e) {
    aErr << "shear-reference-check: " << e.what() << "\n" << cUsage;
    return 2;
  }
  // Printed before the run starts, so that a drawn seed is known even if the run ends early. A
  // project file takes precedence over a position number.
  if (!options.Project.empty())
    aOut << "shear-reference-check: " << options.Project << "\n";
  else if (options.OnlyPosition != 0)
    aOut << "shear-reference-check: position " << options.OnlyPosition << "\n";
  else
    aOut << "shear-reference-check: seed " << options.Seed << (options.SeedDrawn ? " (drawn)" : "") << ", "
         << options.Positions << " positions\n";
  // Outside the try block above, which covers the arguments only: an exception from the check
  // itself goes on to the caller and does not become status 2.
  const TShearCheckOutcome outcome = RunShearReferenceCheck(options, aPaths, aOut);
  PrintShearSummary(outcome, aOut);
  return (options.BelowOnly ? outcome.FaultsBelow() : outcome.Faults()) == 0 ? 0 : 1;
}

}  // namespace tools
