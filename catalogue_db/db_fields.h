// The field-name classes of the anchor database: table names, identity columns and column lists as
// program constants for the mappers. They are never instantiated; a "class reference" is the
// TDBFieldsClass record made by DBFieldsClassOf<Fields>(). GetTableName is empty for a class that
// names no table itself; GetIDFieldName is "ID" unless the class says otherwise; GetFieldNames of a
// class without its own list raises ECatalogueError("Abstract error").
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "catalogue/catalogue_error.h"

namespace catalogue {

struct TDBFields {
  static std::string GetTableName() { return {}; }
  static std::string GetIDFieldName() { return "ID"; }
  static std::vector<std::string> GetFieldNames() { throw ECatalogueError("Abstract error"); }

 protected:
  // A new array with the same names in the same order; the caller may change it.
  static std::vector<std::string> DoGetFieldNames(std::initializer_list<const char*> aPersitentFieldNames) {
    return std::vector<std::string>(aPersitentFieldNames.begin(), aPersitentFieldNames.end());
  }
};

// A class reference to a field-name class: its three class operations.
struct TDBFieldsClass {
  std::string (*GetTableName)();
  std::string (*GetIDFieldName)();
  std::vector<std::string> (*GetFieldNames)();
};
template <class Fields>
constexpr TDBFieldsClass DBFieldsClassOf() {
  return {&Fields::GetTableName, &Fields::GetIDFieldName, &Fields::GetFieldNames};
}

// Description of an enumeration table (identity, value and name columns).
struct TEnumDBFields : TDBFields {
  static void Init() {}
  static std::string TableName() { return "ACISeismicCategory"; }
  static std::string IDFieldName() { return "ACISeismicCategoryID"; }
  static std::string ValueFieldName() { return "ACISeismicCategoryValue"; }
  static std::string NameFieldName() { return "ACISeismicCategoryName"; }
};

// Description of the join table that assigns seismic design categories to anchors.
struct TJoinTableDBFields : TDBFields {
  static void Init() {}
  static std::string TableName() { return "DuebelACI318_ACISeismicCategory"; }
  static std::string IDFieldName() { return "ID"; }
  static std::string AnchorFieldName() { return "Duebel_ID"; }
  static std::string KeyFieldName() {
    return "DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID";
  }
  static std::vector<std::string> FieldNames() { return {AnchorFieldName(), KeyFieldName()}; }
};

// The same description for the second join table (not read by any mapper).
struct TA23_3_14JoinTableDBFields : TDBFields {
  static void Init() {}
  static std::string TableName() { return "DuebelA23_3_14_ACISeismicCategory"; }
  static std::string IDFieldName() { return "ID"; }
  static std::string AnchorFieldName() { return "Duebel_ID"; }
  static std::string KeyFieldName() {
    return "DuebelA23_3_14_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID";
  }
  static std::vector<std::string> FieldNames() { return {AnchorFieldName(), KeyFieldName()}; }
};

struct TCustomTemperaturbereichDBFields : TDBFields {};
using TCustomTemperaturbereichDBFieldsClass = TDBFieldsClass;

struct TDuebelACI318_AciSeismicCategoryDBFields : TJoinTableDBFields {
  static std::string GetIDFieldName() { return IDFieldName(); }
  static std::vector<std::string> GetFieldNames() { return FieldNames(); }
};

struct TDuebelA23_3_14_ACISeismicCategoryDBFields : TA23_3_14JoinTableDBFields {
  static std::string GetIDFieldName() { return IDFieldName(); }
  static std::vector<std::string> GetFieldNames() { return FieldNames(); }
};

struct TLandDBFields : TDBFields {
  static std::string GetTableName() { return "Land"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Name", "Name2", "ISONumber", "ISO2Code", "ISO3Code", "Flagge16", "Flagge32"});
  }
};

struct TSprachFamilieDBFields : TDBFields {
  static std::string GetTableName() { return "Sprachfamilie"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"ISO2Code", "ISO3Code", "Name"});
  }
};

