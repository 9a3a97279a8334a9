#include "report/content/proofs/shear_proof_blocks.h"

#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "calc_aci318/proofs/edge_proofs.h"
#include "calc_aci318/proofs/steel_proofs.h"
#include "core/app/texts/language_resources.h"
#include "foundation/tolerance.h"
#include "report/content/proofs/proof_block_parts.h"
#include "report/content/proofs/proof_value_texts.h"

namespace report {
namespace {

constexpr int cSteelShearHeading = 20000018;
constexpr int cLeverArmHeading = 20000651;
constexpr int cEdgeHeading = 20000022;
constexpr int cInteractionHeading = 20000008;
constexpr int cParallelTermHeading = 20012576;
// The member's edges in their order: bottom, right, top, left.
constexpr int cEdgeNames[] = {20000108, 20000107, 20000109, 20000106};

const char* const cConcreteStrength = "f\\´_{\\!\\!\\!\\!\\!\\!c}";
const char* const cShearUtilisation = "β_V \\Quad [\\%]";

// A column heading with the unit of its value: "V_{ua} \Quad \Text{[kN]}".
std::string Headed(const std::string& aSymbol, const std::string& aSuffix) {
  return aSymbol + " \\Quad \\Text{[" + aSuffix + "]}";
}

std::string Text(int aId) {
  return core::GetLanguageText(aId);
}

// The utilisation line of a steel shear proof: the load over the capacity written in the symbols
// aCapacity (with the grout factor and the seismic reduction where they apply).
std::string SteelShearFormula(const core::TCustomNachweis& aProof, double aV_ua,
                              const std::string& aCapacity) {
  const TProofQuantities q(aProof.FUnitSystem);
  return ProofFormat("β_V = { V_{ua} / %s }= { \\Text{%s} / \\Text{%s} }",
                     {aCapacity, q.Force(aV_ua, true), q.Force(aProof.FCapacity, true)});
}

std::string EdgeName(std::int32_t aEdge) {
  if (aEdge < 0 || aEdge >= static_cast<std::int32_t>(std::size(cEdgeNames))) return "";
  return Text(cEdgeNames[aEdge]);
}

// "1.5" and "0.2" with the decimal separator of the format settings.
std::string OnePointFive() {
  return DecimalText("1", "5");
}
std::string NoughtPointTwo() {
  return DecimalText("0", "2");
}

// The load-bearing length of the anchor in shear, ℓ_e (ACI 318-08 D.6.2.2, 318-11 D.6.2.2, 318-14
// 17.5.2.2); written in the formula language's escaped form of the script letter.
const char* const cBearingLength = "\\ℓ_e";

// The basic edge breakout strength: the first expression (edition 08), or the smaller of both
// (editions 11 and 14, whose calculators also bound V_b by k2 · λ_a · √f'c · c_a1^1.5).
std::string BasicEdgeFormula(const calc_aci318::TCustomConcreteEdgeFailure_ACI318& aProof,
                             const char* aLambda, const double* aK2) {
  const std::string first =
      ProofFormat("%g * (%s / d)^{%s} * %s * \\sqrt{d} * \\Sqrt{\\,%s} * c_{a1}^{%s}",
                  {aProof.Fk1, cBearingLength, NoughtPointTwo(), aLambda, cConcreteStrength, OnePointFive()});
  if (aK2 == nullptr) return "V_b = " + first;
  return "V_b = \\min\\!\\!\\!( " + first +
         ProofFormat(" \\,;\\; %g * %s * \\Sqrt{\\,%s} * c_{a1}^{%s})",
                     {*aK2, aLambda, cConcreteStrength, OnePointFive()});
}

// ℓ_e is the embedment depth, at most 8 d_a: a checker who reads 5.000 for a 7 in anchor sees the limit
// that made it. Without the designed depth (no calculated result) only ℓ_e itself is known.
void WriteBearingLength(const calc_aci318::TCustomConcreteEdgeFailure_ACI318& p, IProofReportHost& aReport) {
  const TProofQuantities q(p.FUnitSystem);
  const double h_ef = aReport.GetCurrentEmbedmentDepth(p.FUnitSystem);
  if (!(h_ef > 0)) return;
  WriteFormula(aReport, std::string(cBearingLength) + " = \\min\\!\\!\\!( h_{ef} \\,;\\; 8 * d )");
  WriteTable(aReport,
             {Headed("h_{ef}", LengthSuffix()), Headed("d", LengthSuffix()), Headed("8 * d", LengthSuffix()),
              Headed(cBearingLength, LengthSuffix())},
             {q.Length(h_ef), q.Length(p.Fd), q.Length(8 * p.Fd), q.Length(p.Fh_ef)});
}

// The anchors a term of the edge proof takes, one row each: number, position on the plate (y, z as the
// input names them), the coordinate the
// eccentricity of that term is measured in (u along the edge for the term across it, c across the edge
// for the term along it) and the shares towards and along the edge; the headings on the first row only.
void WriteEdgeAnchors(const core::TSchnittkraefte& aAnchors, bool aAlong, const TProofQuantities& q,
                      IProofReportHost& aReport) {
  bool first = true;
  for (const auto& anchor : aAnchors) {
    std::vector<std::string> headings;
    if (first)
      headings = {"i",
                  Headed("y", LengthSuffix()),
                  Headed("z", LengthSuffix()),
                  aAlong ? Headed("c", LengthSuffix()) : Headed("u", LengthSuffix()),
                  Headed("V_{perp,i}", ForceSuffix()),
                  Headed("V_{par,i}", ForceSuffix())};
    else
      headings = {"", "", "", "", "", ""};
    WriteTable(aReport, headings,
               {std::to_string(anchor->FDuebelIndex), q.Length(anchor->Fx), q.Length(anchor->Fy),
                q.Length(aAlong ? anchor->FAbstandRand : anchor->FAbstandP1), q.Force(anchor->FVsenkRand),
                q.Force(anchor->FVparRand)});
    first = false;
  }
}

// e'_V of the term across the edge from the anchors it takes: the distance along the edge between the
// resultant of their shares towards the edge and their centroid (ACI 318-14 17.5.2.5, 318-08/11 D.6.2.5).
void WriteEdgeEccentricity(const calc_aci318::TCustomConcreteEdgeFailure_ACI318& p, bool aAlong,
                           IProofReportHost& aReport) {
  const TProofQuantities q(p.FUnitSystem);
  if (aAlong) {
    WriteFormula(aReport, "ψ_{ec,V} = 1 / (1 + 2 * e'_V / (3 * c_{a1}))");
    WriteTable(aReport, {Headed("e'_V", LengthSuffix()), Headed("c_{a1}", LengthSuffix()), "ψ_{ec,V}"},
               {q.Length(p.FeV), q.Length(p.Fc_a1), PsiText(p.FPsi_ecV)});
    return;
  }
  WriteFormula(aReport, "e'_V = | sum(V_{perp,i} * u_i) / sum(V_{perp,i}) - sum(u_i) / n |");
  WriteFormula(aReport, "ψ_{ec,V} = 1 / (1 + 2 * e'_V / (3 * c_{a1}))");
  double sum = 0;
  for (const auto& anchor : p.FDuebelAnteile) sum += anchor->FVsenkRand;
  WriteTable(aReport,
             {"n", Headed("sum(V_{perp,i})", ForceSuffix()), Headed("e'_V", LengthSuffix()),
              Headed("c_{a1}", LengthSuffix()), "ψ_{ec,V}"},
             {std::to_string(p.FDuebelAnteile.Count()), q.Force(sum), q.Length(p.FeV), q.Length(p.Fc_a1),
              PsiText(p.FPsi_ecV)});
}

// The term along the edge of an inclined shear: its anchors, its breakout with ψ_ed,V = 1 (17.5.2.1(c),
// D.6.2.1(c)) and its own c_a1, V_b and ψ factors.
void WriteParallelEdgeTerm(const calc_aci318::TCustomConcreteEdgeFailure_ACI318& p,
                           IProofReportHost& aReport) {
  const TProofQuantities q(p.FUnitSystem);
  // Headed, so that its anchors are not read as more anchors of the term across the edge above it.
  WriteHeading(aReport, Text(cParallelTermHeading));
  WriteEdgeAnchors(p.FDuebelAnteilePar, true, q, aReport);
  WriteFormula(aReport, "ψ_{ec,V,par} = 1 / (1 + 2 * e'_{V,par} / (3 * c_{a1,par}))");
  WriteTable(aReport,
             {Headed("c_{a1,par}", LengthSuffix()), Headed("V_{b,par}", ForceSuffix()),
              Headed("e'_{V,par}", LengthSuffix()), "ψ_{ec,V,par}", "ψ_{h,V,par}"},
             {q.Length(p.Fc_a1Par), q.Force(p.FV_bPar), q.Length(p.FeVPar), PsiText(p.FPsi_ecVPar),
              PsiText(p.FPsi_hVPar)});
  WriteFormula(
      aReport,
      "V_{cbg,par} ={ A_{Vc,par} / A_{Vc0,par} } * ψ_{ec,V,par} * 1 * ψ_{c,V} * ψ_{h,V,par} * V_{b,par}");
  WriteTable(aReport,
             {Headed("A_{Vc,par}", AreaSuffix()), Headed("A_{Vc0,par}", AreaSuffix()), "ψ_{c,V}",
              Headed("V_{cbg,par}", ForceSuffix())},
             {q.Area(p.FA_VcPar), q.Area(p.FA_Vc0Par), PsiText(p.FPsi_cV), q.Force(p.FV_cbPar)});
}

void WriteEdgeBlock(const calc_aci318::TCustomConcreteEdgeFailure_ACI318& p, IProofReportHost& aReport,
                    const char* aLambda, const double* aK2) {
  const TProofQuantities q(p.FUnitSystem);
  // The strength of a group towards the edge is V_cbg, as the proof's own report lines name it.
  const std::string vcb = p.n() > 1 ? "V_{cbg}" : "V_{cb}";
  WriteHeading(aReport, ProofFormat("%s - %s", {Text(cEdgeHeading), EdgeName(p.FEdgeIndex)}) +
                            GoverningAnchorSuffix(p.FMassgebendeDuebel));
  WriteBearingLength(p, aReport);
  WriteFormula(aReport, BasicEdgeFormula(p, aLambda, aK2));
  WriteTable(aReport,
             {Headed(cBearingLength, LengthSuffix()), Headed("d", LengthSuffix()), aLambda,
              Headed(cConcreteStrength, StressSuffix()), Headed("c_{a1}", LengthSuffix()),
              Headed("V_b", ForceSuffix())},
             {q.Length(p.Fh_ef), q.Length(p.Fd), FactorText(p.Flambda), q.Stress(p.Ff_c, true),
              q.Length(p.Fc_a1), q.Force(p.FV_b)});
  // The anchors the term takes: across the edge those loaded towards it, for a shear along the edge those
  // loaded along it. Documents written before the terms kept their anchors print none.
  const bool along = !p.HasParallelTerm() && p.FAlpha_V > std::numbers::pi / 4;
  WriteEdgeAnchors(p.FDuebelAnteile, along, q, aReport);
  if (!p.FDuebelAnteile.IsEmpty()) WriteEdgeEccentricity(p, along, aReport);
  WriteFormula(aReport, vcb + " ={ A_{Vc} / A_{Vc0} } * ψ_{ec,V} * ψ_{ed,V} * ψ_{c,V} * ψ_{h,V} * V_b");
  WriteTable(aReport,
             {Headed("A_{Vc}", AreaSuffix()), Headed("A_{Vc0}", AreaSuffix()), "ψ_{ec,V}", "ψ_{ed,V}",
              "ψ_{c,V}", "ψ_{h,V}"},
             {q.Area(p.FA_Vc), q.Area(p.FA_Vc0), PsiText(p.FPsi_ecV), PsiText(p.FPsi_edV), PsiText(p.FPsi_cV),
              PsiText(p.FPsi_hV)});
  WriteTable(aReport, {Headed("V_b", ForceSuffix()), Headed(vcb, ForceSuffix())},
             {q.Force(p.FV_b), q.Force(p.FV_cb)});
  // The degree sign is no symbol of the formula language: it stands in the heading's text.
  const char* const angle = "α \\Quad \\Text{[°]}";
  const std::optional<double> seismic = calc_aci318::EdgeSeismicFactor(p);
  if (p.HasParallelTerm()) {
    // Each part of an inclined shear against its own strength: across the edge V_cbg, along it twice
    // V_cbg,par with ψ_ed,V = 1, combined by the elliptic rule.
    WriteParallelEdgeTerm(p, aReport);
    const std::string factor = seismic ? "Φ * Φ_{seismic}" : "Φ";
    WriteFormula(
        aReport,
        ProofFormat("β_V \\; = \\sqrt{(V_{ua} * \\cos α / %s * %s)^2 +\\; (V_{ua} * \\sin α / 2 * %s * "
                    "V_{cbg,par})^2}",
                    {factor, vcb, factor}));
    std::vector<std::string> headings = {Headed("V_{ua}", ForceSuffix()), angle, "Φ"};
    std::vector<std::string> row = {q.Force(p.FV_ua), DegreesText(p.FAlpha_V), FactorText(p.FPhi)};
    if (seismic) {
      headings.push_back("Φ_{seismic}");
      row.push_back(FactorText(*seismic));
    }
    headings.insert(headings.end(), {Headed(vcb, ForceSuffix()), Headed("V_{cbg,par}", ForceSuffix())});
    row.insert(row.end(), {q.Force(p.FV_cb), q.Force(p.FV_cbPar)});
    WriteTable(aReport, headings, row);
    WriteTable(aReport, {cShearUtilisation}, {UtilisationText(p.FEta)});
    return;
  }
  if (!seismic) {
    WriteFormula(
        aReport,
        ProofFormat("β_V \\; = \\sqrt{(V_{ua} * \\cos α / Φ %s)^2 +\\; (V_{ua} * \\sin α / 2 Φ %s)^2}",
                    {vcb, vcb}));
    WriteTable(aReport,
               {Headed("V_{ua}", ForceSuffix()), angle, "Φ", Headed(vcb, ForceSuffix()),
                Headed("Φ " + vcb, ForceSuffix()), cShearUtilisation},
               {q.Force(p.FV_ua), DegreesText(p.FAlpha_V), FactorText(p.FPhi), q.Force(p.FV_cb),
                q.Force(p.FV_cb * p.FPhi), UtilisationText(p.FEta)});
    return;
  }
  // The seismic design strength carries the seismic factor as well: shown in the formula and the table,
  // so that the printed values give the printed utilisation.
  const std::string strength = "Φ * Φ_{seismic} * " + vcb;
  WriteFormula(aReport,
               ProofFormat("β_V \\; = \\sqrt{(V_{ua} * \\cos α / %s)^2 +\\; (V_{ua} * \\sin α / 2 * %s)^2}",
                           {strength, strength}));
  WriteTable(aReport,
             {Headed("V_{ua}", ForceSuffix()), angle, "Φ", "Φ_{seismic}", Headed(vcb, ForceSuffix()),
              Headed(strength, ForceSuffix())},
             {q.Force(p.FV_ua), DegreesText(p.FAlpha_V), FactorText(p.FPhi), FactorText(*seismic),
              q.Force(p.FV_cb), q.Force(p.FV_cb * p.FPhi * *seismic)});
  WriteTable(aReport, {cShearUtilisation}, {UtilisationText(p.FEta)});
}

}  // namespace

bool WriteSteelShearBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const calc_aci318::TSteelFailureShear_ACI318*>(&aProof);
  if (p == nullptr) return false;
  const TProofQuantities q(p->FUnitSystem);
  const std::string capacity = IsOne(p->Fgrout) ? "Φ V_{sa}" : FactorText(p->Fgrout) + " * Φ * V_{sa}";
  WriteHeading(aReport, Text(cSteelShearHeading));
  WriteFormula(aReport, SteelShearFormula(*p, p->FV_ua, capacity));
  WriteTable(aReport,
             {Headed("V_{ua}", ForceSuffix()), "Φ", Headed("V_{sa}", ForceSuffix()),
              Headed(capacity, ForceSuffix()), "", cShearUtilisation},
             {q.Force(p->FV_ua), FactorText(p->FPhi), q.Force(p->FV_sa), q.Force(p->FCapacity), "",
              UtilisationText(p->FEta)});
  return true;
}

bool WriteSteelShearAdhesiveSeismicBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const calc_aci318::TSteelFailure_Adhesive_SeismicShear_ACI318*>(&aProof);
  if (p == nullptr) return false;
  const TProofQuantities q(p->FUnitSystem);
  const std::string capacity =
      IsOne(p->Fgrout) ? "α_{V,seis} Φ V_{sa}" : FactorText(p->Fgrout) + " * α_{V,seis} * Φ * V_{sa}";
  const std::string divisor = IsOne(p->Fgrout) ? "α_{V,seis} * Φ V_{sa}" : capacity;
  WriteHeading(aReport, Text(cSteelShearHeading));
  WriteFormula(aReport, SteelShearFormula(*p, p->FV_ua, divisor));
  WriteTable(aReport,
             {Headed("V_{ua}", ForceSuffix()), "Φ", Headed("V_{sa}", ForceSuffix()), "α_{V,seis}",
              Headed(capacity, ForceSuffix())},
             {q.Force(p->FV_ua), FactorText(p->FPhi), q.Force(p->FV_sa), FactorText(p->FAlpha_V_seis),
              q.Force(p->FCapacity)});
  WriteTable(aReport, {cShearUtilisation}, {UtilisationText(p->FEta)});
  return true;
}

bool WriteLeverArmShearBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const calc_aci318::TSteelFailureLeverArmShear_ACI318*>(&aProof);
  if (p == nullptr) return false;
  const TProofQuantities q(p->FUnitSystem);
  WriteHeading(aReport, Text(cLeverArmHeading));
  // The flexural resistance, reduced by the tension the anchor carries at the same time.
  WriteFormula(aReport, "M_s = M^0_s * (1 - N_{ua} / Φ N_{sa})");
  WriteTable(aReport,
             {Headed("M^0_s", MomentSuffix()), Headed("N_{ua}", ForceSuffix()),
              Headed("Φ N_{sa}", ForceSuffix()), Headed("M_s", MomentSuffix())},
             {q.Moment(p->FMs0), q.Force(p->FN_ua), q.Force(p->FCapacityTension), q.Moment(p->FMs)});
  WriteFormula(aReport, "V^M_{sa} = { α_M * M_s / l }");
  WriteTable(
      aReport,
      {"α_M", Headed("M_s", MomentSuffix()), Headed("l", LengthSuffix()), Headed("V^M_{sa}", ForceSuffix())},
      {FactorText(p->FAlphaM), q.Moment(p->FMs), q.Length(p->Fe), q.Force(p->FV_sa)});
  WriteFormula(aReport, SteelShearFormula(*p, p->FV_ua, "Φ V^M_{sa}"));
  WriteTable(aReport,
             {Headed("V_{ua}", ForceSuffix()), "Φ", Headed("V^M_{sa}", ForceSuffix()),
              Headed("Φ V^M_{sa}", ForceSuffix()), cShearUtilisation},
             {q.Force(p->FV_ua), FactorText(p->FPhi), q.Force(p->FV_sa), q.Force(p->FCapacity),
              UtilisationText(p->FEta)});
  return true;
}

