#include "tools/design_properties.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "foundation/atomic_save.h"

namespace tools {

namespace {

namespace fs = std::filesystem;
using TDocument = rapidjson::Document;
using TValue = rapidjson::Value;
using TAllocator = TDocument::AllocatorType;
using catalogue::TUnitSystem;
using foundation::TForceUnit;
using foundation::TLengthUnit;
using foundation::TMomentUnit;

const char* const cRelationNames[] = {"mirror",    "rotation",       "scaled-loads",
                                      "edge-away", "thicker-member", "stronger-concrete",
                                      "uncracked", "small-shear",    "units"};

// ---- Named exceptions: where ACI 318 itself lets the compared values differ ------------------------

// Uncracked concrete brings the splitting factor: ψcp,N < 1 where c_a,min < c_ac (318-14 17.4.2.7,
// 318-08/11 D.5.2.7; bonded anchors ψcp,Na, 17.4.5.5 and D.5.5.5). A breakout, bond or pry-out strength
// in uncracked concrete may therefore fall below the cracked one.
const char* const cSplittingFactor =
    "uncracked concrete: splitting factor psi_cp,N < 1 (318-14 17.4.2.7, 17.4.5.5; 318-08/11 D.5.2.7, "
    "D.5.5.5; the 2008 rules' psi_p,Na)";
// The interaction of tension and shear is waived while one ratio is at most 0.2 (318-14 17.6.1, 17.6.2;
// 318-08/11 D.7.1, D.7.2): a ratio crossing 0.2 switches the trilinear check on or off.
const char* const cTwentyPercentRule =
    "interaction: a ratio crosses 0.2 (318-14 17.6.1, 17.6.2; 318-08/11 D.7.1, D.7.2)";
// A shear exactly parallel to an edge is resisted by twice the perpendicular strength (318-14
// 17.5.2.1(c), 318-08/11 D.6.2.1(c)); the least component towards the edge makes the shear inclined,
// and the elliptic form then forms the proof from the shear towards the edge, which is conservative.
const char* const cParallelToInclined =
    "edge breakout: shear parallel to the edge becomes inclined (318-14 17.5.2.1(c); 318-08/11 "
    "D.6.2.1(c))";
// In a member with three or more edges closer than 1.5 h_ef, the breakout takes h'_ef from the farthest of
// them (318-14 17.4.2.3; 318-08/11 D.5.2.3): an edge moved away lengthens h'_ef, and A_Nco and ψ_ed,N change
// with it, so the strength may fall by a little where N_b gains less than the areas lose.
const char* const cNarrowMember =
    "narrow member: h'_ef follows the farthest edge within 1.5 h_ef (318-14 17.4.2.3; 318-08/11 D.5.2.3)";
const char* const cWiderSplittingDistance =
    "bonded anchors in uncracked concrete: c_ac of the product evaluation grows with f'c through tau_uncr "
    "(splitting factor 318-14 17.4.5.5; 318-11 D.5.5.5; the 2008 rules' psi_p,Na)";
const char* const cWiderBondArea =
    "bonded anchors: c_Na grows with f'c through tau_uncr (318-14 17.4.5.1; 318-11 D.5.5.1; the 2008 rules' "
    "s_Na)";
// Not a threshold of ACI 318 but the program's own rule: while the anchor shears of one direction take
// both signs (torsion), each anchor is also checked alone for pry-out (its shear against its own cone),
// so that proof comes or goes with the first share of the other sign a small added shear makes.
const char* const cAlternatingShear =
    "pry-out of single anchors: the anchor shears of one direction take both signs in one design only (the "
    "program's check of each anchor alone under alternating shear; no threshold of ACI 318)";
// A shear across slotted holes releases the anchors in them from the shear along their slots: the
// concrete shear proofs are then also formed from the anchors that carry each component (an anchor in a
// slot carries nothing along it, R17.5.2.1), and under torsion such a subset with its whole shear can
// govern, and the interaction takes the higher shear ratio. Taken only where the added shear raises the
// proof, never where it lowers it.
const char* const cSlotReleaseViews =
    "slotted holes: a shear across the slots releases their anchors, and the concrete shear proofs formed "
    "from the anchors that carry each component rise, with the interaction that takes them (R17.5.2.1; "
    "conservative only)";
// The required distance of a hole to the plate edge is a multiple of the clearance hole, which the
// catalogue gives rounded in each unit system (5/8 in = 15.875 mm, stored as 15.88 mm): a plate sized to
// the minimum in one system lies a few hundredths of a millimetre below it in the other.
const char* const cPlateEdgeAtTheMinimum =
    "units: a plate edge distance at its minimum, with the clearance hole the catalogue rounds in each unit "
    "system";
// Bonded anchors act as one group where their influence areas of side 2 c_Na overlap; c_Na = 10 d_a
// √(τ_uncr / 1100) in psi but √(τ_uncr / 7.6) in MPa (318-14 17.4.5.1, 318-11 D.5.5.1), with the
// catalogue's τ rounded in each system: a spacing at 2 c_Na joins the group in one system only.
const char* const cBondGroupAtTheCriticalSpacing =
    "units: bonded anchors at a spacing of 2 c_Na, which the rounded SI constant of c_Na puts on either side "
    "(318-14 17.4.5.1; 318-11 D.5.5.1)";
// The 20 % rule and the parallel-to-inclined switch decide the verdict of a design close to the limit.
const char* const cVerdictAtTheLimit = "verdict of a design at the limit";

// ---- Random numbers ----------------------------------------------------------------------------------

class TRandom {
 public:
  explicit TRandom(std::uint64_t aSeed) : FEngine(aSeed) {}
  double Uniform(double aLow, double aHigh) {
    return std::uniform_real_distribution<double>(aLow, aHigh)(FEngine);
  }
  bool Chance(double aProbability) { return Uniform(0, 1) < aProbability; }
  int Pick(int aCount) { return std::uniform_int_distribution<int>(0, aCount - 1)(FEngine); }
  double Sign() { return Chance(0.5) ? 1.0 : -1.0; }
  // aLow … aHigh rounded to a multiple of aStep.
  double Stepped(double aLow, double aHigh, double aStep) {
    return std::max(aLow, std::round(Uniform(aLow, aHigh) / aStep) * aStep);
  }

