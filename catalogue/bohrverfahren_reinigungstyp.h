// Partial safety factors that depend on the drilling method and the cleaning of the drill hole,
// for normal and for water-filled drill holes (dimensionless, as stored).
#pragma once

#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"

namespace catalogue {

// One entry pairs a drilling method with a cleaning type and holds the same four factors twice,
// for normal and for water-filled holes. The setters store what they are given without a range
// check.
class TBohrverfahren_Reinigungstyp : public TDBObject {
 public:
  // A field added to this class also needs a line in Assign, or copies silently keep their old
  // value.
  void Assign(const TDBObject& source) override;

  TBohrverfahrenType BohrverfahrenTyp() const { return FBohrverfahrenTyp; }
  void SetBohrverfahrenTyp(TBohrverfahrenType value) { FBohrverfahrenTyp = value; }
  TReinigungsType ReinigungsTyp() const { return FReinigungsTyp; }
  void SetReinigungsTyp(TReinigungsType value) { FReinigungsTyp = value; }
  double Gamma_instN() const { return FGamma_instN; }
  void SetGamma_instN(double value) { FGamma_instN = value; }
  double Gamma_Mc() const { return FGamma_Mc; }
  void SetGamma_Mc(double value) { FGamma_Mc = value; }
  double Gamma_Mp() const { return FGamma_Mp; }
  void SetGamma_Mp(double value) { FGamma_Mp = value; }
  double Gamma_Msp() const { return FGamma_Msp; }
  void SetGamma_Msp(double value) { FGamma_Msp = value; }
  // The water-filled factors do not fall back to the normal ones: after SetGamma_Mc(1.5) alone,
  // Gamma_McWaterfilled still returns 0.0.
  double Gamma_instNWaterfilled() const { return FGamma_instNWaterfilled; }
  void SetGamma_instNWaterfilled(double value) { FGamma_instNWaterfilled = value; }
  double Gamma_McWaterfilled() const { return FGamma_McWaterfilled; }
  void SetGamma_McWaterfilled(double value) { FGamma_McWaterfilled = value; }
  double Gamma_MpWaterfilled() const { return FGamma_MpWaterfilled; }
  void SetGamma_MpWaterfilled(double value) { FGamma_MpWaterfilled = value; }
  double Gamma_MspWaterfilled() const { return FGamma_MspWaterfilled; }
  void SetGamma_MspWaterfilled(double value) { FGamma_MspWaterfilled = value; }

 protected:
  // A fresh entry already reads as hammer drilling with standard cleaning, so these two fields
  // cannot show whether it was filled.
  TBohrverfahrenType FBohrverfahrenTyp = TBohrverfahrenType::bvtHammerbohren;
  TReinigungsType FReinigungsTyp = TReinigungsType::rtStandard;
  // Zero is not a neutral factor, so fill these before dividing by them.
  double FGamma_instN = 0.0;
  double FGamma_Mc = 0.0;
  double FGamma_Mp = 0.0;
  double FGamma_Msp = 0.0;
  double FGamma_instNWaterfilled = 0.0;
  double FGamma_McWaterfilled = 0.0;
  double FGamma_MpWaterfilled = 0.0;
  double FGamma_MspWaterfilled = 0.0;
};

}  // namespace catalogue
