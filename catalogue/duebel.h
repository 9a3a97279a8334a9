// The three levels of the anchor catalogue: families (TFamilie) hold groups (TGruppe), groups hold
// anchors (TCustomDuebel, abstract, with a European branch TCustomDuebelEU and an ACI 318 branch
// TCustomDuebelAmerica), plus the fire and seismic records of European anchors. Objects are
// created and linked by the mappers and belong to the load that made them (load_generation.h);
// every reference here observes, and the lists here keep no load (a list a query makes from them
// does: extended_list.h). Units: European anchors and their records in mm, mm², kN, N·m and N/mm²
// (as noted at each value); ACI 318 anchors answer in the unit system of their Current record
// (duebel_aci318.h). Nothing here throws except TFamilie::AddProduktpalette for a range added twice.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_property.h"
#include "catalogue/db_object.h"
#include "catalogue/duebel_db_utils.h"
#include "catalogue/duebel_types.h"
#include "catalogue/product_lists.h"
#include "catalogue/produktpalette_map.h"

namespace catalogue {

class TBild;
class TDuebelKopfform;
class TMoertelFamilie;
class TSiebhuelse;
class TDBBaseMaterial;
class IDBBaseMaterialStrengthList;
class IDokumentNummerList;
class TCustomTemperaturbereich;
class TGruppe;
class TFamilie;
template <class Item>
class TDuebelList;

using TDuebelGUID = std::array<std::uint8_t, 16>;

class TCustomDuebel : public TDBObject {
 public:
  TCustomDuebel();
  ~TCustomDuebel() override;

  void Assign(const TDBObject& aSource) override;

  // Virtual accessors answered by the branches: fixture hole diameters (through-set, pre-set) and
  // core diameter, lengths in the anchor's unit (mm European, the Current record's for ACI 318).
  virtual double dfDurchsteck() const = 0;
  virtual double dfVorsteck() const = 0;
  virtual void SetdfDurchsteck(double /*aValue*/) {}
  virtual void SetdfVorsteck(double /*aValue*/) {}
  virtual double Kerndurchmesser() const = 0;
  virtual TVerfahrenSelect Verfahren() const = 0;
  // A new list: the family's accessories, then the anchor's own accessory list.
  virtual std::shared_ptr<IZubehoerArtikelList> ZubehoerArtikel() const;

  void AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel);
  void AddDuebelZubehoerArtikelList(const std::shared_ptr<IZubehoerArtikelList>& aZubehoerArtikelList);
  std::shared_ptr<IZubehoerArtikelList> GetCustomDuebelZubehoerArtikelList() const {
    return FDuebelZubehoerartikel;
  }

  // Pictures of one kind from the first source that has some: the given head form (when the
  // anchor has it), the anchor's first head form, the group, the family; nullptr when none has.
  std::shared_ptr<IBildList> GetFirstBildList(const TDuebelKopfform* aDuebelKopfform,
                                              TBildType aBildType) const;
  TBild* GetFirstBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const;
  // Of GetFirstBildList: the first picture of the anchor's material, else the first picture.
  TBild* GetBild(const TDuebelKopfform* aDuebelKopfform, TBildType aBildType) const;

  // The family is a bonded family. An anchor without group or family is neither adhesive nor
  // mechanical.
  bool IsAdhesiveAnchor() const;
  bool IsMechanicalAnchor() const;
  bool IsEdelstahl() const;
  std::string MaterialToString() const;

  TGruppe* Gruppe() const { return FGruppe; }
  // Moves the anchor from the old group's anchor list to the new one's.
  void SetGruppe(TGruppe* aGruppe);
  TFamilie* Familie() const;
  std::shared_ptr<IProduktpaletteList> Produktpaletten() const;

