// Which document and help links of the catalogue may be handed to the desktop. The catalogue is
// outside input: a link opens only as an http or https address, or as a file that stays inside the
// program's documents folder (after "..", symbolic links and absolute paths are resolved). Anything
// else (other schemes, programs elsewhere on the disk) is refused.
// Threads: any; reads the file system only.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gui {

struct TDocumentLink {
  enum class TKind { lkUrl, lkFile, lkMissing, lkRefused };
  TKind FKind = TKind::lkRefused;
  std::string FUrl;             // lkUrl: the address as given
  std::filesystem::path FFile;  // lkFile: the resolved file; lkMissing: the path looked for
};

bool IsWebAddress(std::string_view aText);

// aLink: the catalogue's path (an address, or a file relative to the documents folder; backslashes of
// the catalogue's Windows form count as separators). aDocumentsFolder: the program's documents folder.
TDocumentLink ResolveDocumentLink(std::string_view aLink, const std::filesystem::path& aDocumentsFolder);

// A help document named by the program: opened only when it lies inside aDocumentsFolder.
TDocumentLink ResolveDocumentFile(const std::filesystem::path& aFile,
                                  const std::filesystem::path& aDocumentsFolder);

// The message for a link that did not open: the document's caption (when known) on its own line, then
// for a missing file aFileNotFound and the full path it was looked for at, for a refused link why.
std::string DocumentNotOpened(const TDocumentLink& aLink, std::string_view aPath, std::string_view aCaption,
                              const std::filesystem::path& aDocumentsFolder, std::string_view aFileNotFound);

// The message for a document that no program on this computer would show (the desktop found none for
// its kind): the caption (when known) on its own line, then what happened and the file or address in
// full, so that the user can open it another way. In the language of the calling thread.
std::string NoProgramOpened(std::string_view aCaption, std::string_view aTarget);

}  // namespace gui
