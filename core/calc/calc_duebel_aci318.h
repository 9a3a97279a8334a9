// The calculation anchor of the ACI 318 library: mechanical and adhesive anchors with their strength
// reduction factors and the evaluation of the catalogue's formula texts (h_min, k_cp).
//
// Units of the document: the values are those of the catalogue anchor's current data record, which
// follows the calculation's unit system (the data module keeps both equal):
//   imperial: lengths in in, forces in lbf, stresses in psi;
//   metric:   lengths in mm, forces in kN (the catalogue's metric records store kN), stresses N/mm².
// The effectiveness factors k_uncr and k_cr are plain numbers calibrated for one system's breakout
// formula N_b = k·λ·√f'c·h_ef^1.5: 24/17 give lbf from in and psi, 10/7 give N (not kN) from mm and
// N/mm², so a metric calculation scales that N_b by 0.001 to meet the kN forces. Exponents, φ, κ,
// λ, k_sust and the seismic α are dimensionless. Nothing here throws; one thread at a time per object.
#pragma once

#include <string>

#include "catalogue/duebel_types.h"
#include "core/calc/calc_document_domain.h"
#include "core/calc/calc_duebel.h"

namespace foundation {
class TExpressionParser;
}

namespace core {

class TCustomCalcDuebelACI318 : public TCustomCalcAnchor {
 public:
  // Minimum member thickness (a length) at the embedment depth h_ef: the formula text h_min with
  // "hef" = h_ef and "d0" = d_bit. A text the parser cannot read, an empty text, a name the formula
  // does not know or a result that is not a finite number gives +infinity: no member is thick enough
  // for an anchor whose minimum thickness is unknown. Once HoldFormulas was called, a value the anchor
  // document could not hold raises instead (TAnchorFormula::HeldAt, calc_document_domain.h).
  double Get_h_min(double h_ef) const;
  // Pry-out factor k_cp (dimensionless) at the embedment depth h_ef: the formula text k_cp with
  // "hef" = h_ef. A formula that does not give a finite number gives 0: no pry-out resistance. Once
  // HoldFormulas was called, a value other than the code's raises instead (TAnchorFormula::HeldAt).
  double Get_k_cp(double h_ef) const;
  // For an anchor read from a document: from now on every depth a calculation asks h_min and k_cp at (a
  // step of the depth search, a reduced depth h'_ef) holds the value to what the document can give there,
  // with the lengths of aUnits, and raises persistence::xPers::EDocumentContentError naming the key and
  // the depth otherwise. Each text is compiled once, on first use, and again only where it changed. Not
  // part of the document; HoldFormulasAs copies it to a copy of the anchor, which compiles its own texts.
  void HoldFormulas(catalogue::TUnitSystem aUnits) { FHeldUnits = aUnits, FHoldsFormulas = true; }
  void HoldFormulasAs(const TCustomCalcDuebelACI318& aOther) {
    FHeldUnits = aOther.FHeldUnits, FHoldsFormulas = aOther.FHoldsFormulas;
  }
  // Decimal separator ",", thousands separator ".", argument separator ";" (the catalogue's texts).
  static void SetupParser(foundation::TExpressionParser& aParser);
  // A formula text of the catalogue evaluated with "hef" = aHef and, when aD0 is given, "d0" = *aD0;
  // NaN when the parser cannot read it whole (a syntax error, an empty text, a name it does not know).
  static double EvaluateFormula(const std::string& aFormula, double aHef, const double* aD0);

  // Strength reduction factors φ for the load-factor set (and, for concrete, with or without
  // supplementary reinforcement); 0 for lfCSA_23_3 and any value outside the tables.
  double Get_phi_Steel_Tension(catalogue::TAmerica_LoadFactors aLoadFactors) const;
  double Get_phi_Steel_Shear(catalogue::TAmerica_LoadFactors aLoadFactors) const;
  double Get_phi_Concrete_Tension(catalogue::TAmerica_LoadFactors aLoadFactors,
                                  bool aSupplementaryReinforcement) const;
  double Get_phi_Concrete_Shear(catalogue::TAmerica_LoadFactors aLoadFactors,
                                bool aSupplementaryReinforcement) const;

