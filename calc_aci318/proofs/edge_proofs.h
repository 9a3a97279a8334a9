// Concrete breakout in shear towards an edge (edge failure) of a single anchor or of the anchors that load
// one edge, ACI 318 editions 08, 11 and 14, ordinary and seismic, and the classes that mark a proof of the
// Li design method (same fields and lines, another class name). The calculators fill the fields and set
// Capacity (the design strength for the angle α of the shear to the edge normal), Eta and the performed
// flag. Units as in calc_nachweise_aci318.h; α in radians. Not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc_aci318/proofs/calc_nachweise_aci318.h"
#include "core/calc/schnittkraft.h"

namespace calc_aci318 {

// Edge failure (ACI 318-11 D.6.2, 318-14 17.5.2). n = 1 is a single anchor, any other n an edge group.
// The shear towards the edge is checked over the anchors loaded towards it (V_ua · cos α against V_cb with
// their A_Vc and e'_V); the shear along the edge over the anchors loaded along it as twice that strength
// with ψ_ed,V = 1. A shear with both parts (0 < α < 90°) keeps the parallel term in the fields ending in
// Par and combines β = √((V_ua·cos α / ϕV_cb)² + (V_ua·sin α / 2ϕV_cb,Par)²); otherwise the fields of the
// one term are the plain ones and the Par fields stay zero.
class TCustomConcreteEdgeFailure_ACI318 : public TCustomNachweis_Shear_ACI318 {
 public:
  double FV_ua = 0;                 // design shear towards the edge, force
  double FPhi = 0;                  // ϕ for concrete in shear
  double FPsi_ecV = 0;              // eccentricity factor ψ_ec,V
  double FeV = 0;                   // eccentricity of the shear e'_V, length
  double Fc_a1 = 0;                 // edge distance in the direction of the shear, length
  std::int32_t FEdgeIndex = 0;      // the member edge (its position in the member's edge list)
  std::string FVollTragendeDuebel;  // the anchors that carry the shear towards this edge
  double Fd = 0;                    // anchor diameter d_a, length
  double Fh_ef = 0;                 // load-bearing length l_e, length
  double Ff_c = 0;                  // specified concrete strength f_c', stress
  double Fk1 = 0;                   // factor of the first expression of V_b
  std::string FMassgebendeDuebel;   // the governing anchors
  double Fc_a2 = 0;                 // edge distance perpendicular to c_a1, length
  double FV_b = 0;                  // basic edge breakout strength, force
  double FA_Vc = 0;                 // projected failure area, area
  double FA_Vc0 = 0;                // projected area of a single anchor, area
  double FPsi_edV = 0;              // edge effect factor ψ_ed,V
  double FPsi_hV = 0;               // member thickness factor ψ_h,V
  double FAlpha_V = 0;              // angle between the shear and the edge normal, radians
  double FV_cb = 0;                 // nominal edge breakout strength V_cb or V_cbg, force
  double FPsi_cV = 0;               // cracking and reinforcement factor ψ_c,V
  double Flambda = 0;               // λ_a for lightweight concrete
  std::uint8_t fn = 0;              // number of anchors of the edge group
  catalogue::TAmerica_LoadFactors FLoadFactor = catalogue::TAmerica_LoadFactors::lfACI318_Section_9_2;
  // The anchors of the plain term with their shares towards (VsenkRand) and along (VparRand) the edge,
  // their positions (x, y) and edge coordinates (AbstandRand, AbstandP1), as the proof took them.
  core::TSchnittkraefte FDuebelAnteile;
  // The parallel term of a shear with both parts: its anchors and values (lengths, areas, forces).
  core::TSchnittkraefte FDuebelAnteilePar;
  double Fc_a1Par = 0;
  double FV_bPar = 0;
  double FA_VcPar = 0;
  double FA_Vc0Par = 0;
  double FPsi_ecVPar = 0;
  double FeVPar = 0;
  double FPsi_hVPar = 0;
  double FV_cbPar = 0;

