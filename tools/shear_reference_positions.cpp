#include "tools/shear_reference_positions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "core/app/file/anchor_file_io_utils.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/dm_anchor.h"

namespace tools {

namespace {

using foundation::TForceUnit;
using foundation::TLengthUnit;
using foundation::TMomentUnit;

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

struct TPoint {
  double Y = 0, Z = 0;
};

// The anchors of a family in inches about the origin.
std::vector<TPoint> Layout(TShearLayoutFamily aFamily, TRandom& aRandom) {
  const auto spacing = [&] { return aRandom.Stepped(4, 12, 0.5); };
  std::vector<TPoint> points;
  switch (aFamily) {
    case TShearLayoutFamily::lfGrid: {
      int rows = 1 + aRandom.Pick(3), columns = 1 + aRandom.Pick(3);
      if (rows * columns < 2) columns = 2;
      const double sy = spacing(), sz = spacing();
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          points.push_back({(c - (columns - 1) / 2.0) * sy, (r - (rows - 1) / 2.0) * sz});
      break;
    }
    case TShearLayoutFamily::lfStaggered: {
      const int first = 2 + aRandom.Pick(3), second = first - aRandom.Pick(2);
      const double sy = spacing(), sz = spacing();
      for (int c = 0; c < first; ++c) points.push_back({(c - (first - 1) / 2.0) * sy, -sz / 2});
      for (int c = 0; c < second; ++c)
        points.push_back({(c - (second - 1) / 2.0) * sy + (first == second ? sy / 2 : 0), sz / 2});
      break;
    }
    case TShearLayoutFamily::lfDiamond: {
      const double a = spacing(), b = spacing();
      points = {{-a, 0}, {0, -b}, {a, 0}, {0, b}};
      if (aRandom.Chance(0.3)) points.push_back({0, 0});
      break;
    }
    case TShearLayoutFamily::lfTriangle: {
      const double a = spacing() / 2, b = spacing() / 2;
      points = {{-a, -b}, {a, -b}, {0, b}};
      break;
    }
    case TShearLayoutFamily::lfCircle: {
      const int count = 3 + aRandom.Pick(7);
      const double radius = std::max(3.0, spacing() / (2 * std::sin(std::numbers::pi / count)));
      const double start = aRandom.Chance(0.5) ? 0 : aRandom.Uniform(0, 360);
      for (int i = 0; i < count; ++i) {
        const double angle = (start + 360.0 * i / count) * std::numbers::pi / 180;
        points.push_back(
            {std::round(radius * std::cos(angle) * 4) / 4, std::round(radius * std::sin(angle) * 4) / 4});
      }
      break;
    }
  }
  if (aFamily != TShearLayoutFamily::lfCircle && aRandom.Chance(0.5))
    for (TPoint& point : points) point = {point.Z, -point.Y};  // a quarter turn
  return points;
}

// Anchors, plate, member, loads and material of the position, all lengths from inches.
void Fill(core::TAnchorPosition& aPosition, const std::vector<TPoint>& aPoints, bool aMetric,
          TRandom& aRandom) {
  const double scale = aMetric ? 25.4 : 1;
  const TLengthUnit length = aMetric ? TLengthUnit::lu_mm : TLengthUnit::lu_in;
  const auto stepped = [&](double aInches) { return aMetric ? std::round(aInches * 25.4) : aInches; };
  core::TAnchorGroup& group = aPosition.Geometry().AnchorGroup();
  group.Positions().Clear();
  const bool slotted = aRandom.Chance(0.35);
  double extentY = 0, extentZ = 0;
  int id = 0;
  for (const TPoint& point : aPoints) {
    core::TAnchorPositionItem* anchor = group.Positions().Emplace();
    anchor->SetID(id++);
    anchor->SetPoint({point.Y * 25.4, point.Z * 25.4});
    anchor->SetLangloch(slotted ? static_cast<core::TLangloch>(aRandom.Pick(3)) : core::TLangloch::llNone);
    extentY = std::max(extentY, std::fabs(point.Y));
    extentZ = std::max(extentZ, std::fabs(point.Z));
  }
  const double margin = aRandom.Stepped(1.5, 2.5, 0.25);
  core::TAnchorPlate& plate = aPosition.Geometry().AnchorPlate();
  plate.FShape = catalogue::TAnchorPlateShape::apsViereck;
  plate.FVisible = true;
  plate.FWidth.SetValueAndUnit(stepped(2 * (extentY + margin)), length, true);
  plate.FLength.SetValueAndUnit(stepped(2 * (extentZ + margin)), length, true);
  plate.FThickness.SetValueAndUnit(stepped(aRandom.Stepped(0.375, 1, 0.125)), length, true);
  core::TConcrete& concrete = aPosition.Geometry().Concrete();
  // Narrow and thin members now and then: two opposite edges close and a thin slab.
  const bool narrow = aRandom.Chance(0.15);
  concrete.FThickness.SetValueAndUnit(
      stepped(narrow ? aRandom.Stepped(5, 8, 0.5) : aRandom.Stepped(6, 30, 0.5)), length, true);
  bool* present[4] = {&concrete.FEdgeBottom, &concrete.FEdgeRight, &concrete.FEdgeTop, &concrete.FEdgeLeft};
  foundation::TLengthValue* distance[4] = {&concrete.FEdgeDistanceBottom, &concrete.FEdgeDistanceRight,
                                           &concrete.FEdgeDistanceTop, &concrete.FEdgeDistanceLeft};
  const double low = std::max(margin, 3.0);
  for (int i = 0; i < 4; ++i) {
    *present[i] = aRandom.Chance(0.4);
    distance[i]->SetValueAndUnit(stepped(aRandom.Stepped(low, low + 14, 0.25)), length, true);
  }
  const int corner = aRandom.Pick(4);  // bottom-left, bottom-right, top-right, top-left
  if (aRandom.Chance(0.3)) {
    *present[corner < 2 ? 0 : 2] = true;
    *present[corner == 1 || corner == 2 ? 1 : 3] = true;
  }
  if (narrow) {
    const int pair = aRandom.Pick(2);
    for (int i : {pair, pair + 2}) {
      *present[i] = true;
      distance[i]->SetValueAndUnit(stepped(aRandom.Stepped(low, low + 3, 0.25)), length, true);
    }
  }
  // The load point on the anchors' extent; the shear at 0 to 90° into the corner, with torsion.
  aPosition.Profile().FPositionY.SetValueAndUnit(
      stepped(aRandom.Chance(0.5) ? 0 : std::round(aRandom.Uniform(-extentY, extentY) * 4) / 4), length,
      true);
  aPosition.Profile().FPositionZ.SetValueAndUnit(
      stepped(aRandom.Chance(0.6) ? 0 : std::round(aRandom.Uniform(-extentZ, extentZ) * 4) / 4), length,
      true);
  const double f = std::exp(aRandom.Uniform(std::log(500.0), std::log(10000.0)));
  const double step = aRandom.Uniform(0, 1);
  const double angle = (step < 0.1 ? 0 : step < 0.2 ? 90 : aRandom.Uniform(0, 90)) * std::numbers::pi / 180;
  const double signY = corner == 1 || corner == 2 ? 1 : -1, signZ = corner < 2 ? -1 : 1;
  const double lbf = 0.0044482216152605;
  const auto force = [&](double aLbf) {
    return aMetric ? std::round(aLbf * lbf * 100) / 100 : std::round(aLbf / 10) * 10;
  };
  core::TLoads& loads = aPosition.Loads();
  loads.FN_u.SetValueAndUnit(aRandom.Chance(0.4) ? force(f * aRandom.Uniform(0.2, 1)) : 0,
                             aMetric ? TForceUnit::fu_kN : TForceUnit::fu_lbf, true);
  loads.FV_uy.SetValueAndUnit(force(signY * f * std::cos(angle)),
                              aMetric ? TForceUnit::fu_kN : TForceUnit::fu_lbf, true);
  loads.FV_uz.SetValueAndUnit(force(signZ * f * std::sin(angle)),
                              aMetric ? TForceUnit::fu_kN : TForceUnit::fu_lbf, true);
  const double torsion = aRandom.Chance(0.4) ? aRandom.Sign() * f * aRandom.Uniform(1, 6) : 0;  // lbf·in
  loads.FM_ux.SetValueAndUnit(
      aMetric ? std::round(torsion * lbf * 0.0254 * 1000) / 1000 : std::round(torsion / 10) * 10,
      aMetric ? TMomentUnit::mu_kNm : TMomentUnit::mu_lbf_in, true);
  loads.FM_uy.SetValueAndUnit(0, aMetric ? TMomentUnit::mu_kNm : TMomentUnit::mu_lbf_in, true);
  loads.FM_uz.SetValueAndUnit(0, aMetric ? TMomentUnit::mu_kNm : TMomentUnit::mu_lbf_in, true);
  (void)scale;
}

void FillMaterial(core::TAnchorPosition& aPosition, bool aAdhesive, TRandom& aRandom) {
  core::TMaterial& material = aPosition.Material();
  material.FACI_CompressiveStrength =
      static_cast<catalogue::TACI_ConcreteCompressiveStrength>(aRandom.Pick(13));
  material.FIsCracked = aRandom.Chance(0.6);
  material.FACI_Inspection = static_cast<catalogue::TACI_Inspection>(aRandom.Pick(2));
  material.FACI_ConcreteCondition = static_cast<catalogue::TACI_ConcreteCondition>(aRandom.Pick(4));
  // The seismic design categories C to F in a third of the positions; the window takes them cracked.
  const bool seismic = aRandom.Chance(0.35);
  aPosition.Seismic().FCategoryACI =
      static_cast<catalogue::TACI_SeismicCategory>(seismic ? 2 + aRandom.Pick(4) : aRandom.Pick(2));
  if (seismic) material.FIsCracked = true;
  core::TFilter& filter = aPosition.Filter();
  filter.FIsMechanical = !aAdhesive;
  filter.FIsAdhesive = aAdhesive;
  filter.FIsRebar = false;
}

}  // namespace

std::string ShearLayoutFamilyName(TShearLayoutFamily aFamily) {
  static const char* const names[] = {"grid", "staggered", "diamond", "triangle", "circle"};
  return names[static_cast<int>(aFamily)];
}

TShearPosition GenerateShearPosition(core::TdmAnchor& aDataModule, std::uint64_t aSeed) {
  TRandom random(aSeed);
  core::TAnchorProject& project = *aDataModule.Project();
  project.New();
  core::TAnchorPosition& position = *project.Positions()[0];
  TShearPosition result;
  result.Metric = random.Chance(0.3);
  result.Family = static_cast<TShearLayoutFamily>(random.Pick(5));
  result.Adhesive = random.Chance(0.4);
  position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
  position.SetDesignMethodACI318(static_cast<core::TDesignMethodACI318Type>(1 + random.Pick(3)));
  position.SetUnitSystem(
      result.Metric ? catalogue::TUnitSystem::usMetric : catalogue::TUnitSystem::usImperial, true);
  position.SetCountry(result.Metric ? 276 : 840, &aDataModule);
  position.Init();
  project.SetCurrentPosition(&position);
  position.Geometry().AnchorGroup().SetArrangement(core::TAnchorArrangement::da4_0);
  Fill(position, Layout(result.Family, random), result.Metric, random);
  FillMaterial(position, result.Adhesive, random);
  result.Json = core::TAnchorFileIOUtils::PositionToJSON(position);
  return result;
}

}  // namespace tools
