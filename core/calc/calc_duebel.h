// The calculation anchor: the numbers, formula texts and flags of one candidate anchor that a
// calculation library needs, handed over as the second calculation document. This header holds the
// common base and the European variants (built on the TR029 path only) with their temperature ranges.
// Units follow the unit system of the calculation: lengths in mm (metric) or in (imperial),
// temperatures in °C or °F. Nothing here throws. One thread at a time per object.
#pragma once

#include <limits>
#include <string>
#include <string_view>

#include "catalogue/duebel_types.h"
#include "persistence/generic_lists.h"
#include "persistence/type_info.h"

namespace core {

// The root of every calculation anchor. Written as the root object of its document, without "@Type":
// each library entry knows the class it expects.
class TCustomCalcAnchor {
 public:
  TCustomCalcAnchor() = default;
  virtual ~TCustomCalcAnchor() = default;

  // The anchor document: compact JSON, the dynamic class's own fields first, infinities as null.
  std::string ToJson() const;
  // Fills this object from an anchor document: absent keys keep their fields; a value that cannot be read
  // or an unknown key raises EDocumentContentError. False, and nothing changed, for text that is no object.
  bool FromJson(std::string_view aValue);

  // Largest clamping thickness (a length) at the embedment depth ahef: Laenge_Befestigung when it is
  // not zero (within 1e-12), else Laenge - Laenge_Unbenutzbar - ahef. +infinity when the length
  // that decides is unlimited.
  double GetTfixmax(double ahef) const;

  // Clearance-hole diameter (length).
  double df() const { return Fdf; }
  void Setdf(double aValue) { Fdf = aValue; }
  const catalogue::TMontageArten& Montagearten() const { return FMontagearten; }
  void SetMontagearten(const catalogue::TMontageArten& aValue) { FMontagearten = aValue; }
  // Anchor length and fixture length (lengths). Both are +infinity when not given; a document
  // carries that as null, which reads back as NaN, so the getters answer +infinity for NaN too.
  double Laenge() const;
  void SetLaenge(double aValue) { FLaenge = aValue; }
  double Laenge_Unbenutzbar() const { return FLaenge_Unbenutzbar; }
  void SetLaenge_Unbenutzbar(double aValue) { FLaenge_Unbenutzbar = aValue; }
  double Laenge_Befestigung() const;
  void SetLaenge_Befestigung(double aValue) { FLaenge_Befestigung = aValue; }
  bool IsBonded() const { return FIsBonded; }
  void SetIsBonded(bool aValue) { FIsBonded = aValue; }
  catalogue::TKrafteinleitungType Krafteinleitung() const { return FKrafteinleitung; }
  void SetKrafteinleitung(catalogue::TKrafteinleitungType aValue) { FKrafteinleitung = aValue; }
  const catalogue::TNutzungsdauerSet& Nutzungsdauern() const { return FNutzungsdauern; }
  void SetNutzungsdauern(const catalogue::TNutzungsdauerSet& aValue) { FNutzungsdauern = aValue; }

  double Fdf = 0;
  catalogue::TMontageArten FMontagearten;
  double FLaenge = std::numeric_limits<double>::infinity();
  double FLaenge_Unbenutzbar = 0;
  double FLaenge_Befestigung = std::numeric_limits<double>::infinity();
  bool FIsBonded = false;
  catalogue::TKrafteinleitungType FKrafteinleitung = catalogue::TKrafteinleitungType::None;
  catalogue::TNutzungsdauerSet FNutzungsdauern;

  DV_CLASS(TCustomCalcAnchor, void, "CalcDuebel")
  static void DvDescribe(persistence::TClassBuilder<TCustomCalcAnchor>& c);
};

// One service temperature range of a European bonded anchor (°C).
class TTemperatureRange {
 public:
  virtual ~TTemperatureRange() = default;

  double FLongTermTemperature = 0;
  double FShortTermTemperature = 0;

  DV_CLASS(TTemperatureRange, void, "CalcDuebel")
  static void DvDescribe(persistence::TClassBuilder<TTemperatureRange>& c);
};

// Owns its ranges.
class TTemperatureRangeList : public persistence::TObjectList<TTemperatureRange> {
 public:
  // Among the ranges whose long-term temperature is not below aLongTermTemperature and whose
  // short-term temperature is not below aShortTermTemperature (tolerant comparisons), the one with
  // the lowest short-term temperature, the first in list order among equal ones; nullptr when none
  // qualifies or a temperature is NaN. The range stays owned by the list.
  TTemperatureRange* GetByTemperature(double aLongTermTemperature, double aShortTermTemperature) const;

  DV_CLASS(TTemperatureRangeList, persistence::TObjectList<TTemperatureRange>, "CalcDuebel")
  static void DvDescribe(persistence::TClassBuilder<TTemperatureRangeList>& c);
};

// A European anchor. Lengths in mm, areas in mm², forces in kN; partial factors dimensionless.
// Every value is zero, empty or false after construction.
class TCalcAnchorEN : public TCustomCalcAnchor {
 public:
  // Stainless steel: the materials matR, matHCR, matStainlessSteel_F593 and matA2.
  bool ISEdelstahl() const;

  double Fhef = 0;
  double FNrks = 0;
  double FGammaMsN = 0;
  double FGammaMsV = 0;
  double Fcmin_N = 0;
  double Fcmin_V = 0;
  double Fcmin_smin = 0;
  double Fsmin = 0;
  double Fsmin_cmin = 0;
  double FAspmin = 0;
  double FVrks = 0;
  double FDurchmesserAsFloat = 0;
  double FNenndurchmesser = 0;
  catalogue::TMaterialType FMaterial = catalogue::TMaterialType::matOther;
  double FSpannungsquerschnitt = 0;
  double FKerndurchmesser = 0;
  double FBohrernenndurchmesser = 0;
  catalogue::TBohrverfahrenTypeSet FBohrverfahren;
  catalogue::TBohrlochTypeSet FNutzungskategorien;
  catalogue::TFeuerwiderstaende FFeuerklassen;
  catalogue::TErdbebenLeistungskategorieTypeSet FErdbebenkategorien;
  TTemperatureRangeList FTemperaturbereiche;  // owned, created empty
  bool FFuerAbstandsmontage = false;
  bool FFuerAbstandsmontageKlemmung = false;

  DV_CLASS(TCalcAnchorEN, TCustomCalcAnchor, "CalcDuebel")
  static void DvDescribe(persistence::TClassBuilder<TCalcAnchorEN>& c);
};

// A European anchor in concrete: concrete conditions, the k factors and partial factors
// (dimensionless); the pry-out factor as a formula text.
class TCalcAnchorEN_Concrete : public TCalcAnchorEN {
 public:
  catalogue::TBetonTypeSet FBetonzustaende;
  double FFactorConcrete = 0;
  double FFactorDuctility = 0;
  std::string FFactorPryout = "0";
  double FGammaMcN = 0;
  double FGammaMspN = 0;
  double FGammaMcpV = 0;
  double FGammaMpN = 0;
  double FGammaMcV = 0;
  bool FForceFactorDuctility = false;

  DV_CLASS(TCalcAnchorEN_Concrete, TCalcAnchorEN, "CalcDuebel")
  static void DvDescribe(persistence::TClassBuilder<TCalcAnchorEN_Concrete>& c);
};

}  // namespace core