 private:
  std::mt19937_64 FEngine;
};

std::uint64_t BaseSeed(std::uint64_t aSeed, std::size_t aIndex) {
  std::seed_seq sequence{static_cast<std::uint32_t>(aSeed), static_cast<std::uint32_t>(aSeed >> 32),
                         static_cast<std::uint32_t>(aIndex), static_cast<std::uint32_t>(aIndex >> 32)};
  std::array<std::uint32_t, 2> out{};
  sequence.generate(out.begin(), out.end());
  return (static_cast<std::uint64_t>(out[0]) << 32) | out[1];
}

// ---- Units of the project file's quantities ----------------------------------------------------------

struct TUnitFactor {
  const char* Name;
  double Factor;  // to mm, kN or kNm
};

constexpr double cLbf = 0.0044482216152605;  // kN
const TUnitFactor cUnitFactors[] = {{"lu_mm", 1},
                                    {"lu_cm", 10},
                                    {"lu_m", 1000},
                                    {"lu_in", 25.4},
                                    {"lu_ft", 304.8},
                                    {"fu_N", 0.001},
                                    {"fu_daN", 0.01},
                                    {"fu_kN", 1},
                                    {"fu_lbf", cLbf},
                                    {"fu_kipf", 1000 * cLbf},
                                    {"mu_kNm", 1},
                                    {"mu_Nm", 0.001},
                                    {"mu_Nmm", 1e-6},
                                    {"mu_daNm", 0.01},
                                    {"mu_lbf_in", cLbf * 0.0254},
                                    {"mu_lbf_ft", cLbf * 0.3048},
                                    {"mu_kipfft", 1000 * cLbf * 0.3048}};

double FactorOf(const std::string& aUnit) {
  for (const TUnitFactor& unit : cUnitFactors)
    if (aUnit == unit.Name) return unit.Factor;
  throw std::runtime_error("a project file quantity has the unknown unit " + aUnit);
}

// ---- The position of a project file text -------------------------------------------------------------

TValue& PositionOf(TDocument& aDocument) {
  return aDocument["FPositions"]["@Items"][0];
}

double Quantity(const TValue& aValue) {
  return aValue["FValue"].GetDouble();
}
void SetQuantity(TValue& aValue, double aNumber) {
  aValue["FValue"].SetDouble(aNumber);
}

std::string Text(const TValue& aValue) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  aValue.Accept(writer);
  return {buffer.GetString(), buffer.GetSize()};
}

TDocument Parse(const std::string& aText) {
  TDocument document;
  document.Parse(aText.c_str());
  if (document.HasParseError() || !document.IsObject())
    throw std::runtime_error("a generated project is no JSON object");
  return document;
}

void SetString(TValue& aValue, const std::string& aText, TAllocator& aAllocator) {
  aValue.SetString(aText.c_str(), static_cast<rapidjson::SizeType>(aText.size()), aAllocator);
}

// ---- Generation of a base position through the project model -----------------------------------------

// A generated position: the project file text and what the relations need to know of it.
struct TBase {
  std::string Json;
  std::string Anchor;  // the catalogue name of the anchor designed
  bool Metric = false;
};

struct TScale {
  TLengthUnit Length;
  double L;     // one inch in the position's length unit
  double Step;  // rounding of lengths
  TForceUnit Force;
  double F;  // one lbf in the position's force unit
  TMomentUnit Moment;
  double M;  // one lbf·in in the position's moment unit
};

TScale ScaleOf(bool aMetric) {
  if (aMetric)
    return {TLengthUnit::lu_mm, 25.4, 5, TForceUnit::fu_kN, cLbf, TMomentUnit::mu_kNm, cLbf * 0.0254};
  return {TLengthUnit::lu_in, 1, 0.25, TForceUnit::fu_lbf, 1, TMomentUnit::mu_lbf_in, 1};
}

double Rounded(double aValue, double aStep) {
  return std::round(aValue / aStep) * aStep;
}

// Arrangements whose shear the window takes with the load point anywhere.
bool ShearAnywhere(core::TAnchorArrangement aArrangement) {
  using core::TAnchorArrangement;
  switch (aArrangement) {
    case TAnchorArrangement::da2_0:
    case TAnchorArrangement::da2_1:
    case TAnchorArrangement::da3_0:
    case TAnchorArrangement::da3_1:
    case TAnchorArrangement::da3_2:
    case TAnchorArrangement::da4_0:
    case TAnchorArrangement::da6_0:
    case TAnchorArrangement::da8_0:
      return true;
    default:
      return false;
  }
}

void GenerateGroup(core::TAnchorPosition& aPosition, const TScale& aScale, TRandom& aRandom) {
  core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  group.SetArrangement(static_cast<core::TAnchorArrangement>(aRandom.Pick(15)));
  for (foundation::TLengthValue* spacing : {&group.Achsabstand_Sy1(), &group.Achsabstand_Sy2(),
                                            &group.Achsabstand_Sz1(), &group.Achsabstand_Sz2()})
    if (spacing->Value() != 0)
      spacing->SetValueAndUnit(aRandom.Stepped(3 * aScale.L, 12 * aScale.L, aScale.Step), aScale.Length,
                               false);
  group.SetRotationAngle(90.0 * aRandom.Pick(4));
}

// The largest |y| and |z| of the anchors, in the position's length unit.
std::pair<double, double> Extent(const core::TAnchorGroup& aGroup, TLengthUnit aUnit) {
  double y = 0, z = 0;
  for (const auto& anchor : aGroup.Positions()) {
    const foundation::TPoint2D point = anchor->ToPoint2D(aUnit);
    y = std::max(y, std::fabs(point.x));
    z = std::max(z, std::fabs(point.y));
  }
  return {y, z};
}

void GeneratePlateAndMember(core::TAnchorPosition& aPosition, const TScale& aScale, TRandom& aRandom) {
  const core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  const auto [y, z] = Extent(group, aScale.Length);
  const double margin = aRandom.Stepped(1 * aScale.L, 2.5 * aScale.L, aScale.Step);
  core::TAnchorPlate& plate = aPosition.Geometry().AnchorPlate();
  plate.FShape = catalogue::TAnchorPlateShape::apsViereck;
  plate.FVisible = true;
  plate.FWidth.SetValueAndUnit(2 * (y + margin), aScale.Length, true);
  plate.FLength.SetValueAndUnit(2 * (z + margin), aScale.Length, true);
  plate.FThickness.SetValueAndUnit(aRandom.Stepped(0.25 * aScale.L, 1 * aScale.L, aScale.Step / 2),
                                   aScale.Length, true);
  core::TConcrete& concrete = aPosition.Geometry().Concrete();
  concrete.FThickness.SetValueAndUnit(aRandom.Stepped(6 * aScale.L, 30 * aScale.L, 2 * aScale.Step),
                                      aScale.Length, true);
  const auto edge = [&](bool& aPresent, foundation::TLengthValue& aDistance) {
    aPresent = aRandom.Chance(0.35);
    const double low = std::max(margin, 1.5 * aScale.L);
    aDistance.SetValueAndUnit(aRandom.Stepped(low, low + 18 * aScale.L, aScale.Step), aScale.Length, true);
  };
  edge(concrete.FEdgeLeft, concrete.FEdgeDistanceLeft);
  edge(concrete.FEdgeRight, concrete.FEdgeDistanceRight);
  edge(concrete.FEdgeBottom, concrete.FEdgeDistanceBottom);
  edge(concrete.FEdgeTop, concrete.FEdgeDistanceTop);
  // The load point at the anchors' centre, which every arrangement's shear rule accepts, or anywhere on
  // the anchors' extent where the rule takes it.
  double meanY = 0, meanZ = 0;
  for (const auto& anchor : group.Positions()) {
    const foundation::TPoint2D point = anchor->ToPoint2D(aScale.Length);
    meanY += point.x / group.Count();
    meanZ += point.y / group.Count();
  }
  if (ShearAnywhere(group.Arrangement()) && aRandom.Chance(0.3)) {
    meanY = Rounded(aRandom.Uniform(-y, y), aScale.Step);
    meanZ = Rounded(aRandom.Uniform(-z, z), aScale.Step);
  }
  aPosition.Profile().FPositionY.SetValueAndUnit(meanY, aScale.Length, true);
  aPosition.Profile().FPositionZ.SetValueAndUnit(meanZ, aScale.Length, true);
}

void GenerateLoads(core::TAnchorPosition& aPosition, const TScale& aScale, TRandom& aRandom) {
  const double f = std::exp(aRandom.Uniform(std::log(300.0), std::log(12000.0)));
  const auto force = [&](double aProbability, double aPositive) {
    if (!aRandom.Chance(aProbability)) return 0.0;
    const double sign = aRandom.Chance(aPositive) ? 1.0 : -1.0;
    return sign * Rounded(f * aRandom.Uniform(0.2, 1) * aScale.F, aScale.F < 1 ? 0.01 : 10);
  };
  const auto moment = [&](double aProbability) {
    if (!aRandom.Chance(aProbability)) return 0.0;
    return aRandom.Sign() * Rounded(f * aRandom.Uniform(1, 6) * aScale.M, aScale.M < 1 ? 0.001 : 10);
  };
  core::TLoads& loads = aPosition.Loads();
  double n = force(0.75, 0.9);
  const double vy = force(0.45, 0.5), vz = force(0.45, 0.5), mx = moment(0.15), my = moment(0.25),
               mz = moment(0.25);
  if (n == 0 && vy == 0 && vz == 0 && mx == 0 && my == 0 && mz == 0) n = Rounded(f * aScale.F, 0.01);
  loads.FN_u.SetValueAndUnit(n, aScale.Force, true);
  loads.FV_uy.SetValueAndUnit(vy, aScale.Force, true);
  loads.FV_uz.SetValueAndUnit(vz, aScale.Force, true);
  loads.FM_ux.SetValueAndUnit(mx, aScale.Moment, true);
  loads.FM_uy.SetValueAndUnit(my, aScale.Moment, true);
  loads.FM_uz.SetValueAndUnit(mz, aScale.Moment, true);
}

void GenerateMaterial(core::TAnchorPosition& aPosition, bool aAdhesive, TRandom& aRandom) {
  core::TMaterial& material = aPosition.Material();
  material.FACI_CompressiveStrength =
      static_cast<catalogue::TACI_ConcreteCompressiveStrength>(aRandom.Pick(13));
  material.FIsCracked = aRandom.Chance(0.6);
  material.FACI_Inspection = static_cast<catalogue::TACI_Inspection>(aRandom.Pick(2));
  material.FACI_ConcreteCondition = static_cast<catalogue::TACI_ConcreteCondition>(aRandom.Pick(4));
  const bool seismic = aRandom.Chance(0.2);
  aPosition.Seismic().FCategoryACI =
      static_cast<catalogue::TACI_SeismicCategory>(seismic ? 2 + aRandom.Pick(4) : aRandom.Pick(2));
  // The window refuses uncracked concrete in the seismic design categories C to F.
  if (seismic) material.FIsCracked = true;
  aPosition.Loads().FSustainedLoad = aAdhesive && aRandom.Chance(0.25);
  core::TFilter& filter = aPosition.Filter();
  filter.FIsMechanical = !aAdhesive;
  filter.FIsAdhesive = aAdhesive;
  filter.FIsRebar = false;
}

// A random position of ACI 318 as the window builds it, as the text of a project file of its own.
TBase Generate(core::TdmAnchor& aDataModule, TRandom& aRandom) {
  core::TAnchorProject& project = *aDataModule.Project();
  project.New();
  core::TAnchorPosition& position = *project.Positions()[0];
  TBase base;
  base.Metric = aRandom.Chance(0.3);
  const TScale scale = ScaleOf(base.Metric);
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(static_cast<core::TDesignMethodACI318Type>(1 + aRandom.Pick(3)));
  position.SetUnitSystem(base.Metric ? TUnitSystem::usMetric : TUnitSystem::usImperial, true);
  position.SetCountry(base.Metric ? 276 : 840, &aDataModule);
  position.Init();
  project.SetCurrentPosition(&position);
  const bool adhesive = aRandom.Chance(0.4);
  GenerateGroup(position, scale, aRandom);
  GeneratePlateAndMember(position, scale, aRandom);
  GenerateLoads(position, scale, aRandom);
  GenerateMaterial(position, adhesive, aRandom);
  // Written as the related positions are, so that an unchanged one is the same text.
  base.Json = Text(Parse(core::TAnchorFileIOUtils::PositionToJSON(position)));
  return base;
}

// ---- The related positions ---------------------------------------------------------------------------

// How moments turn with the group: the program's M_uy pulls the anchors at +z (its sense about +y with x
// out of the member), so the moments are a right-handed pair in (y, z) as the shears are.
void TurnVector(double& aY, double& aZ) {
  const double y = aY;
  aY = aZ;
  aZ = -y;
}

void TurnPoint(TValue& aY, TValue& aZ) {
  double y = Quantity(aY), z = Quantity(aZ);
  const std::string unitY = aY["FUnit"].GetString(), unitZ = aZ["FUnit"].GetString();
  // Both coordinates in millimetres before they trade places, so that each keeps a unit of length.
  y *= FactorOf(unitY);
  z *= FactorOf(unitZ);
  TurnVector(y, z);
  SetQuantity(aY, y / FactorOf(unitY));
  SetQuantity(aZ, z / FactorOf(unitZ));
}

void SwapMembers(TValue& aObject, const char* aFirst, const char* aSecond, TAllocator& aAllocator) {
  TValue first(aObject[aFirst], aAllocator);
  aObject[aFirst] = TValue(aObject[aSecond], aAllocator);
  aObject[aSecond] = first;
}

void Mirror(TDocument& aDocument) {
  TAllocator& allocator = aDocument.GetAllocator();
  TValue& position = PositionOf(aDocument);
  TValue& group = position["FAnchorGroup"];
  for (auto& anchor : group["FPositions"]["@Items"].GetArray())
    SetQuantity(anchor["FPositionY"], -Quantity(anchor["FPositionY"]));
  SetQuantity(group["FPositionY"], -Quantity(group["FPositionY"]));
  group["FRotationAngle"].SetDouble(std::fmod(360.0 - group["FRotationAngle"].GetDouble(), 360.0));
  SetQuantity(position["FProfile"]["FPositionY"], -Quantity(position["FProfile"]["FPositionY"]));
  TValue& concrete = position["FConcrete"];
  SwapMembers(concrete, "FEdgeLeft", "FEdgeRight", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceRight", allocator);
  TValue& loads = position["FLoads"];
  for (const char* key : {"FVuy", "FMux", "FMuz"}) SetQuantity(loads[key], -Quantity(loads[key]));
}

// Turns the whole position 90° clockwise: the left edge becomes the top one, a slot along y one along z.
void Rotate(TDocument& aDocument) {
  TAllocator& allocator = aDocument.GetAllocator();
  TValue& position = PositionOf(aDocument);
  TValue& group = position["FAnchorGroup"];
  for (auto& anchor : group["FPositions"]["@Items"].GetArray()) {
    TurnPoint(anchor["FPositionY"], anchor["FPositionZ"]);
    const std::string slot = anchor["FLangloch"].GetString();
    if (slot != "llNone")
      SetString(anchor["FLangloch"], slot == "llHorizontal" ? "llVertical" : "llHorizontal", allocator);
  }
  TurnPoint(group["FPositionY"], group["FPositionZ"]);
  group["FRotationAngle"].SetDouble(std::fmod(group["FRotationAngle"].GetDouble() + 90.0, 360.0));
  TurnPoint(position["FProfile"]["FPositionY"], position["FProfile"]["FPositionZ"]);
  SwapMembers(position["FAnchorPlate"], "FWidth", "FLength", allocator);
  TValue& concrete = position["FConcrete"];
  // left → top → right → bottom → left
  SwapMembers(concrete, "FEdgeLeft", "FEdgeTop", allocator);
  SwapMembers(concrete, "FEdgeLeft", "FEdgeRight", allocator);
  SwapMembers(concrete, "FEdgeLeft", "FEdgeBottom", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceTop", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceRight", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceBottom", allocator);
  TValue& loads = position["FLoads"];
  TurnPoint(loads["FVuy"], loads["FVuz"]);
  TurnPoint(loads["FMuy"], loads["FMuz"]);
}

bool IsSeismicCD(const TValue& aPosition) {
  const std::string category = aPosition["FSeismic"]["FCategoryACI"].GetString();
  return category != "scA" && category != "scB";
}

bool HasShear(const TValue& aPosition) {
  const TValue& loads = aPosition["FLoads"];
  return Quantity(loads["FVuy"]) != 0 || Quantity(loads["FVuz"]) != 0;
}

// The base without shear and outside the seismic categories C to F, with some tension.
void TensionOnly(TDocument& aDocument, TAllocator& aAllocator) {
  TValue& position = PositionOf(aDocument);
  TValue& loads = position["FLoads"];
  for (const char* key : {"FVuy", "FVuz", "FMux"}) SetQuantity(loads[key], 0);
  if (Quantity(loads["FNu"]) <= 0 && Quantity(loads["FMuy"]) == 0 && Quantity(loads["FMuz"]) == 0)
    SetQuantity(loads["FNu"], std::fabs(Quantity(loads["FNu"])) +
                                  1000 * FactorOf("fu_lbf") / FactorOf(loads["FNu"]["FUnit"].GetString()));
  if (IsSeismicCD(position)) SetString(position["FSeismic"]["FCategoryACI"], "scB", aAllocator);
}

void ScaleLoads(TDocument& aDocument, double aFactor) {
  TValue& loads = PositionOf(aDocument)["FLoads"];
  for (const char* key : {"FNu", "FVuy", "FVuz", "FMux", "FMuy", "FMuz"})
    SetQuantity(loads[key], Quantity(loads[key]) * aFactor);
}

const char* const cEdges[] = {"Bottom", "Right", "Top", "Left"};  // in the order of the member's edges

std::vector<int> PresentEdges(const TValue& aPosition) {
  std::vector<int> edges;
  for (int i = 0; i < 4; ++i)
    if (aPosition["FConcrete"][("FEdge" + std::string(cEdges[i])).c_str()].GetBool()) edges.push_back(i);
  return edges;
}

void MoveEdgeAway(TDocument& aDocument, TRandom& aRandom) {
  TValue& concrete = PositionOf(aDocument)["FConcrete"];
  const std::vector<int> edges = PresentEdges(PositionOf(aDocument));
  const std::string name =
      cEdges[edges[static_cast<std::size_t>(aRandom.Pick(static_cast<int>(edges.size())))]];
  if (aRandom.Chance(0.25)) {
    concrete[("FEdge" + name).c_str()].SetBool(false);
    return;
  }
  TValue& distance = concrete[("FEdgeDistance" + name).c_str()];
  SetQuantity(distance, Quantity(distance) * aRandom.Uniform(1.05, 3));
}

void ThickenMember(TDocument& aDocument, TRandom& aRandom) {
  TValue& thickness = PositionOf(aDocument)["FConcrete"]["FThickness"];
  SetQuantity(thickness, Quantity(thickness) * aRandom.Uniform(1.05, 2));
}

const char* const cStrengths[] = {"ccs2500", "ccs3000", "ccs3500", "ccs4000", "ccs4500", "ccs5000", "ccs5500",
                                  "ccs6000", "ccs6500", "ccs7000", "ccs7500", "ccs8000", "ccs8500"};

int StrengthIndex(const TValue& aPosition) {
  const std::string name = aPosition["FMaterial"]["FACI_CompressiveStrength"].GetString();
  for (int i = 0; i < 13; ++i)
    if (name == cStrengths[i]) return i;
  return -1;
}

void StrengthenConcrete(TDocument& aDocument, TRandom& aRandom) {
  TValue& position = PositionOf(aDocument);
  const int index = std::min(12, StrengthIndex(position) + 1 + aRandom.Pick(3));
  SetString(position["FMaterial"]["FACI_CompressiveStrength"], cStrengths[index], aDocument.GetAllocator());
}

// Adds 0.5 % of the shear as a component along y or z; answers the axis (0 y, 1 z).
int AddSmallShear(TDocument& aDocument, TRandom& aRandom) {
  TValue& loads = PositionOf(aDocument)["FLoads"];
  const double vy = Quantity(loads["FVuy"]), vz = Quantity(loads["FVuz"]);
  const double delta = 0.005 * std::hypot(vy, vz) * aRandom.Sign();
  // Mostly across the shear there is, else along one of the axes.
  const int axis = aRandom.Chance(0.7) ? (std::fabs(vy) <= std::fabs(vz) ? 0 : 1) : aRandom.Pick(2);
  TValue& component = loads[axis == 0 ? "FVuy" : "FVuz"];
  SetQuantity(component, Quantity(component) + delta);
  return axis;
}

// Every quantity of the position in the other unit system's units; the filter keeps its anchors.
void ChangeUnits(TDocument& aDocument) {
  TAllocator& allocator = aDocument.GetAllocator();
  TValue& position = PositionOf(aDocument);
  const bool toMetric = std::string(position["FUnitSystem"].GetString()) == "usImperial";
  SetString(position["FUnitSystem"], toMetric ? "usMetric" : "usImperial", allocator);
  const auto convert = [&](auto& aSelf, TValue& aValue) -> void {
    if (aValue.IsObject() && aValue.HasMember("FValue") && aValue.HasMember("FUnit")) {
      const std::string unit = aValue["FUnit"].GetString();
      const std::string kind = unit.substr(0, 3);
      if (kind != "lu_" && kind != "fu_" && kind != "mu_") return;
      const std::string target = kind == "lu_"   ? (toMetric ? "lu_mm" : "lu_in")
                                 : kind == "fu_" ? (toMetric ? "fu_kN" : "fu_lbf")
                                                 : (toMetric ? "mu_kNm" : "mu_lbf_in");
      SetQuantity(aValue, Quantity(aValue) * FactorOf(unit) / FactorOf(target));
      SetString(aValue["FUnit"], target, allocator);
      return;
    }
    if (aValue.IsObject())
      for (auto& member : aValue.GetObject()) aSelf(aSelf, member.value);
    else if (aValue.IsArray())
      for (auto& item : aValue.GetArray()) aSelf(aSelf, item);
  };
  convert(convert, position);
}

// ---- A design, as the libraries leave it ----------------------------------------------------------

struct TProof {
  std::string Class;
  std::string Type;
  int Edge = -1;
  int Count = 0;
  std::string Anchors;
  bool Performed = false;
  double Eta = 0, Demand = 0, Capacity = 0;
  std::map<std::string, double> Numbers;
  double Number(const std::string& aKey, double aDefault = 0) const {
    const auto found = Numbers.find(aKey);
    return found == Numbers.end() ? aDefault : found->second;
  }
};

struct TAnchorForce {
  double N = 0, Vy = 0, Vz = 0;
};

struct TCombination {
  std::vector<TProof> Proofs;
  std::vector<TProof> EdgeProofs;
  std::map<int, TAnchorForce> Forces;
  std::array<double, 6> Loads{};  // N, Vy, Vz, Mx, My, Mz in the calculation's units
};

struct TDesign {
  bool Loaded = false;      // the project file loads
  bool Designable = false;  // the project-wide check lets the position be designed
  bool Offered = false;     // the position offers the anchor
  bool Calculated = false;
  bool Passed = false;
  double MaxEta = 0;
  double HefMm = 0;
  bool Metric = false;
  bool Slotted = false;               // some anchor sits in a slotted hole
  std::vector<std::string> Messages;  // the position's and the anchor's errors
  std::vector<TCombination> Combinations;
};

double NumberOr(const TValue& aObject, const char* aKey, double aDefault) {
  if (!aObject.IsObject() || !aObject.HasMember(aKey) || !aObject[aKey].IsNumber()) return aDefault;
  return aObject[aKey].GetDouble();
}

// A count or index of the result document; aDefault for anything but a small whole number.
int WholeOr(const TValue& aObject, const char* aKey, int aDefault) {
  const double value = NumberOr(aObject, aKey, aDefault);
  return std::fabs(value) < 1e6 && value == std::trunc(value) ? static_cast<int>(value) : aDefault;
}

TProof ReadProof(const TValue& aValue) {
  TProof proof;
  proof.Class = aValue.HasMember("@Type") ? aValue["@Type"].GetString() : "";
  proof.Type = aValue.HasMember("FNachweisType") ? aValue["FNachweisType"].GetString() : "";
  proof.Edge = WholeOr(aValue, "FEdgeIndex", -1);
  proof.Count = WholeOr(aValue, "fn", WholeOr(aValue, "Fn", 0));
  if (aValue.HasMember("FMassgebendeDuebel") && aValue["FMassgebendeDuebel"].IsString())
    proof.Anchors = aValue["FMassgebendeDuebel"].GetString();
  proof.Performed = aValue.HasMember("FNachweisGefuehrt") && aValue["FNachweisGefuehrt"].GetBool();
  // An infinite utilisation travels as null.
  proof.Eta = aValue.HasMember("FEta") && aValue["FEta"].IsNull() ? INFINITY : NumberOr(aValue, "FEta", 0);
  proof.Capacity = NumberOr(aValue, "FCapacity", 0);
  proof.Demand = NumberOr(aValue, "FN_ua", NumberOr(aValue, "FV_ua", 0));
  for (const auto& member : aValue.GetObject())
    if (member.value.IsNumber()) proof.Numbers[member.name.GetString()] = member.value.GetDouble();
  return proof;
}

std::vector<TProof> ReadProofs(const TValue& aList) {
  std::vector<TProof> proofs;
  if (aList.IsObject() && aList.HasMember("@Items"))
    for (const auto& item : aList["@Items"].GetArray()) proofs.push_back(ReadProof(item));
  return proofs;
}

void ReadForces(const TValue& aSets, TCombination& aCombination) {
  for (const auto& set : aSets["@Items"].GetArray()) {
    if (std::string(set["FSKType"]["FSKNachweisType"].GetString()) != "skDefault") continue;
    for (const auto& anchor : set["@Items"].GetArray()) {
      TAnchorForce& force = aCombination.Forces[WholeOr(anchor, "FDuebelIndex", 0)];
      force.N = NumberOr(anchor, "FN", 0);
      force.Vy =
          NumberOr(anchor, "FVyiVy", 0) + NumberOr(anchor, "FVyiEx", 0) + NumberOr(anchor, "FVyiMx", 0);
      force.Vz =
          NumberOr(anchor, "FVziVz", 0) + NumberOr(anchor, "FVziEx", 0) + NumberOr(anchor, "FVziMx", 0);
    }
    return;
  }
}

void ReadResult(const std::string& aDocument, TDesign& aDesign) {
  TDocument document;
  document.Parse(aDocument.c_str());
  if (document.HasParseError() || !document.IsObject() || !document.HasMember("FLastkombinationen")) return;
  if (document.HasMember("FHefOptimiert") && document["FHefOptimiert"].IsObject())
    aDesign.HefMm =
        Quantity(document["FHefOptimiert"]) * FactorOf(document["FHefOptimiert"]["FUnit"].GetString());
  for (const auto& combination : document["FLastkombinationen"]["@Items"].GetArray()) {
    for (const auto& result : combination["FLastfallResultList"]["@Items"].GetArray()) {
      TCombination read;
      read.Proofs = ReadProofs(result["FNachweise"]);
      read.EdgeProofs = ReadProofs(result["FBetonkantenNachweise"]);
      ReadForces(result["FSchnittkraftList"], read);
      const TValue& items = combination["FLastfallItemList"]["@Items"];
      if (!items.Empty()) {
        const char* keys[] = {"FN", "FVy", "FVz", "FMx", "FMy", "FMz"};
        for (std::size_t i = 0; i < 6; ++i) read.Loads[i] = NumberOr(items[0], keys[i], 0);
      }
      aDesign.Combinations.push_back(std::move(read));
    }
  }
}

// ---- The designer: a project file through the program's own design run -----------------------------

class TDesigner {
 public:
  TDesigner(const platform::TProgramPaths& aPaths, fs::path aScratch)
      : FSession(aPaths), FRun(FSession), FScratch(std::move(aScratch)) {}

  core::TdmAnchor& DataModule() { return FRun.DataModule(); }

  // The anchors a project text offers (empty when the position cannot be designed).
  std::vector<std::string> Anchors(const std::string& aJson) {
    Open(aJson);
    std::vector<std::string> names;
    for (const core::TAnchorOutcome& anchor : FRun.ListAnchors(1).Anchors) names.push_back(anchor.Name);
    return names;
  }

  TDesign Design(const std::string& aJson, const std::string& aAnchor) {
    TDesign design;
    try {
      Open(aJson);
    } catch (const core::EDesignRunError& e) {
      design.Messages.push_back(e.what());
      return design;
    }
    design.Loaded = true;
    design.Slotted = aJson.find("\"llHorizontal\"") != std::string::npos ||
                     aJson.find("\"llVertical\"") != std::string::npos;
    design.Metric = FRun.DataModule().Project()->Positions()[0]->GetUnitSystem() == TUnitSystem::usMetric;
    core::TPositionOutcome position;
    try {
      position = FRun.DesignPosition(1, aAnchor, true);
    } catch (const core::EDesignRunError& e) {
      // The position does not offer the anchor.
      design.Designable = true;
      design.Messages.push_back(e.what());
      return design;
    }
    design.Designable = position.Designed();
    design.Messages = position.GlobalErrors;
    if (position.Anchors.empty()) return design;
    const core::TAnchorOutcome& anchor = position.Anchors.front();
    design.Offered = true;
    design.Calculated = anchor.Calculated;
    design.Passed = anchor.Passed;
    design.MaxEta = anchor.MaxEta;
    design.Messages.insert(design.Messages.end(), anchor.Errors.begin(), anchor.Errors.end());
    if (anchor.Calculated) ReadResult(anchor.ResultDocument, design);
    return design;
  }

 private:
  void Open(const std::string& aJson) {
    const fs::path file = FScratch / "position.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << aJson;
    FRun.Open(file);
  }

  core::TDesignSession FSession;
  core::TDesignRun FRun;
  fs::path FScratch;
};

// ---- Comparison -----------------------------------------------------------------------------------

struct TVerdict {
  std::vector<std::string> Faults;
  std::set<std::string> Exceptions;
  std::string NotCompared;
};

std::string Number(double aValue) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, aValue, std::chars_format::general, 10).ptr;
  return {text, end};
}

bool Close(double aLeft, double aRight, double aRelative, double aAbsolute) {
  if (std::isinf(aLeft) || std::isinf(aRight)) return aLeft == aRight;
  return std::fabs(aLeft - aRight) <=
         std::max(aAbsolute, aRelative * std::max(std::fabs(aLeft), std::fabs(aRight)));
}

std::string ShortClass(const std::string& aClass) {
  const std::size_t dot = aClass.rfind('.');
  return dot == std::string::npos ? aClass : aClass.substr(dot + 1);
}

bool Contains(const std::string& aText, const char* aPart) {
  return aText.find(aPart) != std::string::npos;
}

// Where the relation takes a member edge: the left edge (3) of a mirrored position is its right one (1);
// turned clockwise, bottom → left, right → bottom, top → right, left → top.
int MappedEdge(TRelation aRelation, int aEdge) {
  if (aEdge < 0) return aEdge;
  if (aRelation == TRelation::reMirror) return aEdge == 1 ? 3 : aEdge == 3 ? 1 : aEdge;
  if (aRelation == TRelation::reRotation) return (aEdge + 3) % 4;
  return aEdge;
}

void MapVector(TRelation aRelation, double& aY, double& aZ) {
  if (aRelation == TRelation::reMirror) aY = -aY;
  if (aRelation == TRelation::reRotation) TurnVector(aY, aZ);
}

std::array<double, 6> MappedLoads(TRelation aRelation, std::array<double, 6> aLoads) {
  MapVector(aRelation, aLoads[1], aLoads[2]);
  if (aRelation == TRelation::reMirror) {
    aLoads[3] = -aLoads[3];
    aLoads[5] = -aLoads[5];
  }
  if (aRelation == TRelation::reRotation) TurnVector(aLoads[4], aLoads[5]);
  return aLoads;
}

// The factor from the first design's calculation units to the second's, for forces and for moments.
std::pair<double, double> UnitFactors(const TDesign& aFirst, const TDesign& aSecond) {
  if (aFirst.Metric == aSecond.Metric) return {1, 1};
  const double force = aFirst.Metric ? 1 / cLbf : cLbf;
  const double moment = aFirst.Metric ? 1 / (cLbf * 0.0254) : cLbf * 0.0254;
  return {force, moment};
}

bool SameLoads(const TDesign& aFirst, const TDesign& aSecond, TRelation aRelation, double aTolerance) {
  if (aFirst.Combinations.size() != aSecond.Combinations.size()) return false;
  const auto [force, moment] = UnitFactors(aFirst, aSecond);
  for (std::size_t i = 0; i < aFirst.Combinations.size(); ++i) {
    const std::array<double, 6> expected = MappedLoads(aRelation, aFirst.Combinations[i].Loads);
    for (std::size_t k = 0; k < 6; ++k) {
      const double factor = k < 3 ? force : moment;
      if (!Close(expected[k] * factor, aSecond.Combinations[i].Loads[k], aTolerance, 1e-9)) return false;
    }
  }
  return true;
}

const TProof* FindProof(const std::vector<TProof>& aProofs, const std::string& aClass) {
  for (const TProof& proof : aProofs)
    if (proof.Class == aClass) return &proof;
  return nullptr;
}

std::string Where(std::size_t aCombination, const TProof& aProof) {
  std::string text = ShortClass(aProof.Class);
  if (aProof.Edge >= 0) text += " (edge " + std::to_string(aProof.Edge) + ")";
  if (!aProof.Anchors.empty()) text += " [anchors " + aProof.Anchors + "]";
  if (aCombination > 0) text += " in combination " + std::to_string(aCombination + 1);
  return text;
}

// The plate solver stops once no anchor force changes by 0.001 kN in a pass: each of two designs may
// stand that far off, in the calculation's force unit.
double SolverTolerance(const TDesign& aDesign) {
  return 0.002 * (aDesign.Metric ? 1.0 : 1 / cLbf);
}

// Identical results: the anchors' forces, every governing proof and every edge proof.
void CompareIdentical(TRelation aRelation, const TDesign& aFirst, const TDesign& aSecond,
                      TVerdict& aVerdict) {
  constexpr double rel = 1e-6;
  const double forces = 2 * SolverTolerance(aFirst);
  if (aFirst.Calculated != aSecond.Calculated || aFirst.Passed != aSecond.Passed) {
    aVerdict.Faults.push_back(std::string("verdict: calculated/passed ") + (aFirst.Calculated ? "1" : "0") +
                              (aFirst.Passed ? "1" : "0") + " against " + (aSecond.Calculated ? "1" : "0") +
                              (aSecond.Passed ? "1" : "0"));
    return;
  }
  if (!aFirst.Calculated) return;
  if (!Close(aFirst.HefMm, aSecond.HefMm, 1e-9, 1e-9))
    aVerdict.Faults.push_back("h_ef " + Number(aFirst.HefMm) + " mm against " + Number(aSecond.HefMm) +
                              " mm");
  if (!SameLoads(aFirst, aSecond, aRelation, rel)) {
    aVerdict.NotCompared = "the window takes another load in one of them";
    return;
  }
  for (std::size_t c = 0; c < aFirst.Combinations.size(); ++c) {
    const TCombination& first = aFirst.Combinations[c];
    const TCombination& second = aSecond.Combinations[c];
    for (const auto& [index, force] : first.Forces) {
      const auto found = second.Forces.find(index);
      double vy = force.Vy, vz = force.Vz;
      MapVector(aRelation, vy, vz);
      // The plate solver's passes run in another order over a turned outline.
      const double scale = forces + 1e-6 * (std::fabs(force.N) + std::hypot(vy, vz));
      if (found == second.Forces.end() || !Close(force.N, found->second.N, rel, scale) ||
          !Close(vy, found->second.Vy, rel, scale) || !Close(vz, found->second.Vz, rel, scale))
        aVerdict.Faults.push_back(
            "anchor " + std::to_string(index) + " forces differ: N " + Number(force.N) + " against " +
            (found == second.Forces.end() ? std::string("none") : Number(found->second.N)));
    }
    const double demand = static_cast<double>(first.Forces.size()) * forces;
    for (const TProof& proof : first.Proofs) {
      const TProof* other = FindProof(second.Proofs, proof.Class);
      if (other == nullptr || other->Performed != proof.Performed) {
        aVerdict.Faults.push_back(Where(c, proof) + ": missing or not performed in the other");
        continue;
      }
      // A proof without demand in both has no shear direction its strength could be formed for.
      if (std::fabs(proof.Demand) <= demand && std::fabs(other->Demand) <= demand) continue;
      const double share = proof.Demand != 0 ? demand / std::fabs(proof.Demand) : 0;
      const double eta = proof.Capacity > 0 ? 100 * demand / proof.Capacity : 1e-6;
      if (!Close(proof.Eta, other->Eta, rel + share, eta) ||
          !Close(proof.Capacity, other->Capacity, rel + share, 1e-6))
        aVerdict.Faults.push_back(Where(c, proof) + ": eta " + Number(proof.Eta) + " against " +
                                  Number(other->Eta) + ", capacity " + Number(proof.Capacity) + " against " +
                                  Number(other->Capacity));
    }
    // The edge proofs of each edge, as a set of utilisations.
    for (int edge = 0; edge < 4; ++edge) {
      std::vector<double> left, right;
      for (const TProof& proof : first.EdgeProofs)
        if (MappedEdge(aRelation, proof.Edge) == edge) left.push_back(proof.Eta);
      for (const TProof& proof : second.EdgeProofs)
        if (proof.Edge == edge) right.push_back(proof.Eta);
      std::sort(left.begin(), left.end());
      std::sort(right.begin(), right.end());
      bool same = left.size() == right.size();
      for (std::size_t i = 0; same && i < left.size(); ++i) same = Close(left[i], right[i], 1e-5, 1e-4);
      if (!same)
        aVerdict.Faults.push_back("edge proofs of edge " + std::to_string(edge) + " differ (" +
                                  std::to_string(left.size()) + " against " + std::to_string(right.size()) +
                                  ")");
    }
  }
}

// The tension proofs of loads × k.
void CompareScaled(double aFactor, const TDesign& aFirst, const TDesign& aSecond, TVerdict& aVerdict) {
  constexpr double rel = 1e-6;
  const double forces = (1 + aFactor) * SolverTolerance(aFirst);
  if (!aFirst.Calculated || !aSecond.Calculated) {
    if (aFirst.Calculated != aSecond.Calculated) aVerdict.Faults.push_back("calculated in one of them only");
    return;
  }
  if (!Close(aFirst.HefMm, aSecond.HefMm, 1e-9, 1e-9)) {
    aVerdict.NotCompared = "the embedment-depth search chose another depth";
    return;
  }
  for (std::size_t c = 0; c < aFirst.Combinations.size() && c < aSecond.Combinations.size(); ++c) {
    const double anchors = static_cast<double>(aFirst.Combinations[c].Forces.size());
    for (const auto& [index, force] : aFirst.Combinations[c].Forces) {
      const auto found = aSecond.Combinations[c].Forces.find(index);
      if (found == aSecond.Combinations[c].Forces.end() ||
          !Close(force.N * aFactor, found->second.N, rel, forces))
        aVerdict.Faults.push_back("anchor " + std::to_string(index) + " tension does not scale");
    }
    for (const TProof& proof : aFirst.Combinations[c].Proofs) {
      if (proof.Type != "nwtTension" || !proof.Performed) continue;
      const TProof* other = FindProof(aSecond.Combinations[c].Proofs, proof.Class);
      if (other == nullptr || !other->Performed) {
        // A tension within the plate solver's stopping rule is its noise: the scaled design may have none.
        if (std::fabs(proof.Demand) <= anchors * forces) continue;
        aVerdict.Faults.push_back(Where(c, proof) + ": missing in the scaled design");
        continue;
      }
      // A group's demand sums its anchors, its eccentricity factor follows their shares.
      const double demand = anchors * forces;
      const double eta = other->Capacity > 0 ? 100 * demand / other->Capacity : 1e-6;
      // The eccentricity factors follow the anchors' shares, each off by the solver's tolerance.
      const double share = other->Demand != 0 ? 2 * demand / std::fabs(other->Demand) : 0;
      if (!Close(proof.Eta * aFactor, other->Eta, 1e-4 + share, eta) ||
          !Close(proof.Capacity, other->Capacity, 1e-4 + share, 1e-6) ||
          !Close(proof.Demand * aFactor, other->Demand, rel, demand))
        aVerdict.Faults.push_back(Where(c, proof) + ": eta " + Number(proof.Eta) + " × " + Number(aFactor) +
                                  " against " + Number(other->Eta) + ", capacity " + Number(proof.Capacity) +
                                  " against " + Number(other->Capacity));
    }
  }
}

bool SplittingFactorActs(const TProof& aProof) {
  for (const auto& [key, value] : aProof.Numbers) {
    std::string lower = key;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // ψcp,N and ψcp,Na of the code, ψp,Na of the 2008 rules for bonded anchors.
    const bool splitting =
        Contains(lower, "psi_cp") || Contains(lower, "psicp") || Contains(lower, "psi_pna");
    if (splitting && value < 1 - 1e-12) return true;
  }
  return false;
}

// A bonded anchor's c_Na = 10·d_a·√(τ_uncr/1100) grows with the strength-adjusted τ_uncr; where τ_uncr
// gains more than τ_cr, A_Na/A_Na0 and ψed,Na fall more than N_ba rises. Small by its nature: a fall
// beyond 1 % is no longer this.
// The pry-out of a bonded anchor takes the smaller of N_a and N_cb, and so follows N_a.
bool WiderBondArea(const TProof& aBase, const TProof& aBetter) {
  const bool bonded = Contains(aBase.Class, "BondStrength") || Contains(aBase.Class, "Adhesive");
  const bool wider =
      aBetter.Number("Fc_Na") > aBase.Number("Fc_Na") || aBetter.Number("Fc_crNa") > aBase.Number("Fc_crNa");
  return bonded && wider && aBetter.Capacity >= 0.99 * aBase.Capacity;
}

// In uncracked concrete a bonded anchor's c_ac = h_ef·(τ_uncr/1160)^0.4·(3.1 − 0.7·h/h_ef) (the product
// evaluation's formula, which the library takes) grows with the strength-adjusted τ_uncr, and the
// splitting factor max(c_a,min, c_Na)/c_ac falls; where c_Na is held at its bound (3·h_ef under the 2008
// rules) or grows less, the bond strength can fall a little.
bool WiderSplittingDistance(const TProof& aBase, const TProof& aBetter) {
  const bool bonded = Contains(aBase.Class, "BondStrength") || Contains(aBase.Class, "Adhesive");
  bool falls = false;
  for (const char* key : {"Fpsi_pNa", "Fpsi_cpNa", "Fpsi_cpN"})
    falls = falls || aBetter.Number(key, 1) < aBase.Number(key, 1);
  for (const char* key : {"Fc_ac", "Fcac"}) falls = falls || aBetter.Number(key) > aBase.Number(key);
  return bonded && falls && aBetter.Capacity >= 0.95 * aBase.Capacity;
}

bool SameForces(const TCombination& aFirst, const TCombination& aSecond) {
  for (const auto& [index, force] : aFirst.Forces) {
    const auto found = aSecond.Forces.find(index);
    if (found == aSecond.Forces.end()) return false;
    const double scale = 1e-6 * (1 + std::fabs(force.N) + std::hypot(force.Vy, force.Vz));
    if (!Close(force.N, found->second.N, 1e-6, scale) || !Close(force.Vy, found->second.Vy, 1e-6, scale) ||
        !Close(force.Vz, found->second.Vz, 1e-6, scale))
      return false;
  }
  return true;
}

// One proof of the better position against the same proof of the base: its capacity must not fall.
void CompareCapacity(TRelation aRelation, std::size_t aCombination, const TProof& aBase,
                     const TProof& aBetter, TVerdict& aVerdict) {
  if (!aBase.Performed || !aBetter.Performed || aBetter.Capacity >= aBase.Capacity * (1 - 1e-9) - 1e-9)
    return;
  if (aRelation == TRelation::reUncracked && SplittingFactorActs(aBetter)) {
    aVerdict.Exceptions.insert(cSplittingFactor);
    return;
  }
  if ((aRelation == TRelation::reEdgeAway || aRelation == TRelation::reThickerMember) &&
      !Close(aBase.Number("Fh_ef_"), aBetter.Number("Fh_ef_"), 1e-9, 1e-9)) {
    aVerdict.Exceptions.insert(cNarrowMember);
    return;
  }
  if (aRelation == TRelation::reStrongerConcrete && WiderBondArea(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cWiderBondArea);
    return;
  }
  if (aRelation == TRelation::reStrongerConcrete && WiderSplittingDistance(aBase, aBetter)) {
    aVerdict.Exceptions.insert(cWiderSplittingDistance);
    return;
  }
  aVerdict.Faults.push_back(Where(aCombination, aBase) + ": capacity falls from " + Number(aBase.Capacity) +
                            " to " + Number(aBetter.Capacity) + " (eta " + Number(aBase.Eta) + " to " +
                            Number(aBetter.Eta) + ")");
}

// The named exception by which ACI 318 may let a proof of aBetter lose strength against aBase, if one
// acts in them; empty when none does. Decides where the proofs cannot be set side by side: the
// embedment-depth search went deeper, or the verdict turned.
std::string MethodChange(TRelation aRelation, const TDesign& aBase, const TDesign& aBetter) {
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aBetter.Combinations.size(); ++c) {
    for (const TProof& proof : aBetter.Combinations[c].Proofs) {
      if (!proof.Performed) continue;
      if (aRelation == TRelation::reUncracked && SplittingFactorActs(proof)) return cSplittingFactor;
      const TProof* base = FindProof(aBase.Combinations[c].Proofs, proof.Class);
      if (aRelation != TRelation::reStrongerConcrete || base == nullptr) continue;
      if (WiderBondArea(*base, proof)) return cWiderBondArea;
      if (WiderSplittingDistance(*base, proof)) return cWiderSplittingDistance;
    }
  }
  return {};
}

