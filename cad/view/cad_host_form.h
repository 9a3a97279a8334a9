// The borderless form that carries one CAD document and its view inside a panel of the main
// window: the anchor picture makes it a child of one of its panels and calls ChangeToTrelvik to
// bring up the document and the view. The form owns the document from ChangeToTrelvik until it is
// destroyed; the document is freed under a lock shared by all host forms, which a drawing may take
// (HostFormLock) so that it never runs on a half-freed document. Engine messages of the document
// reach OnMainMessage. Needs a QApplication; interface thread only.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <mutex>

#include "cad/cad_document.h"

namespace cad {

class TCADMainForm : public QWidget {
 public:
  explicit TCADMainForm(QWidget* aParent = nullptr);
  ~TCADMainForm() override;

  QWidget* CADViewPanel = nullptr;  // holds the view, owned by the form
  std::function<void(TCADMainForm* aSender)> OnFormClose;
  TCAD_Document::TMainMessageHandler OnMainMessage;
  TCAD_Document* Document() const { return FDocument.get(); }

  // Makes the document when there is none (its constructions get the engine's entity lists, so the
  // builders of cad_entity_list.h work at once), its view that follows the panel's size in the panel and a
  // new standard drawing; the view then shows the buttons BtnVisible_, a white client area and the scroll
  // bars when asked.
  void ChangeToTrelvik(bool ScrollsVisible_, int BtnVisible_);
  // As ChangeToTrelvik with the zoom buttons (29) and the scroll bars shown, the colour left as it
  // is; readonly_ has no effect.
  void ChangeToDrawing(bool readonly_);

  void FormCreate();
  void FormDestroy();

 protected:
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  void ShowDocument(bool aScrollsVisible, int aButtons);

  std::unique_ptr<TCAD_Document> FDocument;
};

// The lock of all host forms.
std::mutex& HostFormLock();

}  // namespace cad
