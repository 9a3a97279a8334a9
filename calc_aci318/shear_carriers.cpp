#include "calc_aci318/shear_carriers.h"

#include <cmath>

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

}  // namespace

std::vector<std::unique_ptr<core::TSchnittkraefte>> ShearCarrierViews(
    const core::TSchnittkraefte& aSet, const core::TCalcParameterDuebelPoint2DList& aAnchors,
    const std::optional<foundation::TPoint2D>& aEdgeNormal, double aTolerance) {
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
  auto releasedAny = [&](const core::TSchnittkraft& aAnchor) {
    return released(aAnchor, TComponent::Y) || released(aAnchor, TComponent::Z);
  };
  bool split = false;
  for (const auto& anchor : aSet) split = split || (anchor->V() > aTolerance && releasedAny(*anchor));
  if (!split) return views;

  enum class TView { Free, OnlyY, OnlyZ };
  for (const TView kind : {TView::Free, TView::OnlyY, TView::OnlyZ}) {
    auto view = std::make_unique<core::TSchnittkraefte>();
    view->Assign(aSet);
    bool sheared = false;
    for (std::size_t i = 0; i < view->Count(); ++i) {
      core::TSchnittkraft& anchor = *(*view)[i];
      const bool wasReleased = releasedAny(*aSet[i]);
      if (kind == TView::OnlyY || (kind == TView::Free && wasReleased)) ClearShare(anchor, TComponent::Z);
      if (kind == TView::OnlyZ || (kind == TView::Free && wasReleased)) ClearShare(anchor, TComponent::Y);
      if (wasReleased) {
        anchor.FIsSlottedHoleVertical = false;
        anchor.FIsSlottedHoleParallel = false;
      }
      // The free anchors of the first view keep their edge shares as the forces gave them.
      if (aEdgeNormal && (kind != TView::Free || wasReleased)) anchor.SetEdgeShares(*aEdgeNormal);
      sheared = sheared || anchor.V() > aTolerance;
    }
    if (!sheared) continue;
    bool seen = false;
    for (const auto& earlier : views) seen = seen || SameShear(*earlier, *view, aTolerance);
    if (!seen) views.push_back(std::move(view));
  }
  return views;
}

std::optional<foundation::TPoint2D> EdgeOutwardNormal(const core::TCalcParameterMember& aMember,
                                                      std::int32_t aEdgeIndex) {
  if (aEdgeIndex < 0 || static_cast<std::size_t>(aEdgeIndex) >= aMember.FEdges.Count()) return std::nullopt;
  const core::TCalcEdge& edge = *aMember.FEdges[static_cast<std::size_t>(aEdgeIndex)];
  const foundation::TPoint2D p1 = aMember.EdgeStart(edge);
  const foundation::TPoint2D p2 = aMember.EdgeEnd(edge);
  const double length = std::hypot(p2.x - p1.x, p2.y - p1.y);
  if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
  return foundation::TPoint2D((p2.y - p1.y) / length, -(p2.x - p1.x) / length);
}

}  // namespace calc_aci318
