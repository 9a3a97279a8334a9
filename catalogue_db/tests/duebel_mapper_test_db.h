// Test helper for the anchor mappers: master data answered by hand (groups, families, accessories)
// and small anchor databases made from the catalogue schema and enumeration tables plus rows that
// the tests choose. The numbers of the ACI 318 rows are hand calculations given beside them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/artikel.h"
#include "catalogue/base_material.h"
#include "catalogue/bohrverfahren_reinigungstyp.h"
#include "catalogue/duebel.h"
#include "catalogue/load_generation.h"
#include "catalogue_db/duebel_mapper.h"
#include "catalogue_db/tests/catalogue_test_db.h"
#include "test_support/temp_dir.h"

namespace duebel_mapper_test {

using namespace catalogue;

// Master data of the tests: groups of one bonded (family 1) and one mechanical family (family 2).
class TFakeBaseLookup : public IDuebelBaseLookup {
 public:
  TFakeBaseLookup() : FGeneration(std::make_shared<TLoadGeneration>()) {
    FVerbund = FGeneration->Make<TFamilie>();
    FVerbund->SetID(1);
    FVerbund->SetIsVerbund(true);
    FMechanisch = FGeneration->Make<TFamilie>();
    FMechanisch->SetID(2);
  }

  TGruppe* AddGruppe(std::int32_t aID, bool aVerbund) {
    TGruppe* gruppe = FGeneration->Make<TGruppe>();
    gruppe->SetID(aID);
    gruppe->SetName("Group " + std::to_string(aID));
    gruppe->SetFamilie(aVerbund ? FVerbund : FMechanisch);
    Gruppen[aID] = gruppe;
    return gruppe;
  }
  TDBBaseMaterial* AddBaseMaterial(std::int32_t aID, TMemberMaterialType aType) {
    TDBBaseMaterial* material = FGeneration->Make<TDBBaseMaterial>();
    material->SetID(aID);
    material->SetMaterialType(aType);
    BaseMaterials[aID] = material;
    return material;
  }
  TZubehoerArtikel* AddZubehoer(std::int32_t aArtikelID) {
    TZubehoerArtikel* artikel = FGeneration->Make<TZubehoerArtikel>();
    artikel->SetID(aArtikelID);
    Zubehoer[aArtikelID] = artikel;
    return artikel;
  }

  std::vector<std::string> Programmeignungen() const override { return Names; }
  TGruppe* GetGruppeByID(std::int32_t aID) const override { return Find(Gruppen, aID); }
  TMoertelFamilie* GetMoertelfamilieByID(std::int32_t) const override { return nullptr; }
  TDBBaseMaterial* GetBaseMaterialByID(std::int32_t aID) const override { return Find(BaseMaterials, aID); }
  std::shared_ptr<IDuebelArtikelList> GetDuebelartikelByDuebelID(std::int32_t) const override {
    return nullptr;
  }
  std::shared_ptr<IZubehoerArtikelList> GetSpezialZubehoerArtikelByDuebelID(std::int32_t) const override {
    return nullptr;
  }
  std::shared_ptr<IDuebelKopfformList> GetDuebelKopfformByDuebelID(std::int32_t) const override {
    return nullptr;
  }
  std::shared_ptr<ISchraubenfamilieList> GetSchraubenFamilienByDuebelID(std::int32_t) const override {
    return nullptr;
  }
  IProgrammList GetProgrammeByDuebelID(std::int32_t) const override {
    return std::make_shared<TProgramList>(TProgramList{"Fenwa Dovetta"});
  }
  std::shared_ptr<IAnkerstangeList> GetAnkerstangenByDuebelID(std::int32_t) const override { return nullptr; }
  std::shared_ptr<IBohrverfahren_ReinigungstypList> GetBohrverfahren_ReinigungstypByDuebelID(
      std::int32_t aDuebelID) const override {
    const auto found = Reinigung.find(aDuebelID);
    return found == Reinigung.end() ? nullptr : found->second;
  }
  // Gives the anchor one drilling-and-cleaning combination.
  void AddReinigung(std::int32_t aDuebelID) {
    auto list = std::make_shared<TBohrverfahren_ReinigungstypList>();
    list->Add(FGeneration->Make<TBohrverfahren_Reinigungstyp>());
    Reinigung[aDuebelID] = list;
  }
  std::vector<TDuebelBaseMaterialStrength> GetBaseMaterialStrengthByDuebelID(std::int32_t) const override {
    return {};
  }
  TZubehoerArtikel* GetZubehoerArtikelByArtikelID(std::int32_t aArtikelID) const override {
    return Find(Zubehoer, aArtikelID);
  }
  std::shared_ptr<const TLoadGeneration> Generation() const override { return FGeneration; }

