// The picture column and the report page of bin/dovetta: the anchor picture (gui/graphic) and the
// report preview (gui/preview) in the window's page protocol, over the design session's project.
// Threads: the interface thread only.
#pragma once

#include <QEvent>

#include "gui/graphic/graphic_page.h"
#include "gui/preview/report_preview.h"
#include "gui/window/design_window_session.h"
#include "gui/window/pages.h"

namespace gui {

// The anchor picture of the current position; rebuilt by change item 11 and every input id.
class TfrmGraphicPage : public TfrmCustom {
  Q_OBJECT
 public:
  TfrmGraphicPage(TDesignWindowSession& aSession, QWidget* aParent = nullptr);
  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  void UpdateVisibilities() override;
  void MouseWheel(int aWheelDelta, bool& aHandled);
  TfrmGraphic* Graphic() const { return FGraphic; }

 private:
  TfrmGraphic* FGraphic;
};

// The preview of the current position's report for the current anchor result, with the picture drawn
// off screen. Built each time the page is shown and after a language change while shown; the page
// itself rebuilds on a report option and when the position or anchor it was built for is no longer
// the current one.
class TfrmReportPage : public TfrmCustom {
  Q_OBJECT
 public:
  TfrmReportPage(TDesignWindowSession& aSession, QWidget* aParent = nullptr);
  void Init() override;
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void LoadResStrings() override;
  void UpdateVisibilities() override;
  void MouseWheel(bool aControl, int aWheelDelta);
  std::vector<QAction*> RibbonCommands() const override;
  void SetWindowServices(IWindowDialogs& aDialogs,
                         std::function<std::filesystem::path()> aSaveFolder) override;
  TfrmReport* Report() const { return FReport; }

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  TfrmReport* FReport;
};

// The report's anchor picture as the window draws it: off screen, next to the window's own OpenGL
// views on the same thread.
report::TReportPictureDrawer WindowPictureDrawer();

// The factories of the picture and report slots over aSession, which must outlive the window.
TPageFactories PictureAndReportFactories(TDesignWindowSession& aSession);

}  // namespace gui