void CompareMonotone(TRelation aRelation, const TDesign& aBase, const TDesign& aBetter, TVerdict& aVerdict) {
  if (!aBetter.Calculated) {
    aVerdict.Faults.push_back("not calculated where the base is:" +
                              (aBetter.Messages.empty() ? std::string() : " " + aBetter.Messages.front()));
    return;
  }
  const std::string change = MethodChange(aRelation, aBase, aBetter);
  if (!Close(aBase.HefMm, aBetter.HefMm, 1e-9, 1e-9)) {
    if (aBase.Passed && aBetter.HefMm > aBase.HefMm && change.empty())
      aVerdict.Faults.push_back("the better position needs a deeper embedment: " + Number(aBase.HefMm) +
                                " mm to " + Number(aBetter.HefMm) + " mm");
    else if (aBase.Passed && aBetter.HefMm > aBase.HefMm)
      aVerdict.Exceptions.insert(change);
    else
      aVerdict.NotCompared = "the embedment-depth search chose another depth";
    return;
  }
  if (!SameLoads(aBase, aBetter, TRelation::reEdgeAway, 1e-9)) {
    aVerdict.NotCompared = "the window takes another load in one of them";
    return;
  }
  if (aBase.Passed && !aBetter.Passed) {
    if (change.empty())
      aVerdict.Faults.push_back("the base passes, the better position fails");
    else
      aVerdict.Exceptions.insert(change);
  }
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aBetter.Combinations.size(); ++c) {
    const TCombination& base = aBase.Combinations[c];
    const TCombination& better = aBetter.Combinations[c];
    // A stiffer concrete shares the loads otherwise: only the strengths that do not follow the share.
    const bool sameForces = SameForces(base, better);
    for (const TProof& proof : base.Proofs) {
      const TProof* other = FindProof(better.Proofs, proof.Class);
      // The same proof: of the same anchors and edge and, where the shares are the same, the same demand
      // (a proof of one anchor names none).
      if (other == nullptr || other->Anchors != proof.Anchors || other->Edge != proof.Edge) continue;
      if (sameForces && !Close(other->Demand, proof.Demand, 1e-9, 0)) continue;
      if (!sameForces && !Contains(proof.Class, "SteelFailure") && !Contains(proof.Class, "Pullout"))
        continue;
      CompareCapacity(aRelation, c, proof, *other, aVerdict);
    }
    if (!sameForces) continue;
    // An edge may hold several proofs of the same anchors and shear; the strongest of the better
    // position's stands for them.
    for (const TProof& proof : base.EdgeProofs) {
      const TProof* strongest = nullptr;
      for (const TProof& other : better.EdgeProofs)
        if (other.Edge == proof.Edge && other.Anchors == proof.Anchors && other.Count == proof.Count &&
            other.Performed && Close(other.Demand, proof.Demand, 1e-9, 0) &&
            (strongest == nullptr || other.Capacity > strongest->Capacity))
          strongest = &other;
      if (strongest != nullptr) CompareCapacity(aRelation, c, proof, *strongest, aVerdict);
    }
  }
}

