// Parameters and load combinations of small anchor positions for the forces tests: a square plate of
// 200 mm with a 2 × 2 group at (±75, ±75) mm in a member without finite edges, moduli in the ratio 7.
#pragma once

#include <cstdint>
#include <memory>

#include "core/calc/calc_parameter_forces.h"
#include "core/calc/calc_result.h"

namespace calc_forces::test {

// Coordinates and lengths are multiplied by aScale (1 for mm, 1/25.4 for inches).
inline std::unique_ptr<core::TCalcParameterForces> MakeParameter2x2(double aScale = 1.0) {
  auto p = std::make_unique<core::TCalcParameterForces>();
  core::TCalcParameterGeometry& g = p->FGeometry;
  for (const auto& [x, y] : {std::pair{-100.0, -100.0}, {100.0, -100.0}, {100.0, 100.0}, {-100.0, 100.0}}) {
    g.FAnchorPlate.FPoints.NewPoint(x * aScale, y * aScale);
  }
  for (const auto& [x, y] : {std::pair{-75.0, -75.0}, {75.0, -75.0}, {75.0, 75.0}, {-75.0, 75.0}}) {
    g.FAnchorGroup.FPoints.NewPoint(x * aScale, y * aScale);
  }
  p->FEs = 210000.0;
  p->FEcm = 30000.0;
  return p;
}

// A finite member edge along x at y = aY (mm), running in +x so the member lies above it.
inline void AddBottomEdge(core::TCalcParameterForces& p, double aY) {
  core::TCalcParameterMember& m = p.FGeometry.FMember;
  m.FPoints.NewPoint(-1000, aY);
  m.FPoints.NewPoint(1000, aY);
  m.FPoints.NewPoint(1000, 1000);
  m.FPoints.NewPoint(-1000, 1000);
  m.FEdges.New(0, 1, false);
  m.FEdges.New(1, 2, true);
  m.FEdges.New(2, 3, true);
  m.FEdges.New(3, 0, true);
}

// One combination with one load case of factor 1 (sustained parts equal to the full ones).
inline core::TLastKombination* AddKombi(core::TDuebelResult& r, std::int32_t aNummer, double N, double Vy,
                                        double Vz, double Mx, double My, double Mz) {
  core::TLastKombination* k = r.FLastkombinationen.NewLastkombination();
  k->FLastkombinationsnummer = aNummer;
  k->Init(N, Vy, Vz, Mx, My, Mz, catalogue::TLoadKind::lkNone, catalogue::TLoadType::ltNormal, 1, 1.0, true,
          1.0, false, 1.0, false, 1.0, false);
  return k;
}

}  // namespace calc_forces::test
