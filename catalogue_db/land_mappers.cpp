/*
 * Loads measuring units, language families, countries, languages and product ranges, most of them
 * limited to rows that belong to the chosen programmes. Each mapper looks up its partners by ID in
 * mappers loaded earlier: units and language families come first, then countries, then languages
 * and product ranges. Countries are the special case, since their index can hold more entries than
 * their published list. SetStandardsprachen is a separate last step, because it needs the finished
 * languages.
 */
#include "catalogue_db/land_mappers.h"

#include "catalogue_db/db_fields.h"

namespace catalogue {
namespace {

// " A.B in (SELECT C FROM D WHERE E in P)"
std::string InCondition(const std::string& table, const std::string& column, const std::string& idColumn,
                        const TProgrammeignungen& programme) {
  // The programme names are resolved in a subselect, so the outer statement compares IDs only. The
  // given table must be part of the outer statement; the mappers using this condition name it in
  // their foreign key descriptions.
  return " " + table + "." + column + " in (SELECT " + idColumn + " FROM " +
         TProgrammDBFields::GetTableName() + " WHERE Name in " + QuotedNameList(programme, true) + ")";
}

// Reports a reference to a missing row as damaged data. Being noreturn, it lets callers use the
// pointer after their null test without an else branch.
[[noreturn]] void ThrowItemNotFound(const std::string& table, std::int32_t id) {
  throw ECatalogueError("Item not found: " + table + " " + std::to_string(id),
                        foundation::TErrorCode::ecDatabaseDamagedRow);
}

}  // namespace

// ---- TEinheitMapper ----

TEinheitMapper::TEinheitMapper(TDuebelDB& aDB)
    : TGenericMapper(aDB, TEinheitDBFields::GetTableName(), TEinheitDBFields::GetIDFieldName(), "",
                     TEinheitDBFields::GetIDFieldName()) {}

// The key is read first so that the error can name the row: an undefined Value 99 in row 3 gives
// "Invalid ordinal 99 of TEinheitenType (Einheit 3)".
std::int32_t TEinheitMapper::ReadItem(TEinheit& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  const std::int32_t value = query.FieldByName("Value").AsInteger();
  const auto einheit = EnumFromOrdinal<TEinheitenType>(value);
  if (!einheit)
    throw ECatalogueError("Invalid ordinal " + std::to_string(value) + " of TEinheitenType (Einheit " +
                              std::to_string(key) + ")",
                          foundation::TErrorCode::ecDatabaseDamagedRow);
  item.SetValue(*einheit);
  item.SetName(query.FieldByName("Name").AsString());
  FList->Add(&item);
  return key;
}

// ---- TSprachFamilieMapper ----

TSprachFamilieMapper::TSprachFamilieMapper(TDuebelDB& aDB, TProgrammeignungen aProgrammeignungen)
    : TGenericMapper(aDB, TSprachFamilieDBFields::GetTableName(), "Name", "ID",
                     TSprachFamilieDBFields::GetIDFieldName(),
                     {{"Sprachfamilie", "ID", "Land_Sprachfamilie", "Sprachfamilie_ID"},
                      {"Land_Sprachfamilie", "ID", "Land_Sprachfamilie_SprachDLL", "Land_Sprachfamilie_ID"},
                      {"Land_Sprachfamilie_SprachDLL", "SprachDLL_ID", "SprachDLL", "ID"},
                      {"SprachDLL", "ID", "Programm_SprachDLL", "SprachDLL_ID"}}),
      FProgrammeignungen(std::move(aProgrammeignungen)) {}

// Programm_SprachDLL is reached through three further joins, so a family used by several countries
// matches several joined rows. The constructor's grouping by ID reduces them to one row per
// family; without it the repeated key would end the load with "Duplicates not allowed".
std::string TSprachFamilieMapper::GetWhereCondition() const {
  return InCondition("Programm_SprachDLL", "Programm_ID", "ID", FProgrammeignungen);
}

std::int32_t TSprachFamilieMapper::ReadItem(TSprachFamilie& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetISO2Code(query.FieldByName("ISO2Code").AsString());
  item.SetISO3Code(query.FieldByName("ISO3Code").AsString());
  item.SetName(query.FieldByName("Name").AsString());
  FList->Add(&item);
  return key;
}

// ---- TLandMapper ----

TLandMapper::TLandMapper(TDuebelDB& aDB, TProgrammeignungen aProgrammeignungen,
                         TEinheitMapper& aEinheitMapper, TSprachFamilieMapper& aSprachFamilieMapper,
                         bool aUseFilter)
    : TGenericMapper(aDB, TLandDBFields::GetTableName(), TLandDBFields::GetIDFieldName(), "",
                     TLandDBFields::GetIDFieldName()),
      FProgrammeignungen(std::move(aProgrammeignungen)),
      FEinheitMapper(&aEinheitMapper),
      FSprachFamilieMapper(&aSprachFamilieMapper),
      FUseFilter(aUseFilter) {}

// Selects countries by either of two routes: a direct Land_Programm row, or a language whose DLL
// belongs to a chosen programme. The second route matters to TSprachMapper, which throws when the
// country of a language is not loaded. Without the filter the empty condition admits all
// countries.
std::string TLandMapper::GetWhereCondition() const {
  if (!FUseFilter) return {};
  const std::string programme = QuotedNameList(FProgrammeignungen, true);
  return "(ID in (SELECT Land_ID FROM LAND_PROGRAMM WHERE PROGRAMM_ID in (SELECT ID FROM Programm WHERE Name "
         "in " +
         programme +
         ")))  OR (ID in (SELECT Land_ID FROM Programm_SprachDLL, Land_Sprachfamilie_SprachDLL, "
         "Land_Sprachfamilie "
         "WHERE  Programm_SprachDLL.Programm_ID in (SELECT ID FROM Programm WHERE Name in " +
         programme +
         ") AND Land_Sprachfamilie_SprachDLL.SprachDLL_ID = Programm_SprachDLL.SprachDLL_ID AND  "
         "Land_Sprachfamilie.ID = Land_Sprachfamilie_SprachDLL.Land_Sprachfamilie_ID))";
}

// Looks up unit 1 once and keeps the pointer for the remaining rows. The units must be loaded
// before the first country is read, or this throws.
TEinheit* TLandMapper::StandardEinheit() {
  if (FStandardEinheit == nullptr) {
    FStandardEinheit = FEinheitMapper->GetItem(1);
    if (FStandardEinheit == nullptr) ThrowItemNotFound(TEinheitDBFields::GetTableName(), 1);
  }
  return FStandardEinheit;
}

// Fills the country and gives it the standard unit for now; LoadFromDB may replace that unit
// afterwards.
std::int32_t TLandMapper::ReadItem(TLand& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetName(query.FieldByName("Name").AsString());
  item.SetNameTranslated(query.FieldByName("Name2").AsString());
  item.SetISONumber(query.FieldByName("ISONumber").AsInteger());
  item.SetISO2Code(query.FieldByName("ISO2Code").AsString());
  item.SetISO3Code(query.FieldByName("ISO3Code").AsString());
  item.SetFlagge16(LoadPNGFromBlob(query.FieldByName("Flagge16")));
  item.SetFlagge32(LoadPNGFromBlob(query.FieldByName("Flagge32")));
  item.SetEinheit(StandardEinheit());
  // With the filter on, a country read here is only indexed. It is published later, when
  // LoadFromDB finds a Land_Programm row for it.
  if (!FUseFilter) FList->Add(&item);
  return key;
}

// Walks the index instead of the published list, because in filter mode the index also holds
// countries that are not listed.
void TLandMapper::ClearZuordnungen() {
  for (const auto& [id, land] : FIDMap) land->SprachFamilien()->Clear();
}

// Runs inside the inherited load, when a filtered list is still empty. GetItem works all the same,
// since it searches the index.
void TLandMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  TLiteQuery& query = FDB->GetQuery("SELECT Sprachfamilie_ID,Land_ID FROM Land_Sprachfamilie");
  for (query.Execute(); !query.Eof(); query.Next()) {
    TSprachFamilie* familie =
        FSprachFamilieMapper->GetItem(query.FieldByName("Sprachfamilie_ID").AsInteger());
    TLand* land = GetItem(query.FieldByName("Land_ID").AsInteger());
    if (familie != nullptr && land != nullptr) land->AddSprachFamilie(familie);
  }
}

