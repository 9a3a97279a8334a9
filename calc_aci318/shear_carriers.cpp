#include "calc_aci318/shear_carriers.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace calc_aci318 {

namespace {

enum class TComponent { Y, Z };

// The hole of the anchor numbered aNumber (from 1) is slotted along the direction of aComponent: along
// x of the plate for Vy, along y for Vz.
bool SlottedAlong(const core::TCalcParameterDuebelPoint2DList& aAnchors, std::int32_t aNumber,
                  TComponent aComponent) {
  if (aNumber < 1 || static_cast<std::size_t>(aNumber) > aAnchors.Count()) return false;
  const core::TCalcParameterAnchorPoint2D& point = *aAnchors[static_cast<std::size_t>(aNumber) - 1];
  return aComponent == TComponent::Y ? point.IsSlottedHoleDirY() : point.IsSlottedHoleDirZ();
}

double Share(const core::TSchnittkraft& aAnchor, TComponent aComponent) {
  return aComponent == TComponent::Y ? aAnchor.Vy() : aAnchor.Vz();
}

void ClearShare(core::TSchnittkraft& aAnchor, TComponent aComponent) {
  if (aComponent == TComponent::Y) {
    aAnchor.FVyiVy = aAnchor.FVyiEx = aAnchor.FVyiMx = 0;
  } else {
    aAnchor.FVziVz = aAnchor.FVziEx = aAnchor.FVziMx = 0;
  }
}

// Same anchors under shear with the same shares: the same proofs.
bool SameShear(const core::TSchnittkraefte& a, const core::TSchnittkraefte& b, double aTolerance) {
  std::vector<const core::TSchnittkraft*> left, right;
  for (const auto& anchor : a)
    if (anchor->V() > aTolerance) left.push_back(anchor.get());
  for (const auto& anchor : b)
    if (anchor->V() > aTolerance) right.push_back(anchor.get());
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i]->FDuebelIndex != right[i]->FDuebelIndex || left[i]->Vy() != right[i]->Vy() ||
        left[i]->Vz() != right[i]->Vz())
      return false;
  }
  return true;
}

std::unique_ptr<core::TSchnittkraefte> CopyOf(const core::TSchnittkraefte& aSet) {
  auto copy = std::make_unique<core::TSchnittkraefte>();
  copy->Assign(aSet);
  return copy;
}

}  // namespace

std::vector<std::unique_ptr<core::TSchnittkraefte>> ShearCarrierViews(
    const core::TSchnittkraefte& aSet, const core::TCalcParameterDuebelPoint2DList& aAnchors,
    double aTolerance) {
  std::vector<std::unique_ptr<core::TSchnittkraefte>> views;
  bool carried[2] = {false, false};
  for (const auto& anchor : aSet) {
    carried[0] = carried[0] || std::fabs(anchor->Vy()) > aTolerance;
    carried[1] = carried[1] || std::fabs(anchor->Vz()) > aTolerance;
  }
  auto released = [&](const core::TSchnittkraft& aAnchor, TComponent aComponent) {
    const bool other = carried[aComponent == TComponent::Y ? 0 : 1];
    return other && SlottedAlong(aAnchors, aAnchor.FDuebelIndex, aComponent) &&
           !(std::fabs(Share(aAnchor, aComponent)) > aTolerance);
  };
  bool split = false;
  for (const auto& anchor : aSet)
    split = split || (anchor->V() > aTolerance &&
                      (released(*anchor, TComponent::Y) || released(*anchor, TComponent::Z)));
  if (!split) return views;

  enum class TView { Whole, OnlyY, OnlyZ };
  for (const TView kind : {TView::Whole, TView::OnlyY, TView::OnlyZ}) {
    auto view = CopyOf(aSet);
    bool sheared = false;
    for (const auto& anchor : *view) {
      if (kind == TView::OnlyY) ClearShare(*anchor, TComponent::Z);
      if (kind == TView::OnlyZ) ClearShare(*anchor, TComponent::Y);
      sheared = sheared || anchor->V() > aTolerance;
    }
    if (!sheared) continue;
    bool seen = false;
    for (const auto& earlier : views) seen = seen || SameShear(*earlier, *view, aTolerance);
    if (!seen) views.push_back(std::move(view));
  }
  return views;
}

