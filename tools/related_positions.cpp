/*
 * Edits a pair of project documents so that they differ by one known change of geometry, loads,
 * material or units. Relate checks whether the relation applies, then hands the work to one helper
 * per relation; most of them change only aSecond, while the scaled loads, the removed small shear
 * and the farther edge change aFirst as well. The helpers work in place through PositionOf, and
 * new strings and copied members need the allocator of the document being edited. Where Relate
 * answers false, neither document has been altered.
 */
#include "tools/related_positions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/position_generator.h"
#include "tools/property_project_text.h"
#include "tools/related_positions.h"

namespace tools::property_check {

namespace {

// Serves loads as well as coordinates, since FactorOf brings either to a common unit. With y = 10
// lu_mm and z = 2 lu_cm the turn gives (20, -10) in mm, stored as 20 lu_mm and -1 lu_cm.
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

// Assigning one RapidJSON value to another moves it and leaves the source null, hence the deep
// copies. A quantity is swapped whole, its unit travelling with its number.
void SwapMembers(TValue& aObject, const char* aFirst, const char* aSecond, TAllocator& aAllocator) {
  TValue first(aObject[aFirst], aAllocator);
  aObject[aFirst] = TValue(aObject[aSecond], aAllocator);
  aObject[aSecond] = first;
}

// Reflects the position in y. Slots stay as they are, because a horizontal or vertical slot is its
// own mirror image.
void Mirror(TDocument& aDocument) {
  TAllocator& allocator = aDocument.GetAllocator();
  TValue& position = PositionOf(aDocument);
  TValue& group = position["FAnchorGroup"];
  for (auto& anchor : group["FPositions"]["@Items"].GetArray())
    SetQuantity(anchor["FPositionY"], -Quantity(anchor["FPositionY"]));
  SetQuantity(group["FPositionY"], -Quantity(group["FPositionY"]));
  // The outer fmod brings an unturned group back to 0 instead of 360; 30° becomes 330°.
  group["FRotationAngle"].SetDouble(std::fmod(360.0 - group["FRotationAngle"].GetDouble(), 360.0));
  SetQuantity(position["FProfile"]["FPositionY"], -Quantity(position["FProfile"]["FPositionY"]));
  TValue& concrete = position["FConcrete"];
  SwapMembers(concrete, "FEdgeLeft", "FEdgeRight", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceRight", allocator);
  TValue& loads = position["FLoads"];
  // A reflection in y reverses the torsion FMux and the moment FMuz, which goes with y, but not
  // FMuy, FVuz or FNu.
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
  // Wraps at a full turn: 300° + 90° becomes 30°.
  group["FRotationAngle"].SetDouble(std::fmod(group["FRotationAngle"].GetDouble() + 90.0, 360.0));
  TurnPoint(position["FProfile"]["FPositionY"], position["FProfile"]["FPositionZ"]);
  SwapMembers(position["FAnchorPlate"], "FWidth", "FLength", allocator);
  TValue& concrete = position["FConcrete"];
  // left → top → right → bottom → left
  SwapMembers(concrete, "FEdgeLeft", "FEdgeTop", allocator);
  // Three swaps through the left edge make the cycle, so their order matters. From l, t, r, b the
  // first leaves t at the left and l at the top, this one r at the left and t at the right, the
  // next b at the left and r at the bottom.
  SwapMembers(concrete, "FEdgeLeft", "FEdgeRight", allocator);
  SwapMembers(concrete, "FEdgeLeft", "FEdgeBottom", allocator);
  // The same order as for the flags, so that each distance stays with its edge.
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceTop", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceRight", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceBottom", allocator);
  TValue& loads = position["FLoads"];
  // Only the components in the plane of the turn change; FNu and FMux act about or along its axis.
  TurnPoint(loads["FVuy"], loads["FVuz"]);
  TurnPoint(loads["FMuy"], loads["FMuz"]);
}

// Tests for the two low categories, so any other name counts as C to F.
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
  // The torsion FMux goes too, as it would put shear on the anchors.
  for (const char* key : {"FVuy", "FVuz", "FMux"}) SetQuantity(loads[key], 0);
  // Without tension or bending there would be nothing to scale. The compression's magnitude plus
  // 1000 lbf becomes the tension: -5 fu_kN turns into about 9.45 fu_kN.
  if (Quantity(loads["FNu"]) <= 0 && Quantity(loads["FMuy"]) == 0 && Quantity(loads["FMuz"]) == 0)
    SetQuantity(loads["FNu"], std::fabs(Quantity(loads["FNu"])) +
                                  1000 * FactorOf("fu_lbf") / FactorOf(loads["FNu"]["FUnit"].GetString()));
  if (IsSeismicCD(position)) SetString(position["FSeismic"]["FCategoryACI"], "scB", aAllocator);
}

// One factor on all six numbers needs no unit conversion.
void ScaleLoads(TDocument& aDocument, double aFactor) {
  TValue& loads = PositionOf(aDocument)["FLoads"];
  for (const char* key : {"FNu", "FVuy", "FVuz", "FMux", "FMuy", "FMuz"})
    SetQuantity(loads[key], Quantity(loads[key]) * aFactor);
}

const char* const cEdges[] = {"Bottom", "Right", "Top", "Left"};  // in the order of the member's edges

// Answers indices into cEdges in ascending order; the list is empty for a member without edges.
std::vector<int> PresentEdges(const TValue& aPosition) {
  std::vector<int> edges;
  for (int i = 0; i < 4; ++i)
    if (aPosition["FConcrete"][("FEdge" + std::string(cEdges[i])).c_str()].GetBool()) edges.push_back(i);
  return edges;
}

// Needs at least one present edge to pick from, which Relate checks beforehand.
void MoveEdgeAway(TDocument& aDocument, TRandom& aRandom) {
  TValue& concrete = PositionOf(aDocument)["FConcrete"];
  const std::vector<int> edges = PresentEdges(PositionOf(aDocument));
  const std::string name =
      cEdges[edges[static_cast<std::size_t>(aRandom.Pick(static_cast<int>(edges.size())))]];
  // In a quarter of the cases the edge vanishes altogether, the limit of moving it away; its
  // distance is left unused in the document.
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

// In ascending order, which StrengthenConcrete relies on; the literals 13 and 12 in the functions
// below and in Relate are this table's size and last index.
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
  // Goes one to three steps up and stops at the last entry: from ccs7500, index 10, the sums 11,
  // 12 and 13 give ccs8000 or ccs8500.
  const int index = std::min(12, StrengthIndex(position) + 1 + aRandom.Pick(3));
  SetString(position["FMaterial"]["FACI_CompressiveStrength"], cStrengths[index], aDocument.GetAllocator());
}

// Adds 0.5 % of the shear as a component along y or z; answers the axis (0 y, 1 z).
int AddSmallShear(TDocument& aDocument, TRandom& aRandom) {
  TValue& loads = PositionOf(aDocument)["FLoads"];
  const double vy = Quantity(loads["FVuy"]), vz = Quantity(loads["FVuz"]);
  // The bare numbers are combined, so both components must share a unit. For 3 and 4 the resultant
  // is 5 and delta ±0.025; across the larger component, FVuy becomes 3.025 or 2.975.
  const double delta = 0.005 * std::hypot(vy, vz) * aRandom.Sign();
  // Mostly across the shear there is, else along one of the axes.
  const int axis = aRandom.Chance(0.7) ? (std::fabs(vy) <= std::fabs(vz) ? 0 : 1) : aRandom.Pick(2);
  TValue& component = loads[axis == 0 ? "FVuy" : "FVuz"];
  SetQuantity(component, Quantity(component) + delta);
  return axis;
}

// Turns the shear by 1° either way about the member's normal.
void TurnShear(TDocument& aDocument, double aSign) {
  TValue& loads = PositionOf(aDocument)["FLoads"];
  const double vy = Quantity(loads["FVuy"]), vz = Quantity(loads["FVuz"]);
  const double angle = aSign * std::numbers::pi / 180;
  // Both components were read before this write, as each new one needs both old ones. The
  // resultant keeps its size: (100, 0) turns to about (99.98, 1.75) for a positive sign.
  SetQuantity(loads["FVuy"], vy * std::cos(angle) - vz * std::sin(angle));
  SetQuantity(loads["FVuz"], vy * std::sin(angle) + vz * std::cos(angle));
}

// A layout that is its own image turned by 180° about the plate's centre keeps its anchors where they are;
// the member, the load point and the loads turn, and each anchor takes the slot of the anchor opposite it.
// False for a layout that is not point-symmetric.
bool HalfTurn(TDocument& aDocument) {
  TAllocator& allocator = aDocument.GetAllocator();
  TValue& position = PositionOf(aDocument);
  TValue& anchors = position["FAnchorGroup"]["FPositions"]["@Items"];
  // All slots are collected before one is written, otherwise a later anchor would read a slot
  // already replaced. It also means that a failed match leaves the document untouched.
  std::vector<std::string> slots;
  for (const auto& anchor : anchors.GetArray()) {
    const double y = Millimetres(anchor["FPositionY"]), z = Millimetres(anchor["FPositionZ"]);
    // Stays empty when no anchor lies at (-y, -z) within 1e-6 mm; an anchor at the centre is its
    // own opposite.
    std::string slot;
    for (const auto& other : anchors.GetArray())
      if (std::fabs(Millimetres(other["FPositionY"]) + y) <= 1e-6 &&
          std::fabs(Millimetres(other["FPositionZ"]) + z) <= 1e-6)
        slot = other["FLangloch"].GetString();
    if (slot.empty()) return false;
    slots.push_back(slot);
  }
  for (rapidjson::SizeType i = 0; i < anchors.Size(); ++i)
    SetString(anchors[i]["FLangloch"], slots[i], allocator);
  TValue& profile = position["FProfile"];
  SetQuantity(profile["FPositionY"], -Quantity(profile["FPositionY"]));
  SetQuantity(profile["FPositionZ"], -Quantity(profile["FPositionZ"]));
  TValue& concrete = position["FConcrete"];
  SwapMembers(concrete, "FEdgeLeft", "FEdgeRight", allocator);
  SwapMembers(concrete, "FEdgeDistanceLeft", "FEdgeDistanceRight", allocator);
  SwapMembers(concrete, "FEdgeTop", "FEdgeBottom", allocator);
  SwapMembers(concrete, "FEdgeDistanceTop", "FEdgeDistanceBottom", allocator);
  TValue& loads = position["FLoads"];
  // Half a turn about the member's normal reverses the in-plane components and leaves FNu and FMux
  // alone.
  for (const char* key : {"FVuy", "FVuz", "FMuy", "FMuz"}) SetQuantity(loads[key], -Quantity(loads[key]));
  return true;
}

// An edge distance beyond every influence area of the anchors, in the position's length unit: 8 h_ef
// (1.5 h_ef of the breakout, c_ac of the splitting factor up to 4 h_ef and more for bonded anchors, c_Na and
// 2 c_Na of the bond) and 1.5 times the farthest other edge, to which a shear may make it a side edge
// (1.5 c_a1 of A_Vc and ψed,V), and no less than 40 in.
double FarEdgeDistance(TDocument& aDocument, int aEdge, double aHefMm) {
  const TValue& position = PositionOf(aDocument);
  double extent = 0;
  for (const auto& anchor : position["FAnchorGroup"]["FPositions"]["@Items"].GetArray())
    extent = std::max(
        {extent, std::fabs(Millimetres(anchor["FPositionY"])), std::fabs(Millimetres(anchor["FPositionZ"]))});
  const TValue& plate = position["FAnchorPlate"];
  extent = std::max({extent, Millimetres(plate["FWidth"]) / 2, Millimetres(plate["FLength"]) / 2});
  double others = 0;
  for (int edge : PresentEdges(position))
    if (edge != aEdge)
      others = std::max(
          others, Millimetres(position["FConcrete"][("FEdgeDistance" + std::string(cEdges[edge])).c_str()]));
  // With h_ef 100 mm, an extent of 150 mm and the farthest other edge at 400 mm the three
  // candidates are 800, 1350 and 1016 mm, so 1350 mm governs.
  const double far =
      std::max({8 * aHefMm, 1.5 * (others + 2 * extent) + 2 * extent, 40 * foundation::cMillimetresPerInch});
  const std::string unit = position["FConcrete"]["FThickness"]["FUnit"].GetString();
  // Rounds up in the unit of the thickness, so the result never falls below the bound: 1350 mm
  // become 54 in.
  return std::ceil(far / FactorOf(unit));
}

// The edge aEdge present at aDistance (in the position's length unit), or gone for 0.
void SetEdge(TDocument& aDocument, int aEdge, double aDistance) {
  TValue& concrete = PositionOf(aDocument)["FConcrete"];
  const std::string name = cEdges[aEdge];
  concrete[("FEdge" + name).c_str()].SetBool(aDistance > 0);
  TValue& distance = concrete[("FEdgeDistance" + name).c_str()];
  // aDistance comes in the thickness's unit while the stored distance may have another: 54 lu_in
  // are written as 1371.6 to a distance in lu_mm. For 0 the old number remains, with the edge's
  // flag off.
  if (aDistance > 0)
    SetQuantity(distance, aDistance * FactorOf(concrete["FThickness"]["FUnit"].GetString()) /
                              FactorOf(distance["FUnit"].GetString()));
}

// Every quantity of the position in the other unit system's units; the filter keeps its anchors.
void ChangeUnits(TDocument& aDocument) {
  TAllocator& allocator = aDocument.GetAllocator();
  TValue& position = PositionOf(aDocument);
  const bool toMetric = std::string(position["FUnitSystem"].GetString()) == "usImperial";
  SetString(position["FUnitSystem"], toMetric ? "usMetric" : "usImperial", allocator);
  // A lambda cannot name itself, so it receives itself as aSelf to walk nested objects and arrays.
  const auto convert = [&](auto& aSelf, TValue& aValue) -> void {
    if (aValue.IsObject() && aValue.HasMember("FValue") && aValue.HasMember("FUnit")) {
      const std::string unit = aValue["FUnit"].GetString();
      const std::string kind = unit.substr(0, 3);
      // Quantities of other kinds keep their number and unit.
      if (kind != "lu_" && kind != "fu_" && kind != "mu_") return;
      const std::string target = kind == "lu_"   ? (toMetric ? "lu_mm" : "lu_in")
                                 : kind == "fu_" ? (toMetric ? "fu_kN" : "fu_lbf")
                                                 : (toMetric ? "mu_kNm" : "mu_lbf_in");
      // Number and unit must change together; unit is a copy, so it survives the overwriting of
      // FUnit. 2 lu_ft become 609.6 lu_mm.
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

}  // namespace

// Maps (y, z) to (z, -y), for example (3, 4) to (4, -3); the old y is saved because the first
// assignment overwrites it.
void TurnVector(double& aY, double& aZ) {
  const double y = aY;
  aY = aZ;
  aZ = -y;
}

bool Relate(TRelation aRelation, TDocument& aFirst, TDocument& aSecond, TRandom& aRandom, double aHefMm,
            TPairInfo& aInfo) {
  const TValue& position = PositionOf(aFirst);
  // Clears what an earlier pair left, so Factor is 1 and MovedEdge -1 unless the relation sets
  // them.
  aInfo = {};
  switch (aRelation) {
    case TRelation::reMirror:
      Mirror(aSecond);
      return true;
    case TRelation::reRotation:
      Rotate(aSecond);
      return true;
    case TRelation::reScaledLoads:
      TensionOnly(aFirst, aFirst.GetAllocator());
      // TensionOnly has just changed aFirst, so the copy passed in is out of date and is replaced
      // before its loads are scaled.
      aSecond.CopyFrom(aFirst, aSecond.GetAllocator());
      aInfo.Factor = aRandom.Uniform(0.3, 3);
      ScaleLoads(aSecond, aInfo.Factor);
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
      // Applies only to a cracked base outside the categories C to F, so that the cracking flag is
      // the one difference.
      if (!position["FMaterial"]["FIsCracked"].GetBool() || IsSeismicCD(position)) return false;
      PositionOf(aSecond)["FMaterial"]["FIsCracked"].SetBool(false);
      return true;
    case TRelation::reSmallShear:
      if (!HasShear(position)) return false;
      AddSmallShear(aSecond, aRandom);
      return true;
    case TRelation::reSmallShearRemoved:
      if (!HasShear(position)) return false;
      // The small shear goes onto aFirst, which makes aSecond the position with it taken away.
      AddSmallShear(aFirst, aRandom);
      return true;
    case TRelation::reTurnOneDegree:
      if (!HasShear(position)) return false;
      TurnShear(aSecond, aRandom.Sign());
      return true;
    case TRelation::reUnits:
      ChangeUnits(aSecond);
      return true;
    case TRelation::reHalfTurn:
      return HalfTurn(aSecond);
    case TRelation::reEdgeFarther: {
      // Any of the four edges may be drawn, present or not, since SetEdge switches it on in
      // aFirst.
      const int edge = aRandom.Pick(4);
      // Computed before either document is edited, from the other edges only; both then get their
      // distance derived from this one value.
      const double far = FarEdgeDistance(aFirst, edge, aHefMm);
      SetEdge(aFirst, edge, far);
      // The edge is gone in about three of ten pairs, otherwise 1.2 to 2.5 times as far away as in
      // aFirst.
      SetEdge(aSecond, edge, aRandom.Chance(0.3) ? 0 : Rounded(far * aRandom.Uniform(1.2, 2.5), 1));
      aInfo.MovedEdge = edge;
      return true;
    }
  }
  return false;
}

}  // namespace tools::property_check
