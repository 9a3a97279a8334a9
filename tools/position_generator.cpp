#include "tools/position_generator.h"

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

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/design_run.h"
#include "core/app/session/dm_anchor.h"
#include "tools/position_generator.h"
#include "tools/property_project_text.h"

namespace tools::property_check {

namespace {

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
    return {
        TLengthUnit::lu_mm,  foundation::cMillimetresPerInch,      5, TForceUnit::fu_kN, cKilonewtonsPerPound,
        TMomentUnit::mu_kNm, cKilonewtonsPerPound * cMetresPerInch};
  return {TLengthUnit::lu_in, 1, 0.25, TForceUnit::fu_lbf, 1, TMomentUnit::mu_lbf_in, 1};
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
  // Mixed slot patterns besides the layouts' own: any anchor slotted along y or z or not at all.
  if (aRandom.Chance(0.3))
    for (auto& anchor : group.Positions())
      anchor->SetLangloch(static_cast<core::TLangloch>(aRandom.Chance(0.5) ? 0 : 1 + aRandom.Pick(2)));
}

// A corner the shear points into (−1 left or bottom, +1 right or top; 0 none).
struct TCorner {
  int Y = 0, Z = 0;
};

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

TCorner GeneratePlateAndMember(core::TAnchorPosition& aPosition, const TScale& aScale, TRandom& aRandom) {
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
  std::array<std::pair<bool*, foundation::TLengthValue*>, 4> edges{
      {{&concrete.FEdgeBottom, &concrete.FEdgeDistanceBottom},
       {&concrete.FEdgeRight, &concrete.FEdgeDistanceRight},
       {&concrete.FEdgeTop, &concrete.FEdgeDistanceTop},
       {&concrete.FEdgeLeft, &concrete.FEdgeDistanceLeft}}};
  TCorner corner;
  const double choice = aRandom.Uniform(0, 1);
  if (choice < 0.2) {
    // A corner: two neighbouring edges near the group, the shear into it at any angle.
    corner = {aRandom.Sign() > 0 ? 1 : -1, aRandom.Sign() > 0 ? 1 : -1};
    const double low = std::max(margin, 1.5 * aScale.L);
    for (int i = 0; i < 4; ++i) {
      const bool near = (i == 0 && corner.Z < 0) || (i == 2 && corner.Z > 0) || (i == 1 && corner.Y > 0) ||
                        (i == 3 && corner.Y < 0);
      *edges[i].first = near || aRandom.Chance(0.15);
      if (near)
        edges[i].second->SetValueAndUnit(aRandom.Stepped(low, low + 8 * aScale.L, aScale.Step), aScale.Length,
                                         true);
    }
  } else if (choice < 0.3) {
    // Three far edges, the fourth gone or near.
    const int odd = aRandom.Pick(4);
    for (int i = 0; i < 4; ++i) {
      *edges[i].first = i != odd || aRandom.Chance(0.3);
      if (i != odd)
        edges[i].second->SetValueAndUnit(aRandom.Stepped(30 * aScale.L, 50 * aScale.L, aScale.Step),
                                         aScale.Length, true);
    }
  }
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
  return corner;
}

void GenerateLoads(core::TAnchorPosition& aPosition, const TScale& aScale, const TCorner& aCorner,
                   TRandom& aRandom) {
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
  double vy = force(0.45, 0.5), vz = force(0.45, 0.5);
  // Torsion on slotted groups more often than on others.
  const double mx = moment(Slotted(aPosition.Geometry().AnchorGroup()) ? 0.5 : 0.15), my = moment(0.25),
               mz = moment(0.25);
  if (aCorner.Y != 0 && aRandom.Chance(0.8)) {
    // Into the corner at 0 to 90° from the y axis, along either edge now and then.
    const double step = aRandom.Uniform(0, 1);
    const double angle = step < 0.1 ? 0 : step < 0.2 ? 90 : aRandom.Uniform(0, 90);
    const double v = f * aRandom.Uniform(0.3, 1) * aScale.F;
    const double round = aScale.F < 1 ? 0.01 : 10;
    vy = aCorner.Y * Rounded(v * std::cos(angle * std::numbers::pi / 180), round);
    vz = aCorner.Z * Rounded(v * std::sin(angle * std::numbers::pi / 180), round);
  }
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

}  // namespace

std::uint64_t BaseSeed(std::uint64_t aSeed, std::size_t aIndex) {
  std::seed_seq sequence{static_cast<std::uint32_t>(aSeed), static_cast<std::uint32_t>(aSeed >> 32),
                         static_cast<std::uint32_t>(aIndex), static_cast<std::uint32_t>(aIndex >> 32)};
  std::array<std::uint32_t, 2> out{};
  sequence.generate(out.begin(), out.end());
  return (static_cast<std::uint64_t>(out[0]) << 32) | out[1];
}

double Rounded(double aValue, double aStep) {
  return std::round(aValue / aStep) * aStep;
}

bool Slotted(const core::TAnchorGroup& aGroup) {
  for (const auto& anchor : aGroup.Positions())
    if (anchor->Langloch() != core::TLangloch::llNone) return true;
  return false;
}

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
  const TCorner corner = GeneratePlateAndMember(position, scale, aRandom);
  GenerateLoads(position, scale, corner, aRandom);
  GenerateMaterial(position, adhesive, aRandom);
  // Written as the related positions are, so that an unchanged one is the same text.
  base.Json = Text(Parse(core::TAnchorFileIOUtils::PositionToJSON(position)));
  return base;
}

}  // namespace tools::property_check
