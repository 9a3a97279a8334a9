// European anchors in concrete: characteristic values and partial factors of the concrete design
// (TCustomDuebelSimpleConcreteEC, TCustomDuebelBetonEC) with the concrete-strength increase
// factor ψc. Lengths, spacings and edge distances in mm, resistances N and V in kN, moments (Mrks0)
// in N·m, concrete strengths (fck, fck_cube) in N/mm²; partial factors γ and the factors ψ are
// dimensionless. Nothing here throws.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "catalogue/duebel.h"

namespace catalogue {

class TCustomDuebelSimpleConcreteEC : public TCustomDuebelEU {
 public:
  void Assign(const TDBObject& aSource) override;

  CATALOGUE_PROPERTY(double, FGammaMsqm, GammaMsqm, 0.0);
  CATALOGUE_PROPERTY(std::int32_t, Fsmin, smin, 0);
  CATALOGUE_PROPERTY(std::int32_t, Fcmin, cmin, 0);
  CATALOGUE_PROPERTY(std::int32_t, FcminRand, cminRand, 0);
  CATALOGUE_PROPERTY(std::int32_t, FsminRand, sminRand, 0);
  CATALOGUE_PROPERTY(double, FMrks0, Mrks0, 0.0);
  CATALOGUE_PROPERTY(double, Fscrn, scrn, 0.0);
  CATALOGUE_PROPERTY(double, Fccrn, ccrn, 0.0);
};

class TCustomDuebelBetonEC : public TCustomDuebelSimpleConcreteEC {
 public:
  void Assign(const TDBObject& aSource) override;
  std::string GetVerfahrenAsString() const override { return ""; }

  // The stored ψ of a concrete class, 0 when none is stored.
  double GetPsiValue(TMemberStrengthClassType aMemberStrengthClassType) const;
  void SetPsiValue(TMemberStrengthClassType aMemberStrengthClassType, double aValue);
  void ClearPsiValues() { FpsiValues.clear(); }
  const std::map<TMemberStrengthClassType, double>& psiValues() const { return FpsiValues; }
  // ψc for a cube strength fck_cube and for a cylinder strength fck (N/mm²). Above the last
  // class (60 cube, 50 cylinder) the result is the ψ of C50/60.
  double GetPsiBeton(double fck_cube) const;
  double GetPsiBetonfck(double fck) const;

  double psiC20_25() const { return GetPsiValue(TMemberStrengthClassType::C20_25); }
  double psiC25_30() const { return GetPsiValue(TMemberStrengthClassType::C25_30); }
  double psiC30_37() const { return GetPsiValue(TMemberStrengthClassType::C30_37); }
  double psiC35_45() const { return GetPsiValue(TMemberStrengthClassType::C35_45); }
  double psiC40_50() const { return GetPsiValue(TMemberStrengthClassType::C40_50); }
  double psiC45_55() const { return GetPsiValue(TMemberStrengthClassType::C45_55); }
  double psiC50_60() const { return GetPsiValue(TMemberStrengthClassType::C50_60); }

  CATALOGUE_PROPERTY(bool, FAbweichungfckcube, Abweichungfckcube, false);
  CATALOGUE_PROPERTY(bool, FAbweichungSpaltenNachW_VI, AbweichungSpaltenNachW_VI, false);
  CATALOGUE_PROPERTY(bool, FAbweichungSpaltenNachW_FAZ, AbweichungSpaltenNachW_FAZ, false);
  CATALOGUE_PROPERTY(bool, FAbweichungSpaltenNachW_VIZ, AbweichungSpaltenNachW_VIZ, false);
  CATALOGUE_PROPERTY(bool, FAbweichungBetonausbruch, AbweichungBetonausbruch, false);
  CATALOGUE_PROPERTY(bool, FAbweichungQuerkraftUnguenstigsteDuebel, AbweichungQuerkraftUnguenstigsteDuebel,
                     false);
  CATALOGUE_PROPERTY(std::int32_t, Fcmin2, cmin2, 0);
  CATALOGUE_PROPERTY(std::int32_t, Fsmin2, smin2, 0);
  CATALOGUE_PROPERTY(double, Fscrsp, scrsp, 0.0);
  CATALOGUE_PROPERTY(double, Fccrsp, ccrsp, 0.0);
  CATALOGUE_PROPERTY(double, Fscrsp_maxN, scrsp_maxN, 0.0);
  CATALOGUE_PROPERTY(double, Fccrsp_maxN, ccrsp_maxN, 0.0);
  CATALOGUE_PROPERTY(double, Fccrsp_mind, ccrsp_mind, 0.0);
  CATALOGUE_PROPERTY(double, Fscrsp_mind_maxN, scrsp_mind_maxN, 0.0);
  CATALOGUE_PROPERTY(double, Fscrsp_mind, scrsp_mind, 0.0);
  CATALOGUE_PROPERTY(double, Fccrsp_mind_maxN, ccrsp_mind_maxN, 0.0);
  CATALOGUE_PROPERTY(std::int32_t, FsminRand2, sminRand2, 0);
  CATALOGUE_PROPERTY(std::int32_t, FcminRand2, cminRand2, 0);
  CATALOGUE_PROPERTY(double, FGammaMsp, GammaMsp, 0.0);
  CATALOGUE_PROPERTY(std::int32_t, Fmind, mind, 0);
  CATALOGUE_PROPERTY(std::int32_t, Fmindred, mindred, 0);
  CATALOGUE_PROPERTY(double, FNrksp0, Nrksp0, 0.0);
  CATALOGUE_PROPERTY(double, FNrksp0_maxN, Nrksp0_maxN, 0.0);
  CATALOGUE_PROPERTY(double, FNrksp0_mind, Nrksp0_mind, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMc_Wassergefuellt, GammaMc_Wassergefuellt, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMsp_Wassergefuellt, GammaMsp_Wassergefuellt, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMp_Wassergefuellt, GammaMp_Wassergefuellt, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMs, GammaMs, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMsq, GammaMsq, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMp, GammaMp, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMc, GammaMc, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMcq2, GammaMcq2, 0.0);
  CATALOGUE_PROPERTY(double, FGammaMcpq, GammaMcpq, 0.0);
  CATALOGUE_PROPERTY(double, FNrks, Nrks, 0.0);
  CATALOGUE_PROPERTY(double, FVrks, Vrks, 0.0);
  CATALOGUE_PROPERTY(double, Fdnom, dnom, 0.0);
  CATALOGUE_PROPERTY(std::int32_t, Flf, lf, 0);
  CATALOGUE_PROPERTY(bool, FAbminderungStahlversagenQuer, AbminderungStahlversagenQuer, false);
  CATALOGUE_PROPERTY(bool, FErhoehtesDfZulaessig, ErhoehtesDfZulaessig, false);
  CATALOGUE_PROPERTY(double, FBohrlochtiefe, Bohrlochtiefe, 0.0);

 protected:
  std::map<TMemberStrengthClassType, double> FpsiValues;
};

}  // namespace catalogue