  CATALOGUE_PROPERTY(std::string, FBezeichnung, Bezeichnung);
  CATALOGUE_PROPERTY(bool, FVisible, Visible, false);
  CATALOGUE_PROPERTY(bool, FSupervisorOnly, SupervisorOnly, false);
  CATALOGUE_PROPERTY(TMaterialType, FMaterial, Material, TMaterialType::matOther);
  CATALOGUE_PROPERTY(TFestigkeitsklasseType, FFestigkeitsklasse, Festigkeitsklasse,
                     TFestigkeitsklasseType::fktNone);
  CATALOGUE_PROPERTY(TMontageArten, FMontageArten, Montagearten);
  CATALOGUE_PROPERTY(std::shared_ptr<IDuebelArtikelList>, FDuebelartikel, DuebelArtikel);
  CATALOGUE_PROPERTY(std::shared_ptr<IDuebelKopfformList>, FDuebelKopfformList, DuebelKopfformen);
  CATALOGUE_PROPERTY(TMoertelFamilie*, FMoertelFamilie, MoertelFamilie, nullptr);
  CATALOGUE_PROPERTY(std::shared_ptr<ISchraubenfamilieList>, FSchraubenFamilieList, SchraubenFamilien);
  CATALOGUE_PROPERTY(std::shared_ptr<TProgramList>, FProgrammeignungen, Programmeignungen);
  CATALOGUE_PROPERTY(TDuebelGUID, FGUID, GUID, {});
  CATALOGUE_PROPERTY(std::shared_ptr<IAnkerstangeList>, FAnkerstangen, Ankerstangen);
  CATALOGUE_PROPERTY(TSiebhuelse*, FSiebhuelse, Siebhuelse, nullptr);
  CATALOGUE_PROPERTY(std::shared_ptr<IBohrverfahren_ReinigungstypList>, FBohrverfahren_Reinigungstyp,
                     Bohrverfahren_Reinigungstyp);
  CATALOGUE_PROPERTY(bool, FIsDemontierbar, IsDemontierbar, false);
  CATALOGUE_PROPERTY(bool, FWassergefuelltesBohrloch, WassergefuelltesBohrloch, false);

 protected:
  std::shared_ptr<IZubehoerArtikelList> FZubehoerartikel;
  std::shared_ptr<IZubehoerArtikelList> FDuebelZubehoerartikel;
  TGruppe* FGruppe = nullptr;
};

class TCustomDuebelEU : public TCustomDuebel {
 public:
  TCustomDuebelEU();
  ~TCustomDuebelEU() override;

  void Assign(const TDBObject& aSource) override;

  double dfDurchsteck() const override { return FdfDurchsteck; }
  double dfVorsteck() const override { return FdfVorsteck; }
  void SetdfDurchsteck(double aValue) override { FdfDurchsteck = aValue; }
  void SetdfVorsteck(double aValue) override { FdfVorsteck = aValue; }
  double Kerndurchmesser() const override { return FKerndurchmesser; }
  void SetKerndurchmesser(double aValue) { FKerndurchmesser = aValue; }
  // A new list: the special accessories, the family's accessories, the anchor's own list.
  std::shared_ptr<IZubehoerArtikelList> ZubehoerArtikel() const override;

