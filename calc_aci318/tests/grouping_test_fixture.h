// Small builders for the calculator tests: an ACI 318 parameter document with a rectangular member
// whose sides are finite or open, and anchor sets placed by hand.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>

#include "core/calc/calc_parameter_aci318.h"
#include "core/calc/schnittkraft.h"

namespace calc_aci318::test {

struct TAnchorAt {
  double x = 0;
  double y = 0;
  double N = 0;
};

// Sides of the member rectangle; an open side is an infinite edge.
struct TMemberSides {
  double Left = -10000;
  double Bottom = -10000;
  double Right = 10000;
  double Top = 10000;
  bool LeftFinite = false;
  bool BottomFinite = false;
  bool RightFinite = false;
  bool TopFinite = false;
};

// Outline counter-clockwise (left-bottom, right-bottom, right-top, left-top); edges 0 bottom, 1 right,
// 2 top, 3 left.
template <class Parameter = core::TCalcParameterACI318_14>
std::unique_ptr<Parameter> MakeParameter(
    const TMemberSides& aSides, double aThickness = 1000,
    catalogue::TUnitSystem aUnitSystem = catalogue::TUnitSystem::usMetric) {
  auto parameter = std::make_unique<Parameter>();
  parameter->FUnitSystem = aUnitSystem;
  core::TCalcParameterMember& member = parameter->FGeometry.FMember;
  member.FThickness = aThickness;
  member.FPoints.NewPoint(aSides.Left, aSides.Bottom);
  member.FPoints.NewPoint(aSides.Right, aSides.Bottom);
  member.FPoints.NewPoint(aSides.Right, aSides.Top);
  member.FPoints.NewPoint(aSides.Left, aSides.Top);
  member.FEdges.New(0, 1, !aSides.BottomFinite);
  member.FEdges.New(1, 2, !aSides.RightFinite);
  member.FEdges.New(2, 3, !aSides.TopFinite);
  member.FEdges.New(3, 0, !aSides.LeftFinite);
  return parameter;
}

inline std::unique_ptr<core::TSchnittkraefte> MakeSet(std::initializer_list<TAnchorAt> aAnchors) {
  auto set = std::make_unique<core::TSchnittkraefte>();
  std::int32_t index = 1;
  for (const TAnchorAt& at : aAnchors) {
    auto* anchor = set->Emplace<core::TSchnittkraft>();
    anchor->Fx = at.x;
    anchor->Fy = at.y;
    anchor->FN = at.N;
    anchor->FDuebelIndex = index++;
  }
  return set;
}

}  // namespace calc_aci318::test