  ACI318_PROPERTY(double, V_ua)
  ACI318_PROPERTY(double, Phi)
  ACI318_PROPERTY(double, Psi_ecV)
  ACI318_PROPERTY(double, eV)
  ACI318_PROPERTY(double, c_a1)
  ACI318_PROPERTY(std::int32_t, EdgeIndex)
  ACI318_PROPERTY(std::string, VollTragendeDuebel)
  ACI318_PROPERTY(double, d)
  ACI318_PROPERTY(double, h_ef)
  ACI318_PROPERTY(double, f_c)
  ACI318_PROPERTY(double, k1)
  ACI318_PROPERTY(std::string, MassgebendeDuebel)
  ACI318_PROPERTY(double, c_a2)
  ACI318_PROPERTY(double, V_b)
  ACI318_PROPERTY(double, A_Vc)
  ACI318_PROPERTY(double, A_Vc0)
  ACI318_PROPERTY(double, Psi_edV)
  ACI318_PROPERTY(double, Psi_hV)
  ACI318_PROPERTY(double, Alpha_V)
  ACI318_PROPERTY(double, V_cb)
  ACI318_PROPERTY(double, Psi_cV)
  ACI318_PROPERTY(double, lambda)
  std::uint8_t n() const { return fn; }
  void Setn(std::uint8_t aValue) { fn = aValue; }
  ACI318_PROPERTY(catalogue::TAmerica_LoadFactors, LoadFactor)
  ACI318_PROPERTY(double, c_a1Par)
  ACI318_PROPERTY(double, V_bPar)
  ACI318_PROPERTY(double, A_VcPar)
  ACI318_PROPERTY(double, A_Vc0Par)
  ACI318_PROPERTY(double, Psi_ecVPar)
  ACI318_PROPERTY(double, eVPar)
  ACI318_PROPERTY(double, Psi_hVPar)
  ACI318_PROPERTY(double, V_cbPar)
  // True when the proof holds both terms (a shear inclined to the edge).
  bool HasParallelTerm() const { return FV_cbPar > 0 || !FDuebelAnteilePar.IsEmpty(); }

  std::string ShortName() const override;  // "β_V,c"
  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomConcreteEdgeFailure_ACI318, TCustomNachweis_Shear_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomConcreteEdgeFailure_ACI318>& c);
};

// Edition 08 (no report lines) and its seismic class below it.
ACI318_EDITION_CLASS(TConcreteEdgeFailure_ACI318_08, TCustomConcreteEdgeFailure_ACI318,
                     nkConcreteEdgeFailure_ACI318_08)

class TConcreteEdgeFailure_Seismic_ACI318_08 : public TConcreteEdgeFailure_ACI318_08 {
 public:
  TConcreteEdgeFailure_Seismic_ACI318_08();
  double FPhi_Seismic = 0;  // seismic factor on the design strength (0.75 or 1)

  ACI318_PROPERTY(double, Phi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TConcreteEdgeFailure_Seismic_ACI318_08, TConcreteEdgeFailure_ACI318_08, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TConcreteEdgeFailure_Seismic_ACI318_08>& c);
};

// Editions 11 and 14: V_b is the smaller of k1 · (l_e / d_a)^0.2 · √d_a · λ_a · √f_c' · c_a1^1.5 and
// k2 · λ_a · √f_c' · c_a1^1.5.
class TCustomConcreteEdgeFailure_ACI318_11_14 : public TCustomConcreteEdgeFailure_ACI318 {
 public:
  double Fk2 = 0;  // factor of the second expression of V_b

  ACI318_PROPERTY(double, k2)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomConcreteEdgeFailure_ACI318_11_14, TCustomConcreteEdgeFailure_ACI318, "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomConcreteEdgeFailure_ACI318_11_14>& c);

 protected:
  void WriteLines(TACI318ReportLines& aLines) override;
};

