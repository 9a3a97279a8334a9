#include "cad/view/cad_host_form.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "cad/cad_entity_list.h"
#include "cad/view/cad_interface_timer.h"

namespace cad {

std::mutex& HostFormLock() {
  static std::mutex lock;
  return lock;
}

TCADMainForm::TCADMainForm(QWidget* aParent) : QWidget(aParent, Qt::FramelessWindowHint) {
  setObjectName("CADMainForm");
  setWindowTitle("Trelvik");
  CADViewPanel = new QWidget(this);
  CADViewPanel->setObjectName("CADViewPanel");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CADViewPanel);
  FormCreate();
}

TCADMainForm::~TCADMainForm() {
  FormDestroy();
}

void TCADMainForm::FormCreate() {
  FDocument.reset();
}

void TCADMainForm::FormDestroy() {
  const std::lock_guard<std::mutex> guard(HostFormLock());
  FDocument.reset();
}

void TCADMainForm::closeEvent(QCloseEvent* aEvent) {
  if (OnFormClose) OnFormClose(this);
  QWidget::closeEvent(aEvent);
}

void TCADMainForm::ShowDocument(bool aScrollsVisible, int aButtons) {
  if (!FDocument) {
    FDocument = std::make_unique<TCAD_Document>();
    // The constructions of the form's drawing hold the engine's own entities from the start.
    InstallEntityListFactory(*FDocument);
    // On screen the snap search runs when the mouse has rested, on this thread's event loop.
    FDocument->Fang().SetFangTimer(MakeInterfaceTimer());
  }
  FDocument->Mainhandle = [this](TCADEngineMessage aMessage, std::intptr_t wParam, std::intptr_t lParam) {
    if (OnMainMessage) OnMainMessage(aMessage, wParam, lParam);
  };
  FDocument->Initialize(CADViewPanel);
  FDocument->New(true);
  FDocument->CurrentView()->SetVisibleZoomButtons(aButtons);
  FDocument->CurrentView()->SetScrollsVisible(aScrollsVisible);
}

// The view is made at once: nothing has to settle first, so the interface thread is not held up.
void TCADMainForm::ChangeToTrelvik(bool ScrollsVisible_, int BtnVisible_) {
  ShowDocument(ScrollsVisible_, BtnVisible_);
  FDocument->CurrentView()->SetClientAreaColor({1, 1, 1, 1});
}

void TCADMainForm::ChangeToDrawing(bool) {
  ShowDocument(true, 29);
}

}  // namespace cad
