// Site-test results of an anchor result: the characteristic resistances N_Rk and V_Rk that load tests on
// the job site give together with the approval values, by the rules of ETAG 029 Annex B or of the DIBt
// (pull-out, acceptance and trial-load test, each as an abstract class with its values and a class for
// the 2016 rules), and the report lines of each derivation.
//
// Forces in kN; beta, k_s, v, alpha_Probe and gammaM are plain numbers. A result owns its report lines
// (null until the first UpdateReport). Calc never divides by zero: with beta or NRk_ETA zero (1e-12 rule)
// the quotients by them are not formed (see Calc of each class). Report values are shown in the display
// force unit (the class-wide unit tables are read, not locked). Not thread-safe; nothing throws except
// ValueStr given fewer units than values (foundation::EFormatError, a caller error).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/duebel_types.h"
#include "core/calc/proof_report_result.h"
#include "foundation/units.h"
#include "persistence/type_info.h"

namespace core {

// The common values of every site test.
class TCustomBaustellenTestResult {
 public:
  TCustomBaustellenTestResult() = default;
  TCustomBaustellenTestResult(const TCustomBaustellenTestResult&) = delete;
  TCustomBaustellenTestResult& operator=(const TCustomBaustellenTestResult&) = delete;
  virtual ~TCustomBaustellenTestResult() = default;

  catalogue::TWiderstandsermittlungType FWiderstandsermittlungType =
      catalogue::TWiderstandsermittlungType::ETAG029;
  double Fbeta = 0;                                   // β from the approval
  double FNRk_ETA = 0;                                // characteristic tension resistance of the approval, kN
  double FVRk_ETA = 0;                                // characteristic shear resistance of the approval, kN
  double FResult_NRk = 0;                             // resulting characteristic tension resistance, kN
  double FResult_VRk = 0;                             // resulting characteristic shear resistance, kN
  std::unique_ptr<TProofReportResult> FReportResult;  // owned; null until the first UpdateReport

  // Nothing for a null source; else the rules type and the five values. Subclasses add their own values
  // when the source is of their kind. The report lines are never copied.
  virtual void Assign(const TCustomBaustellenTestResult* aSource);
  // Computes the resistances from the values.
  virtual void Calc() = 0;
  // Creates the report lines on first use and clears them; subclasses append their lines.
  virtual void UpdateReport();

  // "%v" places filled with the values, each converted from its unit into the display unit with its
  // decimals (plus the additional places at its position) and the unit suffix; never in shortest form.
  static std::string ValueStr(std::string_view aFormatStr, const std::vector<double>& aValues,
                              const std::vector<foundation::TFormatUnit>& aUnits);
  static std::string ValueStr(std::string_view aFormatStr, const std::vector<double>& aValues,
                              const std::vector<foundation::TFormatUnit>& aUnits,
                              const std::vector<int>& aAdditionalDecimalPlaces);

  catalogue::TWiderstandsermittlungType WiderstandsermittlungType() const {
    return FWiderstandsermittlungType;
  }
  void SetWiderstandsermittlungType(catalogue::TWiderstandsermittlungType aValue) {
    FWiderstandsermittlungType = aValue;
  }
  double beta() const { return Fbeta; }
  void Setbeta(double aValue) { Fbeta = aValue; }
  double NRk_ETA() const { return FNRk_ETA; }
  void SetNRk_ETA(double aValue) { FNRk_ETA = aValue; }
  double VRk_ETA() const { return FVRk_ETA; }
  void SetVRk_ETA(double aValue) { FVRk_ETA = aValue; }
  double Result_NRk() const { return FResult_NRk; }
  void SetResult_NRk(double aValue) { FResult_NRk = aValue; }
  double Result_VRk() const { return FResult_VRk; }
  void SetResult_VRk(double aValue) { FResult_VRk = aValue; }
  TProofReportResult* ReportResult() const { return FReportResult.get(); }

  DV_CLASS(TCustomBaustellenTestResult, void, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TCustomBaustellenTestResult>& c);