bool Parallel(const TProof& aProof) {
  return std::fabs(aProof.Number("FAlpha_V") - std::numbers::pi / 2) <= 1e-9;
}

// Every edge proof of a combination: the edge-proof list, and the governing one (the seismic form keeps
// only that).
std::vector<const TProof*> EdgeProofsOf(const TCombination& aCombination) {
  std::vector<const TProof*> proofs;
  for (const TProof& proof : aCombination.EdgeProofs) proofs.push_back(&proof);
  for (const TProof& proof : aCombination.Proofs)
    if (Contains(proof.Class, "EdgeFailure") && proof.Performed) proofs.push_back(&proof);
  return proofs;
}

// Whether one of the designs has a shear parallel to an edge where the other has it inclined or has no
// proof of that edge.
bool ParallelSwitches(const TCombination& aFirst, const TCombination& aSecond) {
  const std::vector<const TProof*> first = EdgeProofsOf(aFirst), second = EdgeProofsOf(aSecond);
  const auto switches = [](const std::vector<const TProof*>& aOne, const std::vector<const TProof*>& aOther) {
    for (const TProof* proof : aOne) {
      if (!Parallel(*proof)) continue;
      bool parallelThere = false;
      for (const TProof* other : aOther)
        parallelThere = parallelThere || (other->Edge == proof->Edge && Parallel(*other));
      if (!parallelThere) return true;
    }
    return false;
  };
  return switches(first, second) || switches(second, first);
}