struct TLand_SprachfamilieDBFields : TDBFields {
  static std::string GetTableName() { return "Land_Sprachfamilie"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames(
        {"lcid", "Sprachfamilie_ID", "Land_ID", "Name", "Name2", "ANSICodepage", "OEMCodepage"});
  }
};

struct TEinheitDBFields : TDBFields {
  static std::string GetTableName() { return "Einheit"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Value", "Name"}); }
};

struct TProgrammDBFields : TDBFields {
  static std::string GetTableName() { return "Programm"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Name", "Standard_Produktpalette_ID"});
  }
};

struct TProduktpaletteDBFields : TDBFields {
  static std::string GetTableName() { return "Produktpalette"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Name", "ResID"}); }
};

struct TProgramm_ProduktpaletteDBFields : TDBFields {
  static std::string GetTableName() { return "Programm_Produktpalette"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Programm_ID", "Produktpalette_ID"});
  }
};

struct TDuebel_ProgrammDBFields : TDBFields {
  static std::string GetTableName() { return "Duebel_Programm"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Duebel_ID", "Programm_ID"}); }
};

struct TBildDBFields : TDBFields {
  static std::string GetTableName() { return "Bild"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Name", "Data", "Data_Klein", "BildTyp_ID", "Material_ID"});
  }
};

struct TProfilDBFields : TDBFields {
  static std::string GetTableName() { return "Profil"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames(
        {"ID", "Profiltyp_ID", "Name", "Hoehe", "Breite", "Dicke", "A", "Wy", "Wz", "Iy", "Iz"});
  }
};

struct TDokumentNummerDBFields : TDBFields {
  static std::string GetTableName() { return "DokumentNummer"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Name", "Typ_ID", "Standard_Land_Sprachfamilie_ID", "GueltigBis", "GueltigVon",
                            "MoertelFamilie_ID"});
  }
};

struct TDokumentDateiDBFields : TDBFields {
  static std::string GetTableName() { return "Dokument"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Name", "Pfad", "DokumentNummer_ID", "Land_Sprachfamilie_ID", "Version"});
  }
};

struct TFamilieDBFields : TDBFields {
  static std::string GetTableName() { return "Familie"; }
};

struct TGruppeDBFields : TDBFields {
  static std::string GetTableName() { return "Gruppe"; }
};

struct TMoertelFamilieDBFields : TDBFields {
  static std::string GetTableName() { return "MoertelFamilie"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"ID", "Name", "Bild_ID", "IsSupervisor", "DisplayName", "FireDBName"});
  }
};

struct TSchraubenFamilieDBFields : TDBFields {
  static std::string GetTableName() { return "SchraubenFamilie"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"StandardBezeichnung", "Bild", "Norm"});
  }
};

struct TDuebelKopfformDBFields : TDBFields {
  static std::string GetTableName() { return "DuebelKopfform"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"StandardBezeichnung", "Bild", "Bild2", "DuebelKopfform-IsUnterlegscheibeErlaubt",
                            "WasherUsageType_ID", "DuebelKopfformTyp_ID", "IsStandard"});
  }
};

struct TArtikelDBFields : TDBFields {
  static std::string GetTableName() { return "Artikel"; }
  static std::string GetIDFieldName() { return "ArtikelID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"ArtikelTyp_ID", "Artikelnummer", "Name", "VE", "ResID", "Gewicht", "ResName"});
  }
};

struct TDuebelArtikelDBFields : TDBFields {
  static std::string GetTableName() { return "DuebelArtikel"; }
  static std::string GetIDFieldName() { return "DuebelArtikelID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Artikel_ID", "tfix", "l", "MSU", "DuebelKopfform_ID", "AnforderungErfuelltAb",
                            "dh", "DurchmesserUScheibe", "HoeheUScheibe", "l_th", "l_sdmin"});
  }
};

struct TZubehoerArtikelDBFields : TDBFields {
  static std::string GetTableName() { return "ZubehoerArtikel"; }
  static std::string GetIDFieldName() { return "ZubehoerArtikelID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Artikel_ID", "Zubehoertyp_ID", "DurchmesserMin", "DurchmesserMax",
                            "DurchmesserPrefix", "Bild_ID", "ScheibenDicke"});
  }
};

