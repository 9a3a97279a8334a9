/*
 * Copies the catalogue values of European concrete anchors between objects and derives the
 * concrete-strength factor ψc from the ψ stored per strength class. The two Assign methods form a
 * chain: each lets its base copy first, then adds its own fields if the source has them. The two
 * ψc queries read the stored values through GetPsiValue, let the value of C50/60 decide the way of
 * calculating, and otherwise interpolate between the classes with the helpers at the top.
 */
#include "catalogue/duebel_beton_ec.h"

#include <cmath>
#include <limits>

#include "foundation/tolerance.h"

namespace catalogue {
namespace {

struct TPsiPoint {
  double Strength;
  double Psi;
};

// The divisor is the strength step between the points, so they may not share a strength. A
// strength outside the segment is extrapolated along the same line.
double Interpolate(const TPsiPoint& from, const TPsiPoint& to, double strength) {
  return from.Psi + (to.Psi - from.Psi) * (strength - from.Strength) / (to.Strength - from.Strength);
}

// Piecewise linear over the points; the first segment is open below, the last value holds above.
template <std::size_t Count>
double InterpolatePoints(const TPsiPoint (&points)[Count], double strength) {
  // The points must ascend by strength, because the first upper end that is not below the strength
  // picks the segment.
  for (std::size_t i = 1; i < Count; ++i)
    if (strength <= points[i].Strength) return Interpolate(points[i - 1], points[i], strength);
  return points[Count - 1].Psi;
}

}  // namespace

void TCustomDuebelSimpleConcreteEC::Assign(const TDBObject& aSource) {
  TCustomDuebelEU::Assign(aSource);
  const auto* s = dynamic_cast<const TCustomDuebelSimpleConcreteEC*>(&aSource);
  // A source of another type has already given the base its part and has nothing more to copy. A
  // new field must join the list below, or copies keep their old value for it.
  if (s == nullptr || s == this) return;
  FGammaMsqm = s->FGammaMsqm;
  Fsmin = s->Fsmin;
  Fcmin = s->Fcmin;
  FcminRand = s->FcminRand;
  FsminRand = s->FsminRand;
  FMrks0 = s->FMrks0;
  Fscrn = s->Fscrn;
  Fccrn = s->Fccrn;
}

void TCustomDuebelBetonEC::Assign(const TDBObject& aSource) {
  TCustomDuebelSimpleConcreteEC::Assign(aSource);
  const auto* s = dynamic_cast<const TCustomDuebelBetonEC*>(&aSource);
  if (s == nullptr || s == this) return;
  FpsiValues = s->FpsiValues;
  FAbweichungfckcube = s->FAbweichungfckcube;
  FAbweichungSpaltenNachW_VI = s->FAbweichungSpaltenNachW_VI;
  FAbweichungSpaltenNachW_FAZ = s->FAbweichungSpaltenNachW_FAZ;
  FAbweichungSpaltenNachW_VIZ = s->FAbweichungSpaltenNachW_VIZ;
  FAbweichungBetonausbruch = s->FAbweichungBetonausbruch;
  FAbweichungQuerkraftUnguenstigsteDuebel = s->FAbweichungQuerkraftUnguenstigsteDuebel;
  Fcmin2 = s->Fcmin2;
  Fsmin2 = s->Fsmin2;
  Fscrsp = s->Fscrsp;
  Fccrsp = s->Fccrsp;
  Fscrsp_maxN = s->Fscrsp_maxN;
  Fccrsp_maxN = s->Fccrsp_maxN;
  Fccrsp_mind = s->Fccrsp_mind;
  Fscrsp_mind_maxN = s->Fscrsp_mind_maxN;
  Fscrsp_mind = s->Fscrsp_mind;
  Fccrsp_mind_maxN = s->Fccrsp_mind_maxN;
  FsminRand2 = s->FsminRand2;
  FcminRand2 = s->FcminRand2;
  FGammaMsp = s->FGammaMsp;
  Fmind = s->Fmind;
  Fmindred = s->Fmindred;
  FNrksp0 = s->FNrksp0;
  FNrksp0_maxN = s->FNrksp0_maxN;
  FNrksp0_mind = s->FNrksp0_mind;
  FGammaMc_Wassergefuellt = s->FGammaMc_Wassergefuellt;
  FGammaMsp_Wassergefuellt = s->FGammaMsp_Wassergefuellt;
  FGammaMp_Wassergefuellt = s->FGammaMp_Wassergefuellt;
  FGammaMs = s->FGammaMs;
  FGammaMsq = s->FGammaMsq;
  FGammaMp = s->FGammaMp;
  FGammaMc = s->FGammaMc;
  FGammaMcq2 = s->FGammaMcq2;
  FGammaMcpq = s->FGammaMcpq;
  FNrks = s->FNrks;
  FVrks = s->FVrks;
  Fdnom = s->Fdnom;
  Flf = s->Flf;
  FAbminderungStahlversagenQuer = s->FAbminderungStahlversagenQuer;
  FErhoehtesDfZulaessig = s->FErhoehtesDfZulaessig;
  FBohrlochtiefe = s->FBohrlochtiefe;
}

double TCustomDuebelBetonEC::GetPsiValue(TMemberStrengthClassType aMemberStrengthClassType) const {
  const auto found = FpsiValues.find(aMemberStrengthClassType);
  return found == FpsiValues.end() ? 0.0 : found->second;
}

void TCustomDuebelBetonEC::SetPsiValue(TMemberStrengthClassType aMemberStrengthClassType, double aValue) {
  FpsiValues[aMemberStrengthClassType] = aValue;
}

double TCustomDuebelBetonEC::GetPsiBeton(double fck_cube) const {
  // Caught first because comparisons with NaN are false: the search would run past the points and
  // return the ψ of C50/60 like a valid result.
  if (std::isnan(fck_cube)) return std::numeric_limits<double>::quiet_NaN();
  const double psi50_60 = psiC50_60();
  // A stored 1.55 stands for the root law, as √(60/25) ≈ 1.549; the ψ of the other classes are
  // then not read.
  if (foundation::SameValue(psi50_60, 1.55)) return std::sqrt(fck_cube / 25.0);
  if (foundation::SameValue(psi50_60, 1.0)) return 1.0;
  // With psiC20_25 = 1.0 a cube strength of 20 gives 0.775 + 0.225 · 5/10 ≈ 0.887. A class without
  // a stored ψ enters as 0.
  const TPsiPoint points[] = {{15, std::sqrt(0.6)}, {25, psiC20_25()}, {30, psiC25_30()}, {37, psiC30_37()},
                              {45, psiC35_45()},    {50, psiC40_50()}, {55, psiC45_55()}, {60, psi50_60}};
  return InterpolatePoints(points, fck_cube);
}

double TCustomDuebelBetonEC::GetPsiBetonfck(double fck) const {
  if (std::isnan(fck)) return std::numeric_limits<double>::quiet_NaN();
  const double psi50_60 = psiC50_60();
  if (foundation::SameValue(psi50_60, 1.58)) return std::sqrt(fck / 20.0);
  // Must stay ahead of the test for 1.0, so that weak concrete still lowers ψ: fck 16 lies halfway
  // between 12 and 20 and, with psiC20_25 = 1.0, gives about 0.887.
  if (fck <= 20.0) return Interpolate({12, std::sqrt(0.6)}, {20, psiC20_25()}, fck);
  if (foundation::SameValue(psi50_60, 1.0)) return 1.0;
  const TPsiPoint points[] = {{20, psiC20_25()}, {25, psiC25_30()}, {30, psiC30_37()}, {35, psiC35_45()},
                              {40, psiC40_50()}, {45, psiC45_55()}, {50, psi50_60}};
  return InterpolatePoints(points, fck);
}

}  // namespace catalogue