  double k_uncr() const { return Fk_ucr; }
  void Setk_uncr(double aValue) { Fk_ucr = aValue; }
  double k_cr() const { return Fk_cr; }
  void Setk_cr(double aValue) { Fk_cr = aValue; }
  double d() const { return Fd; }
  void Setd(double aValue) { Fd = aValue; }
  catalogue::TACI_AnchorCategory AnchorCategory() const { return FfAnchorCategory; }
  void SetAnchorCategory(catalogue::TACI_AnchorCategory aValue) { FfAnchorCategory = aValue; }
  catalogue::TSteelDuctility SteelDuctility() const { return FSteelDuctility; }
  void SetSteelDuctility(catalogue::TSteelDuctility aValue) { FSteelDuctility = aValue; }
  double V_sa() const { return FV_sa; }
  void SetV_sa(double aValue) { FV_sa = aValue; }
  double N_sa() const { return FN_sa; }
  void SetN_sa(double aValue) { FN_sa = aValue; }
  const std::string& k_cp() const { return Fk_cp; }
  void Setk_cp(const std::string& aValue) { Fk_cp = aValue; }
  double Lambda_Concrete() const { return FLambda_Concrete; }
  void SetLambda_Concrete(double aValue) { FLambda_Concrete = aValue; }
  double d_bit() const { return Fd_bit; }
  void Setd_bit(double aValue) { Fd_bit = aValue; }
  const std::string& h_min() const { return Fh_min; }
  void Seth_min(const std::string& aValue) { Fh_min = aValue; }
  bool IsPostInstalledAnchor() const { return FIsPostInstalledAnchor; }
  void SetIsPostInstalledAnchor(bool aValue) { FIsPostInstalledAnchor = aValue; }
  double fu() const { return Ffu; }
  void Setfu(double aValue) { Ffu = aValue; }

  bool FHoldsFormulas = false;  // see HoldFormulas; not part of the document
  catalogue::TUnitSystem FHeldUnits = catalogue::TUnitSystem::usMetric;
  mutable THeldAnchorFormula FHeldKcp;  // the compiled texts HoldFormulas evaluates with
  mutable THeldAnchorFormula FHeldHmin;

  double Fk_ucr = 0;  // k_uncr, see the top of this file
  double Fk_cr = 0;
  double Fd = 0;  // anchor diameter, length
  catalogue::TACI_AnchorCategory FfAnchorCategory = catalogue::TACI_AnchorCategory::acPostInstalled_Cat1;
  catalogue::TSteelDuctility FSteelDuctility = catalogue::TSteelDuctility::sdDuctile;
  double FV_sa = 0;  // nominal steel strengths in shear and tension, forces
  double FN_sa = 0;
  std::string Fk_cp;            // formula text over "hef"
  double FLambda_Concrete = 0;  // light-weight concrete factor of the anchor
  double Fd_bit = 0;            // drill bit diameter, length
  std::string Fh_min;           // formula text over "hef" and "d0"
  bool FIsPostInstalledAnchor = false;
  double Ffu = 0;  // ultimate steel strength f_uta, stress

  DV_CLASS(TCustomCalcDuebelACI318, TCustomCalcAnchor, "CalcDuebelACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomCalcDuebelACI318>& c);
};

class TCalcDuebelACI318_Mechanic : public TCustomCalcDuebelACI318 {
 public:
  double n_cr() const { return Fn_cr; }
  void Setn_cr(double aValue) { Fn_cr = aValue; }
  double n_uncr() const { return Fn_uncr; }
  void Setn_uncr(double aValue) { Fn_uncr = aValue; }
  double N_eq() const { return FN_eq; }
  void SetN_eq(double aValue) { FN_eq = aValue; }
  double N_p_cr() const { return FN_p_cr; }
  void SetN_p_cr(double aValue) { FN_p_cr = aValue; }
  double N_p_uncr() const { return FN_p_uncr; }
  void SetN_p_uncr(double aValue) { FN_p_uncr = aValue; }
  catalogue::TInstallationType InstallationType() const { return FInstallationType; }
  void SetInstallationType(catalogue::TInstallationType aValue) { FInstallationType = aValue; }
  double h_ef() const { return Fh_ef; }
  void Seth_ef(double aValue) { Fh_ef = aValue; }
  double V_eq() const { return FV_eq; }
  void SetV_eq(double aValue) { FV_eq = aValue; }
  double c_cr() const { return Fccr; }
  void Setc_cr(double aValue) { Fccr = aValue; }

