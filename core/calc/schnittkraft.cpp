/*
 * Evaluates the forces on a group of anchors: per anchor the shear vector, its angle and the near
 * concrete edges, per set the sums, extremes and tension centroid, per list the lookup of sets by
 * kind. The layers build on each other: a list asks its sets, a set folds over its anchors, and an
 * anchor adds up its stored shear parts on each call. Results are not cached, so a changed force
 * or position shows in the next query. Copies of sets and lists run through the field
 * registrations in DvDescribe.
 */
#include "core/calc/schnittkraft.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/calc/described_assign.h"
#include "foundation/tolerance.h"

namespace core {

namespace xPers = persistence::xPers;
using foundation::IsZero;
using foundation::SameValue;
using foundation::TDblRect;
using foundation::TPoint2D;

namespace {

constexpr double cRadToDeg = 57.29577951308232;
constexpr double cEdgeResolution = 1e-16;

// Greater than 0 within tolerance: greater and not equal to 0 by the 1e-12 rule.
bool IsPositive(double aValue) {
  return aValue > 0 && !SameValue(aValue, 0);
}
// Mirror of IsPositive: -1e-13 counts as 0 and is neither positive nor negative.
bool IsNegative(double aValue) {
  return aValue < 0 && !SameValue(aValue, 0);
}

// Counts the distances below the limit in the given order and keeps the largest counted one.
int CountEdges(double aDistance, std::initializer_list<double> aDistances, double& cmax) {
  // Reset first, so the caller's old value does not survive. With limit 100 the distances 40, 150,
  // 80, 120 give count 2 and cmax 80, since 150 and 120 are skipped.
  cmax = 0;
  int count = 0;
  for (const double d : aDistances) {
    if (!IsBelowEdgeLimit(d, aDistance)) continue;
    ++count;
    if (d > cmax) cmax = d;
  }
  return count;
}

// The separator is added only once text exists, so skipped anchors leave no stray comma: anchors
// 1, 2, 3 with 1 filtered out give "2, 3".
std::string JoinIndices(const TSchnittkraefte& aSet, bool aVollTragfaehigOnly) {
  std::string text;
  for (const auto& sk : aSet) {
    if (aVollTragfaehigOnly && !sk->FVollTragfaehig) continue;
    if (!text.empty()) text += ", ";
    text += std::to_string(sk->FDuebelIndex);
  }
  return text;
}

}  // namespace

bool IsBelowEdgeLimit(double d, double D) {
  // The smaller magnitude scales the tolerance and 1e-16 is its floor, which keeps it above 0 when
  // d or D is 0. For d = 50 and D = 100 it is 5e-15.
  const double epsilon = std::max(std::min(std::fabs(d), std::fabs(D)) * cEdgeResolution, cEdgeResolution);
  return d < D && !SameValue(d, D, epsilon);
}

// ---- TSchnittkraft ----

double TSchnittkraft::V() const {
  return std::sqrt(Vy() * Vy() + Vz() * Vz());
}

bool TSchnittkraft::HasShearHorizontal() const {
  // Tests the sum, not its parts: 5 from Mx and -5 from Vy cancel to no horizontal shear.
  return !IsZero(Vy());
}

bool TSchnittkraft::HasShearVertikal() const {
  return !IsZero(Vz());
}

double TSchnittkraft::GetAlpha() const {
  const double vy = Vy();
  const double vz = Vz();
  // Handled before atan2 so that round-off in Vy cannot tilt the angle: Vy = 1e-13 with Vz = 10
  // gives exactly 90.
  if (IsZero(vy)) {
    if (IsPositive(vz)) return 90;
    if (IsNegative(vz)) return 270;
    return 0;
  }
  // atan2 answers between -180 and 180, so a negative angle is shifted by a full turn: Vy = 1 with
  // Vz = -1 gives -45 and then 315.
  const double alpha = std::atan2(vz, vy) * cRadToDeg;
  if (IsNegative(alpha)) return alpha + 360;
  // An angle a hair below 0 would otherwise leave [0, 360).
  return SameValue(alpha, 0) ? 0 : alpha;
}

int TSchnittkraft::GetAnzahlRaender(double aDistance, const TDblRect& aConcreteRect) const {
  double cmax = 0;
  return GetAnzahlRaender(aDistance, aConcreteRect, cmax);
}

// Distances are absolute, so it makes no difference on which side of an edge line the anchor lies.
int TSchnittkraft::GetAnzahlRaender(double aDistance, const TDblRect& aConcreteRect, double& cmax) const {
  return CountEdges(aDistance,
                    {std::fabs(Fy - aConcreteRect.Top), std::fabs(Fx - aConcreteRect.Left),
                     std::fabs(Fx - aConcreteRect.Right), std::fabs(Fy - aConcreteRect.Bottom)},
                    cmax);
}

void TSchnittkraft::DvDescribe(persistence::TClassBuilder<TSchnittkraft>& c) {
  c.Field(DV_FIELD(FVziMx));
  c.Field(DV_FIELD(FVyiMx));
  c.Field(DV_FIELD(FVziVz));
  c.Field(DV_FIELD(FVyiVy));
  c.Field(DV_FIELD(FVziEx));
  c.Field(DV_FIELD(FVyiEx));
  c.Field(DV_FIELD(FN));
  c.Field(DV_FIELD(FN_sus));
  c.Field(DV_FIELD(Fx));
  c.Field(DV_FIELD(Fy));
  c.Field(DV_FIELD(FVsenkRand));
  c.Field(DV_FIELD(FVparRand));
  c.Field(DV_FIELD(FAbstandRand));
  c.Field(DV_FIELD(FAbstandP1));
  c.Field(DV_FIELD(FVollTragfaehig));
  c.Field(DV_FIELD(FDuebelIndex));
  c.Field(DV_FIELD(FIsSlottedHoleVertical));
  c.Field(DV_FIELD(FIsSlottedHoleParallel));
}

// ---- TSKType ----

void TSKType::DvDescribe(persistence::TClassBuilder<TSKType>& c) {
  c.Field(DV_FIELD(FSKNachweisType));
  c.Field(DV_FIELD(FEdgeIndex));
  c.Field(DV_FIELD(FForRandnahOnly));
}

// ---- TSchnittkraefte ----

void TSchnittkraefte::Assign(const TSchnittkraefte& aSource) {
  // Copies what DvDescribe registers, together with the anchors; a new field left out there would
  // not reach the copy.
  AssignDescribed(*this, aSource);
}

namespace {

template <class Value>
double SumOf(const TSchnittkraefte& aSet, Value aValue) {
  double sum = 0;
  for (const auto& sk : aSet) sum += aValue(*sk);
  return sum;
}

// Starting from 0 sets a floor: with N of -8 and -3, Nsdh answers 0 and not -3.
template <class Value>
double MaxOf(const TSchnittkraefte& aSet, Value aValue) {
  double result = 0;
  for (const auto& sk : aSet) result = std::max(result, aValue(*sk));
  return result;
}

// Cuts at exactly 0, without tolerance, so a normal force of 1e-13 enters Nsdg although
// CountZugkraft does not count that anchor.
double PositivePart(double aValue) {
  return aValue > 0 ? aValue : 0;
}

}  // namespace

double TSchnittkraefte::Nsdg() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return PositivePart(sk.FN); });
}
double TSchnittkraefte::Nsdg_sus() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return PositivePart(sk.FN_sus); });
}
double TSchnittkraefte::Nsdh() const {
  return MaxOf(*this, [](const TSchnittkraft& sk) { return sk.FN; });
}
double TSchnittkraefte::Nsdh_sus() const {
  return MaxOf(*this, [](const TSchnittkraft& sk) { return sk.FN_sus; });
}
double TSchnittkraefte::Nsdh_abs() const {
  return MaxOf(*this, [](const TSchnittkraft& sk) { return std::fabs(sk.FN); });
}
double TSchnittkraefte::Vsdh() const {
  return MaxOf(*this, [](const TSchnittkraft& sk) { return sk.V(); });
}
// Adds the components before taking the length, so opposed shears cancel: Vy of 3 and -3 give 0
// here, while VSdg_Abs gives 6.
double TSchnittkraefte::VSdg() const {
  return std::sqrt(GetSum_Vy() * GetSum_Vy() + GetSum_Vz() * GetSum_Vz());
}
double TSchnittkraefte::VSdg_Abs() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.V(); });
}
double TSchnittkraefte::VSdg_Senkrecht() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.FVsenkRand; });
}
double TSchnittkraefte::VSdg_Parallel() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.FVparRand; });
}
// N and V are combined per anchor before the maximum is taken, so both come from the same anchor.
// Squaring makes compression count like tension.
double TSchnittkraefte::Fsdh() const {
  return MaxOf(*this, [](const TSchnittkraft& sk) { return std::sqrt(sk.V() * sk.V() + sk.FN * sk.FN); });
}
// Nsdg holds tension only, so an anchor in compression contributes just its shear. Nsdg 3 and VSdg
// 4 give 5.
double TSchnittkraefte::Fsdg() const {
  return std::sqrt(Nsdg() * Nsdg() + VSdg() * VSdg());
}
double TSchnittkraefte::GetSum_Vy() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.Vy(); });
}
double TSchnittkraefte::GetSum_Vz() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.Vz(); });
}
double TSchnittkraefte::GetSum_VyiMx() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.FVyiMx; });
}
double TSchnittkraefte::GetSum_VziMx() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.FVziMx; });
}
// The eccentricity share is included, so this sum and GetSum_VyiMx together make up GetSum_Vy.
double TSchnittkraefte::GetSum_VyiVy() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.FVyiVy + sk.FVyiEx; });
}
double TSchnittkraefte::GetSum_VziVz() const {
  return SumOf(*this, [](const TSchnittkraft& sk) { return sk.FVziVz + sk.FVziEx; });
}
// Compares squares and takes one root at the end. The root keeps the order, so the value is that
// of Vsdh apart from rounding.
double TSchnittkraefte::GetMaxShearLenght() const {
  return std::sqrt(
      MaxOf(*this, [](const TSchnittkraft& sk) { return sk.Vy() * sk.Vy() + sk.Vz() * sk.Vz(); }));
}
// The concrete force carries the same negative sign as anchor compression, so the two add up:
// concrete -30 with anchors at -5 and 12 gives -35.
double TSchnittkraefte::GesamtDruckKraft() const {
  return FBetonKraft + SumOf(*this, [](const TSchnittkraft& sk) { return sk.FN < 0 ? sk.FN : 0; });
}

