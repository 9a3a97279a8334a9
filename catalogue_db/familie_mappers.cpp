/*
 * Turns rows of the head form, mortar family, screw family, anchor family and group tables into
 * catalogue objects, then links them to objects held by other mappers. The inherited load calls
 * ReadItem for each row, which fills the item and appends it to the published list, and afterwards
 * LoadZuordnungen, which walks the relation tables and resolves identities through GetItem.
 * Pictures, product ranges, accessories and document numbers therefore have to be loaded before
 * the mappers that refer to them, and families before groups. A relation row that cannot be
 * resolved is passed over, whereas a group without its family ends the load.
 */
#include "catalogue_db/familie_mappers.h"

#include "catalogue/dokument.h"
#include "catalogue_db/artikel_mappers.h"
#include "catalogue_db/db_fields.h"
#include "catalogue_db/db_mapper.h"
#include "catalogue_db/land_mappers.h"
#include "catalogue_db/master_mappers.h"
#include "catalogue_db/value_table_mappers.h"

namespace catalogue {
namespace {

// Runs a relation statement and calls onRow for every row.
template <class OnRow>
void ForEachRow(TDuebelDB& db, const std::string& sql, OnRow onRow) {
  // The loop alone moves the cursor; the callbacks in this file take the query as const and just
  // read the current row. A statement without rows never calls onRow.
  TLiteQuery& query = db.GetQuery(sql);
  for (query.Execute(); !query.Eof(); query.Next()) onRow(query);
}

// "SELECT Bild_ID,<owner column> FROM <table>": adds each picture to its owner when both exist.
template <class Mapper, class AddPicture>
void LoadPictures(TDuebelDB& db, const TBildMapper& bilder, const Mapper& owners,
                  const std::string& ownerColumn, const std::string& table, AddPicture addPicture) {
  // Column 0 is the picture and column 1 the owner, so a row (7, 3) adds picture 7 to owner 3.
  // GetItem searches the items already read, which is why this runs from LoadZuordnungen, after
  // the owner table's rows are in.
  ForEachRow(db, "SELECT Bild_ID," + ownerColumn + " FROM " + table, [&](const TLiteQuery& query) {
    TBild* bild = bilder.GetItem(query.Fields(0).AsInteger());
    auto* owner = owners.GetItem(query.Fields(1).AsInteger());
    if (bild != nullptr && owner != nullptr) addPicture(*owner, bild);
  });
}

// A bool column that may be missing (fallback then).
bool OptionalBoolean(const TLiteQuery& query, std::string_view name, bool fallback) {
  // The fallback stands in for a missing column only. When the column exists, the result is
  // whatever AsBoolean makes of the row's value.
  const auto field = query.FindField(name);
  return field ? field->AsBoolean() : fallback;
}

}  // namespace

// ---- TDuebelKopfformMapper ----

TDuebelKopfformMapper::TDuebelKopfformMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                                             TProduktpaletteMapper& aProduktpaletteMapper)
    : TGenericMapper(aDB, TDuebelKopfformDBFields::GetTableName(), TDuebelKopfformDBFields::GetIDFieldName(),
                     "", TDuebelKopfformDBFields::GetIDFieldName(),
                     {{"DuebelKopfform", "WasherUsageType_ID", "WasherUsageType", "ID"},
                      {"DuebelKopfform", "DuebelKopfformTyp_ID", "DuebelKopfformTyp", "ID"}}),
      FProduktpaletteMapper(&aProduktpaletteMapper),
      FBildmapper(&aBildmapper) {}

// Reads the key itself before the base does, because both enumeration conversions take the table
// name and the key to identify the row they are working on.
std::int32_t TDuebelKopfformMapper::ReadItem(TDuebelKopfform& item, TLiteQuery& query) {
  const std::int32_t id = query.FieldByName(FIDFieldname).AsInteger();
  item.SetName(query.FieldByName("StandardBezeichnung").AsString());
  // The enumeration value comes from the Value column of the joined table, not from the foreign
  // key. Without the key column the item keeps the setting it was created with. The order of the
  // two foreign keys in the constructor decides which joined column is Value and which is Value_1,
  // so they must not be swapped.
  if (query.HasField("WasherUsageType_ID"))
    item.SetWasherUsage(
        EnumOfOrdinal<TWasherUsageType>(query.FieldByName("Value").AsLargeInt(), FDBTableName, id));
  // The head version's Value follows the washer type's Value in the joined row.
  if (query.HasField("DuebelKopfformTyp_ID"))
    item.SetTyp(EnumOfOrdinal<THeadVersions>(query.FieldByName("Value_1").AsLargeInt(), FDBTableName, id));
  if (const auto standard = query.FindField("IsStandard")) item.SetIsStandard(standard->AsBoolean());
  // The item is listed before the base has read its ID. If that last step throws, the generic load
  // removes the item from the list again.
  FList->Add(&item);
  return TGenericMapper::ReadItem(item, query);
}