// Extends the inherited load with a pass over Land_Programm, which publishes the filtered
// countries and assigns their units, and finally sorts the list by name.
void TLandMapper::LoadFromDB() {
  // The cached unit belongs to an earlier load of the unit mapper, so it is dropped and looked up
  // afresh.
  FStandardEinheit = nullptr;
  TGenericMapper::LoadFromDB();
  TLiteQuery& query = FDB->GetQuery(
      "SELECT * FROM Land_Programm WHERE Programm_ID in (SELECT ID FROM Programm "
      "WHERE Name in " +
      QuotedNameList(FProgrammeignungen, true) + ");");
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::int32_t landId = query.FieldByName("Land_ID").AsInteger();
    // The filter's first route covers each country named here, so a miss means the relation points
    // to a country that does not exist.
    TLand* land = GetItem(landId);
    if (land == nullptr) ThrowItemNotFound(TLandDBFields::GetTableName(), landId);
    // A country with rows for two chosen programmes turns up twice but is listed once. Without the
    // filter ReadItem has already listed it.
    if (FUseFilter && !FList->Contains(land)) FList->Add(land);
    const TLiteField einheitField = query.FieldByName("Einheit_ID");
    // NULL leaves the standard unit from ReadItem in place. If several rows of one country name a
    // unit, the last one read is set last.
    if (!einheitField.IsNull()) {
      TEinheit* einheit = FEinheitMapper->GetItem(einheitField.AsInteger());
      if (einheit == nullptr) ThrowItemNotFound(TEinheitDBFields::GetTableName(), einheitField.AsInteger());
      land->SetEinheit(einheit);
    }
  }
  // ReplaceItems refills the same list object, so holders of the published list see the sorted
  // order too. The local variable keeps the sorted list alive while its items are copied.
  const auto sorted = FList->SortByName();
  ReplaceItems(sorted->Items());
}

