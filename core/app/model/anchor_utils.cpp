/*
 * Answers where the program's files lie and how an ACI 318 concrete strength reads to the user.
 * The folder getters take a path from the current program paths and end it with a separator, so a
 * file name can be appended directly. GetDocument picks one file from the catalogue's lists and
 * passes its stored path through ConfinedDocumentPath, which answers a path or empty text. The
 * strength text takes its number from GetCompressiveStrengthPsiValue, so the range check there
 * covers both.
 */
#include "core/app/model/anchor_utils.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "catalogue/enum_names.h"
#include "core/calc/core_error.h"
#include "foundation/format_text.h"
#include "foundation/quantity_values.h"
#include "foundation/unit_helper.h"
#include "platform/program_paths.h"

namespace core {

namespace {

std::string ProgramSubfolder(const std::filesystem::path& aFolder) {
  return platform::WithTrailingSeparator(aFolder);
}

// Compares names only, without touching the disk, so both paths must be absolute and normalised
// first. Seen from /app/doc, /app/doc/a/b.pdf becomes a/b.pdf and passes, while /app/x.pdf becomes
// ../x.pdf and fails. The folder itself gives "." and fails too.
bool IsInside(const std::filesystem::path& aPath, const std::filesystem::path& aFolder) {
  const auto relative = aPath.lexically_relative(aFolder);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

// aRelative (a path from the database) inside aDocFolder, or empty when it would lead elsewhere.
std::string ConfinedDocumentPath(std::string aRelative, const std::filesystem::path& aDocFolder) {
  // Must come before the tests below, so that a leading backslash is refused like a leading slash
  // and "..\" counts as a step upwards.
  std::replace(aRelative.begin(), aRelative.end(), '\\', '/');
  const bool hasScheme = aRelative.find(':') != std::string::npos;  // "http://", "C:/"
  if (aRelative.empty() || aRelative.front() == '/' || hasScheme || aRelative.find('\0') != std::string::npos)
    return {};
  const std::filesystem::path folder = std::filesystem::absolute(aDocFolder).lexically_normal();
  // An absolute right-hand side would make the / operator drop the folder, which is why a leading
  // slash is refused above.
  const std::filesystem::path path = (folder / aRelative).lexically_normal();
  if (!IsInside(path, folder)) return {};
  // A symbolic link inside the folder must not lead out of it either.
  std::error_code error;
  // The folder is resolved as well, because it may itself be reached through a link, and a
  // resolved path would then not lie below the unresolved folder.
  const auto realFolder = std::filesystem::weakly_canonical(folder, error);
  const auto realPath = error ? path : std::filesystem::weakly_canonical(path, error);
  if (!error && !IsInside(realPath, realFolder)) return {};
  return path.string();
}

}  // namespace

std::string TAnchorUtils::GetDirectoryDoc() {
  return ProgramSubfolder(platform::TProgramPaths::Current().DocFolder());
}

std::string TAnchorUtils::GetDLLDirectoryData() {
  return ProgramSubfolder(platform::TProgramPaths::Current().DataFolder());
}

std::string TAnchorUtils::GetDLLDirectoryACI318() {
  return ProgramSubfolder(platform::TProgramPaths::Current().LibraryFolder());
}

std::string TAnchorUtils::GetDLLDirectoryResultingForces() {
  return GetDLLDirectoryACI318();
}

std::string TAnchorUtils::GetDLLDirectoryTR029() {
  return GetDLLDirectoryACI318();
}

std::string TAnchorUtils::GetDocument(const catalogue::IDokumentNummerList& aDokumente,
                                      catalogue::TDokumentType aDokumentType,
                                      const catalogue::TSprache* aSprache,
                                      const std::filesystem::path& aDocFolder) {
  const auto ofType = aDokumente.GetByTyp(aDokumentType);
  if (ofType == nullptr || ofType->Count() == 0) return {};
  // Only the first document of the type is looked at; when it has no files, a second one is not
  // tried.
  const catalogue::TDokumentNummer* dokument = ofType->Items().front();
  const auto& files = dokument->DokumentDateien();
  if (files == nullptr) return {};
  const auto inLanguage = files->GetBySprache(aSprache);
  // When a file in the language exists but its path is refused, the answer is empty and no other
  // language is tried.
  if (inLanguage != nullptr && inLanguage->Count() > 0)
    return ConfinedDocumentPath(inLanguage->Items().front()->Pfad(), aDocFolder);
  if (files->Count() > 0) return ConfinedDocumentPath(files->Items().front()->Pfad(), aDocFolder);
  return {};
}

std::string TAnchorUtils::GetDocument(const catalogue::IDokumentNummerList& aDokumente,
                                      catalogue::TDokumentType aDokumentType,
                                      const catalogue::TSprache* aSprache) {
  return GetDocument(aDokumente, aDokumentType, aSprache, platform::TProgramPaths::Current().DocFolder());
}

double TAnchorUtils::GetCompressiveStrengthPsiValue(
    catalogue::TACI_ConcreteCompressiveStrength aConcreteQuality) {
  const int ordinal = catalogue::Ordinal(aConcreteQuality);
  const int last = catalogue::Ordinal(catalogue::TACI_ConcreteCompressiveStrength::ccs8500);
  if (ordinal < 0 || ordinal > last)
    throw ECoreError("No ACI 318 concrete strength class has the ordinal " + std::to_string(ordinal));
  // Ordinal 3, for example, gives 2500 + 500 * 3 = 4000 psi, so the classes must stay declared in
  // steps of 500 without a gap.
  return 2500.0 + 500.0 * ordinal;
}

std::string TAnchorUtils::GetCompressiveStrengthByConcreteQualityAsString(
    catalogue::TACI_ConcreteCompressiveStrength aConcreteQuality, catalogue::TUnitSystem aUnitSystem) {
  using foundation::TStressUnit;
  using foundation::TUnitHelper;
  const double psi = GetCompressiveStrengthPsiValue(aConcreteQuality);
  if (aUnitSystem != catalogue::TUnitSystem::usMetric)
    return TUnitHelper::NMMValueToString(
        TUnitHelper::ConvertStress(psi, TStressUnit::su_psi, TStressUnit::su_N_mm2), true);
  const TStressUnit display = foundation::TStressValue::Class().GetGlobalUnit();
  return foundation::Format("%g %s (%.1f %s)", {psi, TUnitHelper::GetStressSuffix(TStressUnit::su_psi),
                                                TUnitHelper::ConvertStress(psi, TStressUnit::su_psi, display),
                                                TUnitHelper::GetStressSuffix(display)});
}

}  // namespace core
