// The report page of the main window: the preview of the anchor design report with its commands
// (print, PDF export), page and zoom navigation, the report date and the print options. It builds the
// report of the design session's current position and current anchor result through the program's
// report library and paints the archive's vector pages.
//
// Plugging it in: the main window creates one TfrmReport over its core::TDesignSession, docks it as its
// report page, and forwards the page protocol (Init once, NotifyChange with every delivered change item,
// LoadResStrings after a language change, UpdateVisibilities after commands, MouseWheel while the cursor
// is over the viewer) and calls UpdateReport when it shows the page or the language changes while it is
// shown. The page itself queues change item 29 when a report option changes.
//
// Never stale: every build first drops the pages shown; a missing library, a failed entry, a refused
// build (no result, unit-system mismatch) or a damaged archive shows a readable message instead of
// pages. When the current position or anchor result is no longer the one the pages were built from,
// the pages are dropped and the report is built again.
// Threads: the interface thread only.
#pragma once

#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/anchor/anchor_report.h"
#include "report/print/report_archive.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QPrinter;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace core {
class TDesignSession;
class TDuebelResult;
class TAnchorPosition;
class IShearLoadAbility;
}  // namespace core

namespace gui {

// The control ids of the page (its commands and editors).
enum TReportControlId : std::int32_t {
  ciZoomWholePage = 9001,
  ciZoomPageWidth = 9002,
  ciZoom100Percent = 9003,
  ciExportPdf = 9004,
  ciPrint = 9005,
  ciPrintProjectData = 9009,
  ciFirstPage = 9011,
  ciPrevPage = 9012,
  ciNextPage = 9013,
  ciLastPage = 9014,
  ciCurrentPage = 9015,
  ciDateNone = 9017,
  ciDateCurrent = 9018,
  ciDateSelected = 9019,
  ciDateSelectedEdit = 9103,
};

// One page of a report archive painted on white at a zoom (1.0: true size on the screen).
class TReportPageView : public QWidget {
  Q_OBJECT
 public:
  explicit TReportPageView(QWidget* aParent = nullptr);
  void SetPage(const QPicture* aPage, QSizeF aPageSize);
  void SetZoom(double aZoom);
  double Zoom() const { return FZoom; }
  // The size of the page at zoom 1.0, in device pixels.
  QSizeF PageSizePixels() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;

 private:
  const QPicture* FPage = nullptr;
  QSizeF FPageSize;
  double FZoom = 1.0;
};

enum class TZoomMode { zmWholePage, zmPageWidth, zm100Percent, zmPercentage };

// How the page's print and PDF commands reach the user. Any member left empty falls back to Qt's own
// dialog or message box.
struct TReportDialogs {
  // The PDF file to write; aProposed is the file name the page proposes. std::nullopt: cancelled.
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path& aProposed)> FAskPdfFile;
  // True when the user confirmed printing on aPrinter.
  std::function<bool(QPrinter& aPrinter)> FAskPrint;
  std::function<void(const std::string& aText)> FShowError;
  // A notice after a command that succeeded (a PDF written that no program opened).
  std::function<void(const std::string& aText)> FShowInformation;
  // The folder projects are saved to: the PDF is proposed there when the project has no file yet (else
  // beside the project file).
  std::function<std::filesystem::path()> FSaveFolder;
  // Hands the written PDF to the desktop, true when a program took it; empty: QDesktopServices.
  std::function<bool(const std::filesystem::path& aFile)> FOpenFile;
};

