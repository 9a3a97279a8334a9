#include "gui/app/picture_report_pages.h"

#include <QOpenGLContext>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/app/model/load_positions.h"
#include "core/app/session/design_session.h"
#include "core/app/texts/language_resources.h"
#include "report/picture/report_picture.h"

namespace gui {
namespace {

// Which shears and moments the anchors can take from the load point: the same rules the loads page
// and the plausibility check apply, so the picture and the report show what was designed.
const core::TLoadPositionRules& ShearRules() {
  static const core::TLoadPositionRules rules;
  return rules;
}

QVBoxLayout* BareLayout(QWidget* aPage) {
  auto* layout = new QVBoxLayout(aPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

}  // namespace

report::TReportPictureDrawer WindowPictureDrawer() {
  return [drawer = report::AnchorPictureDrawer()](const core::TAnchorPosition& aPosition, int aWidth,
                                                  int aHeight) {
    // A thread holds the current context of one OpenGL interface at a time, and the picture view
    // keeps its window context current between frames (it makes it current again before each one):
    // without letting go of it the off-screen context cannot be made current, and the report would
    // go out without its picture.
    if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
    return drawer(aPosition, aWidth, aHeight);
  };
}

TfrmGraphicPage::TfrmGraphicPage(TDesignWindowSession& aSession, QWidget* aParent)
    : TfrmCustom(aParent),
      FGraphic(new TfrmGraphic(
          aSession.Session().Project(), [&aSession](std::int32_t aId) { return aSession.Text(aId); }, this)) {
  BareLayout(this)->addWidget(FGraphic);
  FGraphic->SetShearLoadAbility(&ShearRules());
}

void TfrmGraphicPage::Init() {
  FGraphic->Init();
}

void TfrmGraphicPage::NotifyChange(std::int32_t aLastChangedItem) {
  FGraphic->NotifyChange(aLastChangedItem);
}

void TfrmGraphicPage::LoadResStrings() {
  FGraphic->LoadResStrings();
}

void TfrmGraphicPage::UpdateVisibilities() {
  FGraphic->UpdateVisibilities();
}

void TfrmGraphicPage::MouseWheel(int aWheelDelta, bool& aHandled) {
  FGraphic->MouseWheel(aWheelDelta, aHandled);
}

TfrmReportPage::TfrmReportPage(TDesignWindowSession& aSession, QWidget* aParent)
    : TfrmCustom(aParent), FReport(new TfrmReport(aSession.Session(), &ShearRules(), this)) {
  BareLayout(this)->addWidget(FReport);
  FReport->SetPictureDrawer(WindowPictureDrawer());
  // Ctrl+wheel over the viewer zooms instead of scrolling.
  if (auto* viewer = FReport->findChild<QScrollArea*>()) viewer->viewport()->installEventFilter(this);
}

void TfrmReportPage::Init() {
  FReport->Init();
}

void TfrmReportPage::NotifyChange(std::int32_t aLastChangedItem) {
  FReport->NotifyChange(aLastChangedItem);
}

void TfrmReportPage::LoadResStrings() {
  FReport->LoadResStrings();
  if (isVisible()) FReport->UpdateReport();
}

void TfrmReportPage::UpdateVisibilities() {
  FReport->UpdateVisibilities();
}

std::vector<QAction*> TfrmReportPage::RibbonCommands() const {
  return {FReport->PrintAction(), FReport->ExportPdfAction()};
}

void TfrmReportPage::SetWindowServices(IWindowDialogs& aDialogs,
                                       std::function<std::filesystem::path()> aSaveFolder) {
  TReportDialogs dialogs;
  dialogs.FAskPrint = [&aDialogs](QPrinter& aPrinter) { return aDialogs.AskPrint(aPrinter); };
  dialogs.FShowError = [&aDialogs](const std::string& aText) { aDialogs.ShowError(aText); };
  dialogs.FShowInformation = [&aDialogs](const std::string& aText) { aDialogs.ShowInformation(aText); };
  dialogs.FAskPdfFile = [&aDialogs](const std::filesystem::path& aProposed) {
    TFileDialogSpec spec;
    spec.FTitle = core::GetLanguageText(20000073);
    spec.FFilter = "PDF (*.pdf)";
    spec.FDefaultSuffix = "pdf";
    spec.FInitialFolder = aProposed.parent_path();
    spec.FFileName = aProposed.filename().string();
    return aDialogs.AskSaveFileName(spec);
  };
  dialogs.FOpenFile = [&aDialogs](const std::filesystem::path& aFile) {
    return aDialogs.OpenWithDesktop(aFile);
  };
  dialogs.FSaveFolder = std::move(aSaveFolder);
  FReport->SetDialogs(std::move(dialogs));
}

void TfrmReportPage::MouseWheel(bool aControl, int aWheelDelta) {
  FReport->MouseWheel(aControl, aWheelDelta);
}

void TfrmReportPage::showEvent(QShowEvent* aEvent) {
  TfrmCustom::showEvent(aEvent);
  // A window restored from its icon shows the pages it had; the page shown by a command is new.
  if (!aEvent->spontaneous()) FReport->UpdateReport();
}

bool TfrmReportPage::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (aEvent->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(aEvent);
    const int delta = wheel->angleDelta().y();
    if (delta == 0) return false;
    MouseWheel(wheel->modifiers().testFlag(Qt::ControlModifier), delta);
    return true;
  }
  return TfrmCustom::eventFilter(aObject, aEvent);
}

TPageFactories PictureAndReportFactories(TDesignWindowSession& aSession) {
  return {{TPageSlot::psPicture,
           [&aSession](IWindowSession&, QWidget* aParent) -> TfrmCustom* {
             return new TfrmGraphicPage(aSession, aParent);
           }},
          {TPageSlot::psReport, [&aSession](IWindowSession&, QWidget* aParent) -> TfrmCustom* {
             return new TfrmReportPage(aSession, aParent);
           }}};
}

}  // namespace gui