// Empties the anchor lists and each head form's ranges and pictures but leaves the head forms
// themselves in place.
void TDuebelKopfformMapper::ClearZuordnungen() {
  FDuebelID_ItemMap.Clear();
  FSortOrder.Clear();
  for (TDuebelKopfform* kopfform : *FList) {
    kopfform->ClearProduktpaletten();
    kopfform->Bilder()->Clear();
  }
}

void TDuebelKopfformMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  // Executed by hand instead of through ForEachRow, because the column test has to come between
  // running the statement and walking its rows.
  TLiteQuery& paletten = FDB->GetQuery("SELECT * FROM DuebelKopfform_Produktpalette");
  paletten.Execute();
  // Without a sort order column no head form gets a product range.
  if (paletten.HasField("SortOrder")) {
    for (; !paletten.Eof(); paletten.Next()) {
      TDuebelKopfform* kopfform = GetItem(paletten.FieldByName("DuebelKopfform_ID").AsInteger());
      TProduktpalette* palette =
          FProduktpaletteMapper->GetItem(paletten.FieldByName("Produktpalette_ID").AsInteger());
      const std::int32_t sortOrder = paletten.FieldByName("SortOrder").AsInteger();
      // Both sides must be loaded. A range that the programme filter kept out gives nullptr here,
      // and its row is skipped.
      if (kopfform != nullptr && palette != nullptr) kopfform->AddProduktpalette(palette, sortOrder);
    }
  }
  LoadPictures(*FDB, *FBildmapper, *this, "DuebelKopfform_ID", "DuebelKopfform_Bild",
               [](TDuebelKopfform& kopfform, TBild* bild) { kopfform.AddBild(bild); });
  // Anchors are not looked up here; their bare ID serves as the key. A row (12, 3) appends head
  // form 3 to the list of anchor 12. ListOf is called only after the head form is found, so rows
  // with nothing but unknown head forms leave the anchor without a list. Passing FGeneration ties
  // the list to the objects of this load.
  ForEachRow(*FDB, "SELECT Duebel_ID,DuebelKopfform_ID FROM Duebel_DuebelKopfform",
             [&](const TLiteQuery& query) {
               if (TDuebelKopfform* kopfform = GetItem(query.Fields(1).AsInteger()))
                 FDuebelID_ItemMap.ListOf(query.Fields(0).AsInteger(), FGeneration).Add(kopfform);
             });
}

// ---- TMoertelfamilieMapper ----

TMoertelfamilieMapper::TMoertelfamilieMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                                             TProduktpaletteMapper& aProduktpaletteMapper,
                                             TZubehoerartikelMapper& aZubehoerMapper)
    : TGenericMapper(aDB, TMoertelFamilieDBFields::GetTableName(), TMoertelFamilieDBFields::GetIDFieldName(),
                     "", TMoertelFamilieDBFields::GetIDFieldName()),
      FProduktpaletteMapper(&aProduktpaletteMapper),
      FBildmapper(&aBildmapper),
      FZubehoerMapper(&aZubehoerMapper) {}

// Lets the base set the ID first, then fills the name, which is required, and the columns that may
// be absent. The item is listed last, so a row that throws on the way never reaches the list.
std::int32_t TMoertelfamilieMapper::ReadItem(TMoertelFamilie& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetName(query.FieldByName("Name").AsString());
  if (const auto supervisor = query.FindField("IsSupervisor")) item.SetIsSupervisor(supervisor->AsBoolean());
  if (const auto fireName = query.FindField("FireDBName")) item.SetNameInDB(fireName->AsString());
  if (const auto displayName = query.FindField("DisplayName")) item.SetDisplayName(displayName->AsString());
  FList->Add(&item);
  return key;
}

