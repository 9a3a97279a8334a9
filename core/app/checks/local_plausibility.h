// The checks of one catalogue anchor in one position that hold for every design code: installation
// type against the anchor, stand-off installation against the installation type, and the distance of
// the anchors from the anchor plate edge. Each design code derives its own checks from this base.
//
// The calculation thread runs the checks on its own copy of the parameters and anchor results, and
// words every message through the texts it captured when the run started (never the interface's
// current settings). An instance owns nothing; it checks one anchor result at a time.
#pragma once

#include "core/app/checks/plausibility_texts.h"
#include "core/calc/calc_parameter.h"
#include "core/calc/calc_result.h"

namespace core {

class TCustomLocalPlausibilities {
 public:
  TCustomLocalPlausibilities(const TCustomCalcParameter& aCalcParameter, const TPlausibilityTexts& aTexts)
      : FCalcParameter(&aCalcParameter), FTexts(&aTexts) {}
  virtual ~TCustomLocalPlausibilities() = default;
  TCustomLocalPlausibilities(const TCustomLocalPlausibilities&) = delete;
  TCustomLocalPlausibilities& operator=(const TCustomLocalPlausibilities&) = delete;

  TDuebelResult* DuebelResult() const { return FDuebelResult; }
  TDuebelPlausibilityList* List() const { return FList; }
  const TCustomCalcParameter& CalcParameter() const { return *FCalcParameter; }
  const TPlausibilityTexts& Texts() const { return *FTexts; }

  // Before the calculation: installation type, stand-off installation, plate edge distances; a design
  // code runs its own checks after these.
  virtual void CheckBeforCalc(TDuebelResult& aDuebelResult);
  // After the calculation: only takes the anchor result; the design codes add their checks.
  virtual void CheckAfterCalc(TDuebelResult& aDuebelResult);

  virtual void CheckStandOffInstallation();
  virtual void CheckPlateEdgeDistances();
  // The nominal anchor diameter the plate edge check passes on (document unit).
  virtual double GetAnchorDiameter() const = 0;

  // Gives the entries the resulting-forces library wrote their texts.
  static void DoCheckAfterCalcForces(TDuebelPlausibilityList& aList, const TPlausibilityTexts& aTexts);

 protected:
  void Take(TDuebelResult& aDuebelResult);
  void CheckInstallationType();

 private:
  const TCustomCalcParameter* FCalcParameter;
  const TPlausibilityTexts* FTexts;
  TDuebelResult* FDuebelResult = nullptr;
  TDuebelPlausibilityList* FList = nullptr;
};

}  // namespace core