// Gives countries their standard language, first from the relation table, then by a common
// fallback. Call it after the languages are loaded; before that there is nothing to choose from.
void TLandMapper::SetStandardsprachen(const ISprachList& aAllSprachen) {
  TLiteQuery& query = FDB->GetQuery("SELECT Sprachfamilie_ID,Land_ID FROM Land_StandardSprachfamilie");
  for (query.Execute(); !query.Eof(); query.Next()) {
    TSprachFamilie* familie =
        FSprachFamilieMapper->GetItem(query.FieldByName("Sprachfamilie_ID").AsInteger());
    TLand* land = GetItem(query.FieldByName("Land_ID").AsInteger());
    if (familie == nullptr || land == nullptr) continue;
    // Prefers the country's own language of that family and otherwise takes the first one among
    // all languages. Both can be missing; the country then has no standard language yet and goes
    // on to the fallback below.
    TSprache* sprache = land->Sprachen()->GetBySprachfamilie(familie)->FirstOrDefault();
    if (sprache == nullptr) sprache = aAllSprachen.GetBySprachfamilie(familie)->FirstOrDefault();
    land->SetStandardSprache(sprache);
    land->AddSprachFamilie(familie);
  }
  // If family 41 is not loaded, the method ends here without an error and countries may remain
  // without a standard language.
  TSprachFamilie* fallback = FSprachFamilieMapper->GetItem(41);
  if (fallback == nullptr) return;
  // Only published countries get the fallback. Once family 41 is loaded, it must have at least one
  // language as soon as a single listed country still needs it.
  for (TLand* land : *FList) {
    if (land->StandardSprache() != nullptr) continue;
    TSprache* sprache = aAllSprachen.GetBySprachfamilie(fallback)->FirstOrDefault();
    if (sprache == nullptr) throw ECatalogueError("Standardlanguage not available.");
    land->SetStandardSprache(sprache);
  }
}

// ---- TSprachMapper ----

TSprachMapper::TSprachMapper(TDuebelDB& aDB, TLandMapper& aLandMapper, TProgrammeignungen aProgrammeignungen,
                             TSprachFamilieMapper& aSprachFamilieMapper)
    : TGenericMapper(aDB, TLand_SprachfamilieDBFields::GetTableName(), "Name", "ID",
                     TLand_SprachfamilieDBFields::GetIDFieldName(),
                     {{"Land_Sprachfamilie", "ID", "Land_Sprachfamilie_SprachDLL", "Land_Sprachfamilie_ID"},
                      {"Land_Sprachfamilie_SprachDLL", "SprachDLL_ID", "SprachDLL", "ID"},
                      {"SprachDLL", "ID", "Programm_SprachDLL", "SprachDLL_ID"}}),
      FProgrammeignungen(std::move(aProgrammeignungen)),
      FLandMapper(&aLandMapper),
      FSprachFamilieMapper(&aSprachFamilieMapper) {}

