#include "update/server_tree.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/atomic_save.h"
#include "update/release_manifest.h"
#include "update/setup_script_xml.h"
#include "update/signature.h"

namespace update {

namespace {

std::vector<std::filesystem::path> SortedChildren(const std::filesystem::path& aFolder) {
  std::vector<std::filesystem::path> children;
  for (const auto& entry : std::filesystem::directory_iterator(aFolder)) children.push_back(entry.path());
  std::sort(children.begin(), children.end());
  return children;
}

void AddFile(TStructInfoItem& aEntry, const std::filesystem::path& aSource,
             const std::filesystem::path& aPacked, const TServerTreeOptions& aOptions) {
  TZlibHandler packer;
  packer.SetCompressionLevel(aOptions.FLevel);
  packer.SetInput(aSource);
  packer.SetOutput(aPacked);
  const TZlibResult result = packer.Compress();
  if (result != TZlibResult::zrOK)
    throw ESetupScriptError("Cannot pack \"" + aSource.string() +
                            "\": " + std::string(ZlibResultText(result)));
  const TZPackedFileInfo& header = packer.FileInfo();
  TFile& file = *aEntry.FileInfo();
  aEntry.Attr = header.Attr;
  file.PName = aPacked.filename().string();
  file.ExcludeAttr = FolderAttribute;  // the search listed every file that is no folder
  file.Size = header.Size;
  file.PSize = header.PackedSize;
  file.Time = header.Date;
  file.CRC = static_cast<std::int32_t>(header.CRC);
  file.PCRC = static_cast<std::int32_t>(header.PackedCRC);
  file.MajorNumber = header.MajorNumber;
  file.MinorNumber = header.MinorNumber;
  file.ReleaseNumber = header.ReleaseNumber;
  file.BuildNumber = header.BuildNumber;
  file.SHA256 = Sha256FileHex(aSource).value_or("");
}

void AddFolder(TStructInfoCollection& aItems, const std::filesystem::path& aSource,
               const std::filesystem::path& aServerFolder, const TServerTreeOptions& aOptions) {
  for (const std::filesystem::path& child : SortedChildren(aSource)) {
    const std::string name = child.filename().string();
    if (!IsSafeEntryName(name)) throw ESetupScriptError("Unsafe file name \"" + name + "\"");
    if (std::filesystem::is_directory(child)) {
      TStructInfoItem& entry = aItems.Add();
      entry.Name = name;
      entry.Attr = FolderAttribute;
      AddFolder(entry.Dir()->Items, child, aServerFolder / name, aOptions);
    } else if (std::filesystem::is_regular_file(child)) {
      TStructInfoItem& entry = aItems.Add();
      entry.Name = name;
      AddFile(entry, child, aServerFolder / (name + aOptions.FPackedSuffix), aOptions);
    }
  }
}

}  // namespace

void BuildServerTree(const std::filesystem::path& aSource, const std::filesystem::path& aServer,
                     const TServerTreeOptions& aOptions) {
  if (!IsSafeEntryName(aOptions.FMainName) || !IsSafeEntryName(aOptions.FProgramKey))
    throw ESetupScriptError("Unsafe main entry name or program key");
  if (aOptions.FRelease == 0 || aOptions.FRelease > static_cast<std::uint64_t>(INT64_MAX))
    throw ESetupScriptError("The release number must be 1 or more");
  TMainStructInfoCollection script;
  script.MainURL = aOptions.FMainURL;
  auto& main = static_cast<TMainStructInfoItem&>(script.Add());
  main.Name = aOptions.FMainName;
  main.SpecialDir = aOptions.FSpecialDir;
  AddFolder(main.Dir()->Items, aSource, aServer / aOptions.FMainName, aOptions);
  const std::filesystem::path xml = aServer / (aOptions.FProgramKey + ".xml");
  if (!SaveScriptToFile(script, xml)) throw ESetupScriptError("Cannot write \"" + xml.string() + "\"");
  TZlibHandler packer;
  packer.SetCompressionLevel(aOptions.FLevel);
  packer.SetInput(xml);
  const std::filesystem::path packed = aServer / (aOptions.FProgramKey + ".zml");
  packer.SetOutput(packed);
  const TZlibResult result = packer.Compress();
  std::filesystem::remove(xml);
  if (result != TZlibResult::zrOK)
    throw ESetupScriptError("Cannot pack the setup script: " + std::string(ZlibResultText(result)));
  const auto digest = Sha256FileHex(packed);
  if (!digest) throw ESetupScriptError("Cannot read \"" + packed.string() + "\"");
  const TReleaseManifest manifest{aOptions.FProgramKey, aOptions.FRelease, aOptions.FExpires, *digest};
  foundation::AtomicSaveFile(aServer / (aOptions.FProgramKey + std::string(ReleaseManifestSuffix)),
                             FormatReleaseManifest(manifest), {.FNewFileMode = 0644});
}

}  // namespace update
