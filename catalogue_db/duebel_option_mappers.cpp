#include "catalogue_db/duebel_option_mappers.h"

#include <algorithm>

namespace catalogue {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const TLiteField RequireNotNull(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner) {
  const TLiteField field = aQuery.FieldByName(aField);
  if (field.IsNull())
    throw ECatalogueError("Column " + std::string(aField) + " of " + std::string(aOwner) + " is NULL",
                          foundation::TErrorCode::ecDatabaseDamagedRow);
  return field;
}

}  // namespace

TDuebelGUID GUIDFromText(std::string_view aText) {
  // Positions of the hyphens inside the braces of the 38-character form.
  static constexpr std::size_t cHyphens[] = {9, 14, 19, 24};
  const auto invalid = [&] {
    return ECatalogueError("'" + std::string(aText) + "' is not a valid GUID",
                           foundation::TErrorCode::ecDatabaseDamagedRow);
  };
  if (aText.size() != 38 || aText.front() != '{' || aText.back() != '}') throw invalid();
  TDuebelGUID result{};
  std::size_t byte = 0;
  for (std::size_t i = 1; i < 37;) {
    if (std::find(std::begin(cHyphens), std::end(cHyphens), i) != std::end(cHyphens)) {
      if (aText[i] != '-') throw invalid();
      ++i;
      continue;
    }
    const int high = HexDigit(aText[i]);
    const int low = HexDigit(aText[i + 1]);
    if (high < 0 || low < 0 || byte >= result.size()) throw invalid();
    result[byte++] = static_cast<std::uint8_t>(high * 16 + low);
    i += 2;
  }
  if (byte != result.size()) throw invalid();
  return result;
}

std::string GUIDToText(const TDuebelGUID& aGUID) {
  static constexpr char cDigits[] = "0123456789ABCDEF";
  std::string text = "{";
  for (std::size_t i = 0; i < aGUID.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += cDigits[aGUID[i] >> 4];
    text += cDigits[aGUID[i] & 0x0F];
  }
  return text + "}";
}

std::int32_t RequiredInteger(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner) {
  return RequireNotNull(aQuery, aField, aOwner).AsInteger();
}

double RequiredFloat(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner) {
  return RequireNotNull(aQuery, aField, aOwner).AsFloat();
}

std::string RequiredString(const TLiteQuery& aQuery, std::string_view aField, std::string_view aOwner) {
  return RequireNotNull(aQuery, aField, aOwner).AsString();
}

std::int32_t RequiredOrdinal(const TLiteQuery& aQuery, std::string_view aField, std::size_t aCount,
                             std::string_view aOwner) {
  const std::int32_t ordinal = RequiredInteger(aQuery, aField, aOwner);
  if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= aCount)
    throw ECatalogueError("Column " + std::string(aField) + " of " + std::string(aOwner) +
                              " holds the ordinal " + std::to_string(ordinal) +
                              ", which is no value of its enumeration",
                          foundation::TErrorCode::ecDatabaseDamagedRow);
  return ordinal;
}

void TDuebelOptionMappers::RegisterDuebelOptionMapper(
    const std::string& aDuebelMapperClassName, std::shared_ptr<IDuebelPropertyMapper> aDuebelOptionMapper) {
  for (auto& entry : FDuebelPropertyMappers) {
    if (entry.first == aDuebelMapperClassName) {
      entry.second = std::move(aDuebelOptionMapper);
      return;
    }
  }
  FDuebelPropertyMappers.emplace_back(aDuebelMapperClassName, std::move(aDuebelOptionMapper));
}

void TDuebelOptionMappers::UnRegisterDuebelOptionMapper(const std::string& aDuebelPropertyMapperName) {
  std::erase_if(FDuebelPropertyMappers,
                [&](const auto& entry) { return entry.first == aDuebelPropertyMapperName; });
}

IDuebelPropertyMapper* TDuebelOptionMappers::GetPropertyMapper(
    const std::string& aDuebelPropertyMappername) const {
  for (const auto& entry : FDuebelPropertyMappers)
    if (entry.first == aDuebelPropertyMappername) return entry.second.get();
  return nullptr;
}

TDuebelGUID TDuebelOptionMappers::GetGUID(std::int32_t aDuebelID) const {
  const auto found = FGuids.find(aDuebelID);
  return found == FGuids.end() ? TDuebelGUID{} : found->second;
}

void TDuebelOptionMappers::Clear() {
  for (const auto& entry : FDuebelPropertyMappers)
    if (entry.second) entry.second->Clear();
  FGuids.clear();
}

std::vector<std::string> TDuebelOptionMappers::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : FDuebelPropertyMappers) names.push_back(entry.first);
  return names;
}

void TDuebelOptionMappers::LoadFromDB(TDuebelDB& aDB) {
  Clear();
  try {
    for (const auto& entry : FDuebelPropertyMappers)
      if (entry.second) entry.second->LoadFromDB(aDB);
    LoadGUIDs(aDB);
  } catch (...) {
    Clear();
    throw;
  }
}

void TDuebelOptionMappers::LoadGUIDs(TDuebelDB& aDB) {
  TLiteQuery& probe = aDB.GetQuery(R"(SELECT * FROM sqlite_master WHERE type="table" AND name="DuebelGuid")");
  probe.Execute();
  if (probe.Eof()) return;
  TLiteQuery& query = aDB.GetQuery("SELECT * FROM DuebelGuid");
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::int32_t duebelID = RequiredInteger(query, "Duebel_ID", "DuebelGuid");
    const TDuebelGUID guid = GUIDFromText(RequiredString(query, "DuebelGuid-GUID", "DuebelGuid"));
    if (!FGuids.emplace(duebelID, guid).second)
      throw EDuebelDBError("Duplicates not allowed", foundation::TErrorCode::ecDatabaseDamagedRow);
  }
}

}  // namespace catalogue