// Also empties the MoertelArtikel lists, which LoadZuordnungen below does not fill. Code that
// fills them has to run after this.
void TMoertelfamilieMapper::ClearZuordnungen() {
  for (TMoertelFamilie* familie : *FList) {
    familie->ClearProduktpaletten();
    familie->MoertelArtikel()->Clear();
    familie->ZubehoerArtikel()->Clear();
    familie->Bilder()->Clear();
  }
}

// Links pictures, product ranges and accessories, each from its own relation table. The three
// passes do not depend on one another, but all need the families already indexed by ID.
void TMoertelfamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  LoadPictures(*FDB, *FBildmapper, *this, "MoertelFamilie_ID", "MoertelFamilie_Bild",
               [](TMoertelFamilie& familie, TBild* bild) { familie.AddBild(bild); });
  ForEachRow(*FDB, "SELECT * FROM MoertelFamilie_Produktpalette", [&](const TLiteQuery& query) {
    TMoertelFamilie* familie = GetItem(query.FieldByName("MoertelFamilie_ID").AsInteger());
    TProduktpalette* palette =
        FProduktpaletteMapper->GetItem(query.FieldByName("Produktpalette_ID").AsInteger());
    // Unlike the head forms, which test for the column first, this reads SortOrder
    // unconditionally, and does so before it is known whether the row will be used.
    const std::int32_t sortOrder = query.FieldByName("SortOrder").AsInteger();
    // Without the column every range of a mortar family takes part in the automatic calculation.
    const bool autoCalculation = OptionalBoolean(query, "UseForAutoCalculation", true);
    if (familie != nullptr && palette != nullptr)
      familie->AddProduktpalette(palette, sortOrder, autoCalculation);
  });
  // The article side is searched among the accessories only, so a row whose article is of another
  // kind finds nothing and is skipped.
  ForEachRow(*FDB, "SELECT Artikel_ID,Moertelfamilie_ID FROM Artikel_Moertelfamilie",
             [&](const TLiteQuery& query) {
               TZubehoerArtikel* artikel = FZubehoerMapper->GetItem(query.Fields(0).AsInteger());
               TMoertelFamilie* familie = GetItem(query.Fields(1).AsInteger());
               if (artikel != nullptr && familie != nullptr) familie->AddZubehoerArtikel(artikel);
             });
}

// ---- TSchraubenfamilieMapper ----

TSchraubenfamilieMapper::TSchraubenfamilieMapper(TDuebelDB& aDB, TBildMapper& aBildmapper,
                                                 TProduktpaletteMapper& aProduktpaletteMapper)
    : TGenericMapper(aDB, TSchraubenFamilieDBFields::GetTableName(),
                     TSchraubenFamilieDBFields::GetIDFieldName(), "",
                     TSchraubenFamilieDBFields::GetIDFieldName()),
      FProduktpaletteMapper(&aProduktpaletteMapper),
      FBildmapper(&aBildmapper) {}

// The name comes from StandardBezeichnung, as for head forms, while mortar and anchor families
// read a Name column.
std::int32_t TSchraubenfamilieMapper::ReadItem(TSchraubenFamilie& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetName(query.FieldByName("StandardBezeichnung").AsString());
  FList->Add(&item);
  return key;
}

// Clears each family's articles and pictures, then the lists that record which anchors use which
// family. The articles are not reloaded by LoadZuordnungen of this class.
void TSchraubenfamilieMapper::ClearZuordnungen() {
  for (TSchraubenFamilie* familie : *FList) {
    familie->SchraubenArtikel()->Clear();
    familie->Bilder()->Clear();
  }
  FDuebelID_ItemMap.Clear();
}

void TSchraubenfamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  LoadPictures(*FDB, *FBildmapper, *this, "SchraubenFamilie_ID", "SchraubenFamilie_Bild",
               [](TSchraubenFamilie& familie, TBild* bild) { familie.AddBild(bild); });
  // Works like the head form relation: the anchor ID is only a key, and the family must be loaded
  // before a list is made for that anchor. Rows are appended in the order the statement delivers
  // them.
  ForEachRow(*FDB, "SELECT Duebel_ID,Schraubenfamilie_ID FROM Duebel_Schraubenfamilie",
             [&](const TLiteQuery& query) {
               if (TSchraubenFamilie* familie = GetItem(query.Fields(1).AsInteger()))
                 FDuebelID_ItemMap.ListOf(query.Fields(0).AsInteger(), FGeneration).Add(familie);
             });
}