std::vector<std::unique_ptr<core::TSchnittkraefte>> EdgeShareViews(const core::TSchnittkraefte& aEdgeSet,
                                                                   double aTolerance,
                                                                   double aDistanceTolerance) {
  double largest = 0.0;
  for (const auto& anchor : aEdgeSet) largest = std::max(largest, anchor->V());
  const double zero = std::max(aTolerance, 1e-6 * largest);
  auto sheared = [&](const core::TSchnittkraft& aAnchor) { return aAnchor.V() > zero; };
  auto release = [](core::TSchnittkraft& aAnchor) {
    ClearShare(aAnchor, TComponent::Y);
    ClearShare(aAnchor, TComponent::Z);
    aAnchor.FVsenkRand = aAnchor.FVparRand = 0;
  };
  using TViews = std::vector<std::unique_ptr<core::TSchnittkraefte>>;
  bool split = false;

  // Slots towards the edge: the anchors whose slot lets them slide, in front of every other sheared one or
  // in the first row that bears: in that row too such an anchor lends its cone to no check of the shear
  // towards the edge, else a first lbf along the edge would widen the row's breakout at a stroke.
  auto towardsSplit = [&](const core::TSchnittkraefte& aSet, TViews& aOut) {
    double firstBearing = std::numeric_limits<double>::infinity();
    for (const auto& anchor : aSet)
      if (sheared(*anchor) && !anchor->FIsSlottedHoleVertical)
        firstBearing = std::min(firstBearing, anchor->FAbstandRand);
    auto slides = [&](const core::TSchnittkraft& aAnchor) {
      return sheared(aAnchor) && aAnchor.FIsSlottedHoleVertical &&
             aAnchor.FAbstandRand <= firstBearing + aDistanceTolerance;
    };
    if (!std::any_of(aSet.begin(), aSet.end(), [&](const auto& anchor) { return slides(*anchor); })) {
      aOut.push_back(CopyOf(aSet));
      return;
    }
    split = true;
    auto towards = CopyOf(aSet);  // the shear towards the edge, without the anchors that slide
    bool any = false;
    for (const auto& anchor : *towards) {
      if (slides(*anchor)) release(*anchor);
      any = any || sheared(*anchor);
    }
    if (any) aOut.push_back(std::move(towards));
    // Every share along the edge, from the front row, with every share towards the edge but those of
    // the anchors that slide: the front row's shear is one inclined shear, its parts along and towards
    // the edge combined by the elliptic rule. The shares towards the edge of the anchors behind move only
    // onto front anchors that hold them (AddShearOfAnchorsBehind), never onto the cones of those that
    // slide.
    auto along = CopyOf(aSet);
    for (const auto& anchor : *along)
      if (slides(*anchor)) anchor->FVsenkRand = 0;
    aOut.push_back(std::move(along));
  };
  // Slots along the edge: the anchors that take no share along it while others do.
  auto alongSplit = [&](const core::TSchnittkraefte& aSet, TViews& aOut) {
    auto slides = [&](const core::TSchnittkraft& aAnchor) {
      return sheared(aAnchor) && aAnchor.FIsSlottedHoleParallel && !(std::fabs(aAnchor.FVparRand) > zero);
    };
    const bool carried = std::any_of(aSet.begin(), aSet.end(), [&](const auto& anchor) {
      return sheared(*anchor) && !slides(*anchor) && std::fabs(anchor->FVparRand) > zero;
    });
    if (!carried ||
        !std::any_of(aSet.begin(), aSet.end(), [&](const auto& anchor) { return slides(*anchor); })) {
      aOut.push_back(CopyOf(aSet));
      return;
    }
    split = true;
    // Every share towards and along the edge with every anchor: for the shear towards the edge an anchor
    // that slides along it is an anchor like any other, its cone included (the inclined-shear rule of
    // round holes), however small the shares along the edge. Not where such anchors stand in front of
    // every other sheared one: the front row would take the shares along the edge it slides under, a
    // first lbf across its slots moving the whole shear along the edge to it.
    double firstBearing = std::numeric_limits<double>::infinity();
    for (const auto& anchor : aSet)
      if (sheared(*anchor) && !slides(*anchor)) firstBearing = std::min(firstBearing, anchor->FAbstandRand);
    const bool slidersInFront = std::any_of(aSet.begin(), aSet.end(), [&](const auto& anchor) {
      return slides(*anchor) && anchor->FAbstandRand < firstBearing - aDistanceTolerance;
    });
    if (!slidersInFront) aOut.push_back(CopyOf(aSet));
    // The shear along the edge on its own, without the cones of the anchors that slide along it. The
    // shares towards the edge stay with the view above: lent to the anchors that do not slide, they would
    // meet a cone smaller at a stroke as soon as any share along the edge appears.
    auto along = CopyOf(aSet);
    for (const auto& anchor : *along) {
      if (slides(*anchor)) release(*anchor);
      anchor->FVsenkRand = 0;
    }
    aOut.push_back(std::move(along));
    auto towards = CopyOf(aSet);  // every share towards the edge, from the front row
    for (const auto& anchor : *towards) anchor->FVparRand = 0;
    aOut.push_back(std::move(towards));
  };
  // A shear below the share that counts is the round-off of the forces' sums (1e-6 lbf in inches is
  // 4e-9 kN): such an anchor carries none, in either unit system alike.
  TViews views;
  views.push_back(CopyOf(aEdgeSet));
  for (const auto& anchor : *views.front()) {
    if (anchor->V() > aTolerance && !sheared(*anchor)) {
      release(*anchor);
      split = true;
    }
  }
  for (const auto& step : {std::function<void(const core::TSchnittkraefte&, TViews&)>(towardsSplit),
                           std::function<void(const core::TSchnittkraefte&, TViews&)>(alongSplit)}) {
    TViews next;
    for (const auto& view : views) step(*view, next);
    views = std::move(next);
  }
  if (!split) views.clear();
  return views;
}

}  // namespace calc_aci318