struct TSchraubenArtikelDBFields : TDBFields {
  static std::string GetTableName() { return "SchraubenArtikel"; }
  static std::string GetIDFieldName() { return "SchraubenArtikelID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Artikel_ID", "Durchmesser", "DurchmesserPrefix", "Material_ID",
                            "Schraubenfamilie_ID", "tfix", "Tinst"});
  }
};

struct TMoertelArtikelDBFields : TDBFields {
  static std::string GetTableName() { return "MoertelArtikel"; }
  static std::string GetIDFieldName() { return "MoertelArtikelID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Artikel_ID", "Durchmesser", "DurchmesserPrefix", "Moertelfamilie_ID",
                            "MoertelArtikelTyp_ID", "Volumen", "hef"});
  }
};

struct TAnschlussgewindeDurchmesserDBFields : TDBFields {
  static std::string GetTableName() { return "AnschlussgewindeDurchmesser"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"ID", "DuebelArtikelID", "Durchmesser"});
  }
};

struct TAnkerstangeDBFields : TDBFields {
  static std::string GetTableName() { return "Ankerstange"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Bezeichnung", "DuebelGruppe_ID", "Material_ID", "Festigkeitsklasse_ID"});
  }
};

struct TAnkerstangeDurchmesserDBFields : TDBFields {
  static std::string GetTableName() { return "AnkerstangeDurchmesser"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Ankerstange_ID", "Durchmesser", "Kerndurchmesser", "Spannungsquerschnitt",
                            "NRk_s", "VRk_s", "MRk_s", "Flankendurchmesser", "d_nom"});
  }
};

struct TMaterialDBFields : TDBFields {
  static std::string GetTableName() { return "Material"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Value", "Name"}); }
};

struct TFestigkeitsklasseDBFields : TDBFields {
  static std::string GetTableName() { return "Festigkeitsklasse"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Value", "Name"}); }
};

struct TKrafteinleitungDBFields : TDBFields {
  static std::string GetTableName() { return "Krafteinleitung"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Value", "Name"}); }
};

struct TVerankerungsgrundMaterialDBFields : TDBFields {
  static std::string GetTableName() { return "VerankerungsgrundMaterial"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Value", "Name"}); }
};

struct TVerankerungsgrundTypDBFields : TDBFields {
  static std::string GetTableName() { return "VerankerungsgrundTyp"; }
  static std::vector<std::string> GetFieldNames() { return DoGetFieldNames({"Value", "Name"}); }
};

struct TMaterialTypeDBFields : TDBFields {
  static std::string GetTableName() { return "MaterialType"; }
  static std::string GetIDFieldName() { return "MaterialTypeID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"MaterialTypeValue", "MaterialTypeName"});
  }
};

struct TStrengthClassDBFields : TDBFields {
  static std::string GetTableName() { return "StrengthClass"; }
  static std::string GetIDFieldName() { return "StrengthClassID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"StrengthClassValue", "StrengthClassName"});
  }
};

struct TBaseMaterialDBFields : TDBFields {
  static std::string GetTableName() { return "BaseMaterial"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Name", "ResID", "Standard", "MaterialType_ID", "BrickLength", "BrickWidth",
                            "BrickHeight", "IsBrickSizeMinimum", "IsStrengthAndDensityMinimum",
                            "IsOnlyStretcherBond", "VerankerungsgrundMaterial_ID", "VerankerungsgrundTyp_ID",
                            "StandardStossfugenBreite"});
  }
};

struct TBaseMaterial_PictureDBFields : TDBFields {
  static std::string GetTableName() { return "BaseMaterial_Picture"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"BaseMaterial_ID", "Picture_ID"});
  }
};

struct TBaseMaterial_StrengthDBFields : TDBFields {
  static std::string GetTableName() { return "BaseMaterial_Strength"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"BaseMaterial_ID", "StrengthClass_ID", "Density"});
  }
};

