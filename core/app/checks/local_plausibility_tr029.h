// The checks of a candidate anchor against its European approval, in three levels: what every European
// approval asks (stand-off installation, working life), what concrete per Eurocode asks (fire
// resistance, concrete condition, drill hole condition) and the values of the bonded-anchor method
// (edge distance, spacing and embedment depth). The European method is not calculated today; the checks
// are kept so that it can be switched on. Lengths are in millimetres throughout.
#pragma once

#include "catalogue/duebel_tr029.h"
#include "core/app/checks/local_plausibility.h"
#include "core/calc/calc_duebel.h"
#include "core/calc/calc_parameter_tr029.h"

namespace core {

class TCustomLocalPlausibilitiesEU : public TCustomLocalPlausibilities {
 public:
  using TCustomLocalPlausibilities::TCustomLocalPlausibilities;
  void CheckBeforCalc(TDuebelResult& aDuebelResult) override;
  // The base, then the strict edge condition and the required splitting area.
  void CheckAfterCalc(TDuebelResult& aDuebelResult) override;
  // Warning: the governing edge proofs put an anchor within max(60 dnom, 10 hef) of an edge and the group
  // has none of the standard layouts.
  virtual void CheckStrictEdgeCondition();
  // The member area an approval asks for against splitting, with the edge distance, spacing or embedment
  // depth that would give it.
  virtual void CheckSplittingArea();

 protected:
  // The anchor result's calculation and catalogue anchors; nullptr when absent or of another kind.
  const TCalcAnchorEN* CalcAnchorEN() const;
  const catalogue::TCustomDuebelEU* DuebelEU() const;
  // A length in millimetres in the display unit with its suffix.
  std::string Length(double aMillimetres) const;
};

class TCustomLocalPlausibilitiesBetonEC : public TCustomLocalPlausibilitiesEU {
 public:
  TCustomLocalPlausibilitiesBetonEC(const TCalcParameterBetonEC& aCalcParameter,
                                    const TPlausibilityTexts& aTexts)
      : TCustomLocalPlausibilitiesEU(aCalcParameter, aTexts), FParameter(aCalcParameter) {}
  void CheckBeforCalc(TDuebelResult& aDuebelResult) override;

 protected:
  const TCalcAnchorEN_Concrete* CalcAnchorConcrete() const;

 private:
  void CheckFire();
  void CheckDrillingMethod();
  void CheckConcreteCondition();
  void CheckDrillHoleCondition();

  const TCalcParameterBetonEC& FParameter;
};

class TTR029LocalPlausibilities : public TCustomLocalPlausibilitiesBetonEC {
 public:
  TTR029LocalPlausibilities(const TCalcParameterTR029& aCalcParameter, const TPlausibilityTexts& aTexts)
      : TCustomLocalPlausibilitiesBetonEC(aCalcParameter, aTexts), FParameter(aCalcParameter) {}
  void CheckBeforCalc(TDuebelResult& aDuebelResult) override;
  void CheckAfterCalc(TDuebelResult& aDuebelResult) override;
  // The embedment depth above the larger of the anchor's hef and hefmax.
  virtual void CheckHefMax(double aHef);
  // dnom of the catalogue anchor, else 0.
  double GetAnchorDiameter() const override;

  const catalogue::TDuebel_TR029* Duebel() const;
  // The member thickness the anchor needs (mm): its formula "mind" over hef (aUserHefMM when aIsUserHef,
  // else the anchor's) and the drill bit diameter (d0, do, d). NaN (no requirement) for an anchor without
  // formula;
  // +infinity for a formula that does not read, so such an anchor never passes unchecked.
  static double Get_hmin(const catalogue::TDuebel_TR029& aDuebel, bool aIsUserHef, double aUserHefMM);

 private:
  void CheckHmin(const catalogue::TDuebel_TR029& aDuebel);
  void CheckTemperature(const catalogue::TDuebel_TR029& aDuebel);
  // Seismic categories C1 and C2 and the design option B.
  void CheckSeismic(const catalogue::TDuebel_TR029& aDuebel);
  void CheckWaterFilledCleaning(const catalogue::TDuebel_TR029& aDuebel);
  void CheckGroutLayer();
  void CheckHangerReinforcement();
  void CheckFixtureThickness(const catalogue::TDuebel_TR029& aDuebel, double aHef);

  const TCalcParameterTR029& FParameter;
};

}  // namespace core
