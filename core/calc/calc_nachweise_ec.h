// The two base classes of European proofs: steel failure in tension and concrete edge failure. No
// concrete class derives from them in this system; they travel in result documents like any proof.
// Values follow the proof's unit system (see custom_calc_nachweise.h). Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "core/calc/custom_calc_nachweise.h"

namespace core {

// European steel failure in tension: failure kind fkSteel, type nwtTension.
class TCustomNachweisStahlVersagen : public TCustomNachweis {
 public:
  TCustomNachweisStahlVersagen();

  double FNsdh = 0;     // design tension of the most loaded anchor, kN or lbf
  double FGammaMs = 0;  // partial safety factor of steel, dimensionless
  double FNrks = 0;     // characteristic steel resistance, kN or lbf

  double Nsdh() const { return FNsdh; }
  void SetNsdh(double aValue) { FNsdh = aValue; }
  double GammaMs() const { return FGammaMs; }
  void SetGammaMs(double aValue) { FGammaMs = aValue; }
  double Nrks() const { return FNrks; }
  void SetNrks(double aValue) { FNrks = aValue; }

  std::string ShortName() const override;  // "β_N,s"
  void Assign(const TCustomNachweis& aSource) override;

  DV_CLASS(TCustomNachweisStahlVersagen, TCustomNachweis, "CalcNachweiseEC")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweisStahlVersagen>& c);
};

// European concrete edge failure: failure kind fkConcrete, type nwtShear. Lengths mm or in, areas mm² or
// in², forces kN or lbf, strengths N/mm² or psi, factors dimensionless. Each field has a property of its
// name without the F (c1_ reads Fc1_).
class TCustomNachweisBetonkantenbruch : public TCustomNachweis {
 public:
  TCustomNachweisBetonkantenbruch();
  ~TCustomNachweisBetonkantenbruch() override;

  double FPsiecv = 0;
  double FPsisv = 0;
  double FAcv0 = 0;
  double FVsd = 0;
  double FAcv = 0;
  double FPsihv = 0;
  double Falpha = 0;
  double FPsirev = 0;
  double FVrkc0 = 0;
  double FPsiav = 0;
  double FGammaMc = 0;
  double FVrkc = 0;
  double Fbeta = 0;
  std::string FMassgebendeDuebel;  // the governing anchors
  double Fdnom = 0;
  double Fc1 = 0;
  double Fhef = 0;
  double Flf = 0;
  double Ffck = 0;
  double Ffck_cube = 0;
  double FalphaV = 0;
  double Fh = 0;
  std::int32_t FEdgeIndex = 0;
  std::string FVollTragendeDuebel;  // the fully bearing anchors
  double FeV = 0;
  double Fc2 = 0;
  bool FIsSchmalesBauteil = false;  // narrow member
  double Fc1_ = 0;
  bool FConsiderFactorInteraction = false;
  std::int32_t FNumberOfAlternatingLoadAnchor = -1;
  double Fk1 = 0;  // public: the calculation document reads and writes it by name

  double Psiecv() const { return FPsiecv; }
  double Psisv() const { return FPsisv; }
  double Acv0() const { return FAcv0; }
  double Vsd() const { return FVsd; }
  double Acv() const { return FAcv; }
  double Psihv() const { return FPsihv; }
  double alpha() const { return Falpha; }
  double Psirev() const { return FPsirev; }
  double Vrkc0() const { return FVrkc0; }
  double Psiav() const { return FPsiav; }
  double GammaMc() const { return FGammaMc; }
  double Vrkc() const { return FVrkc; }
  double beta() const { return Fbeta; }
  const std::string& MassgebendeDuebel() const { return FMassgebendeDuebel; }
  double dnom() const { return Fdnom; }
  double c1() const { return Fc1; }
  double hef() const { return Fhef; }
  double lf() const { return Flf; }
  double fck() const { return Ffck; }
  double fck_cube() const { return Ffck_cube; }
  double alphaV() const { return FalphaV; }
  double h() const { return Fh; }
  std::int32_t EdgeIndex() const { return FEdgeIndex; }
  const std::string& VollTragendeDuebel() const { return FVollTragendeDuebel; }
  double eV() const { return FeV; }
  double c2() const { return Fc2; }
  bool IsSchmalesBauteil() const { return FIsSchmalesBauteil; }
  double c1_() const { return Fc1_; }
  bool ConsiderFactorInteraction() const { return FConsiderFactorInteraction; }
  std::int32_t NumberOfAlternatingLoadAnchor() const { return FNumberOfAlternatingLoadAnchor; }

  std::string ShortName() const override;  // "β_V,c"
  void Assign(const TCustomNachweis& aSource) override;

  DV_CLASS(TCustomNachweisBetonkantenbruch, TCustomNachweis, "CalcNachweiseEC")
  static void DvDescribe(persistence::TClassBuilder<TCustomNachweisBetonkantenbruch>& c);
};

}  // namespace core