 protected:
  // True when V_Rk follows from N_Rk by the ratio VRk_ETA / NRk_ETA: VRk_ETA below NRk_ETA (1e-12 rule)
  // and NRk_ETA not zero (a zero approval value gives no ratio).
  bool UsesShearRatio() const;
  // The shear rule, after Result_NRk is set: Result_NRk scaled by the ratio, or Result_NRk itself.
  void ApplyShearRule();
  // aNumerator / beta; 0 for a zero beta, where no value follows from the approval.
  double DivideByBeta(double aNumerator) const;
  // Appends a line to the report lines (which UpdateReport created).
  void Line(const std::string& aZeichen, const std::string& aVergleichsOperator, const std::string& aFormel,
            const std::string& aErgebnis, TLineType aZeilenTyp, const std::string& aZeilenZusatz = "");
  void BlankLine() { Line("", "", "", "", TLineType::ltGeneral); }
  // A force in kN, formatted in the display force unit with its suffix; a plain number with 2 decimals.
  static std::string Force(double aValue);
  static std::string Plain(double aValue);
};

// Pull-out test: resistances N_Rk1 and V_Rk1 from the test loads.
class TCustomBaustellenTestResultAuszug : public TCustomBaustellenTestResult {
 public:
  double FNRm = 0;                     // mean of the test loads N_Rm, kN
  double FN1 = 0;                      // smallest test load N_1, kN
  double FvN = 0;                      // coefficient of variation v
  std::int32_t FAnzahlTestwerteN = 0;  // number n of test values
  double FksN = 0;                     // factor k_s(n), set by Calc

  void Assign(const TCustomBaustellenTestResult* aSource) override;

  double NRm() const { return FNRm; }
  void SetNRm(double aValue) { FNRm = aValue; }
  double N1() const { return FN1; }
  void SetN1(double aValue) { FN1 = aValue; }
  double vN() const { return FvN; }
  void SetvN(double aValue) { FvN = aValue; }
  std::int32_t AnzahlTestwerteN() const { return FAnzahlTestwerteN; }
  void SetAnzahlTestwerteN(std::int32_t aValue) { FAnzahlTestwerteN = aValue; }
  double ksN() const { return FksN; }
  void SetksN(double aValue) { FksN = aValue; }

  // k_s for n test values (5 % fractile, 90 % confidence); 0 for an n the table does not list.
  static double GetKs(std::int32_t n);

  DV_CLASS(TCustomBaustellenTestResultAuszug, TCustomBaustellenTestResult, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TCustomBaustellenTestResultAuszug>& c);
};

// Pull-out test by the 2016 rules. DIbt2019 computes nothing and writes no lines. ETAG029: n ≥ 15
// min(0.5 N_1, NRk_ETA); DIBt: n ≥ 15 min(0.7 N_1 β, NRk_ETA); both for 5 ≤ n ≤ 14
// min(NRm (1 − k_s v) β, NRk_ETA); fewer tests keep Result_NRk; then the shear rule.
class TBaustellenTestResultAuszug2016 : public TCustomBaustellenTestResultAuszug {
 public:
  void Calc() override;
  void UpdateReport() override;

  DV_CLASS(TBaustellenTestResultAuszug2016, TCustomBaustellenTestResultAuszug, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TBaustellenTestResultAuszug2016>&) {}

 private:
  void ReportTensionETAG029();
  void ReportTensionDIBt();
};

// Acceptance test: resistances N_Rk3 and V_Rk3 from the proof load.
class TCustomBaustellenTestResultAbnahme : public TCustomBaustellenTestResult {
 public:
  double FNu_m = 0;                    // failure load N_u,m (N_u,1 for one test), kN
  double FNpA = 0;                     // proof load N_pA, kN
  double Falpha_Probe = 0;             // α_Probe
  double FNEd = 0;                     // design load N_Ed, kN
  double FgammaM = 0;                  // γ_M
  double FNpAmin = 0;                  // minimum proof load, kN
  std::int32_t FAnzahlTestwerteN = 0;  // number n of tests

  void Assign(const TCustomBaustellenTestResult* aSource) override;

  double Nu_m() const { return FNu_m; }
  void SetNu_m(double aValue) { FNu_m = aValue; }
  double NpA() const { return FNpA; }
  void SetNpA(double aValue) { FNpA = aValue; }
  double alpha_Probe() const { return Falpha_Probe; }
  void Setalpha_Probe(double aValue) { Falpha_Probe = aValue; }
  double NEd() const { return FNEd; }
  void SetNEd(double aValue) { FNEd = aValue; }
  double gammaM() const { return FgammaM; }
  void SetgammaM(double aValue) { FgammaM = aValue; }
  double NpAmin() const { return FNpAmin; }
  void SetNpAmin(double aValue) { FNpAmin = aValue; }
  std::int32_t AnzahlTestwerteN() const { return FAnzahlTestwerteN; }
  void SetAnzahlTestwerteN(std::int32_t aValue) { FAnzahlTestwerteN = aValue; }

