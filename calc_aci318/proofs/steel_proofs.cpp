#include "calc_aci318/proofs/steel_proofs.h"

namespace calc_aci318 {

using core::TLineType;

// ---- Tension ----------------------------------------------------------------------------------------

TSteelFailureTension_ACI318::TSteelFailureTension_ACI318() = default;

void TSteelFailureTension_ACI318::DvDescribe(persistence::TClassBuilder<TSteelFailureTension_ACI318>& c) {
  c.Field(DV_FIELD(FN_ua));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FN_sa));
  c.Field(DV_FIELD(FLoadFactor));
}

std::string TSteelFailureTension_ACI318::ShortName() const {
  return "β_N,s";
}

void TSteelFailureTension_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Tension_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TSteelFailureTension_ACI318*>(&aSource);
  if (!source) return;
  FN_ua = source->FN_ua;
  FPhi = source->FPhi;
  FN_sa = source->FN_sa;
  FLoadFactor = source->FLoadFactor;
}

void TSteelFailureTension_ACI318::WriteLines(TACI318ReportLines& aLines) {
  aLines.Utilisation("β_{N,s}", "N_{ua} / (ϕ * N_{sa})");
  aLines.DesignLoad("N_{ua}", FN_ua);
  aLines.Phi(FPhi, FLoadFactor);
  aLines.Line("N_{sa}", aLines.Force(FN_sa), "", TLineType::ltApprovalACI, "");
  aLines.DesignStrength("ϕ * N_{sa}", "D.5.1", "17.4.1");
  aLines.FinalResult("β_{N,s}");
}

TSteelFailureSeismicTension_ACI318::TSteelFailureSeismicTension_ACI318() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TSteelFailureSeismicTension_ACI318::DvDescribe(
    persistence::TClassBuilder<TSteelFailureSeismicTension_ACI318>& c) {
  c.Field(DV_FIELD(FConsiderPhiSteel));
}

void TSteelFailureSeismicTension_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TSteelFailureTension_ACI318::Assign(aSource);
  if (const auto* source = dynamic_cast<const TSteelFailureSeismicTension_ACI318*>(&aSource))
    FConsiderPhiSteel = source->FConsiderPhiSteel;
}

// ---- Shear ------------------------------------------------------------------------------------------

TSteelFailureShear_ACI318::TSteelFailureShear_ACI318() = default;

void TSteelFailureShear_ACI318::DvDescribe(persistence::TClassBuilder<TSteelFailureShear_ACI318>& c) {
  c.Field(DV_FIELD(FV_ua));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FV_sa));
  c.Field(DV_FIELD(Fgrout));
  c.Field(DV_FIELD(FLoadFactor));
}

std::string TSteelFailureShear_ACI318::ShortName() const {
  return "β_V,s";
}

void TSteelFailureShear_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Shear_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TSteelFailureShear_ACI318*>(&aSource);
  if (!source) return;
  FV_ua = source->FV_ua;
  FPhi = source->FPhi;
  FV_sa = source->FV_sa;
  Fgrout = source->Fgrout;
  FLoadFactor = source->FLoadFactor;
}

void TSteelFailureShear_ACI318::WriteLines(TACI318ReportLines& aLines) {
  aLines.Utilisation("β_{V,s}", "V_{ua} / (ϕ * ϕ_{grout} * V_{sa})");
  aLines.DesignLoad("V_{ua}", FV_ua);
  aLines.Phi(FPhi, FLoadFactor);
  aLines.EditionLine("ϕ_{grout}", NumberText(Fgrout), "D.6.1.3", "17.5.1.3");
  aLines.Line("V_{sa}", aLines.Force(FV_sa), "", TLineType::ltApprovalACI, "");
  aLines.DesignStrength("ϕ * ϕ_{grout} * V_{sa}", "D.6.1", "17.5.1");
  aLines.FinalResult("β_{V,s}");
}

TSteelFailure_Mechanic_SeismicShear_ACI318::TSteelFailure_Mechanic_SeismicShear_ACI318() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

TSteelFailure_Adhesive_SeismicShear_ACI318::TSteelFailure_Adhesive_SeismicShear_ACI318() {
  FLoadType = catalogue::TLoadType::ltSeismic;
}

void TSteelFailure_Adhesive_SeismicShear_ACI318::DvDescribe(
    persistence::TClassBuilder<TSteelFailure_Adhesive_SeismicShear_ACI318>& c) {
  c.Field(DV_FIELD(FAlpha_V_seis));
}

void TSteelFailure_Adhesive_SeismicShear_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TSteelFailureShear_ACI318::Assign(aSource);
  if (const auto* source = dynamic_cast<const TSteelFailure_Adhesive_SeismicShear_ACI318*>(&aSource))
    FAlpha_V_seis = source->FAlpha_V_seis;
}

// ---- Shear with lever arm ---------------------------------------------------------------------------