  // Characteristic steel strengths (N/mm²) of the strength class; 0 for unlisted classes.
  virtual double fuk() const;
  virtual double fyk() const;
  // Where the anchor is held in bending, as a fraction of its diameter (dimensionless).
  virtual double Einspannstelle() const { return 0.5; }
  virtual void SetEinspannstelle(double /*aValue*/) {}
  virtual std::string GetVerfahrenAsString() const = 0;
  virtual bool IsSandwich() const { return false; }
  virtual bool GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType /*aErdbebentyp*/) const {
    return false;
  }
  virtual TBohrverfahrenTypeSet GetSeismicBohrverfahren() const { return {}; }
  // aKurzzeit in °C.
  virtual TCustomTemperaturbereich* GetTemperaturbereich(double /*aKurzzeit*/) const { return nullptr; }
  // "[mortar family + ]<name or group name> <Durchmesser>[ + sleeve]".
  virtual std::string GetName(const std::string& aName) const;

  // The number of Durchmesser ("M12" → 12), mm.
  double DurchmesserAsFloat() const;
  std::string FestigkeitsklasseToString() const;
  // "[mortar family + ]<name or family name>[ + sleeve]".
  std::string GetShortName(const std::string& aName) const;
  // Base material questions; false for an anchor without base material.
  bool IsBeton() const;
  bool IsBetonGerissen() const;
  bool IsBetonUngerissen() const;
  // The group's IsVerbund; false without a group.
  bool IsVerbund() const;

  std::vector<TCustomDuebelEU*>& PartnerDuebelVerankerungstiefe() { return FPartnerDuebelVerankerungstiefe; }
  const std::vector<TCustomDuebelEU*>& PartnerDuebelVerankerungstiefe() const {
    return FPartnerDuebelVerankerungstiefe;
  }
  const std::shared_ptr<IDBBaseMaterialStrengthList>& BaseMaterialStrengths() const {
    return FBaseMaterialStrengths;
  }

  // Torques TInst, Tmax in N·m; the stressed cross-section in mm²; drill bit diameter, depths hef,
  // le, hnom and minimum fixture holes in mm.
  CATALOGUE_PROPERTY(std::string, FDurchmesser, Durchmesser);
  CATALOGUE_PROPERTY(double, FTInst, TInst, 0.0);
  CATALOGUE_PROPERTY(double, FTmax, Tmax, 0.0);
  CATALOGUE_PROPERTY(double, FSpannungsquerschnitt, Spannungsquerschnitt, 0.0);
  CATALOGUE_PROPERTY(bool, FIsMehrfachbefestigung, IsMehrfachbefestigung, false);
  CATALOGUE_PROPERTY(bool, FGeeignetFuerAbstandsMontage, GeeignetFuerAbstandsMontage, false);
  CATALOGUE_PROPERTY(bool, FIsKlemmung, IsKlemmung, false);
  CATALOGUE_PROPERTY(double, FBohrernenndurchmesser, Bohrernenndurchmesser, 0.0);
  CATALOGUE_PROPERTY(double, Fhef, hef, 0.0);
  CATALOGUE_PROPERTY(double, Fle, le, 0.0);
  CATALOGUE_PROPERTY(double, FdfVorsteck_min, dfVorsteck_min, 0.0);
  CATALOGUE_PROPERTY(double, FdfDurchsteck_min, dfDurchsteck_min, 0.0);
  CATALOGUE_PROPERTY(double, Fhnom, hnom, 0.0);
  CATALOGUE_PROPERTY(TBohrverfahrenTypeSet, FBohrverfahrenTypeSet, BohrverfahrenTypeSet);
  CATALOGUE_PROPERTY(TDBBaseMaterial*, FBaseMaterial, BaseMaterial, nullptr);
  CATALOGUE_PROPERTY(TFeuerwiderstaende, FFeuerwiderstaende, Feuerwiderstaende);
  CATALOGUE_PROPERTY(bool, FGeeignetFuerSeismic, GeeignetFuerSeismic, false);
  CATALOGUE_PROPERTY(TCustomDuebelEU*, FPartnerDuebel, PartnerDuebel, nullptr);
  CATALOGUE_PROPERTY(TReinigungsType, FReinigungsTyp, ReinigungsTyp, TReinigungsType::rtStandard);
  CATALOGUE_PROPERTY(std::shared_ptr<IZubehoerArtikelList>, FSpezialZubehoerartikel, SpezialZubehoerartikel);
  // Not read from the database and not used by the catalogue: only Assign copies it (no unit yet).
  CATALOGUE_PROPERTY(double, FApr_req, Apr_req, 0.0);
  CATALOGUE_PROPERTY(bool, FGeeignetFuerDynamic, GeeignetFuerDynamic, false);
  CATALOGUE_PROPERTY(TNutzungsdauer, FNutzungsdauer, Nutzungsdauer, TNutzungsdauer::nd50Jahre);

 protected:
  double FKerndurchmesser = 0.0;
  double FdfVorsteck = 0.0;
  double FdfDurchsteck = 0.0;
  std::shared_ptr<IDBBaseMaterialStrengthList> FBaseMaterialStrengths;
  std::vector<TCustomDuebelEU*> FPartnerDuebelVerankerungstiefe;
};

class TCustomDuebelAmerica : public TCustomDuebel {
 public:
  TCustomDuebelAmerica() = default;

  void Assign(const TDBObject& aSource) override;

  TUnitSystem UnitSystem() const { return fUnitSystem; }
  virtual void SetUnitSystem(TUnitSystem aValue) { fUnitSystem = aValue; }
  bool IsPostInstalledAnchor() const;