bool CrossesTwentyPercent(const TProof* aFirst, const TProof* aSecond) {
  const auto side = [](const TProof* aProof, const char* aKey) {
    return aProof != nullptr && aProof->Number(aKey) > 20 + 1e-9;
  };
  return side(aFirst, "FBetaV") != side(aSecond, "FBetaV") ||
         side(aFirst, "FBetaN") != side(aSecond, "FBetaN");
}

// A small change of the loads moves a utilisation little: 3 % of it and 0.2 percentage points.
bool MovesLittle(double aFirst, double aSecond) {
  return Close(aFirst, aSecond, 0.03, 0.2);
}

// The same for a proof that may take the added shear alone (a proof of an edge the shear now reaches):
// besides, twice the added shear against its strength.
bool MovesLittle(const TProof* aFirst, const TProof* aSecond, double aAdded) {
  double capacity = INFINITY;
  for (const TProof* proof : {aFirst, aSecond})
    if (proof != nullptr && proof->Performed && proof->Capacity > 0)
      capacity = std::min(capacity, proof->Capacity);
  const double allowance = std::isinf(capacity) ? 0 : 100 * 2 * aAdded / capacity;
  const double first = aFirst != nullptr && aFirst->Performed ? aFirst->Eta : 0.0;
  const double second = aSecond != nullptr && aSecond->Performed ? aSecond->Eta : 0.0;
  return Close(first, second, 0.03, 0.2 + allowance);
}