int TSchnittkraefte::CountZugkraft() const {
  return static_cast<int>(std::count_if(begin(), end(), [](const auto& sk) { return IsPositive(sk->FN); }));
}

// V is a length and cannot be negative, so a zero test is enough here.
int TSchnittkraefte::CountQuerkraft() const {
  return static_cast<int>(std::count_if(begin(), end(), [](const auto& sk) { return !IsZero(sk->V()); }));
}

TPoint2D TSchnittkraefte::GetZugschwerpunkt() const {
  double sumN = 0;
  double sumNx = 0;
  double sumNy = 0;
  for (const auto& sk : *this) {
    // Leaving out compression keeps the weights positive, so the centroid stays among the
    // tensioned anchors: N = 10 at x = 0 and N = 30 at x = 100 give 3000 / 40 = 75.
    if (!(sk->FN > 0)) continue;
    sumN += sk->FN;
    sumNx += sk->FN * sk->Fx;
    sumNy += sk->FN * sk->Fy;
  }
  // Guards the divisions below, as sumN is still 0 when no anchor is in tension.
  if (!(sumN > 0)) return {};
  return {sumNx / sumN, sumNy / sumN};
}

TDblRect TSchnittkraefte::GetExtents() const {
  constexpr double cInf = std::numeric_limits<double>::infinity();
  // Starts inside out, so the first anchor replaces all four sides; a single anchor gives a
  // rectangle of zero size.
  TDblRect rect{cInf, -cInf, -cInf, cInf};
  for (const auto& sk : *this) {
    rect.Left = std::min(rect.Left, sk->Fx);
    rect.Right = std::max(rect.Right, sk->Fx);
    rect.Top = std::max(rect.Top, sk->Fy);
    rect.Bottom = std::min(rect.Bottom, sk->Fy);
  }
  return rect;
}