ACI318_REPORTING_EDITION_CLASS(TConcreteEdgeFailure_ACI318_11, TCustomConcreteEdgeFailure_ACI318_11_14,
                               nkConcreteEdgeFailure_ACI318_11, TReportEdition::re11)
ACI318_REPORTING_EDITION_CLASS(TConcreteEdgeFailure_ACI318_14, TCustomConcreteEdgeFailure_ACI318_11_14,
                               nkConcreteEdgeFailure_ACI318_14, TReportEdition::re14)

// The seismic intermediate base sets no load type; its edition classes do. They write the ordinary lines.
class TCustomConcreteEdgeFailure_Seismic_ACI318_11_14 : public TCustomConcreteEdgeFailure_ACI318_11_14 {
 public:
  double FPhi_Seismic = 0;  // seismic factor on the design strength (0.75 or 1)

  ACI318_PROPERTY(double, Phi_Seismic)

  void Assign(const core::TCustomNachweis& aSource) override;

  DV_CLASS(TCustomConcreteEdgeFailure_Seismic_ACI318_11_14, TCustomConcreteEdgeFailure_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TCustomConcreteEdgeFailure_Seismic_ACI318_11_14>& c);
};

// The seismic factor a seismic edge proof's design strength carries; none for an ordinary proof.
std::optional<double> EdgeSeismicFactor(const core::TCustomNachweis& aProof);
// Sets it on a seismic edge proof; an ordinary proof keeps none.
void SetEdgeSeismicFactor(core::TCustomNachweis& aProof, double aFactor);

// The seismic edition classes set ltSeismic and their kind; their lines are those of the ordinary proof.
class TConcreteEdgeFailure_Seismic_ACI318_11 : public TCustomConcreteEdgeFailure_Seismic_ACI318_11_14 {
 public:
  TConcreteEdgeFailure_Seismic_ACI318_11();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TConcreteEdgeFailure_Seismic_ACI318_11, TCustomConcreteEdgeFailure_Seismic_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TConcreteEdgeFailure_Seismic_ACI318_11>&) {}
};

class TConcreteEdgeFailure_Seismic_ACI318_14 : public TCustomConcreteEdgeFailure_Seismic_ACI318_11_14 {
 public:
  TConcreteEdgeFailure_Seismic_ACI318_14();
  void UpdateReport(core::TReportFormat aReportFormat) override;

  DV_CLASS(TConcreteEdgeFailure_Seismic_ACI318_14, TCustomConcreteEdgeFailure_Seismic_ACI318_11_14,
           "CalcNachweiseACI318")
  static void DvDescribe(persistence::TClassBuilder<TConcreteEdgeFailure_Seismic_ACI318_14>&) {}
};

// Proofs of the Li design method: the edition classes unchanged under a name of their own.
#define ACI318_LI_EDGE_CLASS(Cls, Parent)                         \
  class Cls : public Parent {                                     \
   public:                                                        \
    DV_CLASS(Cls, Parent, "CalcNachweiseACI318")                  \
    static void DvDescribe(::persistence::TClassBuilder<Cls>&) {} \
  };
ACI318_LI_EDGE_CLASS(TConcreteEdgeFailure_Li_ACI318_11, TConcreteEdgeFailure_ACI318_11)
ACI318_LI_EDGE_CLASS(TConcreteEdgeFailure_Li_ACI318_14, TConcreteEdgeFailure_ACI318_14)
ACI318_LI_EDGE_CLASS(TConcreteEdgeFailure_Li_Seismic_ACI318_11, TConcreteEdgeFailure_Seismic_ACI318_11)
ACI318_LI_EDGE_CLASS(TConcreteEdgeFailure_Li_Seismic_ACI318_14, TConcreteEdgeFailure_Seismic_ACI318_14)
#undef ACI318_LI_EDGE_CLASS

// Registers every edge failure class (also done at start-up by this file).
void RegisterEdgeProofs();

}  // namespace calc_aci318