double EtaOf(const TProof* aProof) {
  return aProof != nullptr && aProof->Performed ? aProof->Eta : 0.0;
}

void CompareSmallShear(const TDesign& aBase, const TDesign& aShifted, TVerdict& aVerdict) {
  if (aBase.Calculated != aShifted.Calculated) {
    aVerdict.Faults.push_back("calculated in one of them only");
    return;
  }
  if (!Close(aBase.HefMm, aShifted.HefMm, 1e-9, 1e-9)) {
    // The search stops at the first depth that passes: a design at the limit may need the next one.
    if (aBase.MaxEta >= 95 || aShifted.MaxEta >= 95)
      aVerdict.NotCompared = "the embedment-depth search chose another depth at the limit";
    else
      aVerdict.Faults.push_back("h_ef " + Number(aBase.HefMm) + " mm against " + Number(aShifted.HefMm) +
                                " mm");
    return;
  }
  bool excused = false;
  for (std::size_t c = 0; c < aBase.Combinations.size() && c < aShifted.Combinations.size(); ++c) {
    const TCombination& base = aBase.Combinations[c];
    const TCombination& shifted = aShifted.Combinations[c];
    const bool parallelSwitch = ParallelSwitches(base, shifted);
    const double added = std::hypot(shifted.Loads[1] - base.Loads[1], shifted.Loads[2] - base.Loads[2]);
    std::set<std::string> classes;
    for (const TProof& proof : base.Proofs) classes.insert(proof.Class);
    for (const TProof& proof : shifted.Proofs) classes.insert(proof.Class);
    // The interaction takes up the single-anchor pry-out that alternating shear turns on: +1 where the
    // shifted position checks it and the base does not, -1 the other way round, 0 where neither changes.
    int singleAnchorPryout = 0;
    for (const std::string& name : classes) {
      if (!Contains(name, "PryoutFailure_Anchor")) continue;
      const bool before = EtaOf(FindProof(base.Proofs, name)) > 0;
      const bool after = EtaOf(FindProof(shifted.Proofs, name)) > 0;
      if (before != after) singleAnchorPryout = after ? 1 : -1;
    }
    for (const std::string& name : classes) {
      const TProof* first = FindProof(base.Proofs, name);
      const TProof* second = FindProof(shifted.Proofs, name);
      if (MovesLittle(first, second, added)) continue;
      const bool interaction = Contains(name, "Interaktion");
      if (interaction && CrossesTwentyPercent(first, second)) {
        aVerdict.Exceptions.insert(cTwentyPercentRule);
        excused = true;
        continue;
      }
      if (parallelSwitch && (interaction || Contains(name, "EdgeFailure"))) {
        aVerdict.Exceptions.insert(cParallelToInclined);
        excused = true;
        continue;
      }
      const bool singleAnchorSwitch =
          Contains(name, "PryoutFailure_Anchor") && (EtaOf(first) == 0) != (EtaOf(second) == 0);
      const bool interactionFollows = interaction && singleAnchorPryout != 0 &&
                                      (EtaOf(second) > EtaOf(first)) == (singleAnchorPryout > 0);
      if (singleAnchorSwitch || interactionFollows) {
        aVerdict.Exceptions.insert(cAlternatingShear);
        excused = true;
        continue;
      }
      if (aBase.Slotted && (Contains(name, "Pryout") || Contains(name, "EdgeFailure") || interaction) &&
          EtaOf(second) > EtaOf(first)) {
        aVerdict.Exceptions.insert(cSlotReleaseViews);
        excused = true;
        continue;
      }
      const TProof& named = first != nullptr ? *first : *second;
      aVerdict.Faults.push_back(Where(c, named) + ": eta " + Number(EtaOf(first)) + " becomes " +
                                Number(EtaOf(second)));
    }
  }
  if (aBase.Passed != aShifted.Passed && aVerdict.Faults.empty()) {
    if (excused || MovesLittle(aBase.MaxEta, aShifted.MaxEta))
      aVerdict.Exceptions.insert(cVerdictAtTheLimit);
    else
      aVerdict.Faults.push_back("the verdict changes: eta " + Number(aBase.MaxEta) + " against " +
                                Number(aShifted.MaxEta));
  }
}