int TSchnittkraefte::GetAnzahlRaender(double aDistance, const TDblRect& aConcreteRect) const {
  double cmax = 0;
  return GetAnzahlRaender(aDistance, aConcreteRect, cmax);
}

int TSchnittkraefte::GetAnzahlRaender(double aDistance, const TDblRect& aConcreteRect, double& cmax) const {
  // Each side of the group is measured against the same side of the concrete. An empty set has
  // infinite extents, so with finite arguments no edge counts and cmax stays 0.
  const TDblRect e = GetExtents();
  return CountEdges(aDistance,
                    {std::fabs(e.Top - aConcreteRect.Top), std::fabs(e.Left - aConcreteRect.Left),
                     std::fabs(e.Right - aConcreteRect.Right), std::fabs(e.Bottom - aConcreteRect.Bottom)},
                    cmax);
}

bool TSchnittkraefte::GetIsShearAlternating() const {
  // A share below a millionth of the largest anchor shear is the round-off of the forces' sums (the
  // torsion of a load point that lies on the centroid leaves some 1e-9 of the shear): it points no way.
  double largest = 0.0;
  // One scale serves both components, so a Vy that is tiny beside the group's Vz counts as
  // round-off too.
  for (const auto& sk : *this) largest = std::max({largest, std::fabs(sk->Vy()), std::fabs(sk->Vz())});
  // With a largest component of 20 the threshold is 2e-5; the fixed resolution takes over when the
  // forces themselves are close to 0.
  const double zero = std::max(foundation::cDoubleResolution, largest * 1e-6);
  // Runs per component, because opposite signs matter only within one: Vy = 5 beside Vz = -5 does
  // not alternate.
  const auto alternates = [this, zero](double (TSchnittkraft::*aComponent)() const) {
    bool negative = false;
    bool positive = false;
    for (const auto& sk : *this) {
      const double v = ((*sk).*aComponent)();
      negative = negative || v < -zero;
      positive = positive || v > zero;
    }
    return negative && positive;
  };
  return alternates(&TSchnittkraft::Vy) || alternates(&TSchnittkraft::Vz);
}