  CATALOGUE_PROPERTY(TACI_SeismicCategories, fAllowedSeismicCategories, AllowedSeismicCategories);
  CATALOGUE_PROPERTY(TAnchorDiameterType, fDiameterType, DiameterType, TAnchorDiameterType::adFractional);
  CATALOGUE_PROPERTY(TSteelDuctility, fSteelDuctility, SteelDuctility, TSteelDuctility::sdDuctile);
  CATALOGUE_PROPERTY(std::string, fHint, Hint);
  CATALOGUE_PROPERTY(TACI_AnchorCategory, fAnchorCategory, AnchorCategory,
                     TACI_AnchorCategory::acPostInstalled_Cat1);
  CATALOGUE_PROPERTY(bool, fAllowedInCrackedConcrete, AllowedInCrackedConcrete, false);
  CATALOGUE_PROPERTY(bool, fAllowedInUncrackedConcrete, AllowedInUncrackedConcrete, false);
  CATALOGUE_PROPERTY(std::string, fDrillBitName, DrillBitName);
  CATALOGUE_PROPERTY(bool, fAllowedInSandLightweightConcrete, AllowedInSandLightweightConcrete, false);
  CATALOGUE_PROPERTY(double, flambda_concrete, Lambda_Concrete,
                     0.0);  // lightweight concrete λ (dimensionless)
  CATALOGUE_PROPERTY(TBohrverfahrenTypeSet, FBohrverfahrenTypeSet, BohrverfahrenTypeSet);

 protected:
  TUnitSystem fUnitSystem = TUnitSystem::usImperial;
};

class TFamilie : public TDBObject {
 public:
  TFamilie();
  ~TFamilie() override;

  const std::string& Name() const { return FName; }
  // Also sets NameTranslated.
  void SetName(const std::string& aName);
  CATALOGUE_PROPERTY(std::string, FNameTranslated, NameTranslated);
  CATALOGUE_PROPERTY(bool, FIsInnengewinde, IsInnengewinde, false);
  CATALOGUE_PROPERTY(bool, FIsVerbund, IsVerbund, false);
  CATALOGUE_PROPERTY(std::shared_ptr<IZubehoerArtikelList>, FZubehoerartikel, Zubehoerartikel);
  CATALOGUE_PROPERTY(TKrafteinleitungType, FKrafteinleitung, Krafteinleitung, TKrafteinleitungType::None);
  CATALOGUE_PROPERTY(std::string, FDisplayName, DisplayName);

  const std::shared_ptr<IGruppeList>& Gruppen() const { return FGruppen; }
  const std::shared_ptr<IBildList>& Bilder() const { return FBilder; }
  // The first picture of kind btDuebel, nullptr when none.
  TBild* Bild() const;
  void AddBild(TBild* aBild);
  void RemoveBild(TBild* aBild);
  void AddZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel);
  void RemoveZubehoerArtikel(TZubehoerArtikel* aZubehoerArtikel);
  void AddGruppe(TGruppe* aGruppe);
  void RemoveGruppe(TGruppe* aGruppe);

  const std::shared_ptr<IProduktpaletteList>& Produktpaletten() const { return FProduktpaletten; }
  // A range added twice raises ECatalogueError ("Duplicates not allowed") and changes nothing.
  void AddProduktpalette(TProduktpalette* aProduktpalette, std::int32_t aSortOrder,
                         bool aUseForAutoCalculation);
  void RemoveProduktpalette(TProduktpalette* aProduktpalette);
  void ClearProduktpaletten();
  bool GetUseForAutoCalculation(const TProduktpalette* aProduktpalette) const;
  // Sort position per range.
  const TProduktpaletteMap<std::int32_t>& Sortorder() const { return FSortOrder; }

 protected:
  std::string FName;
  std::shared_ptr<IGruppeList> FGruppen;
  std::shared_ptr<IBildList> FBilder;
  std::shared_ptr<IProduktpaletteList> FProduktpaletten;
  TProduktpaletteMap<bool> FAutoCalculationDictionary;
  TProduktpaletteMap<std::int32_t> FSortOrder;
};

class TGruppe : public TDBObject {
 public:
  TGruppe();
  ~TGruppe() override;

  const std::string& Name() const { return FName; }
  // Also sets NameTranslated.
  void SetName(const std::string& aName);
  CATALOGUE_PROPERTY(std::string, FNameTranslated, NameTranslated);
  CATALOGUE_PROPERTY(std::string, FDisplayName, DisplayName);
  CATALOGUE_PROPERTY(std::shared_ptr<IDokumentNummerList>, FDokumente, Dokumente);
  CATALOGUE_PROPERTY(bool, FIsSupervisor, IsSupervisor, false);