// ---- TFamilieMapper ----

TFamilieMapper::TFamilieMapper(TDuebelDB& aDB, TDBMapper& aBaseMapper)
    : TGenericMapper(aDB, TFamilieDBFields::GetTableName(), "Name", "", TFamilieDBFields::GetIDFieldName()),
      FBaseMapper(&aBaseMapper) {}

TFamilieMapper::TFamilieMapper(TDuebelDB& aDB, const TCollaborators& aCollaborators)
    : TGenericMapper(aDB, TFamilieDBFields::GetTableName(), "Name", "", TFamilieDBFields::GetIDFieldName()),
      FCollaborators(aCollaborators) {}

// Replaces the generated statement to fetch the picture data with each family. In the subselect
// Bild_ID belongs to the outer family row and ID to Bild. A family without a matching picture
// still yields a row, with NULL as DATA. Since ReadItem appends row by row, ORDER BY Name also
// fixes the order of the published list.
TLiteQuery* TFamilieMapper::GetSelectQuery() {
  return &FDB->GetQuery(
      "SELECT Familie.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Familie ORDER BY "
      "Name;");
}

// Settles the collaborators and checks them before the inherited load starts. That load begins by
// emptying the index and the list, so a missing mapper is reported while the previously loaded
// families are still in place.
void TFamilieMapper::LoadFromDB() {
  // Fetched again on every load, so mappers that were replaced in the base mapper since the last
  // load are picked up. A mapper built with explicit collaborators has no base mapper and keeps
  // those it was given.
  if (FBaseMapper != nullptr)
    FCollaborators = {FBaseMapper->BildMapper(), FBaseMapper->ProduktpaletteMapper(),
                      FBaseMapper->KrafteinleitungMapper(), FBaseMapper->ZubehoerArtikelMapper()};
  if (FCollaborators.Bilder == nullptr || FCollaborators.Produktpaletten == nullptr ||
      FCollaborators.Krafteinleitungen == nullptr || FCollaborators.ZubehoerArtikel == nullptr)
    throw ECatalogueError(
        "Familie: the mappers of pictures, product ranges, force introductions and accessories "
        "must exist before the families load");
  TGenericMapper::LoadFromDB();
}

// Needs the force introductions to be loaded already, because it looks one up while the row is
// being read and not later with the relations.
std::int32_t TFamilieMapper::ReadItem(TFamilie& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetName(query.FieldByName("Name").AsString());
  item.SetIsVerbund(query.FieldByName("IsVerbund").AsBoolean());
  item.SetIsInnengewinde(query.FieldByName("IsInnengewinde").AsBoolean());
  // Two steps lead to the enumeration: the foreign key finds the force introduction, and that
  // object's Value is the ordinal. With Krafteinleitung_ID 5 and Value 2 in that row, ordinal 2 is
  // converted, not 5. If the column or the row is missing, the family keeps its initial setting.
  if (const auto krafteinleitungField = query.FindField("Krafteinleitung_ID")) {
    if (const TKrafteinleitung* krafteinleitung =
            FCollaborators.Krafteinleitungen->GetItem(krafteinleitungField->AsInteger()))
      item.SetKrafteinleitung(EnumOfOrdinal<TKrafteinleitungType>(
          krafteinleitung->Value, TKrafteinleitungDBFields::GetTableName(), krafteinleitung->ID()));
  }
  if (const auto displayName = query.FindField("DisplayName")) item.SetDisplayName(displayName->AsString());
  FList->Add(&item);
  return key;
}

void TFamilieMapper::ClearZuordnungen() {
  for (TFamilie* familie : *FList) {
    familie->ClearProduktpaletten();
    // The accessory list can be null, so it is tested before use.
    if (familie->Zubehoerartikel()) familie->Zubehoerartikel()->Clear();
    familie->Bilder()->Clear();
  }
}