bool TSchnittkraefte::HasShearHorizontal() const {
  return std::any_of(begin(), end(), [](const auto& sk) { return sk->HasShearHorizontal(); });
}

bool TSchnittkraefte::HasShearVertikal() const {
  return std::any_of(begin(), end(), [](const auto& sk) { return sk->HasShearVertikal(); });
}

std::string TSchnittkraefte::GetDuebelIndicesAsString() const {
  return JoinIndices(*this, false);
}

std::string TSchnittkraefte::GetDuebelVolltragendIndicesAsString() const {
  return JoinIndices(*this, true);
}

void TSchnittkraefte::DvDescribe(persistence::TClassBuilder<TSchnittkraefte>& c) {
  c.Field(DV_FIELD(FSKType), xPers::Persist());
  c.Field(DV_FIELD(FSchwerpunktDruck), xPers::Persist());
  c.Field(DV_FIELD(FHasSchwerpunktDruck), xPers::Persist());
  c.Field(DV_FIELD(FInPointsDruck), xPers::Persist());
  c.Field(DV_FIELD(FSchwerpunktZug), xPers::Persist());
  c.Field(DV_FIELD(FHasSchwerpunktZug), xPers::Persist());
  c.Field(DV_FIELD(FNulllinienPunkt1), xPers::Persist());
  c.Field(DV_FIELD(FNulllinienPunkt2), xPers::Persist());
  c.Field(DV_FIELD(FSigmaB), xPers::Persist());
  c.Field(DV_FIELD(FBetonKraft), xPers::Persist());
}

// ---- TSchnittkraftList ----

void TSchnittkraftList::Assign(const TSchnittkraftList& aSource) {
  AssignDescribed(*this, aSource);
}

// The list keeps ownership, so the pointer is good only while the set stays in it.
TSchnittkraefte* TSchnittkraftList::GetDefaultSchnittkraft() const {
  for (const auto& set : *this)
    if (set->FSKType.FSKNachweisType == TSKNachweisType::skDefault) return set.get();
  return nullptr;
}

TSchnittkraefte* TSchnittkraftList::GetBetonkantenSchnittkraefte() const {
  // Runs to the end instead of returning at the first hit, so a later edge set replaces an earlier
  // one.
  TSchnittkraefte* result = nullptr;
  for (const auto& set : *this)
    if (set->FSKType.FSKNachweisType == TSKNachweisType::skEdge) result = set.get();
  return result;
}

bool TSchnittkraftList::ContainsSchnittkraft(const TSchnittkraft* aSchnittkraft) const {
  if (aSchnittkraft == nullptr) return false;
  // Compares addresses through both levels, so an anchor with equal values in a copied list does
  // not match.
  return std::any_of(begin(), end(), [aSchnittkraft](const auto& set) {
    return std::any_of(set->begin(), set->end(),
                       [aSchnittkraft](const auto& sk) { return sk.get() == aSchnittkraft; });
  });
}

// Asks set by set and stops at the first hit; an empty list gives false.
bool TSchnittkraftList::HasShearHorizontal() const {
  return std::any_of(begin(), end(), [](const auto& set) { return set->HasShearHorizontal(); });
}

bool TSchnittkraftList::HasShearVertikal() const {
  return std::any_of(begin(), end(), [](const auto& set) { return set->HasShearVertikal(); });
}

}  // namespace core