  double Fn_cr = 0;  // exponents of the pull-out strength's (f'c / 2500 psi)^n
  double Fn_uncr = 0;
  double FN_eq = 0;    // seismic pull-out strength, force
  double FN_p_cr = 0;  // pull-out strengths, forces
  double FN_p_uncr = 0;
  catalogue::TInstallationType FInstallationType = catalogue::TInstallationType::itOther;
  double Fh_ef = 0;  // effective embedment depth, length
  double FV_eq = 0;  // seismic steel strength in shear, force
  double Fccr = 0;   // critical edge distance c_cr, length

  DV_CLASS(TCalcDuebelACI318_Mechanic, TCustomCalcDuebelACI318, "CalcDuebelACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcDuebelACI318_Mechanic>& c);
};

class TCalcDuebelACI318_Adhesive : public TCustomCalcDuebelACI318 {
 public:
  double Tau_uncr() const { return FTau_uncr; }
  void SetTau_uncr(double aValue) { FTau_uncr = aValue; }
  double Lambda_BondStrength() const { return FLambda_BondStrength; }
  void SetLambda_BondStrength(double aValue) { FLambda_BondStrength = aValue; }
  double h_ef_min() const { return Fh_ef_min; }
  void Seth_ef_min(double aValue) { Fh_ef_min = aValue; }
  double k_sust() const { return Fk_sust; }
  void Setk_sust(double aValue) { Fk_sust = aValue; }
  double k_phi_bondstrength() const { return Fk_phi_bondstrength; }
  void Setk_phi_bondstrength(double aValue) { Fk_phi_bondstrength = aValue; }
  double h_ef_max() const { return Fh_ef_max; }
  void Seth_ef_max(double aValue) { Fh_ef_max = aValue; }
  double ConditionPhi() const { return FConditionPhi; }
  void SetConditionPhi(double aValue) { FConditionPhi = aValue; }
  double Tau_cr() const { return FTau_cr; }
  void SetTau_cr(double aValue) { FTau_cr = aValue; }
  double Alpha_v_seis() const { return FAlpha_v_seis; }
  void SetAlpha_v_seis(double aValue) { FAlpha_v_seis = aValue; }
  double Alpha_n_seis() const { return FAlpha_n_seis; }
  void SetAlpha_n_seis(double aValue) { FAlpha_n_seis = aValue; }
  double n_cr() const { return Fn_cr; }
  void Setn_cr(double aValue) { Fn_cr = aValue; }
  double n_uncr() const { return Fn_uncr; }
  void Setn_uncr(double aValue) { Fn_uncr = aValue; }

  double FTau_uncr = 0;  // characteristic bond stresses, stresses
  double FLambda_BondStrength = 0;
  double Fh_ef_min = 0;            // range of embedment depths, lengths
  double Fk_sust = 0;              // sustained-load factor of the temperature range
  double Fk_phi_bondstrength = 0;  // κ of the bond for the inspection and concrete condition
  double Fh_ef_max = 0;
  double FConditionPhi = 0;  // φ of the bond for the inspection and concrete condition
  double FTau_cr = 0;
  double FAlpha_v_seis = 0;
  double FAlpha_n_seis = 0;
  double Fn_cr = 0;  // exponents of the bond strength's (f'c / 2500 psi)^n
  double Fn_uncr = 0;

  DV_CLASS(TCalcDuebelACI318_Adhesive, TCustomCalcDuebelACI318, "CalcDuebelACI318")
  static void DvDescribe(persistence::TClassBuilder<TCalcDuebelACI318_Adhesive>& c);
};

}  // namespace core
