#include "calc_forces/freie_duebel_calc.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "foundation/tolerance.h"
#include "foundation/unit_helper.h"

namespace calc_forces {

using core::TLastfallItemType;
using core::TLastKombination;
using core::TSchnittkraefte;
using core::TSchnittkraft;
using foundation::IsZero;
using foundation::TPoint2D;
using foundation::TUnitHelper;
using TType = catalogue::TDuebelPlausibilityType;

namespace {

constexpr double cInf = std::numeric_limits<double>::infinity();
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

double RoundMM(double v) {
  const double scaled = v / 1e-6 + (v < 0 ? -0.5 : 0.5);
  return std::trunc(scaled) * 1e-6;
}

bool Contains(const std::vector<int>& aList, int aValue) {
  return std::find(aList.begin(), aList.end(), aValue) != aList.end();
}

core::TLastfallResult& AddLastfallResult(TLastKombination& aKombi, const TSchnittkraefte& aSet) {
  auto result = std::make_unique<core::TLastfallResult>();
  result->FSchnittkraftList.Emplace<TSchnittkraefte>()->Assign(aSet);
  return *aKombi.FLastfallResultList.Add(std::move(result));
}

bool IsStandOff(catalogue::TDuebelBiegungType aType) {
  using B = catalogue::TDuebelBiegungType;
  return aType == B::dbtAbstandOhneKlemmung || aType == B::dbtAbstandMitKlemmung ||
         aType == B::dbtAbstandOhneBiegung;
}

}  // namespace

TFreieDuebelCalc::TFreieDuebelCalc() {
  FDefaultKombi.FDuebelList = &FDuebelGruppe;
}

const std::vector<std::int32_t>& TFreieDuebelCalc::FailedCombinations(TDuebelPlausibilityType aType) const {
  static const std::vector<std::int32_t> cNone;
  const auto it = FPlausibilities.find(aType);
  return it == FPlausibilities.end() ? cNone : it->second;
}

void TFreieDuebelCalc::Flag(TDuebelPlausibilityType aType) {
  std::vector<std::int32_t>& list = FPlausibilities[aType];
  if (FInInit) return;
  if (list.empty() || list.back() != FKombiNummer) list.push_back(FKombiNummer);
}

void TFreieDuebelCalc::InitPosition(const core::TCalcParameterForces& CalcParameterForces,
                                    double aDuebelKerndurchmesser) {
  FPlausibilities.clear();
  FSlotRefusals[0].clear();
  FSlotRefusals[1].clear();
  FTorsionSlotRefusals.clear();
  FEccentricitySlotRefusals.clear();
  FInInit = true;
  FModuliInvalid = false;
  FSchraubAnkerLimitReached = false;
  FCalcAsSchraubAnker = CalcParameterForces.FAbweichungQuerkraftUnguenstigsteDuebel;
  if (CalcParameterForces.FUnitSystem == catalogue::TUnitSystem::usImperial) {
    FScaleToCM = TUnitHelper::ConvertLength(1, foundation::lu_in, foundation::lu_cm);
    FScaleToMM = TUnitHelper::ConvertLength(1, foundation::lu_in, foundation::lu_mm);
    FScaleToKN = TUnitHelper::ConvertPointLoad(1, foundation::fu_lbf, foundation::fu_kN);
    FScaleToKNM = TUnitHelper::ConvertMoment(1, foundation::mu_lbf_in, foundation::mu_kNm);
    FScaleStress =
        TUnitHelper::ConvertStress(KNPerCm2ToNPerMm2(1.0), foundation::su_N_mm2, foundation::su_psi);
  } else {
    FScaleToCM = MillimetresToCentimetres(1.0);
    FScaleToMM = 1.0;
    FScaleToKN = 1.0;
    FScaleToKNM = 1.0;
    FScaleStress = KNPerCm2ToNPerMm2(1.0);
  }
  InitGeometrie(CalcParameterForces);
  InitAP(CalcParameterForces, aDuebelKerndurchmesser);
  FInInit = false;
}

void TFreieDuebelCalc::InitGeometrie(const core::TCalcParameterForces& aParameter) {
  const core::TCalcParameterGeometry& geo = aParameter.FGeometry;
  FLastangriffspunkt = TPoint2D(RoundMM(geo.FAnchorPlate.FLastangriffspunkt.Fx * FScaleToMM),
                                RoundMM(geo.FAnchorPlate.FLastangriffspunkt.Fy * FScaleToMM));
  const double angle = aParameter.FProfile.FAngle * std::numbers::pi / 180.0;
  FWinkelCos = std::cos(angle);
  FWinkelSin = std::sin(angle);
  FDuebelGruppe.Clear();
  for (const auto& p : geo.FAnchorGroup.FPoints) {
    FDuebelGruppe.NewPoint(RoundMM(p->Fx * FScaleToMM), RoundMM(p->Fy * FScaleToMM), p->FIsSlottedHole,
                           p->FHoleAngle);
  }
  FRingspalt = geo.FAnchorGroup.FRingspalt &&
               aParameter.FBemessungsmethode != catalogue::TBemessungsmethodeType::Default;
  // A slot lets its anchor slide along it whatever the design method: with the annular gap considered
  // (the program always considers it) the anchor takes no shear along its slot, in the default set and
  // so in every edge set copied from it. Only a group whose holes are taken as filled bears everywhere.
  FDefaultKombi.SetAllAnchors(!geo.FAnchorGroup.FRingspalt);
  FRandnahExtra = FRingspalt && aParameter.FBemessungsmethode == catalogue::TBemessungsmethodeType::Buhler;
  FRaender.clear();
  const core::TCalcParameterMember& member = geo.FMember;
  for (std::size_t i = 0; i < member.FEdges.Count(); ++i) {
    const core::TCalcEdge& edge = *member.FEdges[i];
    if (edge.FIsInfinite) continue;
    auto rand = std::make_unique<TFreieDuebelEdge>(static_cast<int>(i));
    rand->InitEdge(member.EdgeStart(edge) * FScaleToMM, member.EdgeEnd(edge) * FScaleToMM, FDuebelGruppe,
                   FRingspalt && !FCalcAsSchraubAnker);
    FRaender.push_back(std::move(rand));
  }
}

void TFreieDuebelCalc::InitAP(const core::TCalcParameterForces& aParameter, double aKern) {
  const core::TCalcParameterGeometry& geo = aParameter.FGeometry;
  FAP.ClearPoints();
  const auto& plate = geo.FAnchorPlate.FPoints;
  if (!IsStandOff(geo.FAnchorGroup.FDuebelBiegung) && plate.Count() > 0) {
    for (const auto& p : plate) FAP.AddPoint(p->Fx * FScaleToCM, p->Fy * FScaleToCM);
    FAP.AddPoint(plate[0]->Fx * FScaleToCM, plate[0]->Fy * FScaleToCM);
  }
  FAP.ClearDuebel();
  FKernInvalid = IsZero(aKern) || !std::isfinite(aKern);
  if (FKernInvalid) {
    Flag(TType::ptAnchorKerndurchmesser);
    Flag(TType::ptCalcSchnittkraftZug);
  }
  for (const auto& p : geo.FAnchorGroup.FPoints)
    FAP.AddDuebel(p->Fx * FScaleToCM, p->Fy * FScaleToCM, aKern * FScaleToCM);
  const double ratio = aParameter.FEs / aParameter.FEcm;
  FModuliInvalid = !(aParameter.FEcm > 0) || !std::isfinite(ratio) || ratio < 0;
  if (FModuliInvalid) Flag(TType::ptCalcSchnittkraftZug);
  FAP.SetEsdurchEb(FModuliInvalid ? 0.0 : ratio);
  FAP.SetExzentizitaet_cm(MillimetresToCentimetres(FLastangriffspunkt));
  FAP.SetDuebelCanDruck(aParameter.FDuebelCanDruck);
  foundation::TDblRect rect = geo.FMember.GetMemberRect(geo.FMember.FBevelWidth);
  rect.Left *= FScaleToCM;
  rect.Right *= FScaleToCM;
  rect.Top *= FScaleToCM;
  rect.Bottom *= FScaleToCM;
  FAP.SetAuflageflaeche(rect);
  FHebelQuerkraft =
      MillimetresToMetres((geo.FAnchorPlate.FHeight / 2.0 + geo.FAnchorPlate.FEccentricityUp) * FScaleToMM);
}

void TFreieDuebelCalc::RotateToProfil(double& a, double& b) const {
  const double ra = FWinkelCos * a - FWinkelSin * b;
  const double rb = FWinkelSin * a + FWinkelCos * b;
  a = ra;
  b = rb;
}

void TFreieDuebelCalc::MarkTensionUnusable(TSchnittkraefte& aSet) const {
  for (const auto& s : aSet) s->FN = cNaN;
  aSet.FSigmaB = cNaN;
  aSet.FBetonKraft = cNaN;
}

void TFreieDuebelCalc::CalcZugkraefte(TSchnittkraefte& aSet, const TLastKombination& aKombi) {
  if (FModuliInvalid || FKernInvalid) {
    MarkTensionUnusable(aSet);
    return;
  }
  FAP.SetN(aKombi.CalcLoad(TLastfallItemType::litN) * FScaleToKN);
  double my = aKombi.CalcLoad(TLastfallItemType::litMy) * FScaleToKNM;
  double mz = aKombi.CalcLoad(TLastfallItemType::litMz) * FScaleToKNM;
  RotateToProfil(my, mz);
  if (!IsZero(FHebelQuerkraft)) {
    double vy = aKombi.CalcLoad(TLastfallItemType::litVy) * FScaleToKN;
    double vz = aKombi.CalcLoad(TLastfallItemType::litVz) * FScaleToKN;
    RotateToProfil(vy, vz);
    my -= FHebelQuerkraft * vz;
    mz += FHebelQuerkraft * vy;
  }
  FAP.SetMy(my);
  FAP.SetMz(mz);
  // An answer whose forces do not balance the loads is no answer, whatever the passes reported.
  if (FAP.iterate(TZustand::Zustand2) != 0 || !FAP.IsBalanced()) {
    Flag(TType::ptCalcSchnittkraftZug);
    MarkTensionUnusable(aSet);
    return;
  }
  for (int i = 0; i < static_cast<int>(aSet.Count()); ++i)
    aSet[static_cast<std::size_t>(i)]->FN = FAP.Duebelkraft(i, false);
  TPoint2D s;
  aSet.FHasSchwerpunktDruck = FAP.HasSchwerpunktDruck(s);
  aSet.FSchwerpunktDruck = CentimetresToMillimetres(s);
  aSet.FHasSchwerpunktZug = FAP.HasSchwerpunktSog(s);
  aSet.FSchwerpunktZug = CentimetresToMillimetres(s);
  TPoint2D p1(cInf, cInf);
  TPoint2D p2(-cInf, -cInf);
  foundation::TPolygon plate;
  FAP.PlattenInPoints(plate);
  aSet.FInPointsDruck.Clear();
  for (const TPoint2D& v : plate) {
    aSet.FInPointsDruck.Add(CentimetresToMillimetres(v));
    if (!IsZero(FAP.PlattenSpannung(v.x, v.y))) continue;
    if (foundation::CompareValue(p1.x, v.x) > 0 || (foundation::CompareValue(p1.x, v.x) == 0 && p1.y > v.y))
      p1 = v;
    if (foundation::CompareValue(p2.x, v.x) < 0 || (foundation::CompareValue(p2.x, v.x) == 0 && p2.y < v.y))
      p2 = v;
  }
  aSet.FNulllinienPunkt1 = std::isfinite(p1.x) ? CentimetresToMillimetres(p1) : p1;
  aSet.FNulllinienPunkt2 = std::isfinite(p2.x) ? CentimetresToMillimetres(p2) : p2;
  aSet.FSigmaB = FAP.GetMaxSigmaB();
  aSet.SetBetonkraft(-FAP.GetresD());
}

void TFreieDuebelCalc::CalcZugkraefteSus(TSchnittkraefte& aSet, const TLastKombination& aKombi) {
  const double n = aKombi.CalcLoad(TLastfallItemType::litN_sus) * FScaleToKN;
  double my = aKombi.CalcLoad(TLastfallItemType::litMy_sus) * FScaleToKNM;
  double mz = aKombi.CalcLoad(TLastfallItemType::litMz_sus) * FScaleToKNM;
  RotateToProfil(my, mz);
  if (IsZero(n) && IsZero(my) && IsZero(mz)) {
    for (const auto& s : aSet) s->FN_sus = 0;
    return;
  }
  if (FModuliInvalid || FKernInvalid) {  // flagged once already while setting up
    for (const auto& s : aSet) s->FN_sus = cNaN;
    return;
  }
  FAP.SetN(n);
  FAP.SetMy(my);
  FAP.SetMz(mz);
  if (FAP.iterate(TZustand::Zustand2) != 0 || !FAP.IsBalanced()) {
    Flag(TType::ptCalcSchnittkraftZug_Sus);
    for (const auto& s : aSet) s->FN_sus = cNaN;
    return;
  }
  for (int i = 0; i < static_cast<int>(aSet.Count()); ++i) {
    aSet[static_cast<std::size_t>(i)]->FN_sus = FAP.Duebelkraft(i, false);
  }
}

void TFreieDuebelCalc::ReadShear(const TLastKombination& aKombi, double& Vy, double& Vz, double& Mx) const {
  Vy = aKombi.CalcLoad(TLastfallItemType::litVy) * FScaleToKN;
  Vz = aKombi.CalcLoad(TLastfallItemType::litVz) * FScaleToKN;
  Mx = aKombi.CalcLoad(TLastfallItemType::litMx) * FScaleToKNM;
  RotateToProfil(Vy, Vz);
}

void TFreieDuebelCalc::CalcSchnittkraefte(TLastKombination& aLastKombination) {
  FKombiNummer = aLastKombination.FLastkombinationsnummer;
  aLastKombination.FLastfallResultList.Clear();
  TSchnittkraefte defaultSet;
  defaultSet.FSKType.FSKNachweisType = core::TSKNachweisType::skDefault;
  defaultSet.FSKType.FEdgeIndex = -1;
  FSlottedY.clear();
  FSlottedZ.clear();
  for (std::size_t i = 0; i < FDuebelGruppe.Count(); ++i) {
    const core::TCalcParameterAnchorPoint2D& p = *FDuebelGruppe[i];
    TSchnittkraft* s = defaultSet.Emplace<TSchnittkraft>();
    s->Fx = p.Fx;
    s->Fy = p.Fy;
    s->FDuebelIndex = static_cast<std::int32_t>(i) + 1;
    if (p.IsSlottedHoleDirY()) FSlottedY.push_back(s->FDuebelIndex);
    if (p.IsSlottedHoleDirZ()) FSlottedZ.push_back(s->FDuebelIndex);
  }
  CalcZugkraefte(defaultSet, aLastKombination);
  CalcZugkraefteSus(defaultSet, aLastKombination);
  if (FCalcAsSchraubAnker) {
    CalcQuerkraefteSchraubAnker(aLastKombination, defaultSet);
    if (aLastKombination.FLastfallResultList.IsEmpty()) AddLastfallResult(aLastKombination, defaultSet);
  } else {
    AddLastfallResult(aLastKombination, defaultSet);
    CalcQuerkraefte(aLastKombination);
  }
  for (const auto& result : aLastKombination.FLastfallResultList) {
    for (const auto& set : result->FSchnittkraftList) ScaleBack(*set);
  }
}

const TIntList* TFreieDuebelCalc::BearingTowards(const TFreieDuebelEdge& aEdge,
                                                 const TFreieDuebelAnordnung& aAnordnung) const {
  if (aAnordnung.FVRandIntList != nullptr) return aAnordnung.FVRandIntList;
  // Without a front row of its own the edge is borne by the default arrangement's anchors of the shear
  // across it: every anchor, except those whose slot runs towards the edge. An oblique edge has no such
  // direction, and every anchor counts as bearing.
  if (IsZero(aEdge.FNormale.x)) return &FDefaultKombi.FVzIntList;
  if (IsZero(aEdge.FNormale.y)) return &FDefaultKombi.FVyIntList;
  return nullptr;
}

bool TFreieDuebelCalc::RefuseForSlots(double aVy, double aVz, bool aAllSlottedY, bool aAllSlottedZ) {
  bool refused = false;
  for (const auto& [shear, allSlotted, list] :
       {std::tuple{aVy, aAllSlottedY, &FSlotRefusals[0]}, std::tuple{aVz, aAllSlottedZ, &FSlotRefusals[1]}}) {
    if (IsZero(shear) || !allSlotted) continue;
    if (list->empty() || list->back() != FKombiNummer) list->push_back(FKombiNummer);
    refused = true;
  }
  return refused;
}

bool TFreieDuebelCalc::HoldsTorsionWithoutSlots() const {
  TFreieDuebelAnordnung withoutSlots;
  withoutSlots.FDuebelList = &FDuebelGruppe;
  withoutSlots.SetAllAnchors(true);
  return withoutSlots.HoldsTorsion();
}

bool TFreieDuebelCalc::RefuseTorsionForSlots(const TFreieDuebelAnordnung& aWithSlots, double aMx) {
  if (IsZero(aMx) || aWithSlots.HoldsTorsion() || (FSlottedY.empty() && FSlottedZ.empty())) return false;
  // A group that cannot hold a torsion even without slots (one anchor) is not refused for its slots.
  if (!HoldsTorsionWithoutSlots()) return false;
  if (FTorsionSlotRefusals.empty() || FTorsionSlotRefusals.back() != FKombiNummer)
    FTorsionSlotRefusals.push_back(FKombiNummer);
  return true;
}

bool TFreieDuebelCalc::RefuseEccentricityForSlots(const TFreieDuebelAnordnung& aWithSlots,
                                                  const TSchnittkraefte& aSet, double aVy, double aVz) {
  if (aWithSlots.HoldsTorsion() || (FSlottedY.empty() && FSlottedZ.empty())) return false;
  TSchnittkraefte probe;
  probe.Assign(aSet);
  if (!aWithSlots.DistributeShear(aWithSlots.FTorsionsSchwerpunkt, probe, aVy, aVz) ||
      !HoldsTorsionWithoutSlots())
    return false;
  if (FEccentricitySlotRefusals.empty() || FEccentricitySlotRefusals.back() != FKombiNummer)
    FEccentricitySlotRefusals.push_back(FKombiNummer);
  return true;
}

std::vector<int> TFreieDuebelCalc::SlottedAnchors() const {
  std::vector<int> anchors(FSlottedY);
  anchors.insert(anchors.end(), FSlottedZ.begin(), FSlottedZ.end());
  std::sort(anchors.begin(), anchors.end());
  anchors.erase(std::unique(anchors.begin(), anchors.end()), anchors.end());
  return anchors;
}

void TFreieDuebelCalc::AddIfEdgeLoaded(TLastKombination& aKombi, const TSchnittkraefte& aSet) {
  bool loaded = false;
  for (const auto& s : aSet) loaded = loaded || !IsZero(s->FVparRand) || s->FVsenkRand > 1e-12;
  if (!loaded) return;
  aKombi.FLastfallResultList[0]->FSchnittkraftList.Emplace<TSchnittkraefte>()->Assign(aSet);
}

void TFreieDuebelCalc::CalcQuerkraefte(TLastKombination& aKombi) {
  double vy = 0, vz = 0, mx = 0;
  ReadShear(aKombi, vy, vz, mx);
  if (!std::isfinite(vy) || !std::isfinite(vz) || !std::isfinite(mx)) {  // a load read back from null
    Flag(TType::ptCalcSchnittkraftQuer);
    return;
  }
  TSchnittkraefte& def = *aKombi.FLastfallResultList[0]->FSchnittkraftList[0];
  // An arrangement without anchors for a direction has them all in slots along it (the group is never
  // empty here): the slots are the reason, and the entry says so.
  const bool slotsRefuse = !FDuebelGruppe.IsEmpty() &&
                           RefuseForSlots(vy, vz, FDefaultKombi.FAnzahlVy == 0, FDefaultKombi.FAnzahlVz == 0);
  if (!slotsRefuse && !FDefaultKombi.DistributeShear(FLastangriffspunkt, def, vy, vz) &&
      !RefuseEccentricityForSlots(FDefaultKombi, def, vy, vz))
    Flag(TType::ptCalcSchnittkraftQuer);
  if (!FDefaultKombi.DistributeTorsion(def, mx) && !RefuseTorsionForSlots(FDefaultKombi, mx))
    Flag(TType::ptCalcSchnittkraftQuer);
  for (const auto& edge : FRaender) {
    for (const auto& anordnung : edge->FDuebelAnordnungen) {
      TSchnittkraefte copy;
      copy.Assign(def);
      copy.FSKType.FSKNachweisType = core::TSKNachweisType::skEdge;
      copy.FSKType.FEdgeIndex = edge->FIndex;
      if (FRingspalt) anordnung->DistributeShear(FLastangriffspunkt, copy, vy, vz);
      const bool alongX = IsZero(edge->FNormale.x);
      const bool alongY = IsZero(edge->FNormale.y);
      for (const auto& s : copy) {
        const bool y = Contains(FSlottedY, s->FDuebelIndex);
        const bool z = Contains(FSlottedZ, s->FDuebelIndex);
        s->FIsSlottedHoleVertical = alongX ? z : (alongY ? y : false);
        s->FIsSlottedHoleParallel = alongX ? y : (alongY ? z : false);
      }
      edge->CalcEdgeForces(copy, BearingTowards(*edge, *anordnung));
      if (FRandnahExtra) {
        const double share = alongY ? FDefaultKombi.FIPy : FDefaultKombi.FIPz;
        const double x = IsZero(FDefaultKombi.FIP) ? 0.0 : mx * share / FDefaultKombi.FIP;
        CalcRandnahTorsion(aKombi, copy, *edge, x);
      }
      AddIfEdgeLoaded(aKombi, copy);
    }
  }
}

namespace {

// A couple of two anchors carrying the torsion share x near the edge.
void DistributeTorsionPair(TSchnittkraft& a, TSchnittkraft& b, double x) {
  double f = 0, h = 0, g = 0;
  int nf = 0, nh = 0;
  for (const TSchnittkraft* s : {&a, &b}) {
    if (!s->FIsSlottedHoleVertical) f += s->FAbstandP1, ++nf;
    if (!s->FIsSlottedHoleParallel) h += s->FAbstandRand, ++nh;
  }
  f = nf > 0 ? f / nf : 0.0;
  h = nh > 0 ? h / nh : 0.0;
  for (const TSchnittkraft* s : {&a, &b}) {
    if (!s->FIsSlottedHoleVertical) g += (s->FAbstandP1 - f) * (s->FAbstandP1 - f);
    if (!s->FIsSlottedHoleParallel) g += (s->FAbstandRand - h) * (s->FAbstandRand - h);
  }
  if (IsZero(g)) return;
  // The torsion share x (kNm) times a distance (mm) over the polar sum g (mm²) gives kN.
  const double m = TorsionDivisorKNm(g);
  for (TSchnittkraft* s : {&a, &b}) {
    if (!s->FIsSlottedHoleParallel) s->FVparRand -= x * (s->FAbstandRand - h) / m;
    if (!s->FIsSlottedHoleVertical) s->FVsenkRand -= x * (s->FAbstandP1 - f) / m;
  }
}

int Compare001(double a, double b) {
  if (std::fabs(a - b) <= 0.001) return 0;
  return a < b ? -1 : 1;
}

}  // namespace

void TFreieDuebelCalc::CalcRandnahTorsion(TLastKombination& aKombi, const TSchnittkraefte& aSet,
                                          const TFreieDuebelEdge& aEdge, double x) {
  TSchnittkraefte work;
  work.Assign(aSet);
  work.FSKType.FForRandnahOnly = true;
  const TPoint2D n = aEdge.FNormale;
  std::vector<std::size_t> bearing;
  for (std::size_t i = 0; i < work.Count(); ++i) {
    TSchnittkraft& s = *work[i];
    s.FVsenkRand -= n.x * s.FVyiMx + n.y * s.FVziMx;
    if (s.FVollTragfaehig) bearing.push_back(i);
  }
  if (IsZero(x)) return;
  if (bearing.size() == 1) {
    const std::size_t f = bearing[0];
    const int sign = x > 0 ? 1 : -1;
    for (std::size_t j = 0; j < work.Count(); ++j) {
      if (j == f) continue;
      const int cmp = Compare001(work[j]->FAbstandP1, work[f]->FAbstandP1);
      if (cmp != sign && cmp != 0) continue;
      TSchnittkraefte copy;
      copy.Assign(work);
      DistributeTorsionPair(*copy[f], *copy[j], x);
      AddIfEdgeLoaded(aKombi, copy);
    }
  } else if (bearing.size() >= 2) {
    DistributeTorsionPair(*work[bearing[0]], *work[bearing[1]], x);
    AddIfEdgeLoaded(aKombi, work);
  }
}

void TFreieDuebelCalc::CalcQuerkraefteSchraubAnker(TLastKombination& aKombi,
                                                   const TSchnittkraefte& aDefault) {
  double vy = 0, vz = 0, mx = 0;
  ReadShear(aKombi, vy, vz, mx);
  if (!std::isfinite(vy) || !std::isfinite(vz) || !std::isfinite(mx)) {
    Flag(TType::ptCalcSchnittkraftQuer);
    return;
  }
  if (IsZero(vy) && IsZero(vz) && IsZero(mx)) return;
  const int n = static_cast<int>(FDuebelGruppe.Count());
  // No subset can take a shear along the slots of every anchor.
  if (n > 0 && RefuseForSlots(vy, vz, static_cast<int>(FSlottedY.size()) == n,
                              static_cast<int>(FSlottedZ.size()) == n))
    return;
  // Every subset's anchors lie on the lines of the whole group's: when all of them cannot hold the
  // torsion for their slots, no subset can.
  TFreieDuebelAnordnung whole;
  whole.FDuebelList = &FDuebelGruppe;
  for (int i = 0; i < n; ++i) {
    if (!Contains(FSlottedY, i + 1)) whole.FVyIntList.push_back(i);
    if (!Contains(FSlottedZ, i + 1)) whole.FVzIntList.push_back(i);
  }
  whole.Update();
  if (RefuseTorsionForSlots(whole, mx)) return;
  int larger = 0;
  for (int size = 1; size <= n; ++size) {
    if (size > 2 && !aKombi.FLastfallResultList.IsEmpty()) break;
    std::vector<int> subset(static_cast<std::size_t>(size));
    for (int k = 0; k < size; ++k) subset[static_cast<std::size_t>(k)] = k;
    while (true) {
      if (size > 2 && ++larger > cMaxSchraubAnkerSubsets) {
        FSchraubAnkerLimitReached = true;
        break;
      }
      EvaluateAnordnung(aKombi, aDefault, subset);
      // Next subset in lexicographic order.
      int k = size - 1;
      while (k >= 0 && subset[static_cast<std::size_t>(k)] == n - size + k) --k;
      if (k < 0) break;
      ++subset[static_cast<std::size_t>(k)];
      for (int m = k + 1; m < size; ++m)
        subset[static_cast<std::size_t>(m)] = subset[static_cast<std::size_t>(m - 1)] + 1;
    }
    if (FSchraubAnkerLimitReached) break;
  }
  // No subset took it: where the whole group could take the shear through its torsion centre, the slots
  // leave the shear's eccentricity without a lever arm, and the entry names them.
  if (aKombi.FLastfallResultList.IsEmpty() &&
      (FSchraubAnkerLimitReached || !RefuseEccentricityForSlots(whole, aDefault, vy, vz)))
    Flag(TType::ptCalcSchnittkraftQuer);
}

bool TFreieDuebelCalc::EvaluateAnordnung(TLastKombination& aKombi, const TSchnittkraefte& aDefault,
                                         const std::vector<int>& aSubset) {
  TFreieDuebelAnordnung anordnung;
  anordnung.FDuebelList = &FDuebelGruppe;
  for (int i : aSubset) {
    if (!Contains(FSlottedY, i + 1)) anordnung.FVyIntList.push_back(i);
    if (!Contains(FSlottedZ, i + 1)) anordnung.FVzIntList.push_back(i);
  }
  anordnung.Update();
  double vy = 0, vz = 0, mx = 0;
  ReadShear(aKombi, vy, vz, mx);
  TSchnittkraefte copy;
  copy.Assign(aDefault);
  if (!anordnung.DistributeShear(FLastangriffspunkt, copy, vy, vz) ||
      !anordnung.DistributeTorsion(copy, mx)) {
    return false;
  }
  core::TLastfallResult& result = AddLastfallResult(aKombi, copy);
  for (const auto& edge : FRaender) {
    TSchnittkraefte* set = result.FSchnittkraftList.Emplace<TSchnittkraefte>();
    set->Assign(copy);
    set->FSKType.FSKNachweisType = core::TSKNachweisType::skEdge;
    set->FSKType.FEdgeIndex = edge->FIndex;
    edge->CalcEdgeForces(*set, IsZero(edge->FNormale.x) ? &anordnung.FVzIntList : &anordnung.FVyIntList);
  }
  result.FKombinationsindex = static_cast<std::int32_t>(aKombi.FLastfallResultList.Count());
  return true;
}

void TFreieDuebelCalc::ScaleBack(TSchnittkraefte& aSet) const {
  const double l = FScaleToMM;
  const double f = FScaleToKN;
  aSet.FSchwerpunktDruck = aSet.FSchwerpunktDruck / l;
  aSet.FSchwerpunktZug = aSet.FSchwerpunktZug / l;
  aSet.FNulllinienPunkt1 = aSet.FNulllinienPunkt1 / l;
  aSet.FNulllinienPunkt2 = aSet.FNulllinienPunkt2 / l;
  foundation::TPoint2DList points;
  for (const TPoint2D& p : aSet.FInPointsDruck.List()) points.Add(p / l);
  aSet.FInPointsDruck = points;
  for (const auto& s : aSet) {
    for (double* v : {&s->FVziMx, &s->FVyiMx, &s->FVziVz, &s->FVyiVy, &s->FVziEx, &s->FVyiEx, &s->FN,
                      &s->FN_sus, &s->FVsenkRand, &s->FVparRand}) {
      *v /= f;
    }
    for (double* v : {&s->Fx, &s->Fy, &s->FAbstandRand, &s->FAbstandP1}) *v /= l;
  }
  // kN/cm² and kN into the document's stress and force units.
  aSet.FSigmaB *= FScaleStress;
  aSet.FBetonKraft /= f;
}

}  // namespace calc_forces
