/*
 * Walks the document numbers in list order and turns each one's files for the requested language
 * into menu entries, skipping null numbers, numbers without a file list and null files.
 */
#include "gui/logic/anchor_documents.h"

#include "catalogue/dokument.h"

namespace gui {

TDocumentMenus DocumentMenus(const catalogue::IDokumentNummerList* aDocuments,
                             const catalogue::TSprache* aLanguage, const TDocumentCaption& aCaption) {
  TDocumentMenus menus;
  if (!aDocuments) return menus;
  for (const catalogue::TDokumentNummer* number : aDocuments->Items()) {
    if (!number || !number->DokumentDateien()) continue;
    const auto files = number->DokumentDateien()->GetBySpracheAndDefaultSprache(aLanguage);
    // Chosen per number, not per file, so all files of one number land in the same menu.
    auto& menu =
        number->DokumentTyp() == catalogue::TDokumentType::dtZulassung ? menus.FApprovals : menus.FDocuments;
    for (const catalogue::TDokumentDatei* file : files->Items())
      if (file) menu.push_back({aCaption(*number), file->Pfad()});
  }
  return menus;
}

}  // namespace gui