  DV_CLASS(TCustomBaustellenTestResultAbnahme, TCustomBaustellenTestResult, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TCustomBaustellenTestResultAbnahme>& c);
};

// Acceptance test by the 2016 rules (any rules type): NpA = min(α 0.5 N_u,1, L) for n = 1,
// min(0.7 α N_u,m, L) for n ≥ 3, unchanged otherwise, with L = α NRk_ETA / β (no limit for a zero β);
// NpAmin = NEd γ_M / β (0 for a zero β); Result_NRk = min(NpA β, NRk_ETA); then the shear rule.
class TBaustellenTestResultAbnahme2016 : public TCustomBaustellenTestResultAbnahme {
 public:
  void Calc() override;
  void UpdateReport() override;

  DV_CLASS(TBaustellenTestResultAbnahme2016, TCustomBaustellenTestResultAbnahme, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TBaustellenTestResultAbnahme2016>&) {}
};

// Trial-load test: resistances N_Rk2 and V_Rk2 from the test load.
class TCustomBaustellenTestResultProbe : public TCustomBaustellenTestResult {
 public:
  double FNppTest = 0;    // test load N_pP,test, kN
  double FNppmin = 0;     // minimum test load, kN
  double FNpp = 0;        // N_p, kN
  double FVRkc_par = 0;   // concrete edge shear resistance parallel to the edge, kN (carried only)
  double FVRkc_perp = 0;  // the same perpendicular to the edge, kN (carried only)
  double FNEd = 0;        // design load N_Ed, kN
  double FgammaM = 0;     // γ_M

  void Assign(const TCustomBaustellenTestResult* aSource) override;

  double NppTest() const { return FNppTest; }
  void SetNppTest(double aValue) { FNppTest = aValue; }
  double Nppmin() const { return FNppmin; }
  void SetNppmin(double aValue) { FNppmin = aValue; }
  double Npp() const { return FNpp; }
  void SetNpp(double aValue) { FNpp = aValue; }
  double VRkc_par() const { return FVRkc_par; }
  void SetVRkc_par(double aValue) { FVRkc_par = aValue; }
  double VRkc_perp() const { return FVRkc_perp; }
  void SetVRkc_perp(double aValue) { FVRkc_perp = aValue; }
  double NEd() const { return FNEd; }
  void SetNEd(double aValue) { FNEd = aValue; }
  double gammaM() const { return FgammaM; }
  void SetgammaM(double aValue) { FgammaM = aValue; }

  DV_CLASS(TCustomBaustellenTestResultProbe, TCustomBaustellenTestResult, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TCustomBaustellenTestResultProbe>& c);
};

// Trial-load test by the 2016 rules. DIbt2019 computes nothing and writes no lines. ETAG029:
// Nppmin = 0.8 NEd γ_M / β, Result_NRk = min(1.25 NppTest β, NRk_ETA), Npp unchanged. DIBt:
// Nppmin = NEd γ_M / β, Npp = min(NppTest, NRk_ETA / β), Result_NRk = Npp β. A zero β gives Nppmin 0 and
// no limit on Npp. Then the shear rule.
class TBaustellenTestResultProbe2016 : public TCustomBaustellenTestResultProbe {
 public:
  void Calc() override;
  void UpdateReport() override;

  DV_CLASS(TBaustellenTestResultProbe2016, TCustomBaustellenTestResultProbe, "CalcResult")
  static void DvDescribe(persistence::TClassBuilder<TBaustellenTestResultProbe2016>&) {}
};

// A new site-test result of aSource's kind, tested in the order pull-out, acceptance, trial-load 2016
// class (a class derived from one of them gives that one), filled by Assign; null for a null source or
// another class. The anchor result uses it to copy its site-test result.
std::unique_ptr<TCustomBaustellenTestResult> CloneBaustellenTestResult(
    const TCustomBaustellenTestResult* aSource);

}  // namespace core