struct TBohrverfahrenReinigungstypDBFields : TDBFields {
  static std::string GetTableName() { return "Duebel_Bohrverfahren_Reinigung"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"ID", "Duebel_Bohrverfahren_ID", "Reinigungstyp_ID", "Gamma_instN", "Gamma_Mc",
                            "Gamma_Mp", "Gamma_Msp", "Gamma_instNWaterfilled", "Gamma_McWaterfilled",
                            "Gamma_MpWaterfilled", "Gamma_MspWaterfilled"});
  }
};

struct TAciSeismicCategoryDBFields : TEnumDBFields {
  static std::string GetTableName() { return "ACISeismicCategory"; }
};

struct TCustomDuebelExDBFields : TDBFields {
  static std::string GetTableName() { return "DuebelEx"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"ID", "Duebel_ID", "Nrks", "Vrks", "Mrks0", "smin", "cmin", "GammaMs", "GammaMp",
                            "GammaMc", "GammaMsq", "GammaMsqm", "AbminderungStahlversagenQuer",
                            "ErhoehtesDfZulaessig"});
  }
};

struct TCustomDuebelSimpleConcreteEC_DBFields : TDBFields {
  static std::string GetTableName() { return "DuebelSimpleConcreteEC"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames(
        {"Duebel_ID", "Mrks0", "GammaMsqm", "scrn", "ccrn", "smin", "cmin", "sminRand", "cminRand"});
  }
};

struct TBrandbeanspruchungDBFields : TDBFields {
  static std::string GetTableName() { return "Brandbeanspruchung"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Duebel_ID", "Nrksfi30",  "Nrksfi60",   "Nrksfi90", "Nrksfi120", "Nrkpfi30",
                            "Nrkpfi60",  "Nrkpfi90",  "Nrkpfi120",  "Nrkcfi30", "Nrkcfi60",  "Nrkcfi90",
                            "Nrkcfi120", "Vrksfi30",  "Vrksfi60",   "Vrksfi90", "Vrksfi120", "Mrks0fi30",
                            "Mrks0fi60", "Mrks0fi90", "Mrks0fi120", "scrnfi",   "ccrnfi",    "cminfi",
                            "sminfi",    "K8_fi"});
  }
};

struct TSeismikTR029DBFields : TDBFields {
  static std::string GetTableName() { return "SeismikTR029"; }
  static std::string GetIDFieldName() { return "SeismikTR029ID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Duebel_ID", "AlphaSeis_Kombiniert_1", "AlphaSeis_Kombiniert_n",
                            "AlphaGap_Kombiniert_Lochspiel", "AlphaGap_Kombiniert_KeinLochspiel",
                            "UseAlphaFactors", "AlphaNs_Seis_C1", "AlphaNs_Seis_C2", "AlphaNp_Seis_C1",
                            "AlphaNp_Seis_C2", "AlphaVs_Seis_C1", "AlphaVs_Seis_C2"});
  }
};

struct TTemperaturbereichTR029DBFields : TCustomTemperaturbereichDBFields {
  static std::string GetTableName() { return "TemperaturbereichTR029"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Duebel_ID", "KurzzeitTemperatur", "LangzeitTemperatur", "TauRk_Trocken",
                            "TauRk_Wassergefuellt", "TauRk_UnterWasser", "Delta_N_0", "Delta_N_unendlich",
                            "Delta_V_0", "Delta_V_unendlich"});
  }
};

struct TTemperaturbereichSeismikTR029DBFields : TCustomTemperaturbereichDBFields {
  static std::string GetTableName() { return "TemperaturbereichSeismikTR029"; }
  static std::string GetIDFieldName() { return "TemperaturbereichSeismikTR029ID"; }
  static std::vector<std::string> GetFieldNames() {
    return DoGetFieldNames({"Duebel_ID", "IsSeismicCx", "KurzzeitTemperatur", "LangzeitTemperatur",
                            "TauRk_Trocken", "TauRk_Wassergefuellt", "Delta_N_seis", "Delta_V_seis",
                            "Delta_N_seis_ULS", "Delta_V_seis_ULS"});
  }
};

}  // namespace catalogue
