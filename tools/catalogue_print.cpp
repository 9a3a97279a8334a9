// catalogue-print: opens an anchor catalogue with its key file and prints its countries, languages,
// product ranges and the anchors of one country.
//   catalogue-print [--data-dir DIR] [--key-file FILE] [--country ISO-NUMBER|ISO-CODE]
// DIR holds FenwaAnchor.db (default: the folder "data" beside this program); the key file is
// FenwaAnchor.key beside it unless --key-file or DOVETTA_CATALOGUE_KEY_FILE names another. The
// country defaults to the United States (840). Exit status: 0 done, 1 the catalogue could not be
// opened or loaded, 2 wrong arguments. The key is never printed.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/duebel.h"
#include "catalogue/einheit.h"
#include "catalogue/land.h"
#include "catalogue/produktpalette.h"
#include "catalogue/sprache.h"
#include "catalogue_db/catalogue_session.h"

namespace {

using namespace catalogue;

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

int Usage(const std::string& message) {
  std::cerr << "catalogue-print: " << message << "\n"
            << "usage: catalogue-print [--data-dir DIR] [--key-file FILE] [--country ISO-NUMBER|ISO-CODE]\n";
  return 2;
}

// The country named by an ISO number or an ISO 3166 code of two or three letters; nullptr if none.
TLand* FindLand(const ILandList& aLaender, std::string_view aCountry) {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(aCountry.data(), aCountry.data() + aCountry.size(), number);
  if (error == std::errc() && end == aCountry.data() + aCountry.size())
    return aLaender.GetByISONumber(number);
  for (TLand* land : aLaender) {
    if (land->ISO2Code() == aCountry || land->ISO3Code() == aCountry) return land;
  }
  return nullptr;
}

const char* Kind(const TCustomDuebel& aDuebel) {
  if (aDuebel.IsAdhesiveAnchor()) return "adhesive";
  if (aDuebel.IsMechanicalAnchor()) return "mechanical";
  return "other";
}

void PrintCatalogue(TCatalogueSession& aSession, TLand& aLand, TProduktpalette* aPalette) {
  const auto& reader = *aSession.Reader();
  std::cout << "Countries:\n";
  for (const TLand* land : *reader.Laender()) {
    std::cout << "  " << land->ISONumber() << "  " << land->ISO2Code() << "  " << land->Name();
    if (land->Einheit() != nullptr) std::cout << "  units: " << land->Einheit()->Name();
    if (land->StandardSprache() != nullptr) std::cout << "  language: " << land->StandardSprache()->Name();
    std::cout << "\n";
  }
  std::cout << "Languages:\n";
  for (const TSprache* sprache : *reader.Sprachen()) {
    std::cout << "  " << sprache->LCID() << "  " << sprache->Name() << "  (" << sprache->SprachDllName()
              << ")\n";
  }
  std::cout << "Product ranges:\n";
  for (const TProduktpalette* palette : *reader.Produktpaletten()) {
    std::cout << "  " << palette->ID() << "  " << palette->Name()
              << (palette->IsStandard() ? "  (standard)" : "") << "  countries:";
    for (const TLand* land : *palette->Laender()) std::cout << " " << land->ISO2Code();
    std::cout << "\n";
  }
  const auto anchors = reader.AllDuebelList();
  std::cout << "Anchors of " << aLand.Name() << " (" << (aPalette != nullptr ? aPalette->Name() : "no range")
            << "): " << anchors->Count() << "\n";
  for (const TCustomDuebel* duebel : *anchors) {
    std::cout << "  " << duebel->ID() << "  " << Kind(*duebel) << "  "
              << (duebel->Gruppe() != nullptr ? duebel->Gruppe()->Name() : std::string("-")) << "  "
              << duebel->Bezeichnung() << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dataDirectory = ProgramDirectory() / "data";
  std::filesystem::path keyFile;
  std::string country = "840";
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "-h" || arg == "--help") {
      std::cout
          << "usage: catalogue-print [--data-dir DIR] [--key-file FILE] [--country ISO-NUMBER|ISO-CODE]\n";
      return 0;
    }
    if (i + 1 >= args.size()) return Usage("missing value after " + std::string(arg));
    const std::string value(args[++i]);
    if (arg == "--data-dir")
      dataDirectory = value;
    else if (arg == "--key-file")
      keyFile = value;
    else if (arg == "--country")
      country = value;
    else
      return Usage("unknown option " + std::string(arg));
  }

  try {
    TCatalogueLocation location = TCatalogueLocation::InDataDirectory(dataDirectory);
    if (!keyFile.empty()) location.KeyFile = keyFile;
    const auto session = TCatalogueSession::Open(location, DefaultDuebelMapperClasses());
    if (!session) {
      std::cerr << "catalogue-print: the catalogue " << location.Database.string() << " does not exist\n";
      return 1;
    }
    if (!session->Reader()->LoadBaseTables()) {
      std::cerr << "catalogue-print: the catalogue could not be loaded: "
                << session->Reader()->LastLoadError() << "\n";
      return 1;
    }
    TLand* land = FindLand(*session->Reader()->Laender(), country);
    if (land == nullptr) {
      std::cerr << "catalogue-print: the catalogue has no country " << country << "\n";
      return 1;
    }
    TProduktpalette* palette = session->ChooseProduktpalette(land->ISONumber());
    if (!session->Reader()->LoadAnchorTables(palette)) {
      std::cerr << "catalogue-print: the anchors could not be loaded: " << session->Reader()->LastLoadError()
                << "\n";
      return 1;
    }
    PrintCatalogue(*session, *land, palette);
    return 0;
  } catch (const EDuebelDBError& error) {
    // SQLite cannot tell a wrong key from a file that is no database at all.
    std::cerr << "catalogue-print: the catalogue could not be opened (wrong key or not a catalogue): "
              << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "catalogue-print: the catalogue could not be opened: " << error.what() << "\n";
    return 1;
  }
}