  std::vector<std::string> Names{"Fenwa Dovetta"};
  std::map<std::int32_t, TGruppe*> Gruppen;
  std::map<std::int32_t, TZubehoerArtikel*> Zubehoer;
  std::map<std::int32_t, TDBBaseMaterial*> BaseMaterials;
  std::map<std::int32_t, std::shared_ptr<IBohrverfahren_ReinigungstypList>> Reinigung;

 private:
  template <class Item>
  static Item* Find(const std::map<std::int32_t, Item*>& map, std::int32_t id) {
    const auto found = map.find(id);
    return found == map.end() ? nullptr : found->second;
  }

  std::shared_ptr<TLoadGeneration> FGeneration;
  TFamilie* FVerbund;
  TFamilie* FMechanisch;
};

// Programme "Fenwa Dovetta" with the ranges 3 (family 1 and 2) and 4 (family 2 only); groups 12
// (bonded) and 20, 21 (mechanical).
inline std::string FrameSql() {
  return "INSERT INTO Programm (ID, Name, Standard_Produktpalette_ID) VALUES (1, 'Fenwa Dovetta', 3), (2, "
         "'Other', 3);"
         "INSERT INTO Produktpalette (ID, Name, ResID) VALUES (3, 'North America', 0), (4, 'International', "
         "0);"
         "INSERT INTO Programm_Produktpalette VALUES (1, 3), (1, 4);"
         "INSERT INTO Familie (ID, Name, IsVerbund, IsInnengewinde) VALUES (1, 'Injection', 1, 0), (2, "
         "'Wedge', 0, 0);"
         "INSERT INTO Familie_Produktpalette (Familie_ID, Produktpalette_ID, Sortorder) VALUES (1, 3, 1), "
         "(2, 3, 2),"
         " (2, 4, 1);"
         "INSERT INTO Gruppe (ID, Name, Familie_ID) VALUES (12, 'Rods', 1), (20, 'Wedge CS', 2), (21, 'Wedge "
         "SS', 2);";
}

// The common rows of anchor aID in group aGruppe: material 8 (matCarbonSteel_ASTM_A_193, ordinal 7),
// strength class 10 (fkt8_8, ordinal 9), suitable for programme 1.
inline std::string DuebelSql(int aID, const std::string& aName, int aGruppe,
                             const std::string& aVisible = "0") {
  const std::string id = std::to_string(aID);
  return "INSERT INTO Duebel (ID, Name, IsSupervisorOnly, Visible, Material_ID, Festigkeitsklasse_ID,"
         " MoerteFamilie_ID, IsWassergefuelltesBohrloch, IsDemontierbar) VALUES (" +
         id + ", '" + aName + "', 0, " + aVisible + ", 8, 10, NULL, 1, 1);" +
         "INSERT INTO Duebel_Gruppe VALUES (" + id + ", " + std::to_string(aGruppe) + ");" +
         "INSERT INTO Duebel_Programm (Duebel_ID, Programm_ID) VALUES (" + id + ", 1);";
}

// DuebelACI318: category 1 (acPostInstalled_Cat1), diameter type 1 (adFractional), ductility 1
// (sdDuctile), cracked and uncracked concrete, λ = 1.0 (normal-weight concrete).
inline std::string Aci318Sql(int aID) {
  return "INSERT INTO DuebelACI318 VALUES (" + std::to_string(aID) +
         ", 1, 1, 1, 'See ESR', '1/2 in bit', 1, 1, 0, 1.0);";
}

// A 1/2 in threaded rod, ASTM A193 B7 (futa 125 ksi): Ase = 0.1419 in², N_sa = 0.1419 × 125000 =
// 17737.5 lbf, V_sa = 0.6 × N_sa = 10642.5 lbf; metric record in mm and kN: d = 12.7 mm,
// N_sa = 17737.5 × 4.4482216 N = 78.90 kN, V_sa = 47.34 kN. Records have the identities
// aID*10 + 1 (imperial) and aID*10 + 2 (metric); temperature ranges A (130/110 °F, 54/43 °C) and
// B (176/122 °F, 80/50 °C) in both systems.
inline std::string AdhesiveSql(int aID, const std::string& aName, int aGruppe = 12) {
  const std::string id = std::to_string(aID);
  const std::string imperial = std::to_string(aID * 10 + 1);
  const std::string metric = std::to_string(aID * 10 + 2);
  std::string sql = DuebelSql(aID, aName, aGruppe) + Aci318Sql(aID);
  // φ/κ: dry 0.65/1.0 (ci) and 0.55/0.95 (pi), saturated 0.55/1.0 and 0.45/0.95, water-filled and
  // submerged 0.45/0.9 and 0.45/0.85.
  sql += "INSERT INTO DuebelACI318Adhesive VALUES (" + id +
         ", 0.8, 0.7, 1.0, 0.1, 0.13, 0.65, 1.0, 0.55, 1.0, 0.45, 0.9, 0.45, 0.9, 0.55, 0.95, 0.45, 0.95, "
         "0.45, 0.85,"
         " 0.45, 0.85);";
  const std::string base =
      "INSERT INTO BaseAnchorData (BaseAnchorDataID, Duebel_ID, \"BaseAnchorData-UnitSystem_UnitSystemID\","
      " \"BaseAnchorData-d\", \"BaseAnchorData-d_bit\", \"BaseAnchorData-N_sa\", \"BaseAnchorData-k_uncr\","
      " \"BaseAnchorData-k_cr\", \"BaseAnchorData-V_sa\", \"BaseAnchorData-f_c_min\", "
      "\"BaseAnchorData-f_c_max\","
      " \"BaseAnchorData-Kerndurchmesser\", \"BaseAnchorData-dfVorsteck\", \"BaseAnchorData-dfDurchsteck\","
      " \"BaseAnchorData-c_min_text\", \"BaseAnchorData-s_min_text\", \"BaseAnchorData-h_min\", "
      "\"BaseAnchorData-k_cp\","
      " \"BaseAnchorData-f_y\", \"BaseAnchorData-f_ut\", \"BaseAnchorData-c_min2_text\", "
      "\"BaseAnchorData-s_min2_text\","
      " \"BaseAnchorData-DiameterName\") VALUES ";
  sql += base + "(" + imperial + ", " + id +
         ", 1, 0.5, 0.5625, 17737.5, 24.0, 17.0, 10642.5, 2500.0, 8500.0, 0.4001, 0.5625, 0.5625, '6*0,5', "
         "'6*0,5',"
         " 'hef+1,25', '2', 105000.0, 125000.0, '', '', '1/2\"');";
  sql += base + "(" + metric + ", " + id +
         ", 2, 12.7, 14.29, 78.90, 10.0, 7.0, 47.34, 17.24, 58.61, 10.16, 14.29, 14.29, '6*12,7', '6*12,7',"
         " 'hef+30', '2', 723.95, 861.84, '', '', '1/2\"');";
  // h_ef from 2.5 in to 20·d = 10 in (63.5 to 254 mm).
  sql += "INSERT INTO AdhesiveAnchorData VALUES (" + imperial + ", " + id + ", 1, 2.5, 10.0), (" + metric +
         ", " + id + ", 2, 63.5, 254.0);";
  sql += "INSERT INTO CustomTemperaturBereichAci318 VALUES (" + id + ", " + id + ", 1, 1, 1, 0, 0.55);";
  // Bond strengths of range A: 1800 psi uncracked, 1050 psi cracked (12.41 and 7.24 N/mm²); range B
  // is 0.75 of A: 1350 and 787.5 psi.
  const std::string range =
      "INSERT INTO TemperaturBereichAci318 (TemperaturbereichACI318ID,"
      " \"TemperaturbereichACI318-UnitSystem_UnitSystemID\","
      " \"TemperaturbereichACI318-CustomTemperaturbereichACI318_CustomTemperaturbereichACI318ID\","
      " \"TemperaturbereichACI318-MaxShortTermTemp\", \"TemperaturbereichACI318-MaxLongTermTemp\","
      " \"TemperaturbereichACI318-TauRk_cr\", \"TemperaturbereichACI318-TauRk_cr_dry_ci\","
      " \"TemperaturbereichACI318-TauRk_ucr\", \"TemperaturbereichACI318-TauRk_ucr_dry_ci\","
      " \"TemperaturbereichACI318-TauRk_ucr_wf_pi\") VALUES ";
  sql += range + "(" + std::to_string(aID * 10 + 3) + ", 1, " + id +
         ", 130, 110, 1050, 1051, 1800, 1801, 1530);";
  sql += range + "(" + std::to_string(aID * 10 + 4) + ", 2, " + id +
         ", 54, 43, 7.24, 7.25, 12.41, 12.42, 10.55);";
  sql +=
      range + "(" + std::to_string(aID * 10 + 5) + ", 2, " + id + ", 80, 50, 5.43, 5.44, 9.31, 9.32, 7.91);";
  sql += range + "(" + std::to_string(aID * 10 + 6) + ", 1, " + id +
         ", 176, 122, 787.5, 788, 1350, 1351, 1147.5);";
  return sql;
}

// A 1/2 in wedge anchor (A449-like, futa 115 ksi): N_sa = 0.1419 × 115000 = 16318.5 lbf,
// V_sa = 0.5 × N_sa = 8159.25 lbf, hef 3.25 in, h_nom = hef + d/2 = 3.5 in, h_0 = h_nom + 1/4 in,
// c_cr = 2.5·hef = 8.125 in; pull-out 0.85·k·√2500·hef^1.5 with hef^1.5 = 5.8590: cracked
// 0.85 × 17 × 50 × 5.8590 = 4233.1 lbf, uncracked (k 24) 5976.2 lbf; N_eq = 0.9·N_p,cr = 3809.8 lbf,
// V_eq = 0.75·V_sa = 6119.4 lbf. Metric record (× 4.4482216 N/lbf, × 25.4 mm/in) only with aMetric.
inline std::string MechanicalSql(int aID, const std::string& aName, int aGruppe = 20, bool aMetric = false) {
  const std::string id = std::to_string(aID);
  std::string sql = DuebelSql(aID, aName, aGruppe) + Aci318Sql(aID);
  // Installation type 2 (itExpansion).
  sql += "INSERT INTO DuebelACI318Mechanical VALUES (" + id + ", 2, 1, 1, 0, 0.5, 0.5);";
  const auto record = [&](int unit, const std::string& values, const std::string& mech) {
    const std::string rid = std::to_string(aID * 10 + unit);
    return "INSERT INTO BaseAnchorData (BaseAnchorDataID, Duebel_ID, "
           "\"BaseAnchorData-UnitSystem_UnitSystemID\","
           " \"BaseAnchorData-d\", \"BaseAnchorData-N_sa\", \"BaseAnchorData-k_uncr\", "
           "\"BaseAnchorData-k_cr\","
           " \"BaseAnchorData-V_sa\", \"BaseAnchorData-c_min_text\", \"BaseAnchorData-s_min_text\","
           " \"BaseAnchorData-h_min\", \"BaseAnchorData-k_cp\") VALUES (" +
           rid + ", " + id + ", " + std::to_string(unit) + ", " + values + ");" +
           "INSERT INTO MechanicalAnchorData VALUES (" + rid + ", " + id + ", " + std::to_string(unit) +
           ", " + mech +
           ", '1', '1,0954', '1,1832', '1,2649', '1,3416', '1,4142', '1,4832', '1,5492', '1,6125', '1,6733',"
           " '1,7321', '1,7889', '1,8439');";
  };
  // Pull-out factors (f'c/2500)^0.5: 3000 → 1.0954, 8500 → 1.8439.
  sql += record(1, "0.5, 16318.5, 24, 17, 8159.25, '8*0,5', '6*0,5', 'max(1,5*hef;4)', '2'",
                "3.75, 50, 3.25, 3.0, 3.5, 8.125, 5976.2, 4233.1, 3809.8, 6119.4");
  if (aMetric)
    sql += record(2, "12.7, 72.59, 10, 7, 36.29, '8*12,7', '6*12,7', 'max(1,5*hef;101,6)', '2'",
                  "94.9, 67.8, 82.55, 76.2, 88.9, 206.38, 26.584, 18.830, 16.947, 27.221");
  return sql;
}

struct TAnchorDatabase {
  test_support::TempDir dir;
  std::unique_ptr<TDuebelDB> db;
  explicit TAnchorDatabase(const std::string& rows) {
    catalogue_test::CreateDatabase(
        dir.File("a.db"),
        "BEGIN;" + catalogue_test::SchemaSql() + catalogue_test::EnumSql() + FrameSql() + rows + "COMMIT;");
    db = std::make_unique<TDuebelDB>(dir.File("a.db"), catalogue_test::TestKey());
  }
};

}  // namespace duebel_mapper_test
