// Class operations of the anchor program: the folders beside the executable, the path of a product
// document the catalogue names, and the ACI 318 concrete strength classes as numbers and texts.
// Folders are answered with a trailing '/'. Errors: platform::EProgramPathError when the program folder
// cannot be found; ECoreError for a strength class that is none of the enumeration's values. Threads:
// interface thread (the strength text reads the process-wide display units).
#pragma once

#include <filesystem>
#include <string>

#include "catalogue/db_base_types.h"
#include "catalogue/dokument.h"
#include "catalogue/duebel_types.h"
#include "catalogue/sprache.h"

namespace core {

class TAnchorUtils {
 public:
  TAnchorUtils() = delete;

  static std::string GetDirectoryDoc();                 // <program folder>/doc/
  static std::string GetDLLDirectoryData();             // <program folder>/data/ (the anchor database)
  static std::string GetDLLDirectoryACI318();           // <program folder>/lib/
  static std::string GetDLLDirectoryResultingForces();  // <program folder>/lib/
  static std::string GetDLLDirectoryTR029();            // <program folder>/lib/

  // The file of the first document of aDokumente with the type: its first file in aSprache's language,
  // else its first file of any language, as a path inside aDocFolder. The database's path is outside
  // input: backslashes count as folder separators, and a path that is absolute, a web address, or
  // leads out of aDocFolder (by ".." or by a symbolic link) answers empty text, as does no document.
  static std::string GetDocument(const catalogue::IDokumentNummerList& aDokumente,
                                 catalogue::TDokumentType aDokumentType, const catalogue::TSprache* aSprache,
                                 const std::filesystem::path& aDocFolder);
  // The same in the program's doc folder.
  static std::string GetDocument(const catalogue::IDokumentNummerList& aDokumente,
                                 catalogue::TDokumentType aDokumentType, const catalogue::TSprache* aSprache);

  // The specified compressive strength f'c in psi: 2500 for ccs2500 rising by 500 to 8500 for ccs8500.
  // The one place this rule is written. Any other ordinal can only come from a programming error (the
  // project file refuses a class it does not know), so it throws ECoreError rather than give a number
  // a design would be signed with.
  static double GetCompressiveStrengthPsiValue(catalogue::TACI_ConcreteCompressiveStrength aConcreteQuality);
  // The strength for the user: in an imperial position, in the display stress unit with its suffix
  // ("4000 psi"); in a metric one, in psi followed by the display stress unit ("4000 psi (27.6 N/mm²)").
  // aUnitSystem is that of the current position.
  static std::string GetCompressiveStrengthByConcreteQualityAsString(
      catalogue::TACI_ConcreteCompressiveStrength aConcreteQuality, catalogue::TUnitSystem aUnitSystem);
};

}  // namespace core