void TSteelFailureLeverArmShear_ACI318::DvDescribe(
    persistence::TClassBuilder<TSteelFailureLeverArmShear_ACI318>& c) {
  c.Field(DV_FIELD(FV_ua));
  c.Field(DV_FIELD(FPhi));
  c.Field(DV_FIELD(FV_sa));
  c.Field(DV_FIELD(FLoadFactor));
  c.Field(DV_FIELD(FMs0));
  c.Field(DV_FIELD(Fd));
  c.Field(DV_FIELD(Ffu));
  c.Field(DV_FIELD(FN_ua));
  c.Field(DV_FIELD(FN_sa));
  c.Field(DV_FIELD(FPhi_Tension));
  c.Field(DV_FIELD(FAlphaM));
  c.Field(DV_FIELD(Fe));
  c.Field(DV_FIELD(FMs));
  c.Field(DV_FIELD(FCapacityTension));
}

std::string TSteelFailureLeverArmShear_ACI318::ShortName() const {
  return "β_V,s";
}

void TSteelFailureLeverArmShear_ACI318::Assign(const core::TCustomNachweis& aSource) {
  TCustomNachweis_Shear_ACI318::Assign(aSource);
  const auto* source = dynamic_cast<const TSteelFailureLeverArmShear_ACI318*>(&aSource);
  if (!source) return;
  FV_ua = source->FV_ua;
  FPhi = source->FPhi;
  FV_sa = source->FV_sa;
  FLoadFactor = source->FLoadFactor;
  FMs0 = source->FMs0;
  Fd = source->Fd;
  Ffu = source->Ffu;
  FN_ua = source->FN_ua;
  FN_sa = source->FN_sa;
  FPhi_Tension = source->FPhi_Tension;
  FAlphaM = source->FAlphaM;
  Fe = source->Fe;
  FMs = source->FMs;
  FCapacityTension = source->FCapacityTension;
}

void TSteelFailureLeverArmShear_ACI318::WriteLines(TACI318ReportLines& aLines) {
  aLines.Utilisation("β^M_{V,s}", "V^h_{ua} / (ϕ * V^M_{sa})");
  aLines.DesignLoad("V^h_{ua}", FV_ua);
  aLines.Phi(FPhi, FLoadFactor);
  aLines.Line("V^M_{sa}", "α_M * M_s / l", "", TLineType::ltGeneral, "");
  aLines.Line("α_M", NumberText(FAlphaM), "", TLineType::ltInput, "");
  aLines.Line("M_s", "M^0_s * (1 - N_{ua} / (ϕ * N_{sa}))", "", TLineType::ltGeneral, "");
  aLines.Line("M^0_s", aLines.Moment(FMs0), "", TLineType::ltGeneral, "");
  aLines.Line("N_{ua}", aLines.Force(FN_ua), "", TLineType::ltGeneral, "");
  aLines.Line("ϕ * N_{sa}", aLines.Force(FCapacityTension), "", TLineType::ltGeneral, "");
  aLines.Line("M_s", aLines.Moment(FMs), "", TLineType::ltGeneral, "");
  aLines.Line("l", aLines.Length(Fe), "", TLineType::ltGeneral, "");
  aLines.Line("ϕ * V^M_{sa}", aLines.Force(FCapacity), "", TLineType::ltGeneral, "");
  aLines.FinalResult("β^M_{V,s}");
}

// ---- Registration -----------------------------------------------------------------------------------

void RegisterSteelProofs() {
  using core::RegisterNachweisClass;
  RegisterNachweisClass<TSteelFailureTension_ACI318>();
  RegisterNachweisClass<TSteelFailureTension_ACI318_08>();
  RegisterNachweisClass<TSteelFailureTension_ACI318_11>();
  RegisterNachweisClass<TSteelFailureTension_ACI318_14>();
  RegisterNachweisClass<TSteelFailureSeismicTension_ACI318>();
  RegisterNachweisClass<TSteelFailureSeismicTension_ACI318_08>();
  RegisterNachweisClass<TSteelFailureSeismicTension_ACI318_11>();
  RegisterNachweisClass<TSteelFailureSeismicTension_ACI318_14>();
  RegisterNachweisClass<TSteelFailureShear_ACI318>();
  RegisterNachweisClass<TSteelFailureShear_ACI318_08>();
  RegisterNachweisClass<TSteelFailureShear_ACI318_11>();
  RegisterNachweisClass<TSteelFailureShear_ACI318_14>();
  RegisterNachweisClass<TSteelFailure_Mechanic_SeismicShear_ACI318>();
  RegisterNachweisClass<TSteelFailure_Mechanic_SeismicShear_ACI318_08>();
  RegisterNachweisClass<TSteelFailure_Mechanic_SeismicShear_ACI318_11>();
  RegisterNachweisClass<TSteelFailure_Mechanic_SeismicShear_ACI318_14>();
  RegisterNachweisClass<TSteelFailure_Adhesive_SeismicShear_ACI318>();
  RegisterNachweisClass<TSteelFailure_Adhesive_SeismicShear_ACI318_08>();
  RegisterNachweisClass<TSteelFailure_Adhesive_SeismicShear_ACI318_11>();
  RegisterNachweisClass<TSteelFailure_Adhesive_SeismicShear_ACI318_14>();
  RegisterNachweisClass<TSteelFailureLeverArmShear_ACI318>();
  RegisterNachweisClass<TSteelFailureLeverArmShear_ACI318_11>();
  RegisterNachweisClass<TSteelFailureLeverArmShear_ACI318_14>();
}

namespace {
[[maybe_unused]] const bool registered = [] {
  RegisterSteelProofs();
  return true;
}();
}  // namespace

}  // namespace calc_aci318