  TFamilie* Familie() const { return FFamilie; }
  // Moves the group from the old family's Gruppen to the new one's.
  void SetFamilie(TFamilie* aFamilie);
  const std::shared_ptr<IBildList>& Bilder() const { return FBilder; }
  TBild* Bild() const;
  void AddBild(TBild* aBild);
  void RemoveBild(TBild* aBild);
  void AddDuebel(TCustomDuebel* aDuebel);
  void RemoveDuebel(TCustomDuebel* aDuebel);
  const std::shared_ptr<TDuebelList<TCustomDuebel>>& DuebelList() const { return FDuebelList; }

  // New lists: the head forms and screw families of the group's anchors, each once.
  std::shared_ptr<IDuebelKopfformList> DuebelKopfformen() const;
  std::shared_ptr<ISchraubenfamilieList> SchraubenFamilien() const;
  // The family's ranges (nullptr without family) and bonded flag (false without family).
  std::shared_ptr<IProduktpaletteList> Produktpaletten() const;
  bool IsVerbund() const;

 protected:
  std::string FName;
  TFamilie* FFamilie = nullptr;
  std::shared_ptr<IBildList> FBilder;
  std::shared_ptr<TDuebelList<TCustomDuebel>> FDuebelList;
};

// Fire resistance data of a European anchor for 30 to 120 minutes: resistances N, V in kN, moments
// M in N·m, spacings and edge distances in mm, k8_fi dimensionless.
class TBrandbeanspruchungEC : public TDBObject {
 public:
  TBrandbeanspruchungEC() = default;
  void Assign(const TDBObject& aSource) override;

  double Nrksfi30 = 0, Nrksfi60 = 0, Nrksfi90 = 0, Nrksfi120 = 0;
  double Nrkpfi30 = 0, Nrkpfi60 = 0, Nrkpfi90 = 0, Nrkpfi120 = 0;
  double Nrkcfi30 = 0, Nrkcfi60 = 0, Nrkcfi90 = 0, Nrkcfi120 = 0;
  double Vrksfi30 = 0, Vrksfi60 = 0, Vrksfi90 = 0, Vrksfi120 = 0;
  double Mrks0fi30 = 0, Mrks0fi60 = 0, Mrks0fi90 = 0, Mrks0fi120 = 0;
  double scrnfi = 0, ccrnfi = 0;
  std::int32_t cminfi = 0;
  double sminfi = 0;
  double k8_fi = 0;
};

// Seismic data of a European anchor in concrete: N_Rk,s,0,seis in kN; the α_gap and α_seis
// reduction factors are dimensionless.
class TSeismicBetonEC : public TDBObject {
 public:
  TSeismicBetonEC() = default;
  void Assign(const TDBObject& aSource) override;

  bool GeeignetFuerSeismicC1 = false, GeeignetFuerSeismicC2 = false;
  double NRks0Seis_C1 = 0, NRks0Seis_C2 = 0;
  double AlphaGap_Ns_Lochspiel = 0, AlphaGap_Ns_KeinLochspiel = 0;
  double AlphaGap_Np_Lochspiel = 0, AlphaGap_Np_KeinLochspiel = 0;
  double AlphaGap_Nc_Lochspiel = 0, AlphaGap_Nc_KeinLochspiel = 0;
  double AlphaGap_Nsp_Lochspiel = 0, AlphaGap_Nsp_KeinLochspiel = 0;
  double AlphaGap_Vs_Lochspiel = 0, AlphaGap_Vs_KeinLochspiel = 0;
  double AlphaGap_Vc_Lochspiel = 0, AlphaGap_Vc_KeinLochspiel = 0;
  double AlphaGap_Vcp_Lochspiel = 0, AlphaGap_Vcp_KeinLochspiel = 0;
  double AlphaSeis_Ns_Einzel = 0, AlphaSeis_Ns_Gruppe = 0;
  double AlphaSeis_Np_Einzel = 0, AlphaSeis_Np_Gruppe = 0;
  double AlphaSeis_Nc_Einzel = 0, AlphaSeis_Nc_Gruppe = 0;
  double AlphaSeis_Nsp_Einzel = 0, AlphaSeis_Nsp_Gruppe = 0;
  double AlphaSeis_Vs_Einzel = 0, AlphaSeis_Vs_Gruppe = 0;
  double AlphaSeis_Vc_Einzel = 0, AlphaSeis_Vc_Gruppe = 0;
  double AlphaSeis_Vcp_Einzel = 0, AlphaSeis_Vcp_Gruppe = 0;
  TBohrverfahrenTypeSet Bohrverfahren;
};

}  // namespace catalogue
