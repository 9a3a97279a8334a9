// The parameters of the resulting-forces calculation: the common geometry plus the attached profile,
// the moduli of elasticity and the switches of the forces library. Lengths in the document unit,
// moduli in N/mm² (metric) or psi (imperial), the profile's angle in degrees.
#pragma once

#include "core/calc/calc_parameter.h"

namespace core {

// The profile attached to the plate.
class TCalcParameterProfil {
 public:
  virtual ~TCalcParameterProfil() = default;

  double FAngle = 0;
  bool FIsVisible = true;
  TCalcParameterPoint2DPolyList FOutlineList;

  DV_CLASS(TCalcParameterProfil, void, "CalcParameterForces")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterProfil>& c);
};

class TCalcParameterForces : public TCustomCalcParameter {
 public:
  TCalcParameterProfil FProfile;
  double FEs = 0;
  double FEcm = 0;
  bool FAbweichungQuerkraftUnguenstigsteDuebel = false;  // screw-anchor mode of the forces library
  bool FDuebelCanDruck = false;                          // the anchors take compression

  TCalcParameterProfil& Profil() { return FProfile; }
  const TCalcParameterProfil& Profil() const { return FProfile; }
  double Es() const { return FEs; }
  void SetEs(double aValue) { FEs = aValue; }
  double Ecm() const { return FEcm; }
  void SetEcm(double aValue) { FEcm = aValue; }
  bool AbweichungQuerkraftUnguenstigsteDuebel() const { return FAbweichungQuerkraftUnguenstigsteDuebel; }
  void SetAbweichungQuerkraftUnguenstigsteDuebel(bool aValue) {
    FAbweichungQuerkraftUnguenstigsteDuebel = aValue;
  }
  bool DuebelCanDruck() const { return FDuebelCanDruck; }
  void SetDuebelCanDruck(bool aValue) { FDuebelCanDruck = aValue; }

  DV_CLASS(TCalcParameterForces, TCustomCalcParameter, "CalcParameterForces")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterForces>& c);
};

}  // namespace core