// The same geometry in the other units: the same verdicts, and away from the limit the same
// utilisations within what the two unit systems themselves differ by. ACI 318's SI constants are rounded
// (edge breakout k1 0.6 for 7, 3.2 % more; k2 3.7 for 9, 1.8 % less; breakout 7 for 17, 1.6 % less; 10
// for 24, 0.4 % less) and the catalogue gives its metric values rounded of their own.
constexpr double cUnitsTolerance = 0.05;

void CompareUnits(const TDesign& aFirst, const TDesign& aSecond, TVerdict& aVerdict) {
  if (aFirst.Calculated != aSecond.Calculated) {
    const TDesign& refused = aFirst.Calculated ? aSecond : aFirst;
    if (!refused.Messages.empty() &&
        Contains(refused.Messages.front(), "to the edge of the anchor plate must be at least")) {
      aVerdict.Exceptions.insert(cPlateEdgeAtTheMinimum);
      return;
    }
    aVerdict.Faults.push_back(std::string("calculated in the ") + (aFirst.Calculated ? "first" : "second") +
                              " only" + (refused.Messages.empty() ? "" : ": " + refused.Messages.front()));
    return;
  }
  if (!aFirst.Calculated) return;
  if (!SameLoads(aFirst, aSecond, TRelation::reUnits, 1e-6)) {
    aVerdict.NotCompared = "the window takes another load in one of them";
    return;
  }
  const bool atLimit =
      Close(aFirst.MaxEta, 100, cUnitsTolerance, 0) || Close(aSecond.MaxEta, 100, cUnitsTolerance, 0);
  if (aFirst.Passed != aSecond.Passed && !atLimit)
    aVerdict.Faults.push_back("the verdict changes: eta " + Number(aFirst.MaxEta) + " against " +
                              Number(aSecond.MaxEta));
  // The embedment-depth search steps through depths of each unit system: another depth, other values.
  if (!Close(aFirst.HefMm, aSecond.HefMm, 0.005, 0.01)) {
    aVerdict.NotCompared = "the embedment-depth search chose another depth";
    return;
  }
  for (std::size_t c = 0; c < aFirst.Combinations.size() && c < aSecond.Combinations.size(); ++c) {
    for (const TProof& proof : aFirst.Combinations[c].Proofs) {
      const TProof* other = FindProof(aSecond.Combinations[c].Proofs, proof.Class);
      if (!proof.Performed && (other == nullptr || !other->Performed)) continue;
      const double first = EtaOf(&proof), second = EtaOf(other);
      if (Close(first, second, cUnitsTolerance, 0.2)) continue;
      if (Contains(proof.Class, "Interaktion") && CrossesTwentyPercent(&proof, other)) {
        aVerdict.Exceptions.insert(cTwentyPercentRule);
        continue;
      }
      if (Contains(proof.Class, "Bond") && other != nullptr && other->Anchors != proof.Anchors) {
        aVerdict.Exceptions.insert(cBondGroupAtTheCriticalSpacing);
        continue;
      }
      aVerdict.Faults.push_back(Where(c, proof) + ": eta " + Number(first) + " against " + Number(second));
    }
  }
}

// The added component reached the calculation, and nothing else changed.
bool SameLoadsButShear(const TDesign& aFirst, const TDesign& aSecond) {
  if (aFirst.Combinations.size() != aSecond.Combinations.size()) return false;
  for (std::size_t c = 0; c < aFirst.Combinations.size(); ++c) {
    const auto& first = aFirst.Combinations[c].Loads;
    const auto& second = aSecond.Combinations[c].Loads;
    if (first[1] == second[1] && first[2] == second[2]) return false;
    for (std::size_t k : {0u, 3u, 4u, 5u})
      if (!Close(first[k], second[k], 1e-12, 1e-12)) return false;
  }
  return true;
}

void Compare(TRelation aRelation, double aFactor, const TDesign& aFirst, const TDesign& aSecond,
             TVerdict& aVerdict) {
  if (aSecond.Loaded && !aSecond.Designable && aRelation == TRelation::reSmallShear) {
    aVerdict.NotCompared = "the window does not take the added component";
    return;
  }
  if (!aSecond.Loaded || !aSecond.Designable) {
    aVerdict.Faults.push_back(std::string(aSecond.Loaded ? "the related position is refused"
                                                         : "the related position does not load") +
                              (aSecond.Messages.empty() ? "" : ": " + aSecond.Messages.front()));
    return;
  }
  if (!aSecond.Offered) {
    // The other unit system's filter may offer other anchors; every other relation keeps the filter.
    if (aRelation == TRelation::reUnits)
      aVerdict.NotCompared = "the other units offer not the same anchor";
    else
      aVerdict.Faults.push_back("the related position does not offer the anchor");
    return;
  }
  if (!aFirst.Calculated && aRelation == TRelation::reScaledLoads) {
    aVerdict.NotCompared = "the tension-only position is not calculated";
    return;
  }
  switch (aRelation) {
    case TRelation::reMirror:
    case TRelation::reRotation:
      return CompareIdentical(aRelation, aFirst, aSecond, aVerdict);
    case TRelation::reScaledLoads:
      return CompareScaled(aFactor, aFirst, aSecond, aVerdict);
    case TRelation::reSmallShear:
      if (!SameLoadsButShear(aFirst, aSecond)) {
        aVerdict.NotCompared = "the window does not take the added component";
        return;
      }
      return CompareSmallShear(aFirst, aSecond, aVerdict);
    case TRelation::reUnits:
      return CompareUnits(aFirst, aSecond, aVerdict);
    default:
      return CompareMonotone(aRelation, aFirst, aSecond, aVerdict);
  }
}

// Makes aSecond (a copy of aFirst) the related position of aRelation; for loads × k aFirst becomes the
// tension-only position first and aFactor receives k. False when the relation does not apply to the
// position (no edge to move, the strongest concrete already, no shear, ...).
bool Relate(TRelation aRelation, TDocument& aFirst, TDocument& aSecond, TRandom& aRandom, double& aFactor) {
  const TValue& position = PositionOf(aFirst);
  aFactor = 1;
  switch (aRelation) {
    case TRelation::reMirror:
      Mirror(aSecond);
      return true;
    case TRelation::reRotation:
      Rotate(aSecond);
      return true;
    case TRelation::reScaledLoads:
      TensionOnly(aFirst, aFirst.GetAllocator());
      aSecond.CopyFrom(aFirst, aSecond.GetAllocator());
      aFactor = aRandom.Uniform(0.3, 3);
      ScaleLoads(aSecond, aFactor);
      return true;
    case TRelation::reEdgeAway:
      if (PresentEdges(position).empty()) return false;
      MoveEdgeAway(aSecond, aRandom);
      return true;
    case TRelation::reThickerMember:
      ThickenMember(aSecond, aRandom);
      return true;
    case TRelation::reStrongerConcrete:
      if (StrengthIndex(position) >= 12) return false;
      StrengthenConcrete(aSecond, aRandom);
      return true;
    case TRelation::reUncracked:
      if (!position["FMaterial"]["FIsCracked"].GetBool() || IsSeismicCD(position)) return false;
      PositionOf(aSecond)["FMaterial"]["FIsCracked"].SetBool(false);
      return true;
    case TRelation::reSmallShear:
      if (!HasShear(position)) return false;
      AddSmallShear(aSecond, aRandom);
      return true;
    case TRelation::reUnits:
      ChangeUnits(aSecond);
      return true;
  }
  return false;
}

// ---- The run --------------------------------------------------------------------------------------

class TPropertyRun {
 public:
  TPropertyRun(const TPropertyOptions& aOptions, const platform::TProgramPaths& aPaths, std::ostream& aOut)
      : FOptions(aOptions),
        FScratch(fs::temp_directory_path() / ("design-property-check-" + std::to_string(::getpid()))),
        FOut(aOut) {
    fs::create_directories(FScratch);
    FDesigner = std::make_unique<TDesigner>(aPaths, FScratch);
    for (TRelation relation : AllRelations())
      if (FOptions.Relations.empty() || FOptions.Relations.contains(relation)) FRelations.push_back(relation);
  }
  ~TPropertyRun() {
    std::error_code ignored;
    fs::remove_all(FScratch, ignored);
  }
  TPropertyRun(const TPropertyRun&) = delete;
  TPropertyRun& operator=(const TPropertyRun&) = delete;

  TPropertyOutcome Run() {
    for (std::size_t index = 0; FPairs < FOptions.Pairs; ++index) {
      if (index > 50 * (FOptions.Pairs + 10))
        throw core::EDesignRunError("no designable position was generated");
      TRandom random(BaseSeed(FOptions.Seed, index));
      RunBase(index, random);
    }
    return FOutcome;
  }

