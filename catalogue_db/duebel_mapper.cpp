#include "catalogue_db/duebel_mapper.h"

#include <limits>

#include "catalogue/artikel.h"
#include "catalogue/produktpalette.h"
#include "catalogue_db/custom_mapper.h"

namespace catalogue {
namespace {

// Takes an anchor out of its group's list; the anchor keeps its reference to the group, which the
// anchor's generation keeps alive.
void LeaveGruppe(TCustomDuebel* aDuebel) {
  if (aDuebel != nullptr && aDuebel->Gruppe() != nullptr) aDuebel->Gruppe()->RemoveDuebel(aDuebel);
}

}  // namespace

// --- TCustomDuebelMapper ---------------------------------------------------------------------

void TCustomDuebelMapper::Attach(TDuebelDB& aDB, const IDuebelBaseLookup* aBaseMapper,
                                 TDuebelOptionMappers& aDuebelOptionMappers,
                                 TProduktpalette* aProduktpalette) {
  FDB = &aDB;
  FBaseMapper = aBaseMapper;
  FDuebelOptionMappers = &aDuebelOptionMappers;
  FProduktpalette = aProduktpalette;
}

TDuebelDB& TCustomDuebelMapper::RequireDB() const {
  if (FDB == nullptr) throw ECatalogueError("Anchor mapper without database connection");
  return *FDB;
}

std::string TCustomDuebelMapper::Owner(const TCustomDuebel& aDuebel) {
  return "anchor " + std::to_string(aDuebel.ID());
}

void TCustomDuebelMapper::CheckEnumerations() {
  TDuebelDB& db = RequireDB();
  CheckEnumTable<TFestigkeitsklasseType>(db, "Value", "Name", "Festigkeitsklasse");
  CheckEnumTable<TMaterialType>(db, "Value", "Name", "Material");
  CheckEnumTable<TMontageArt>(db, "Value", "Name", "Montageart");
}

void TCustomDuebelMapper::LoadOptionTables() {
  CheckEnumerations();
  TDuebelDB& db = RequireDB();
  TLiteQuery& montagearten = db.GetQuery(
      "SELECT DM.Duebel_ID, M.Value FROM Montageart AS M, Duebel_Montageart AS DM WHERE DM.Montageart_ID = "
      "M.ID;");
  for (montagearten.Execute(); !montagearten.Eof(); montagearten.Next())
    IncludeOrdinal(FMontagearten[montagearten.Fields(0).AsInteger()], montagearten.Fields(1).AsLargeInt());

  TLiteQuery& zubehoer = db.GetQuery("SELECT Artikel_ID,Duebel_ID FROM Artikel_Duebel");
  for (zubehoer.Execute(); !zubehoer.Eof(); zubehoer.Next()) {
    if (FBaseMapper == nullptr) break;
    TZubehoerArtikel* artikel = FBaseMapper->GetZubehoerArtikelByArtikelID(zubehoer.Fields(0).AsInteger());
    if (artikel == nullptr) continue;
    auto& list = FZubehoerartikel[zubehoer.Fields(1).AsInteger()];
    if (!list) list = std::make_shared<TZubehoerartikelList>();
    list->Add(artikel);
  }
}

std::string TCustomDuebelMapper::GetForeignKeyTables() const {
  std::string tables;
  for (const char* table : {"Duebel_Gruppe", "Material", "Festigkeitsklasse"})
    tables = JoinFieldList(tables, table);
  return tables;
}

std::string TCustomDuebelMapper::GetForeignKeyConditions() const {
  const std::string names = QuotedNameList(
      FBaseMapper != nullptr ? FBaseMapper->Programmeignungen() : std::vector<std::string>(), true);
  std::string condition =
      "Duebel.\"ID\" in (SELECT Duebel_ID FROM Duebel_Programm WHERE Programm_ID = (SELECT ID FROM Programm "
      "WHERE "
      "Name in " +
      names + "))";
  const std::string palette =
      FProduktpalette != nullptr
          ? " AND \"Produktpalette_ID\" = " + std::to_string(FProduktpalette->ID()) + " "
          : "";
  condition +=
      " AND Duebel_Gruppe.\"Gruppe_ID\" IN(SELECT \"ID\" FROM Gruppe WHERE \"Familie_ID\" IN (SELECT "
      "\"Familie_ID\" "
      "FROM Familie_Produktpalette WHERE \"Produktpalette_ID\" IN (SELECT \"Produktpalette_ID\" FROM "
      "Programm_Produktpalette WHERE \"Programm_ID\" = (SELECT \"ID\" FROM Programm WHERE Name in " +
      names + ") " + palette + " )))";
  condition = BuildJoinCondition(condition, "Duebel", "ID", "Duebel_Gruppe", "Duebel_ID");
  condition = BuildJoinCondition(condition, "Duebel", "Material_ID", "Material", "ID");
  return BuildJoinCondition(condition, "Duebel", "Festigkeitsklasse_ID", "Festigkeitsklasse", "ID");
}

std::string TCustomDuebelMapper::SelectStatement() const {
  return "SELECT Duebel.ID,  Duebel.Name,  Duebel_Gruppe.Gruppe_ID,  Material.Value AS Material_Value,  "
         "Festigkeitsklasse.Value AS Fkl_Value,   * " +
         GetAdditionalFields() + " " + " FROM " + JoinFieldList(GetForeignKeyTables(), GetDuebelTableName()) +
         " WHERE " + GetForeignKeyConditions() + " ORDER BY Name";
}

void TCustomDuebelMapper::Clear() {
  FIDMap.clear();
  FOrder.clear();
  FMontagearten.clear();
  FZubehoerartikel.clear();
}

void TCustomDuebelMapper::ReadDuebel(TCustomDuebel& aDuebel, TLiteQuery& aDataSet) {
  const std::int32_t id = RequiredInteger(aDataSet, "ID", "Duebel");
  aDuebel.SetID(id);
  const std::string owner = Owner(aDuebel);
  aDuebel.SetBezeichnung(aDataSet.FieldByName("Name").AsString());
  aDuebel.SetSupervisorOnly(aDataSet.FieldByName("IsSupervisorOnly").AsBoolean());
  // The column says whether the anchor is hidden.
  aDuebel.SetVisible(!aDataSet.FieldByName("Visible").AsBoolean());
  aDuebel.SetMaterial(RequiredEnum<TMaterialType>(aDataSet, "Material_Value", owner));
  aDuebel.SetFestigkeitsklasse(RequiredEnum<TFestigkeitsklasseType>(aDataSet, "Fkl_Value", owner));
  const std::int32_t gruppeID = RequiredInteger(aDataSet, "Gruppe_ID", owner);
  TGruppe* gruppe = FBaseMapper != nullptr ? FBaseMapper->GetGruppeByID(gruppeID) : nullptr;
  // Everything after this reader (the core's identity hook, the partner search, the lists) relies
  // on the group.
  if (gruppe == nullptr)
    throw ECatalogueError("Group " + std::to_string(gruppeID) + " of " + owner + " (" +
                          aDuebel.Bezeichnung() + ") is not loaded");
  aDuebel.SetGruppe(gruppe);
  const TLiteField moertel = aDataSet.FieldByName("MoerteFamilie_ID");
  aDuebel.SetMoertelFamilie(moertel.IsNull() || FBaseMapper == nullptr
                                ? nullptr
                                : FBaseMapper->GetMoertelfamilieByID(moertel.AsInteger()));
  if (FBaseMapper != nullptr) {
    aDuebel.SetDuebelArtikel(FBaseMapper->GetDuebelartikelByDuebelID(id));
    aDuebel.SetDuebelKopfformen(FBaseMapper->GetDuebelKopfformByDuebelID(id));
    aDuebel.SetSchraubenFamilien(FBaseMapper->GetSchraubenFamilienByDuebelID(id));
    aDuebel.SetProgrammeignungen(FBaseMapper->GetProgrammeByDuebelID(id));
    aDuebel.SetAnkerstangen(FBaseMapper->GetAnkerstangenByDuebelID(id));
    aDuebel.SetBohrverfahren_Reinigungstyp(FBaseMapper->GetBohrverfahren_ReinigungstypByDuebelID(id));
  }
  aDuebel.SetWassergefuelltesBohrloch(aDataSet.FieldByName("IsWassergefuelltesBohrloch").AsBoolean());
  if (const auto demontierbar = aDataSet.FindField("IsDemontierbar"))
    aDuebel.SetIsDemontierbar(demontierbar->AsBoolean());
}

void TCustomDuebelMapper::ReadDuebelOptions(TCustomDuebel& aDuebel, TLiteQuery& /*aDataSet*/) {
  const auto montagearten = FMontagearten.find(aDuebel.ID());
  aDuebel.SetMontagearten(montagearten == FMontagearten.end() ? TMontageArten() : montagearten->second);
  const auto zubehoer = FZubehoerartikel.find(aDuebel.ID());
  if (zubehoer != FZubehoerartikel.end() && zubehoer->second)
    aDuebel.AddDuebelZubehoerArtikelList(zubehoer->second);
  aDuebel.SetGUID(FDuebelOptionMappers != nullptr ? FDuebelOptionMappers->GetGUID(aDuebel.ID())
                                                  : TDuebelGUID{});
}

std::vector<TCustomDuebel*> TCustomDuebelMapper::DoLoadDuebel(TCustomDuebel* (*aMake)(TLoadGeneration&)) {
  std::vector<TCustomDuebel*> result;
  Clear();
  try {
    LoadOptionTables();
    TDuebelDB& db = RequireDB();
    TLiteQuery& query = db.GetQuery(SelectStatement());
    const std::shared_ptr<TLoadGeneration> generation = db.Generation();
    bool rows = false;
    for (query.Execute(); !query.Eof(); query.Next()) {
      rows = true;
      TCustomDuebel* duebel = aMake(*generation);
      try {
        ReadDuebel(*duebel, query);
        ReadDuebelOptions(*duebel, query);
        AfterLoadDuebel(*duebel);
        if (!FIDMap.emplace(duebel->ID(), duebel).second)
          throw EDuebelDBError("Duplicates not allowed", foundation::TErrorCode::ecDatabaseDamagedRow);
      } catch (...) {
        LeaveGruppe(duebel);
        throw;
      }
      FOrder.push_back(duebel);
    }
    if (rows && FinishLoadDuebel()) result = FOrder;
  } catch (...) {
    // The anchors read so far are never handed out: none may stay in a group's list.
    for (TCustomDuebel* duebel : FOrder) LeaveGruppe(duebel);
    Clear();
    throw;
  }
  return result;
}

// --- TAllDuebelDBMapper ----------------------------------------------------------------------

TAllDuebelDBMapper::TAllDuebelDBMapper(TDuebelDB& aDB, TProduktpalette* aProduktpalette,
                                       std::shared_ptr<const IDuebelBaseLookup> aBaseLookup,
                                       const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses)
    : FProduktpalette(aProduktpalette),
      FDB(&aDB),
      FBaseLookup(std::move(aBaseLookup)),
      FDuebelOptionMappers(std::make_unique<TDuebelOptionMappers>()) {
  SetMapperClasses(aDuebelMapperClasses);
}

TAllDuebelDBMapper::~TAllDuebelDBMapper() {
  ReleaseAnchors();
}

void TAllDuebelDBMapper::SetMapperClasses(const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses) {
  FDuebelMapperDict.clear();
  FDuebelOptionMappers->Clear();
  for (const TDuebelDBMapperClass& mapperClass : aDuebelMapperClasses) {
    if (mapperClass.Create == nullptr) throw ECatalogueError("Anchor mapper class without constructor");
    std::shared_ptr<TCustomDuebelMapper> mapper = mapperClass.Create();
    mapper->Attach(*FDB, FBaseLookup.get(), *FDuebelOptionMappers, FProduktpalette);
    mapper->RegisterMapper(*this);
  }
}

void TAllDuebelDBMapper::RegisterDuebelMapping(TCustomDuebelCLass aCustomDuebelCLass,
                                               std::shared_ptr<IDuebelMapper> aDuebelDBMapper) {
  for (auto& entry : FDuebelMapperDict) {
    if (entry.first == aCustomDuebelCLass) {
      entry.second = std::move(aDuebelDBMapper);
      return;
    }
  }
  FDuebelMapperDict.emplace_back(aCustomDuebelCLass, std::move(aDuebelDBMapper));
}

std::vector<std::shared_ptr<IDuebelMapper>> TAllDuebelDBMapper::Mappers() const {
  std::vector<std::shared_ptr<IDuebelMapper>> mappers;
  for (const auto& entry : FDuebelMapperDict) mappers.push_back(entry.second);
  return mappers;
}

void TAllDuebelDBMapper::ReleaseAnchors() {
  for (TCustomDuebel* duebel : FAllDuebelObjectList) LeaveGruppe(duebel);
  FAllDuebelObjectList.clear();
}

std::shared_ptr<IDuebelList<TCustomDuebel>> TAllDuebelDBMapper::LoadAllFromDB(
    TProduktpalette* aProduktpalette) {
  FProduktpalette = aProduktpalette;
  return LoadAllFromDB();
}

std::shared_ptr<IDuebelList<TCustomDuebel>> TAllDuebelDBMapper::LoadAllFromDB() {
  ReleaseAnchors();
  FDuebelOptionMappers->Clear();
  // The records and anchors of this load go into a generation of their own that keeps the master
  // data alive. When nobody began a generation since our last load, the current one is ours and the
  // master data still lives where it lived then.
  const std::shared_ptr<const TLoadGeneration> previous = FDB->Generation();
  const std::shared_ptr<const TLoadGeneration> base =
      (FGeneration && previous == FGeneration) ? FBaseGeneration : previous;
  std::shared_ptr<TLoadGeneration> generation = FDB->BeginGeneration();
  generation->DependOn(base);
  if (FBaseLookup) generation->DependOn(FBaseLookup->Generation());
  FBaseGeneration = base;
  FGeneration = generation;
  try {
    for (const auto& entry : FDuebelMapperDict) entry.second->RegisterOptionMappers(*FDuebelOptionMappers);
    FDuebelOptionMappers->LoadFromDB(*FDB);
    for (const auto& entry : FDuebelMapperDict) {
      entry.second->SetProduktpalette(FProduktpalette);
      const std::vector<TCustomDuebel*> anchors = entry.second->LoadDuebel();
      FAllDuebelObjectList.insert(FAllDuebelObjectList.end(), anchors.begin(), anchors.end());
    }
  } catch (...) {
    ReleaseAnchors();
    FDuebelOptionMappers->Clear();
    throw;
  }
  return AllDuebelList();
}

std::shared_ptr<IDuebelList<TCustomDuebel>> TAllDuebelDBMapper::AllDuebelList() const {
  auto list = std::make_shared<TKeptList<TDuebelList<TCustomDuebel>>>();
  list->KeepAlive(FGeneration);
  list->AddRange(FAllDuebelObjectList);
  return list;
}

std::int32_t GenerateUniqueAnchorId(const TCustomDuebel& aDuebel) {
  const TGruppe* gruppe = aDuebel.Gruppe();
  if (gruppe == nullptr)
    throw ECatalogueError("Anchor " + std::to_string(aDuebel.ID()) + " (" + aDuebel.Bezeichnung() +
                          ") has no group");
  const std::int64_t id = -(static_cast<std::int64_t>(gruppe->ID()) * 100000 + aDuebel.ID());
  if (id < std::numeric_limits<std::int32_t>::min() || id > std::numeric_limits<std::int32_t>::max())
    throw ECatalogueError("Anchor identity out of range: group " + std::to_string(gruppe->ID()) +
                          ", anchor " + std::to_string(aDuebel.ID()));
  return static_cast<std::int32_t>(id);
}

}  // namespace catalogue