bool WriteConcreteEdgeBlock08(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const calc_aci318::TCustomConcreteEdgeFailure_ACI318*>(&aProof);
  if (p == nullptr) return false;
  WriteEdgeBlock(*p, aReport, "\\lambda", nullptr);
  return true;
}

bool WriteConcreteEdgeBlock11_14(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const calc_aci318::TCustomConcreteEdgeFailure_ACI318_11_14*>(&aProof);
  if (p == nullptr) return false;
  WriteEdgeBlock(*p, aReport, "\\lambda_a", &p->Fk2);
  return true;
}

bool WriteInteractionBlock(const core::TCustomNachweis& aProof, IProofReportHost& aReport) {
  const auto* p = dynamic_cast<const core::TCustomNachweisInteraktion*>(&aProof);
  if (p == nullptr) return false;
  // The combined limit of 120 percent divides the sum by 1.2. The flag says so for ordinary combinations;
  // the seismic check divides as well without setting it, which its utilisation shows.
  const bool combinedLimit =
      p->FInteraktion120Prozent || !foundation::SameValue(p->FEta, p->FBetaN + p->FBetaV);
  WriteHeading(aReport, Text(cInteractionHeading));
  WriteFormula(aReport, combinedLimit ? "β = { β_{N,max} + β_{V,max} / " + DecimalText("1", "2") + "}"
                                      : std::string("β = β_{N,max} + β_{V,max}"));
  WriteTable(aReport, {"β_{N,max} \\Quad [\\%]", "β_{V,max} \\Quad [\\%]", "β \\Quad [\\%]"},
             {UtilisationText(p->FBetaN), UtilisationText(p->FBetaV), UtilisationText(p->FEta)});
  return true;
}

}  // namespace report