// Runs after all families are indexed. Pictures, ranges and accessories are taken from the
// collaborators that LoadFromDB has checked for null, so they are used here without another test.
void TFamilieMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  LoadPictures(*FDB, *FCollaborators.Bilder, *this, "Familie_ID", "Familie_Bild",
               [](TFamilie& familie, TBild* bild) { familie.AddBild(bild); });
  ForEachRow(*FDB, "SELECT * FROM Familie_Produktpalette", [&](const TLiteQuery& query) {
    TFamilie* familie = GetItem(query.FieldByName("Familie_ID").AsInteger());
    TProduktpalette* palette =
        FCollaborators.Produktpaletten->GetItem(query.FieldByName("Produktpalette_ID").AsInteger());
    const std::int32_t sortOrder = query.FieldByName("Sortorder").AsInteger();
    // A missing column counts as true, the same rule as for mortar families.
    const bool autoCalculation = OptionalBoolean(query, "UseForAutoCalculation", true);
    if (familie != nullptr && palette != nullptr)
      familie->AddProduktpalette(palette, sortOrder, autoCalculation);
  });
  ForEachRow(*FDB, "SELECT Artikel_ID,Familie_ID FROM Artikel_Familie", [&](const TLiteQuery& query) {
    TZubehoerArtikel* artikel = FCollaborators.ZubehoerArtikel->GetItem(query.Fields(0).AsInteger());
    TFamilie* familie = GetItem(query.Fields(1).AsInteger());
    if (artikel != nullptr && familie != nullptr) familie->AddZubehoerArtikel(artikel);
  });
}

// ---- TGruppeMapper ----

TGruppeMapper::TGruppeMapper(TDuebelDB& aDB, TBildMapper& aBildMapper, TFamilieMapper& aFamilieMapper,
                             TDokumentNummerMapper& aDokumentNummerMapper, TSprachMapper& aSprachMapper)
    : TGenericMapper(aDB, TGruppeDBFields::GetTableName(), "Name", "", TGruppeDBFields::GetIDFieldName()),
      FBildmapper(&aBildMapper),
      FDokumentNummerMapper(&aDokumentNummerMapper),
      FFamilieMapper(&aFamilieMapper),
      FSprachMapper(&aSprachMapper) {}

// Same pattern as the family statement: picture data by subselect, and rows by Name, which becomes
// the order of the published groups.
TLiteQuery* TGruppeMapper::GetSelectQuery() {
  return &FDB->GetQuery(
      "SELECT Gruppe.*, (SELECT Bild.Data FROM Bild  WHERE (Bild_ID=ID)) AS DATA FROM Gruppe ORDER BY Name;");
}

std::int32_t TGruppeMapper::ReadItem(TGruppe& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetName(query.FieldByName("Name").AsString());
  if (const auto supervisor = query.FindField("IsSupervisor")) item.SetIsSupervisor(supervisor->AsBoolean());
  if (const auto displayName = query.FindField("DisplayName")) item.SetDisplayName(displayName->AsString());
  // Guarantees a document list for each group read, which is why LoadZuordnungen can add documents
  // without testing for null.
  if (!item.Dokumente()) item.SetDokumente(std::make_shared<TDokumentNummerList>());
  // Resolved first: only a readable group enters its family's Gruppen.
  TFamilie* familie = RequireItem(*FFamilieMapper, query.FieldByName("Familie_ID").AsInteger());
  item.SetFamilie(familie);
  FList->Add(&item);
  return key;
}

// Empties documents and pictures only; the link from a group to its family is set in ReadItem and
// stays.
void TGruppeMapper::ClearZuordnungen() {
  for (TGruppe* gruppe : *FList) {
    if (gruppe->Dokumente()) gruppe->Dokumente()->Clear();
    gruppe->Bilder()->Clear();
  }
}

void TGruppeMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  LoadPictures(*FDB, *FBildmapper, *this, "Gruppe_ID", "Gruppe_Bild",
               [](TGruppe& gruppe, TBild* bild) { gruppe.AddBild(bild); });
  // Here the owner is column 0 and the linked object column 1, the reverse of the picture
  // relations. A row (3, 8) adds document number 8 to group 3.
  ForEachRow(*FDB, "SELECT Gruppe_ID, DokumentNummer_ID FROM DokumentNummer_Gruppe",
             [&](const TLiteQuery& query) {
               TGruppe* gruppe = GetItem(query.Fields(0).AsInteger());
               TDokumentNummer* nummer = FDokumentNummerMapper->GetItem(query.Fields(1).AsInteger());
               if (gruppe != nullptr && nummer != nullptr) gruppe->Dokumente()->Add(nummer);
             });
}

}  // namespace catalogue
