#include "catalogue_db/catalogue_session.h"

#include <cstdlib>

#include "catalogue/land.h"
#include "catalogue/produktpalette.h"
#include "catalogue_db/catalogue_key.h"

namespace catalogue {

std::vector<TDuebelDBMapperClass> DefaultDuebelMapperClasses() {
  return {TDuebelDBMapperClass::Of<TUniqueAnchorIdMapper<TDuebelACI318AdhesiveMapper>>(),
          TDuebelDBMapperClass::Of<TUniqueAnchorIdMapper<TDuebelACI318MechanicalMapper>>()};
}

TCatalogueLocation TCatalogueLocation::InDataDirectory(const std::filesystem::path& aDataDirectory) {
  TCatalogueLocation location;
  location.Database = aDataDirectory / cCatalogueFileName;
  const char* keyFile = std::getenv(cCatalogueKeyFileVariable);
  location.KeyFile = keyFile != nullptr && *keyFile != '\0' ? std::filesystem::path(keyFile)
                                                            : aDataDirectory / cCatalogueKeyFileName;
  return location;
}

std::unique_ptr<TLiteConnection> ConfigureCatalogueConnection(const TCatalogueLocation& aLocation) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(aLocation.Database, error)) return nullptr;
  auto connection = std::make_unique<TLiteConnection>();
  connection->UseUnicode = true;
  connection->Direct = true;
  connection->LoginPrompt = false;
  connection->EncryptionAlgorithm = TLiteEncryptionAlgorithm::leAES256;
  connection->ReadOnly = true;
  connection->SetEncryptionKey(ReadCatalogueKeyFile(aLocation.KeyFile));
  connection->Database = aLocation.Database;
  return connection;
}

std::unique_ptr<TCatalogueSession> TCatalogueSession::Open(
    const TCatalogueLocation& aLocation, const std::vector<TDuebelDBMapperClass>& aDuebelMapperClasses,
    const std::string& aProgrammeignung) {
  std::unique_ptr<TLiteConnection> connection = ConfigureCatalogueConnection(aLocation);
  if (!connection) return nullptr;
  std::unique_ptr<TCatalogueSession> session(new TCatalogueSession());
  session->FReader =
      std::make_shared<TDuebelDBReader>(std::move(connection), aProgrammeignung, aDuebelMapperClasses, false);
  session->FReaderACI = TDuebelDBReaderACIDecorator::Create(session->FReader);
  return session;
}

TCatalogueSession::~TCatalogueSession() {
  // The reader holds the decorator as observer and the decorator holds the reader.
  if (FReader) FReader->ClearDBLoadObservers();
  FReaderACI.reset();
  FReader.reset();
}

TProduktpalette* TCatalogueSession::ChooseProduktpalette(std::int32_t aLandISONumber) const {
  const auto paletten = FReader->Produktpaletten();
  const auto laender = FReader->Laender();
  if (!paletten) return nullptr;
  if (laender) {
    if (TLand* land = laender->GetByISONumber(aLandISONumber)) {
      if (TProduktpalette* palette = paletten->GetByLand(land)->FirstOrDefault()) return palette;
    }
  }
  return paletten->GetStandardPalette();
}

bool TCatalogueSession::LoadTables(std::int32_t aLandISONumber) {
  FLastLoadError.clear();
  FLastLoadErrorCode = foundation::TErrorCode::ecNone;
  if (!FReader->LoadBaseTables()) {
    TakeLoadError();
    return false;
  }
  TProduktpalette* palette = ChooseProduktpalette(aLandISONumber);
  if (palette == nullptr) {
    FLastLoadError =
        "No product range for country " + std::to_string(aLandISONumber) + " and no standard range";
    return false;
  }
  if (!FReader->LoadAnchorTables(palette)) {
    TakeLoadError();
    return false;
  }
  return true;
}

void TCatalogueSession::TakeLoadError() {
  FLastLoadError = FReader->LastLoadError();
  FLastLoadErrorCode = FReader->LastLoadErrorCode();
}

bool TCatalogueSession::ReloadAnchors(std::int32_t aLandISONumber) {
  FLastLoadError.clear();
  FLastLoadErrorCode = foundation::TErrorCode::ecNone;
  TProduktpalette* palette = nullptr;
  const auto laender = FReader->Laender();
  const auto paletten = FReader->Produktpaletten();
  if (laender && paletten) {
    if (TLand* land = laender->GetByISONumber(aLandISONumber))
      palette = paletten->GetByLand(land)->FirstOrDefault();
  }
  if (!FReader->LoadAnchorTables(palette)) {
    TakeLoadError();
    return false;
  }
  return true;
}

}  // namespace catalogue