 private:
  void RunBase(std::size_t aIndex, TRandom& aRandom) {
    TBase base = Generate(FDesigner->DataModule(), aRandom);
    const std::vector<std::string> anchors = FDesigner->Anchors(base.Json);
    if (anchors.empty()) return;
    TDesign design;
    for (int attempt = 0; attempt < 4 && !design.Calculated; ++attempt) {
      base.Anchor = anchors[static_cast<std::size_t>(aRandom.Pick(static_cast<int>(anchors.size())))];
      design = FDesigner->Design(base.Json, base.Anchor);
    }
    if (!design.Calculated) return;
    for (TRelation relation : FRelations) {
      if (FPairs >= FOptions.Pairs) return;
      RunPair(aIndex, relation, base, design, aRandom);
    }
  }

  void RunPair(std::size_t aIndex, TRelation aRelation, const TBase& aBase, const TDesign& aDesign,
               TRandom& aRandom) {
    TDocument first = Parse(aBase.Json);
    TDocument second = Parse(aBase.Json);
    double factor = 1;
    if (!Relate(aRelation, first, second, aRandom, factor)) return;
    const std::string firstJson = Text(first), secondJson = Text(second);
    const TDesign firstDesign =
        firstJson == aBase.Json ? aDesign : FDesigner->Design(firstJson, aBase.Anchor);
    const TDesign secondDesign = FDesigner->Design(secondJson, aBase.Anchor);
    TVerdict verdict;
    Compare(aRelation, factor, firstDesign, secondDesign, verdict);
    Count(aIndex, aRelation, aBase, firstJson, secondJson, verdict);
  }

  void Count(std::size_t aIndex, TRelation aRelation, const TBase& aBase, const std::string& aFirstJson,
             const std::string& aSecondJson, const TVerdict& aVerdict) {
    ++FPairs;
    TRelationCount& count = FOutcome.Counts[aRelation];
    ++count.Run;
    for (const std::string& name : aVerdict.Exceptions) ++count.Exceptions[name];
    const std::string pair = RelationName(aRelation) + " #" + std::to_string(aIndex);
    if (!aVerdict.Faults.empty()) {
      ++count.Failed;
      Report(pair, aBase, aFirstJson, aSecondJson, aVerdict);
      return;
    }
    if (!aVerdict.NotCompared.empty()) ++count.NotCompared[aVerdict.NotCompared];
    ++count.Passed;
    if (FOptions.Verbose)
      FOut << "ok " << pair
           << (aVerdict.NotCompared.empty() ? "" : " (not compared: " + aVerdict.NotCompared + ")") << "\n";
  }

  void Report(const std::string& aPair, const TBase& aBase, const std::string& aFirstJson,
              const std::string& aSecondJson, const TVerdict& aVerdict) {
    const fs::path folder = FOptions.FailureFolder.empty() ? fs::current_path() / "design-property-failures"
                                                           : FOptions.FailureFolder;
    fs::create_directories(folder);
    std::string stem = aPair + "-seed" + std::to_string(FOptions.Seed);
    std::replace(stem.begin(), stem.end(), ' ', '-');
    std::replace(stem.begin(), stem.end(), '#', 'p');
    const fs::path first = folder / (stem + "-a.json"), second = folder / (stem + "-b.json");
    foundation::AtomicSaveFile(first, aFirstJson);
    foundation::AtomicSaveFile(second, aSecondJson);
    FOut << "FAIL " << aPair << " (seed " << FOptions.Seed << "), anchor \"" << aBase.Anchor << "\""
         << (Contains(aBase.Json, "\"llHorizontal\"") || Contains(aBase.Json, "\"llVertical\"")
                 ? ", slotted holes"
                 : "")
         << "\n";
    for (const std::string& fault : aVerdict.Faults) FOut << "  " << fault << "\n";
    FOut << "  " << first.string() << "\n  " << second.string() << "\n";
  }

  TPropertyOptions FOptions;
  fs::path FScratch;
  std::ostream& FOut;
  std::unique_ptr<TDesigner> FDesigner;
  std::vector<TRelation> FRelations;
  TPropertyOutcome FOutcome;
  std::size_t FPairs = 0;
};

}  // namespace

std::string RelationName(TRelation aRelation) {
  return cRelationNames[static_cast<int>(aRelation)];
}

std::optional<TRelation> RelationOfName(const std::string& aName) {
  for (TRelation relation : AllRelations())
    if (RelationName(relation) == aName) return relation;
  return std::nullopt;
}

std::vector<TRelation> AllRelations() {
  std::vector<TRelation> relations;
  for (int i = 0; i <= static_cast<int>(TRelation::reUnits); ++i)
    relations.push_back(static_cast<TRelation>(i));
  return relations;
}

std::string RelatedPosition(TRelation aRelation, std::string& aFirst, std::uint64_t aSeed, double* aFactor) {
  TDocument first = Parse(aFirst);
  TDocument second = Parse(aFirst);
  TRandom random(aSeed);
  double factor = 1;
  if (!Relate(aRelation, first, second, random, factor)) return {};
  if (aFactor != nullptr) *aFactor = factor;
  aFirst = Text(first);
  return Text(second);
}

struct TPairChecker::TImpl {
  explicit TImpl(const platform::TProgramPaths& aPaths)
      : Scratch(fs::temp_directory_path() / ("design-pair-check-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {
    fs::create_directories(Scratch);
    Designer = std::make_unique<TDesigner>(aPaths, Scratch);
  }
  ~TImpl() {
    Designer.reset();
    std::error_code ignored;
    fs::remove_all(Scratch, ignored);
  }
  fs::path Scratch;
  std::unique_ptr<TDesigner> Designer;
};

TPairChecker::TPairChecker(const platform::TProgramPaths& aPaths) : FImpl(std::make_unique<TImpl>(aPaths)) {
  core::RegisterFenwaAnchorTypesToStr();
}

TPairChecker::~TPairChecker() = default;

TPairVerdict TPairChecker::Check(TRelation aRelation, const std::string& aFirst, const std::string& aSecond,
                                 const std::string& aAnchor, double aFactor) {
  const TDesign first = FImpl->Designer->Design(aFirst, aAnchor);
  const TDesign second = FImpl->Designer->Design(aSecond, aAnchor);
  TVerdict verdict;
  if (!first.Calculated)
    verdict.NotCompared = "the first position is not calculated";
  else
    Compare(aRelation, aFactor, first, second, verdict);
  return {verdict.Faults, verdict.Exceptions, verdict.NotCompared};
}

std::size_t TPropertyOutcome::Failures() const {
  std::size_t failures = 0;
  for (const auto& [relation, count] : Counts) failures += count.Failed;
  return failures;
}

TPropertyOutcome RunPropertyCheck(const TPropertyOptions& aOptions, const platform::TProgramPaths& aPaths,
                                  std::ostream& aOut) {
  core::RegisterFenwaAnchorTypesToStr();
  TPropertyRun run(aOptions, aPaths, aOut);
  return run.Run();
}

void PrintSummary(const TPropertyOutcome& aOutcome, std::ostream& aOut) {
  for (const auto& [relation, count] : aOutcome.Counts) {
    aOut << RelationName(relation) << ": " << count.Run << " pairs, " << count.Passed << " passed, "
         << count.Failed << " failed\n";
    for (const auto& [reason, number] : count.NotCompared)
      aOut << "  not compared (" << reason << "): " << number << "\n";
    for (const auto& [name, number] : count.Exceptions)
      aOut << "  exception " << name << ": " << number << "\n";
  }
}

namespace {

const char* const cUsage =
    "usage: design-property-check [--pairs N] [--seed S] [--relations a,b,...] [--failures FOLDER] "
    "[--verbose]\n"
    "relations: mirror, rotation, scaled-loads, edge-away, thicker-member, stronger-concrete, uncracked,\n"
    "           small-shear, units (all when not given)\n";

std::set<TRelation> RelationsOf(const std::string& aList) {
  std::set<TRelation> relations;
  std::stringstream stream(aList);
  for (std::string name; std::getline(stream, name, ',');) {
    const std::optional<TRelation> relation = RelationOfName(name);
    if (!relation) throw std::invalid_argument("unknown relation " + name);
    relations.insert(*relation);
  }
  return relations;
}

template <class Number>
Number WholeNumber(const std::string& aText, const std::string& aOption) {
  Number value{};
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size())
    throw std::invalid_argument(aOption + " takes a whole number, not " + aText);
  return value;
}

TPropertyOptions ParseOptions(std::span<const std::string> aArguments) {
  TPropertyOptions options;
  for (std::size_t i = 0; i < aArguments.size(); ++i) {
    const std::string& arg = aArguments[i];
    const bool value = i + 1 < aArguments.size();
    if (arg == "--pairs" && value) {
      options.Pairs = WholeNumber<std::size_t>(aArguments[++i], arg);
    } else if (arg == "--seed" && value) {
      options.Seed = WholeNumber<std::uint64_t>(aArguments[++i], arg);
    } else if (arg == "--relations" && value) {
      options.Relations = RelationsOf(aArguments[++i]);
    } else if (arg == "--failures" && value) {
      options.FailureFolder = aArguments[++i];
    } else if (arg == "--verbose") {
      options.Verbose = true;
    } else {
      throw std::invalid_argument("unknown argument " + arg);
    }
  }
  return options;
}

}  // namespace

int RunPropertyCommand(std::span<const std::string> aArguments, const platform::TProgramPaths& aPaths,
                       std::ostream& aOut, std::ostream& aErr) {
  TPropertyOptions options;
  try {
    if (!aArguments.empty() && (aArguments[0] == "--help" || aArguments[0] == "-h")) {
      aOut << cUsage;
      return 0;
    }
    options = ParseOptions(aArguments);
  } catch (const std::invalid_argument& e) {
    aErr << "design-property-check: " << e.what() << "\n" << cUsage;
    return 2;
  }
  try {
    const TPropertyOutcome outcome = RunPropertyCheck(options, aPaths, aOut);
    PrintSummary(outcome, aOut);
    return outcome.Failures() == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    aErr << "design-property-check: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace tools