// The report page's column of controls: as wide as its widest control and the scroll bar, scrolled
// when the window is too low to show it whole.
class TControlColumn : public QScrollArea {
 public:
  explicit TControlColumn(QWidget* aParent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

class TfrmReport : public QWidget {
  Q_OBJECT
 public:
  // aSession (observed) must outlive the page; aShear (observed, may be null) decides which shears the
  // report lists.
  explicit TfrmReport(core::TDesignSession& aSession, const core::IShearLoadAbility* aShear = nullptr,
                      QWidget* aParent = nullptr);
  ~TfrmReport() override;

  void Init();
  void NotifyChange(std::int32_t aLastChangedItem);
  void LoadResStrings();
  void UpdateVisibilities();
  // Builds the report of the current position and anchor result and shows it, or says why not.
  void UpdateReport();
  // Ctrl: zoom by ±10 %; otherwise scroll by ±50. Always handled.
  void MouseWheel(bool aControl, int aWheelDelta);
  // Runs the command of a control id (the buttons call it too).
  void Execute(std::int32_t aControlId);

  std::int32_t MasterReportID() const { return FMasterReportID; }
  void SetMasterReportID(std::int32_t aValue) { FMasterReportID = aValue; }
  // The anchor picture's drawer for the reports this page builds (none: the report says so).
  void SetPictureDrawer(report::TReportPictureDrawer aDrawer) { FPictureDrawer = std::move(aDrawer); }

  // What is shown: the archive's page count (0 without pages), the current page (1-based, 0 without
  // pages), the message shown instead of pages (empty while pages are shown), the zoom.
  int PageCount() const;
  int CurrentPage() const { return FCurrentPage; }
  void GoToPage(int aPage);
  // How the page editor names the sheet aSheet (1-based): as its footer numbers it ("1 / 7", the content
  // pages counted from the report's first page number), the title page, which has no number, by its
  // name.
  QString PageLabel(int aSheet) const;
  QString Message() const;
  double Zoom() const;
  TZoomMode ZoomMode() const { return FZoomMode; }
  // Prints the pages of aPrinter's print range (every page without one, the shown page for the current
  // page; a range in the numbers the footers print) to aPrinter (its page size becomes the archive's); false
  // without pages.
  bool PrintTo(QPrinter& aPrinter) const;
  // Writes the pages as a PDF file through a temporary file beside it; false, with the reason in
  // aError, when there are no pages or the file cannot be written.
  bool ExportPdf(const std::string& aFile, std::string& aError) const;

  // The page's print and PDF export commands as actions (actPrint, actExportPdf): the page's buttons
  // and the window's ribbon show the same actions, enabled exactly while there are pages.
  QAction* PrintAction() const { return FActPrint; }
  QAction* ExportPdfAction() const { return FActExportPdf; }
  void SetDialogs(TReportDialogs aDialogs) { FDialogs = std::move(aDialogs); }
  // The PDF file the export proposes: the project's name (else "Report") in the save folder.
  std::filesystem::path ProposedPdfFile() const;

  QSpinBox* PageEditor() const { return FPageEditor; }
  QCheckBox* PrintProjectDataBox() const { return FPrintProjectData; }
  QRadioButton* DateButton(std::int32_t aControlId) const;
  QDateEdit* DateEditor() const { return FDateEdit; }
  QToolButton* Button(std::int32_t aControlId) const;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  void BuildControls();
  QGroupBox* NewGroup(QWidget* aParent);
  QToolButton* NewButton(std::int32_t aControlId, QWidget* aParent);
  QAction* NewAction(std::int32_t aControlId, const char* aName);
  void ShowError(const QString& aCaption, const std::string& aText);
  void ShowInformation(const QString& aCaption, const std::string& aText);
  void Clear(const QString& aMessage);
  void ShowArchive(print::TReportArchive aArchive);
  void ShowPage();
  void ApplyZoom();
  void SetZoomMode(TZoomMode aMode, double aPercent = 100);
  void InitEditors();
  void ReportOptionChanged();
  bool BuiltForCurrent() const;
  void ExportPdfCommand();
  void PrintCommand();
  // The sheet the page editor's text names, std::nullopt when it names none.
  std::optional<int> SheetOfLabel(const QString& aText) const;
  // The sheet that carries the footer number aNumber, a number beyond the report's taken as its nearest;
  // std::nullopt when no sheet carries a number.
  std::optional<int> SheetOfNumber(long long aNumber) const;
  // The first and last number a print range may name.
  std::pair<int, int> PrintRangeBounds() const;

  core::TDesignSession& FSession;
  const core::IShearLoadAbility* FShear;
  std::int32_t FMasterReportID = 0;
  report::TReportPictureDrawer FPictureDrawer;
  std::optional<print::TReportArchive> FArchive;
  const core::TAnchorPosition* FBuiltPosition = nullptr;
  const core::TDuebelResult* FBuiltResult = nullptr;
  bool FBuilt = false;
  bool FBuilding = false;  // a report is being built (the progress window stands)
  int FCurrentPage = 0;
  TZoomMode FZoomMode = TZoomMode::zmPageWidth;
  double FZoomPercent = 100;
  bool FInitialising = false;

  QGroupBox* FPreviewGroup = nullptr;
  QGroupBox* FPageGroup = nullptr;
  QGroupBox* FDateGroup = nullptr;
  QGroupBox* FOptionsGroup = nullptr;
  std::vector<std::pair<std::int32_t, QToolButton*>> FButtons;
  QAction* FActPrint = nullptr;
  QAction* FActExportPdf = nullptr;
  TReportDialogs FDialogs;
  QSpinBox* FPageEditor = nullptr;
  QRadioButton* FDateNone = nullptr;
  QRadioButton* FDateCurrent = nullptr;
  QRadioButton* FDateSelected = nullptr;
  QDateEdit* FDateEdit = nullptr;
  QCheckBox* FPrintProjectData = nullptr;
  QStackedWidget* FClient = nullptr;
  QScrollArea* FScroll = nullptr;
  TControlColumn* FColumnScroll = nullptr;
  TReportPageView* FView = nullptr;
  QLabel* FMessage = nullptr;
};

}  // namespace gui