// Uses the same programme condition as the language families, but starts from Land_Sprachfamilie,
// so each result is one pairing of a country with a language family. Grouping by ID again removes
// the repeats that arise when a language has several DLL or programme rows.
std::string TSprachMapper::GetWhereCondition() const {
  return InCondition("Programm_SprachDLL", "Programm_ID", "ID", FProgrammeignungen);
}

std::int32_t TSprachMapper::ReadItem(TSprache& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  item.SetName(query.FieldByName("Name").AsString());
  item.SetNameTranslated(query.FieldByName("Name2").AsString());
  item.SetSubTyp(query.FieldByName("Subtyp").AsString());
  item.SetLCID(query.FieldByName("lcid").AsInteger());
  item.SetANSICodepage(query.FieldByName("ANSICodepage").AsInteger());
  item.SetOEMCodepage(query.FieldByName("OEMCodepage").AsInteger());
  item.SetSprachDllName(query.FieldByName("Filename").AsString());
  // A language family that is not loaded is passed on as null without an error, whereas a missing
  // country aborts the load a few lines further down.
  item.SetSprachfamilie(FSprachFamilieMapper->GetItem(query.FieldByName("Sprachfamilie_ID").AsInteger()));
  TLand* land = FLandMapper->GetItem(query.FieldByName("Land_ID").AsInteger());
  item.SetLand(land);
  if (land == nullptr) throw ECatalogueError("DB Error - Country not assigned");
  FList->Add(&item);
  return key;
}

// ---- TProduktpaletteMapper ----

TProduktpaletteMapper::TProduktpaletteMapper(TDuebelDB& aDB, TProgrammeignungen aProgrammeignungen,
                                             TLandMapper& aLandMapper)
    : TGenericMapper(aDB, TProduktpaletteDBFields::GetTableName(), TProduktpaletteDBFields::GetIDFieldName(),
                     "", TProduktpaletteDBFields::GetIDFieldName(),
                     {{"Produktpalette", "ID", "Programm_Produktpalette", "Produktpalette_ID"},
                      {"Programm_Produktpalette", "Programm_ID", "Programm", "ID"}}),
      FLandMapper(&aLandMapper),
      FProgrammeignungen(std::move(aProgrammeignungen)) {}

// Keeps only ranges linked to a chosen programme. LoadZuordnungen reuses this text in a statement
// of its own, so a change here affects both.
std::string TProduktpaletteMapper::GetWhereCondition() const {
  return InCondition("Programm_Produktpalette", "Programm_ID", "ID", FProgrammeignungen);
}

std::int32_t TProduktpaletteMapper::ReadItem(TProduktpalette& item, TLiteQuery& query) {
  const std::int32_t key = TGenericMapper::ReadItem(item, query);
  FList->Add(&item);
  item.SetName(query.FieldByName("Name").AsString());
  item.SetResID(query.FieldByName("ResID").AsInteger());
  // A range is standard when it refers to itself: row 7 with Standard_Produktpalette_ID 7 is, row
  // 8 with 7 is not. The base must have set the ID before this comparison.
  item.SetIsStandard(query.FieldByName("Standard_Produktpalette_ID").AsInteger() == item.ID());
  return key;
}

// Clears the countries of every indexed range and leaves the ranges themselves.
void TProduktpaletteMapper::ClearZuordnungen() {
  for (const auto& [id, palette] : FIDMap) palette->Laender()->Clear();
}

void TProduktpaletteMapper::LoadZuordnungen() {
  TGenericMapper::LoadZuordnungen();
  const std::string relation = TProgramm_ProduktpaletteDBFields::GetTableName();
  // Joins the programme relation explicitly because the reused condition names that table. The
  // name from GetTableName therefore has to match the one written in GetWhereCondition, or the
  // statement refers to a table it does not contain.
  TLiteQuery& query = FDB->GetQuery(
      "SELECT LP.Produktpalette_ID, LP.Land_ID FROM Land_Produktpalette AS LP JOIN " + relation +
      " ON LP.Produktpalette_ID = " + relation + ".Produktpalette_ID WHERE " + GetWhereCondition());
  for (query.Execute(); !query.Eof(); query.Next()) {
    TProduktpalette* palette = GetItem(query.FieldByName("Produktpalette_ID").AsInteger());
    TLand* land = FLandMapper->GetItem(query.FieldByName("Land_ID").AsInteger());
    // A range may name a country that the country filter left out; such a pair is skipped.
    if (palette != nullptr && land != nullptr) palette->Laender()->Add(land);
  }
}

}  // namespace catalogue
