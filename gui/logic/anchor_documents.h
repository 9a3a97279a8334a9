// The approval and document menus of the selected anchor, without any control: one entry per file of
// each document number of the anchor's group that is in the current language or in the number's
// standard language. Approvals go to the approval menu, every other type to the document menu. What
// an entry opens is decided by gui/logic/safe_link.h.
// Threads: any; reads the catalogue objects given.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace catalogue {
class IDokumentNummerList;
class TDokumentNummer;
class TSprache;
}  // namespace catalogue

namespace gui {

struct TDocumentEntry {
  std::string FCaption;  // the document's type text and number
  std::string FPath;     // the catalogue's path: a web address or a file below the documents folder
  friend bool operator==(const TDocumentEntry&, const TDocumentEntry&) = default;
};

struct TDocumentMenus {
  std::vector<TDocumentEntry> FApprovals;
  std::vector<TDocumentEntry> FDocuments;
};

using TDocumentCaption = std::function<std::string(const catalogue::TDokumentNummer& aNumber)>;

// aDocuments may be null (an anchor without group or documents): both menus stay empty, as they do
// without a language.
TDocumentMenus DocumentMenus(const catalogue::IDokumentNummerList* aDocuments,
                             const catalogue::TSprache* aLanguage, const TDocumentCaption& aCaption);

}  // namespace gui
