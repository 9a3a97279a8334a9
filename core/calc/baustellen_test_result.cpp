#include "core/calc/baustellen_test_result.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/calc/custom_calc_nachweise.h"
#include "foundation/tolerance.h"

namespace core {

using catalogue::TWiderstandsermittlungType;
using foundation::IsZero;
using foundation::SameValue;
using foundation::TFormatUnit;

// ---- TCustomBaustellenTestResult ----

void TCustomBaustellenTestResult::Assign(const TCustomBaustellenTestResult* aSource) {
  if (aSource == nullptr || aSource == this) return;
  FWiderstandsermittlungType = aSource->FWiderstandsermittlungType;
  Fbeta = aSource->Fbeta;
  FNRk_ETA = aSource->FNRk_ETA;
  FVRk_ETA = aSource->FVRk_ETA;
  FResult_NRk = aSource->FResult_NRk;
  FResult_VRk = aSource->FResult_VRk;
}

void TCustomBaustellenTestResult::UpdateReport() {
  if (!FReportResult) FReportResult = std::make_unique<TProofReportResult>();
  FReportResult->Clear();
}

std::string TCustomBaustellenTestResult::ValueStr(std::string_view aFormatStr,
                                                  const std::vector<double>& aValues,
                                                  const std::vector<TFormatUnit>& aUnits) {
  return ValueStr(aFormatStr, aValues, aUnits, {});
}

std::string TCustomBaustellenTestResult::ValueStr(std::string_view aFormatStr,
                                                  const std::vector<double>& aValues,
                                                  const std::vector<TFormatUnit>& aUnits,
                                                  const std::vector<int>& aAdditionalDecimalPlaces) {
  return TCustomNachweis::ValueStr(aFormatStr, aValues, aUnits, aAdditionalDecimalPlaces, {});
}

bool TCustomBaustellenTestResult::UsesShearRatio() const {
  return FVRk_ETA < FNRk_ETA && !SameValue(FVRk_ETA, FNRk_ETA) && !IsZero(FNRk_ETA);
}

void TCustomBaustellenTestResult::ApplyShearRule() {
  FResult_VRk = UsesShearRatio() ? FVRk_ETA / FNRk_ETA * FResult_NRk : FResult_NRk;
}

double TCustomBaustellenTestResult::DivideByBeta(double aNumerator) const {
  return IsZero(Fbeta) ? 0 : aNumerator / Fbeta;
}

void TCustomBaustellenTestResult::Line(const std::string& aZeichen, const std::string& aVergleichsOperator,
                                       const std::string& aFormel, const std::string& aErgebnis,
                                       TLineType aZeilenTyp, const std::string& aZeilenZusatz) {
  FReportResult->AddLine(aZeichen, aVergleichsOperator, aFormel, aErgebnis, aZeilenTyp, aZeilenZusatz);
}

std::string TCustomBaustellenTestResult::Force(double aValue) {
  return ValueStr("%v", {aValue}, {TFormatUnit::ffu_kN});
}

std::string TCustomBaustellenTestResult::Plain(double aValue) {
  return ValueStr("%v", {aValue}, {TFormatUnit::fu_None});
}

void TCustomBaustellenTestResult::DvDescribe(persistence::TClassBuilder<TCustomBaustellenTestResult>& c) {
  c.Field(DV_FIELD(FWiderstandsermittlungType));
  c.Field(DV_FIELD(Fbeta));
  c.Field(DV_FIELD(FNRk_ETA));
  c.Field(DV_FIELD(FVRk_ETA));
  c.Field(DV_FIELD(FResult_NRk));
  c.Field(DV_FIELD(FResult_VRk));
  c.Field(DV_FIELD(FReportResult));
}

// ---- pull-out test ----

void TCustomBaustellenTestResultAuszug::Assign(const TCustomBaustellenTestResult* aSource) {
  TCustomBaustellenTestResult::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBaustellenTestResultAuszug*>(aSource);
  if (source == nullptr || source == this) return;
  FNRm = source->FNRm;
  FN1 = source->FN1;
  FvN = source->FvN;
  FAnzahlTestwerteN = source->FAnzahlTestwerteN;
  FksN = source->FksN;
}

double TCustomBaustellenTestResultAuszug::GetKs(std::int32_t n) {
  static constexpr std::array<std::pair<std::int32_t, double>, 34> cKs = {{
      {2, 13.09},  {3, 5.311},  {4, 3.957},  {5, 3.4},    {6, 3.09},   {7, 2.89},   {8, 2.75},
      {9, 2.65},   {10, 2.57},  {11, 2.5},   {12, 2.45},  {13, 2.4},   {14, 2.36},  {15, 2.33},
      {16, 2.299}, {17, 2.272}, {18, 2.249}, {19, 2.227}, {20, 2.21},  {21, 2.19},  {22, 2.174},
      {23, 2.159}, {24, 2.145}, {25, 2.13},  {26, 2.12},  {27, 2.109}, {28, 2.099}, {29, 2.089},
      {30, 2.08},  {35, 2.041}, {40, 2.01},  {45, 1.986}, {50, 1.965}, {55, 1.948},
  }};
  const auto* found =
      std::find_if(cKs.begin(), cKs.end(), [n](const auto& entry) { return entry.first == n; });
  return found == cKs.end() ? 0 : found->second;
}

void TCustomBaustellenTestResultAuszug::DvDescribe(
    persistence::TClassBuilder<TCustomBaustellenTestResultAuszug>& c) {
  c.Field(DV_FIELD(FNRm));
  c.Field(DV_FIELD(FN1));
  c.Field(DV_FIELD(FvN));
  c.Field(DV_FIELD(FAnzahlTestwerteN));
  c.Field(DV_FIELD(FksN));
}

void TBaustellenTestResultAuszug2016::Calc() {
  if (FWiderstandsermittlungType == TWiderstandsermittlungType::DIbt2019) return;
  const std::int32_t n = FAnzahlTestwerteN;
  FksN = GetKs(n);
  if (n >= 15) {
    const double fractile =
        FWiderstandsermittlungType == TWiderstandsermittlungType::ETAG029 ? 0.5 * FN1 : 0.7 * FN1 * Fbeta;
    FResult_NRk = std::min(fractile, FNRk_ETA);
  } else if (n >= 5) {
    FResult_NRk = std::min(FNRm * (1 - FksN * FvN) * Fbeta, FNRk_ETA);
  }
  ApplyShearRule();
}

void TBaustellenTestResultAuszug2016::ReportTensionETAG029() {
  const std::int32_t n = FAnzahlTestwerteN;
  if (n >= 15) {
    Line("N_Rk1", "=", "0.5 * N_1 \u2264 N_Rk,ETA", "", TLineType::ltETAG029B, "(B.3.1.a)");
    Line("N_1", "=", Force(FN1), "", TLineType::ltInput);
  } else if (n >= 5) {
    Line("N_Rk1", "=", "N_Rm * (1 - k_s * v) * \u03B2 \u2264 N_Rk,ETA", "", TLineType::ltETAG029B, "(B.3.1)");
    Line("N_Rm", "=", Force(FNRm), "", TLineType::ltInput);
    Line("k_s", "=", Plain(FksN), "", TLineType::ltETAG029B);
    Line("v", "=", Plain(FvN), "", TLineType::ltInput);
    Line("\u03B2", "=", Plain(Fbeta), "", TLineType::ltApproval);
  }
  Line("N_Rk,ETA", "=", Force(FNRk_ETA), "", TLineType::ltApproval);
  Line("N_Rk1", "=", "", Force(FResult_NRk), TLineType::ltGeneral);
  if (UsesShearRatio()) {
    Line("V_Rk1", "=", "N_Rk1 * (V_Rk,ETA / N_Rk,ETA) \u2264 V_Rk,c", "", TLineType::ltETAG029B);
    Line("V_Rk,ETA", "=", Force(FVRk_ETA), "", TLineType::ltApproval);
  } else {
    Line("V_Rk1", "=", "N_Rk1 \u2264 V_Rk,c", "", TLineType::ltETAG029B);
  }
}

void TBaustellenTestResultAuszug2016::ReportTensionDIBt() {
  const std::int32_t n = FAnzahlTestwerteN;
  if (n >= 15) {
    Line("N_Rk1", "=", "0.7 * N_1 * \u03B2 \u2264 N_Rk,ETA", "", TLineType::ltDIBt, "(2)");
    Line("N_1", "=", Force(FN1), "", TLineType::ltInput);
  } else if (n >= 5) {
    Line("N_Rk1", "=", "N_Rm * (1 - k_s * v) * \u03B2 \u2264 N_Rk,ETA", "", TLineType::ltDIBt, "(1)");
    Line("N_Rm", "=", Force(FNRm), "", TLineType::ltInput);
    Line("k_s", "=", Plain(FksN), "", TLineType::ltDIBt);
    Line("v", "=", Plain(FvN), "", TLineType::ltInput);
  }
  Line("\u03B2", "=", Plain(Fbeta), "", TLineType::ltApproval);
  Line("N_Rk,ETA", "=", Force(FNRk_ETA), "", TLineType::ltApproval);
  Line("N_Rk1", "=", "", Force(FResult_NRk), TLineType::ltGeneral);
  if (UsesShearRatio()) {
    Line("V_Rk1", "=", "N_Rk1 * (V_Rk,ETA / N_Rk,ETA)", "", TLineType::ltDIBt, "(10)");
    Line("V_Rk,ETA", "=", Force(FVRk_ETA), "", TLineType::ltApproval);
  } else {
    Line("V_Rk1", "=", "N_Rk1", "", TLineType::ltDIBt, "(9)");
  }
}

void TBaustellenTestResultAuszug2016::UpdateReport() {
  TCustomBaustellenTestResult::UpdateReport();
  if (FWiderstandsermittlungType == TWiderstandsermittlungType::DIbt2019) return;
  if (FWiderstandsermittlungType == TWiderstandsermittlungType::ETAG029)
    ReportTensionETAG029();
  else
    ReportTensionDIBt();
  Line("V_Rk1", "=", "", Force(FResult_VRk), TLineType::ltGeneral);
}

// ---- acceptance test ----

void TCustomBaustellenTestResultAbnahme::Assign(const TCustomBaustellenTestResult* aSource) {
  TCustomBaustellenTestResult::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBaustellenTestResultAbnahme*>(aSource);
  if (source == nullptr || source == this) return;
  FNu_m = source->FNu_m;
  FNpA = source->FNpA;
  Falpha_Probe = source->Falpha_Probe;
  FNEd = source->FNEd;
  FgammaM = source->FgammaM;
  FNpAmin = source->FNpAmin;
  FAnzahlTestwerteN = source->FAnzahlTestwerteN;
}

void TCustomBaustellenTestResultAbnahme::DvDescribe(
    persistence::TClassBuilder<TCustomBaustellenTestResultAbnahme>& c) {
  c.Field(DV_FIELD(FNu_m));
  c.Field(DV_FIELD(FNpA));
  c.Field(DV_FIELD(Falpha_Probe));
  c.Field(DV_FIELD(FNEd));
  c.Field(DV_FIELD(FgammaM));
  c.Field(DV_FIELD(FNpAmin));
  c.Field(DV_FIELD(FAnzahlTestwerteN));
}

void TBaustellenTestResultAbnahme2016::Calc() {
  const std::int32_t n = FAnzahlTestwerteN;
  // The approval's limit α NRk_ETA / β; a zero β sets none.
  const auto limited = [this](double aNpA) {
    return IsZero(Fbeta) ? aNpA : std::min(aNpA, Falpha_Probe * FNRk_ETA / Fbeta);
  };
  if (n == 1)
    FNpA = limited(Falpha_Probe * 0.5 * FNu_m);
  else if (n >= 3)
    FNpA = limited(0.7 * Falpha_Probe * FNu_m);
  FNpAmin = DivideByBeta(FNEd * FgammaM * 1);
  FResult_NRk = std::min(FNpA * Fbeta, FNRk_ETA);
  ApplyShearRule();
}

void TBaustellenTestResultAbnahme2016::UpdateReport() {
  TCustomBaustellenTestResult::UpdateReport();
  const std::int32_t n = FAnzahlTestwerteN;
  if (n == 1) {
    Line("N_pA", "=", "\u03B1_Probe * 0.5 * N_u,1 \u2264 \u03B1_Probe * N_Rk,ETA / \u03B2", "",
         TLineType::ltDIBt, "(5a)");
    Line("\u03B1_Probe", "=", Plain(Falpha_Probe), "", TLineType::ltDIBt);
    Line("N_u,1", "=", Force(FNu_m), "", TLineType::ltInput);
  } else if (n >= 3) {
    Line("N_pA", "=", "\u03B1_Probe * 0.7 * N_u,m \u2264 \u03B1_Probe * N_Rk,ETA / \u03B2", "",
         TLineType::ltDIBt, "(6a)");
    Line("\u03B1_Probe", "=", Plain(Falpha_Probe), "", TLineType::ltDIBt);
    Line("N_u,m", "=", Force(FNu_m), "", TLineType::ltInput);
  }
  Line("N_Rk,ETA", "=", Force(FNRk_ETA), "", TLineType::ltApproval);
  Line("\u03B2", "=", Plain(Fbeta), "", TLineType::ltApproval);
  Line("N_pA", "=", Force(FNpA), "", TLineType::ltDIBt);
  BlankLine();
  Line("N_pA", "\u2265", "N_Ed * \u03B3_M * 1/\u03B2", "", TLineType::ltDIBt, "(6b)");
  Line("N_Ed", "=", Force(FNEd), "", TLineType::ltInput);
  Line("\u03B3_M", "=", Plain(FgammaM), "", TLineType::ltApproval);
  Line(Force(FNpA), "\u2265", Force(FNpAmin), "", TLineType::ltApproval);
  BlankLine();
  Line("N_Rk3", "=", "N_pA * \u03B2 \u2264 N_Rk,ETA", "", TLineType::ltDIBt, "(7)");
  Line("N_Rk3", "=", Force(FResult_NRk), "", TLineType::ltDIBt);
  if (UsesShearRatio()) {
    Line("V_Rk3", "=", "N_Rk3 * (V_Rk,ETA / N_Rk,ETA)", "", TLineType::ltDIBt, "(10)");
    Line("V_Rk,ETA", "=", Force(FVRk_ETA), "", TLineType::ltApproval);
  } else {
    Line("V_Rk3", "=", "N_Rk3", "", TLineType::ltDIBt, "(9)");
  }
  Line("V_Rk3", "=", Force(FResult_VRk), "", TLineType::ltDIBt);
}

// ---- trial-load test ----

void TCustomBaustellenTestResultProbe::Assign(const TCustomBaustellenTestResult* aSource) {
  TCustomBaustellenTestResult::Assign(aSource);
  const auto* source = dynamic_cast<const TCustomBaustellenTestResultProbe*>(aSource);
  if (source == nullptr || source == this) return;
  FNppTest = source->FNppTest;
  FNppmin = source->FNppmin;
  FNpp = source->FNpp;
  FVRkc_par = source->FVRkc_par;
  FVRkc_perp = source->FVRkc_perp;
  FNEd = source->FNEd;
  FgammaM = source->FgammaM;
}

void TCustomBaustellenTestResultProbe::DvDescribe(
    persistence::TClassBuilder<TCustomBaustellenTestResultProbe>& c) {
  c.Field(DV_FIELD(FNppTest));
  c.Field(DV_FIELD(FNppmin));
  c.Field(DV_FIELD(FNpp));
  c.Field(DV_FIELD(FVRkc_par));
  c.Field(DV_FIELD(FVRkc_perp));
  c.Field(DV_FIELD(FNEd));
  c.Field(DV_FIELD(FgammaM));
}

void TBaustellenTestResultProbe2016::Calc() {
  switch (FWiderstandsermittlungType) {
    case TWiderstandsermittlungType::DIbt2019:
      return;
    case TWiderstandsermittlungType::ETAG029:
      FNppmin = DivideByBeta(0.8 * FNEd * FgammaM * 1);
      FResult_NRk = std::min(1.25 * FNppTest * Fbeta, FNRk_ETA);
      break;
    case TWiderstandsermittlungType::DIBt:
      FNppmin = DivideByBeta(FNEd * FgammaM * 1);
      FNpp = IsZero(Fbeta) ? FNppTest : std::min(FNppTest, FNRk_ETA / Fbeta);
      FResult_NRk = FNpp * Fbeta;
      break;
  }
  ApplyShearRule();
}

void TBaustellenTestResultProbe2016::UpdateReport() {
  TCustomBaustellenTestResult::UpdateReport();
  if (FWiderstandsermittlungType == TWiderstandsermittlungType::DIbt2019) return;
  const bool etag = FWiderstandsermittlungType == TWiderstandsermittlungType::ETAG029;
  const TLineType t = etag ? TLineType::ltETAG029B : TLineType::ltDIBt;
  // The test load symbol: "N_p " (with its trailing blank, as the document writes it) or "N_pP".
  const std::string np = etag ? "N_p" : "N_pP";
  Line("N_Rk2", "=", etag ? "1/0.8 * N_p * \u03B2 \u2264 N_Rk,ETA" : "N_pP * \u03B2 \u2264 N_Rk,ETA", "", t,
       etag ? "(B.3.3)" : "(4)");
  Line(etag ? "N_p " : "N_pP", "=", "Min(N_pP,test, N_Rk,ETA / \u03B2)", "", t, etag ? "(B.3.2)" : "(3b)");
  Line("N_pP,test", "=", Force(FNppTest), "", TLineType::ltInput);
  Line("N_Rk,ETA", "=", Force(FNRk_ETA), "", TLineType::ltApproval);
  Line("\u03B2", "=", Plain(Fbeta), "", TLineType::ltApproval);
  Line(np, "=", Force(FNpp), "", TLineType::ltInput);
  BlankLine();
  Line(np, "\u2265", etag ? "0.8 * N_Sd * \u03B3_M * 1/\u03B2" : "N_Ed * \u03B3_M * 1/\u03B2", "", t,
       etag ? "(B.3.2)" : "(3a)");
  Line("N_Ed", "=", Force(FNEd), "", TLineType::ltInput);
  Line("\u03B3_M", "=", Plain(FgammaM), "", TLineType::ltApproval);
  Line(Force(FNppTest), "\u2265", Force(FNppmin), "", TLineType::ltApproval);
  BlankLine();
  Line("N_Rk2", "=", Force(FResult_NRk), "", t);
  if (UsesShearRatio()) {
    Line("V_Rk2", "=", etag ? "N_Rk2 * (V_Rk,ETA / N_Rk,ETA) \u2264 V_Rk,c" : "N_Rk2 * (V_Rk,ETA / N_Rk,ETA)",
         "", t, etag ? "" : "(10)");
    Line("V_Rk,ETA", "=", Force(FVRk_ETA), "", TLineType::ltApproval);
  } else {
    Line("V_Rk2", "=", etag ? "N_Rk2 \u2264 V_Rk,c" : "N_Rk2", "", t, etag ? "" : "(9)");
  }
  Line("V_Rk2", "=", Force(FResult_VRk), "", t);
}

// ---- copying by kind ----

std::unique_ptr<TCustomBaustellenTestResult> CloneBaustellenTestResult(
    const TCustomBaustellenTestResult* aSource) {
  std::unique_ptr<TCustomBaustellenTestResult> result;
  if (dynamic_cast<const TBaustellenTestResultAuszug2016*>(aSource))
    result = std::make_unique<TBaustellenTestResultAuszug2016>();
  else if (dynamic_cast<const TBaustellenTestResultAbnahme2016*>(aSource))
    result = std::make_unique<TBaustellenTestResultAbnahme2016>();
  else if (dynamic_cast<const TBaustellenTestResultProbe2016*>(aSource))
    result = std::make_unique<TBaustellenTestResultProbe2016>();
  if (result) result->Assign(aSource);
  return result;
}

}  // namespace core
