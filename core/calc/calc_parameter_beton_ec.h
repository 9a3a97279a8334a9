// The European concrete parameters (seismic, fire and fatigue loading, installation, reinforcement and
// concrete data). They are built only on the European path, which no library calculates, but they
// keep their document form. Lengths in mm, stresses and moduli in N/mm².
#pragma once

#include "catalogue/duebel_types.h"
#include "core/calc/calc_parameter.h"

namespace core {

class TCalcParameterSeismic {
 public:
  virtual ~TCalcParameterSeismic() = default;

  catalogue::TErdbebenLeistungskategorieType FLeistungskategorie =
      catalogue::TErdbebenLeistungskategorieType::elktC1;
  double FDLSZugkraft = 0;   // seismic displacement limit in tension
  double FDLSQuerkraft = 0;  // seismic displacement limit in shear
  catalogue::TErdbebenVerfahrenType FErdbebenVerfahren = catalogue::TErdbebenVerfahrenType::evtETA;
  bool FIsSeismic = false;
  bool FLastanteilKleiner20Prozent = false;
  bool FIsVerschiebungBenutzerdefiniert = false;
  catalogue::TErdbebenLastermittlungsArtType FLastermittlungsart =
      catalogue::TErdbebenLastermittlungsArtType::elatA1;

  DV_CLASS(TCalcParameterSeismic, void, "CalcParameterBetonEC")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterSeismic>& c);
};

class TCalcParameterFire {
 public:
  virtual ~TCalcParameterFire() = default;

  catalogue::TFeuerwiderstandsklasseType FFeuerwiderstandsklasse =
      catalogue::TFeuerwiderstandsklasseType::fwtR30;
  bool FIsFire = false;
  catalogue::TFeuerArtType FFeuerart = catalogue::TFeuerArtType::fatEinseitig;

  DV_CLASS(TCalcParameterFire, void, "CalcParameterBetonEC")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterFire>& c);
};

class TCalcParameterFatique {
 public:
  virtual ~TCalcParameterFatique() = default;

  catalogue::TDynamicType FDynamicType = catalogue::TDynamicType::dtschwellend;
  bool FIsFatique = false;

  DV_CLASS(TCalcParameterFatique, void, "CalcParameterBetonEC")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterFatique>& c);
};

class TCalcParameterBelastung : public TCustomCalcParameterBelastung {
 public:
  TCalcParameterSeismic FSeismic;
  TCalcParameterFire FFire;
  TCalcParameterFatique FFatique;

  DV_CLASS(TCalcParameterBelastung, TCustomCalcParameterBelastung, "CalcParameterBetonEC")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterBelastung>& c);
};

class TCalcParameterConcrete {
 public:
  virtual ~TCalcParameterConcrete() = default;

  double FEs = 0;
  double FEcm = 0;
  catalogue::TBetonType FTyp = catalogue::TBetonType::btGerissen;
  catalogue::TMemberStrengthClassType FFestigkeitsklasse = catalogue::TMemberStrengthClassType::msc_Custom;
  catalogue::TWuerfelZylinderType FWuerfelZylinderGroesse = catalogue::TWuerfelZylinderType::wzt200_200_200;
  double FFck = 0;
  double FFck_cube = 0;

  // Design compressive strength in MPa of the classes B15 to B60; 0 for every other class.
  double Rbn() const;

  DV_CLASS(TCalcParameterConcrete, void, "CalcParameterBetonEC")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterConcrete>& c);
};

class TCalcParameterBetonEC : public TCustomCalcParameter {
 public:
  TCalcParameterBelastung FBelastung;
  TCalcParameterInstallationsbedingung FInst;
  TCalcParameterReinforcement FReinforcement;
  TCalcParameterConcrete FConcrete;

  DV_CLASS(TCalcParameterBetonEC, TCustomCalcParameter, "CalcParameterBetonEC")
  static void DvDescribe(persistence::TClassBuilder<TCalcParameterBetonEC>& c);
};

}  // namespace core
