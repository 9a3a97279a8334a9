#include "gui/preview/report_preview.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>

#include "catalogue/sprache.h"
#include "core/app/model/anchor_project.h"
#include "core/app/session/design_session.h"
#include "core/app/texts/language_resources.h"
#include "core/calc/calc_result.h"
#include "foundation/atomic_save.h"
#include "gui/logic/safe_link.h"
#include "gui/widgets/language_locale.h"
#include "gui/widgets/progress_window.h"
#include "report/content/report_string_utils.h"

namespace gui {

namespace {

constexpr int cScrollStep = 50;
constexpr double cMinZoomPercent = 10, cMaxZoomPercent = 800;
// The change item that rebuilds the report after a report option changed.
constexpr std::int32_t cReportOptionChanged = 29;
constexpr std::int32_t cReloadEditors = 3;

constexpr std::int32_t cTextUnreadableArchive = 20012401;
constexpr std::int32_t cTextPdfWritten = 20012403;
constexpr std::int32_t cTextNothingToExport = 20012404;
constexpr std::int32_t cTextTitlePage = 20012406;

QString Text(std::int32_t aId) {
  return QString::fromStdString(core::GetLanguageText(aId));
}

const QDate cDateOrigin(1899, 12, 30);

QDate ToQDate(double aDays) {
  return cDateOrigin.addDays(static_cast<qint64>(std::floor(aDays)));
}
double FromQDate(const QDate& aDate) {
  return static_cast<double>(cDateOrigin.daysTo(aDate));
}

// While a report is built: the progress window over the main form, which takes no input meanwhile. It
// stands only when there is a result to report; the bar moves on at each stage of the build.
class TBuildProgress {
 public:
  // aBuilding is set while the build runs; aShown: the window stands (else only the cursor says so).
  TBuildProgress(QWidget* aPage, bool& aBuilding, bool aShown)
      : FForm(aPage->window()), FBuilding(aBuilding) {
    FBuilding = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!aShown) return;
    FForm->setEnabled(false);
    // Not a child of the disabled form, which would grey it out; it stays over the form all the same.
    FWindow = new TfrmProgress(nullptr);
    FWindow->setObjectName(QStringLiteral("ReportProgress"));
    FWindow->setWindowTitle(Text(20000064));
    FWindow->SetLabelCaption(Text(20000056));
    FWindow->SetProgressMin(0);
    FWindow->SetProgressMax(100);
    FWindow->SetProgressCurrent(0);
    FWindow->adjustSize();
    FWindow->winId();
    if (FForm->windowHandle()) FWindow->windowHandle()->setTransientParent(FForm->windowHandle());
    FWindow->move(FForm->geometry().center() - FWindow->rect().center());
    FWindow->show();
    // The window is painted before the build keeps the event loop away.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  ~TBuildProgress() {
    QApplication::restoreOverrideCursor();
    delete FWindow;
    FForm->setEnabled(true);
    FBuilding = false;
  }
  TBuildProgress(const TBuildProgress&) = delete;
  TBuildProgress& operator=(const TBuildProgress&) = delete;

  // The build has come aPercent of its way; painted at once (the event loop is not run meanwhile).
  void Step(int aPercent) {
    if (!FWindow) return;
    FWindow->SetProgressCurrent(aPercent);
    FWindow->repaint();
  }

 private:
  QWidget* FForm;
  bool& FBuilding;
  TfrmProgress* FWindow = nullptr;
};

QString Joined(const std::vector<std::string>& aMessages) {
  QString text;
  for (const std::string& message : aMessages)
    text += (text.isEmpty() ? "" : "\n") + QString::fromStdString(message);
  return text;
}

// The page editor: it moves through the sheets, and names each one as its footer does ("1 / 7", the
// title page by its name), so that the number typed is the number printed on the page.
class TPageSpinBox : public QSpinBox {
 public:
  explicit TPageSpinBox(QWidget* aParent) : QSpinBox(aParent) {}
  std::function<QString(int aSheet)> FLabel;
  std::function<std::optional<int>(const QString& aText)> FSheet;

 protected:
  QString textFromValue(int aValue) const override {
    return FLabel ? FLabel(aValue) : QString::number(aValue);
  }
  int valueFromText(const QString& aText) const override {
    const std::optional<int> sheet = FSheet ? FSheet(aText) : std::nullopt;
    return sheet ? *sheet : value();
  }
  QValidator::State validate(QString& aText, int&) const override {
    if (FSheet && FSheet(aText)) return QValidator::Acceptable;
    // Half typed: the first sheet's name (the title page's), a sign, or the digits of a number.
    if (textFromValue(minimum()).startsWith(aText.trimmed(), Qt::CaseInsensitive))
      return QValidator::Intermediate;
    static const QRegularExpression typing(QStringLiteral("^\\s*-?\\d*\\s*(/\\s*\\d*\\s*)?$"));
    return typing.match(aText).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
  }
  void fixup(QString& aText) const override { aText = textFromValue(value()); }
};

}  // namespace

// ---- The page view --------------------------------------------------------------------------------

TReportPageView::TReportPageView(QWidget* aParent) : QWidget(aParent) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TReportPageView::SetPage(const QPicture* aPage, QSizeF aPageSize) {
  FPage = aPage;
  FPageSize = aPageSize;
  resize(sizeHint());
  update();
}

void TReportPageView::SetZoom(double aZoom) {
  FZoom = aZoom;
  resize(sizeHint());
  update();
}

QSizeF TReportPageView::PageSizePixels() const {
  return FPageSize * (logicalDpiX() / 72.0);
}

QSize TReportPageView::sizeHint() const {
  if (FPage == nullptr) return {0, 0};
  const QSizeF size = PageSizePixels() * FZoom;
  return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void TReportPageView::paintEvent(QPaintEvent*) {
  if (FPage == nullptr) return;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The page was recorded from a painter's first state: black pen, no brush. A widget's painter starts
  // from the palette, whose text colour need not be black.
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.scale(FZoom, FZoom);
  print::DrawReportPage(painter, *FPage);
}

// ---- The report page ------------------------------------------------------------------------------

TfrmReport::TfrmReport(core::TDesignSession& aSession, const core::IShearLoadAbility* aShear,
                       QWidget* aParent)
    : QWidget(aParent), FSession(aSession), FShear(aShear) {
  BuildControls();
  Clear(QString());
}

TfrmReport::~TfrmReport() = default;

TControlColumn::TControlColumn(QWidget* aParent) : QScrollArea(aParent) {
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The page's grey shows through, as it did without the scroll area.
  viewport()->setAutoFillBackground(false);
}

QSize TControlColumn::sizeHint() const {
  if (widget() == nullptr) return QScrollArea::sizeHint();
  // Room for the scroll bar too, so a low window never narrows the controls.
  QSize size = widget()->sizeHint();
  size.rwidth() += verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
  return size;
}

QSize TControlColumn::minimumSizeHint() const {
  return QSize(sizeHint().width(), 0);
}

QGroupBox* TfrmReport::NewGroup(QWidget* aParent) {
  auto* group = new QGroupBox(aParent);
  aParent->layout()->addWidget(group);
  return group;
}

QToolButton* TfrmReport::NewButton(std::int32_t aControlId, QWidget* aParent) {
  auto* button = new QToolButton(aParent);
  button->setProperty("Tag", aControlId);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(button, &QToolButton::clicked, this, [this, aControlId] { Execute(aControlId); });
  FButtons.emplace_back(aControlId, button);
  aParent->layout()->addWidget(button);
  return button;
}

QAction* TfrmReport::NewAction(std::int32_t aControlId, const char* aName) {
  auto* action = new QAction(this);
  action->setObjectName(QString::fromLatin1(aName));
  action->setData(aControlId);
  connect(action, &QAction::triggered, this, [this, aControlId] { Execute(aControlId); });
  return action;
}

void TfrmReport::BuildControls() {
  FActPrint = NewAction(ciPrint, "actPrint");
  FActExportPdf = NewAction(ciExportPdf, "actExportPdf");
  auto* layout = new QHBoxLayout(this);
  // The controls keep their sizes on a low window and scroll instead of being squeezed.
  FColumnScroll = new TControlColumn(this);
  auto* column = new QWidget(FColumnScroll);
  column->setLayout(new QVBoxLayout);
  // As narrow as the page allows, and as wide as the longest caption of the language shown needs.
  column->setMinimumWidth(210);
  layout->addWidget(FColumnScroll);

  FPreviewGroup = NewGroup(column);
  FPreviewGroup->setLayout(new QVBoxLayout);
  // The buttons show the actions, so the window's ribbon and the page never disagree.
  for (auto [id, action] : {std::pair{ciPrint, FActPrint}, std::pair{ciExportPdf, FActExportPdf}}) {
    QToolButton* button = NewButton(id, FPreviewGroup);
    button->disconnect(this);
    button->setDefaultAction(action);
  }

  FPageGroup = NewGroup(column);
  FPageGroup->setLayout(new QVBoxLayout);
  for (std::int32_t id : {ciZoomWholePage, ciZoomPageWidth, ciZoom100Percent, ciFirstPage, ciPrevPage})
    NewButton(id, FPageGroup)
        ->setCheckable(id == ciZoomWholePage || id == ciZoomPageWidth || id == ciZoom100Percent);
  auto* pageEditor = new TPageSpinBox(FPageGroup);
  pageEditor->FLabel = [this](int aSheet) { return PageLabel(aSheet); };
  pageEditor->FSheet = [this](const QString& aText) { return SheetOfLabel(aText); };
  FPageEditor = pageEditor;
  FPageEditor->setProperty("Tag", ciCurrentPage);
  FPageGroup->layout()->addWidget(FPageEditor);
  // Moving to another page is looking at the report, not changing the project.
  connect(FPageEditor, &QSpinBox::editingFinished, this, [this] {
    if (FPageEditor->value() != FCurrentPage) GoToPage(FPageEditor->value());
  });
  for (std::int32_t id : {ciNextPage, ciLastPage}) NewButton(id, FPageGroup);

  FDateGroup = NewGroup(column);
  FDateGroup->setLayout(new QVBoxLayout);
  FDateNone = new QRadioButton(FDateGroup);
  FDateCurrent = new QRadioButton(FDateGroup);
  FDateSelected = new QRadioButton(FDateGroup);
  FDateEdit = new QDateEdit(FDateGroup);
  FDateEdit->setCalendarPopup(true);
  for (QWidget* w : std::initializer_list<QWidget*>{FDateNone, FDateCurrent, FDateSelected, FDateEdit})
    FDateGroup->layout()->addWidget(w);
  const std::pair<QRadioButton*, core::TDateType> dates[] = {{FDateNone, core::TDateType::dtNone},
                                                             {FDateCurrent, core::TDateType::dtCurrent},
                                                             {FDateSelected, core::TDateType::dtSelected}};
  for (const auto& [button, type] : dates)
    connect(button, &QRadioButton::toggled, this, [this, type = type](bool aChecked) {
      core::TReport& settings = FSession.Project().Report();
      UpdateVisibilities();
      if (FInitialising || !aChecked || settings.FDateType == type) return;
      settings.FDateType = type;
      ReportOptionChanged();
    });
  const auto takeDate = [this](const QDate& aDate) {
    core::TReport& settings = FSession.Project().Report();
    const double value = FromQDate(aDate);
    if (FInitialising || !aDate.isValid() || settings.FCurrentDate.Value == value) return;
    settings.FCurrentDate.Value = value;
    ReportOptionChanged();
  };
  connect(FDateEdit, &QDateEdit::editingFinished, this, [this, takeDate] { takeDate(FDateEdit->date()); });
  // A day picked in the calendar is taken when the calendar closes up, not only when the edit loses focus.
  connect(FDateEdit->calendarWidget(), &QCalendarWidget::clicked, this, takeDate);
  connect(FDateEdit->calendarWidget(), &QCalendarWidget::activated, this, takeDate);

  FOptionsGroup = NewGroup(column);
  FOptionsGroup->setLayout(new QVBoxLayout);
  FPrintProjectData = new QCheckBox(FOptionsGroup);
  FOptionsGroup->layout()->addWidget(FPrintProjectData);
  connect(FPrintProjectData, &QCheckBox::toggled, this, [this](bool aChecked) {
    core::TReport& settings = FSession.Project().Report();
    if (FInitialising || settings.FPrintProjectInfo == aChecked) return;
    settings.FPrintProjectInfo = aChecked;
    ReportOptionChanged();
  });
  static_cast<QVBoxLayout*>(column->layout())->addStretch();
  FColumnScroll->setWidget(column);

  FClient = new QStackedWidget(this);
  FScroll = new QScrollArea(FClient);
  FScroll->setAlignment(Qt::AlignHCenter);
  FScroll->setBackgroundRole(QPalette::Dark);
  FView = new TReportPageView;
  FScroll->setWidget(FView);
  FMessage = new QLabel(FClient);
  FMessage->setAlignment(Qt::AlignCenter);
  FMessage->setWordWrap(true);
  FClient->addWidget(FScroll);
  FClient->addWidget(FMessage);
  layout->addWidget(FClient, 1);
}

void TfrmReport::Init() {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
  setPalette(colours);
  setAutoFillBackground(true);
  SetZoomMode(TZoomMode::zmPageWidth);
  InitEditors();
  LoadResStrings();
}

void TfrmReport::InitEditors() {
  FInitialising = true;
  const core::TReport& settings = FSession.Project().Report();
  FPrintProjectData->setChecked(settings.FPrintProjectInfo);
  FDateNone->setChecked(settings.FDateType == core::TDateType::dtNone);
  FDateCurrent->setChecked(settings.FDateType == core::TDateType::dtCurrent);
  FDateSelected->setChecked(settings.FDateType == core::TDateType::dtSelected);
  FDateEdit->setDate(ToQDate(settings.FCurrentDate.Value));
  const int pages = std::max(PageCount(), 1);
  FPageEditor->setRange(1, pages);
  FPageEditor->setValue(std::max(FCurrentPage, 1));
  // A sheet's label changes with the report even where its index does not; this writes it anew.
  FPageEditor->setSuffix(QString());
  FInitialising = false;
  UpdateVisibilities();
}

void TfrmReport::LoadResStrings() {
  FPreviewGroup->setTitle(Text(20000064));
  FPageGroup->setTitle(Text(20000248));
  FDateGroup->setTitle(Text(20000065));
  FOptionsGroup->setTitle(Text(20000067));
  const std::pair<std::int32_t, std::int32_t> captions[] = {
      {ciExportPdf, 20000073},     {ciPrint, 20000303},          {ciZoomWholePage, 20000311},
      {ciZoomPageWidth, 20000312}, {ciZoom100Percent, 20000283}, {ciFirstPage, 20000295},
      {ciPrevPage, 20000310},      {ciNextPage, 20000297},       {ciLastPage, 20000296}};
  for (const auto& [id, text] : captions) {
    Button(id)->setText(Text(text));
    Button(id)->setToolTip(Text(text));
  }
  FActPrint->setText(Text(20000303));
  FActExportPdf->setText(Text(20000073));
  FDateNone->setText(Text(20000098));
  FDateCurrent->setText(Text(20000023));
  FDateSelected->setText(Text(20000229));
  FPrintProjectData->setText(Text(20000105));
  // The date box and its calendar speak the program's language and write the date as the report does.
  const QLocale locale = LanguageLocale(FSession.DataModule().CurrentLanguage());
  FDateEdit->setLocale(locale);
  FDateEdit->calendarWidget()->setLocale(locale);
  FDateEdit->setDisplayFormat(ShortDateFormat(locale));
  // The column's width follows the captions of the language now shown.
  FColumnScroll->updateGeometry();
}

void TfrmReport::NotifyChange(std::int32_t aLastChangedItem) {
  if (aLastChangedItem == cReloadEditors) InitEditors();
  if (aLastChangedItem == cReportOptionChanged) return UpdateReport();
  // Pages of another position or anchor are never shown: drop them, and build the current report while
  // the page is shown (a hidden page builds when it is shown again).
  if (!FBuilt || BuiltForCurrent()) return;
  if (isVisible()) return UpdateReport();
  Clear(QString());
}

void TfrmReport::ReportOptionChanged() {
  FSession.Project().SetChanged(true);
  FSession.Project().QueueNotifyChange(cReportOptionChanged);
}

bool TfrmReport::BuiltForCurrent() const {
  return FBuiltPosition == FSession.Project().CurrentPosition() &&
         FBuiltResult == FSession.DataModule().CurrentAnchorResult();
}

void TfrmReport::Clear(const QString& aMessage) {
  FArchive.reset();
  FCurrentPage = 0;
  FBuilt = false;
  FView->SetPage(nullptr, {});
  FMessage->setText(aMessage);
  FClient->setCurrentWidget(FMessage);
  InitEditors();
}

void TfrmReport::UpdateReport() {
  // The progress window lets the events that paint it through: none of them starts a second build.
  if (FBuilding) return;
  const core::TDuebelResult* result = FSession.DataModule().CurrentAnchorResult();
  TBuildProgress progress(this, FBuilding, result != nullptr && result->SelectedAnchorID() != 0);
  report::SetShortDateFormatter(
      [locale = LanguageLocale(FSession.DataModule().CurrentLanguage())](int aYear, int aMonth, int aDay) {
        return locale.toString(QDate(aYear, aMonth, aDay), ShortDateFormat(locale)).toStdString();
      });
  Clear(QString());
  FBuiltPosition = FSession.Project().CurrentPosition();
  FBuiltResult = FSession.DataModule().CurrentAnchorResult();
  FBuilt = true;
  auto library = std::make_unique<report::TPrintDLL>(FSession.Paths().LibraryFolder());
  report::TPrintDLL* client = library.get();
  auto made = report::CreateAnchorReport(
      FSession, std::move(library), report::TReportMakerData::Fenwa(FSession.Paths().DataFolder()), FShear);
  if (!made) return FMessage->setText(Text(report::cTextNoReportForMethod));
  // The picture is drawn half-way through the build.
  made->SetPictureDrawer([this, &progress](const core::TAnchorPosition& aPosition, int aWidth, int aHeight) {
    progress.Step(40);
    auto picture = FPictureDrawer ? FPictureDrawer(aPosition, aWidth, aHeight) : std::nullopt;
    progress.Step(60);
    return picture;
  });
  client->SetMasterReportID(FMasterReportID);
  made->Init();
  progress.Step(20);
  if (!made->Build()) return FMessage->setText(Joined(made->Messages()));
  progress.Step(80);
  const std::vector<std::uint8_t>& stream = made->Stream();
  auto archive = print::ReadReportArchive(
      QByteArray(reinterpret_cast<const char*>(stream.data()), static_cast<qsizetype>(stream.size())));
  if (!archive) return FMessage->setText(Text(cTextUnreadableArchive));
  progress.Step(100);
  ShowArchive(std::move(*archive));
}

void TfrmReport::ShowArchive(print::TReportArchive aArchive) {
  FArchive = std::move(aArchive);
  FMessage->clear();
  FClient->setCurrentWidget(FScroll);
  FCurrentPage = 1;
  ShowPage();
  InitEditors();
}

int TfrmReport::PageCount() const {
  return FArchive ? static_cast<int>(FArchive->FPages.size()) : 0;
}

QString TfrmReport::PageLabel(int aSheet) const {
  if (!FArchive) return QStringLiteral("1 / 1");
  const std::optional<long long> number = print::PageNumber(*FArchive, aSheet);
  if (!number) return Text(cTextTitlePage);
  return QStringLiteral("%1 / %2").arg(*number).arg(*print::LastPageNumber(*FArchive));
}

std::optional<int> TfrmReport::SheetOfLabel(const QString& aText) const {
  if (!FArchive) return std::nullopt;
  const QString text = aText.trimmed();
  if (FArchive->FUnnumberedPages > 0 && text.compare(Text(cTextTitlePage), Qt::CaseInsensitive) == 0)
    return 1;
  // The page's number, with or without the count after it; one beyond the report's stops at its end.
  bool read = false;
  const long long number = text.section('/', 0, 0).trimmed().toLongLong(&read);
  if (!read) return std::nullopt;
  return SheetOfNumber(number);
}

std::optional<int> TfrmReport::SheetOfNumber(long long aNumber) const {
  if (!FArchive) return std::nullopt;
  const auto first = print::PageNumber(*FArchive, FArchive->FUnnumberedPages + 1);
  const auto last = print::LastPageNumber(*FArchive);
  if (!first || !last) return std::nullopt;
  return print::SheetOfPageNumber(*FArchive, std::clamp(aNumber, *first, *last));
}

QString TfrmReport::Message() const {
  return FArchive ? QString() : FMessage->text();
}

void TfrmReport::GoToPage(int aPage) {
  if (!FArchive) return;
  FCurrentPage = std::clamp(aPage, 1, PageCount());
  ShowPage();
  FInitialising = true;
  FPageEditor->setValue(FCurrentPage);
  FInitialising = false;
  UpdateVisibilities();
}

void TfrmReport::ShowPage() {
  if (!FArchive || FCurrentPage < 1) return FView->SetPage(nullptr, {});
  FView->SetPage(&FArchive->FPages[static_cast<std::size_t>(FCurrentPage - 1)], FArchive->FPageSize);
  ApplyZoom();
}

double TfrmReport::Zoom() const {
  return FView->Zoom();
}

void TfrmReport::SetZoomMode(TZoomMode aMode, double aPercent) {
  FZoomMode = aMode;
  FZoomPercent = std::clamp(aPercent, cMinZoomPercent, cMaxZoomPercent);
  ApplyZoom();
  UpdateVisibilities();
}

void TfrmReport::ApplyZoom() {
  const QSizeF page = FView->PageSizePixels();
  const QSize room = FScroll->viewport()->size();
  double zoom = FZoomPercent / 100.0;
  if (page.width() > 0 && page.height() > 0 && room.width() > 0 && room.height() > 0) {
    if (FZoomMode == TZoomMode::zmPageWidth) zoom = room.width() / page.width();
    if (FZoomMode == TZoomMode::zmWholePage)
      zoom = std::min(room.width() / page.width(), room.height() / page.height());
  }
  if (FZoomMode == TZoomMode::zm100Percent) zoom = 1.0;
  FView->SetZoom(zoom);
}

void TfrmReport::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  ApplyZoom();
}

void TfrmReport::UpdateVisibilities() {
  const bool pages = PageCount() > 0;
  // Not read back from the buttons: while a build holds the form disabled every button reads disabled.
  const bool back = pages && FCurrentPage > 1, forward = pages && FCurrentPage < PageCount();
  Button(ciPrevPage)->setEnabled(back);
  Button(ciFirstPage)->setEnabled(back);
  Button(ciNextPage)->setEnabled(forward);
  Button(ciLastPage)->setEnabled(forward);
  FActPrint->setEnabled(pages);
  FActExportPdf->setEnabled(pages);
  FPageEditor->setEnabled(pages);
  Button(ciZoomWholePage)->setChecked(FZoomMode == TZoomMode::zmWholePage);
  Button(ciZoomPageWidth)->setChecked(FZoomMode == TZoomMode::zmPageWidth);
  Button(ciZoom100Percent)->setChecked(FZoomMode == TZoomMode::zm100Percent);
  FDateEdit->setEnabled(FDateSelected->isChecked());
}

void TfrmReport::Execute(std::int32_t aControlId) {
  switch (aControlId) {
    case ciZoomWholePage:
      return SetZoomMode(TZoomMode::zmWholePage);
    case ciZoomPageWidth:
      return SetZoomMode(TZoomMode::zmPageWidth);
    case ciZoom100Percent:
      return SetZoomMode(TZoomMode::zm100Percent);
    case ciFirstPage:
      return GoToPage(1);
    case ciPrevPage:
      return GoToPage(FCurrentPage - 1);
    case ciNextPage:
      return GoToPage(FCurrentPage + 1);
    case ciLastPage:
      return GoToPage(PageCount());
    case ciPrint:
      return PrintCommand();
    case ciExportPdf:
      return ExportPdfCommand();
    default:
      return;
  }
}

void TfrmReport::MouseWheel(bool aControl, int aWheelDelta) {
  if (aControl) return SetZoomMode(TZoomMode::zmPercentage, Zoom() * 100 + (aWheelDelta > 0 ? 10 : -10));
  QScrollBar* bar = FScroll->verticalScrollBar();
  bar->setValue(bar->value() + (aWheelDelta > 0 ? -cScrollStep : cScrollStep));
}

void TfrmReport::keyPressEvent(QKeyEvent* aEvent) {
  QScrollBar* bar = FScroll->verticalScrollBar();
  switch (aEvent->key()) {
    case Qt::Key_PageUp:
      return GoToPage(FCurrentPage - 1);
    case Qt::Key_PageDown:
      return GoToPage(FCurrentPage + 1);
    case Qt::Key_Home:
      return GoToPage(1);
    case Qt::Key_End:
      return GoToPage(PageCount());
    case Qt::Key_Up:
      return bar->setValue(bar->value() - cScrollStep);
    case Qt::Key_Down:
      return bar->setValue(bar->value() + cScrollStep);
    default:
      return QWidget::keyPressEvent(aEvent);
  }
}

bool TfrmReport::PrintTo(QPrinter& aPrinter) const {
  if (!FArchive) return false;
  aPrinter.setPageSize(QPageSize(FArchive->FPageSize, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
  aPrinter.setPageMargins(QMarginsF(0, 0, 0, 0));
  aPrinter.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&aPrinter)) return false;
  painter.setPen(Qt::black);
  // The sheets the print dialog asked for (1-based, both included); all of them without a range. A
  // range names the pages by the numbers their footers print, the numbers the page editor shows: the
  // title page, which has none, is printed with all pages or as the current page.
  const int count = static_cast<int>(FArchive->FPages.size());
  int first = 1, last = count;
  if (aPrinter.printRange() == QPrinter::PageRange && aPrinter.fromPage() > 0) {
    // A report whose sheets carry no numbers at all is printed by sheets.
    const auto sheet = [&](int aNumber) {
      return SheetOfNumber(aNumber).value_or(std::clamp(aNumber, 1, count));
    };
    first = sheet(aPrinter.fromPage());
    last = aPrinter.toPage() > 0 ? std::max(sheet(aPrinter.toPage()), first) : count;
  } else if (aPrinter.printRange() == QPrinter::CurrentPage && FCurrentPage > 0) {
    first = last = FCurrentPage;
  }
  for (int page = first; page <= last; ++page) {
    if (page > first && !aPrinter.newPage()) return false;
    print::DrawReportPage(painter, FArchive->FPages[static_cast<std::size_t>(page - 1)]);
  }
  return painter.end();
}

std::pair<int, int> TfrmReport::PrintRangeBounds() const {
  if (!FArchive) return {1, 1};
  const auto first = print::PageNumber(*FArchive, FArchive->FUnnumberedPages + 1);
  const auto last = print::LastPageNumber(*FArchive);
  if (!first || !last) return {1, PageCount()};
  // The print dialog takes positive page numbers only; the footers' numbers are such in every report
  // the program makes (they start at 1).
  const auto bounded = [](long long aNumber) {
    return static_cast<int>(std::clamp<long long>(aNumber, 1, std::numeric_limits<int>::max()));
  };
  return {bounded(*first), bounded(*last)};
}

void TfrmReport::ShowError(const QString& aCaption, const std::string& aText) {
  if (FDialogs.FShowError) return FDialogs.FShowError(aText);
  QMessageBox::warning(this, aCaption, QString::fromStdString(aText));
}

void TfrmReport::ShowInformation(const QString& aCaption, const std::string& aText) {
  if (FDialogs.FShowInformation) return FDialogs.FShowInformation(aText);
  QMessageBox::information(this, aCaption, QString::fromStdString(aText));
}

void TfrmReport::PrintCommand() {
  if (!FArchive) return;
  QPrinter printer(QPrinter::HighResolution);
  const auto [lowest, highest] = PrintRangeBounds();
  printer.setFromTo(lowest, highest);
  bool confirmed = false;
  if (FDialogs.FAskPrint) {
    confirmed = FDialogs.FAskPrint(printer);
  } else {
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(lowest, highest);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    confirmed = dialog.exec() == QDialog::Accepted;
  }
  if (confirmed && !PrintTo(printer)) ShowError(Text(20000303), "The report could not be printed.");
}

bool TfrmReport::ExportPdf(const std::string& aFile, std::string& aError) const {
  if (!FArchive) {
    aError = core::GetLanguageText(cTextNothingToExport);
    return false;
  }
  const QString title = QString::fromStdString(FSession.Project().ProjectInfo().FName);
  const QByteArray pdf = print::ReportArchiveToPdf(*FArchive, title);
  if (pdf.isEmpty()) {
    aError = "The report could not be written as PDF.";
    return false;
  }
  try {
    foundation::TAtomicFileWriter writer(aFile);
    writer.Write(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    writer.Commit();
  } catch (const std::exception& e) {
    aError = e.what();
    return false;
  }
  return true;
}

std::filesystem::path TfrmReport::ProposedPdfFile() const {
  const std::filesystem::path project = FSession.DataModule().ProjectFilePath();
  // Beside the project file; a project never saved has none, and goes where projects were saved last.
  std::filesystem::path folder = project.parent_path();
  if (folder.empty() && FDialogs.FSaveFolder) folder = FDialogs.FSaveFolder();
  const std::string name = project.empty() ? std::string("Report") : project.stem().string();
  return folder / (name + ".pdf");
}

void TfrmReport::ExportPdfCommand() {
  const std::filesystem::path proposed = ProposedPdfFile();
  std::optional<std::filesystem::path> chosen;
  if (FDialogs.FAskPdfFile) {
    chosen = FDialogs.FAskPdfFile(proposed);
  } else {
    const QString file = QFileDialog::getSaveFileName(
        this, Text(20000073), QString::fromStdString(proposed.string()), "PDF (*.pdf)");
    if (!file.isEmpty()) chosen = std::filesystem::path(file.toStdString());
  }
  if (!chosen || chosen->empty()) return;
  std::filesystem::path file = *chosen;
  if (!QString::fromStdString(file.extension().string()).endsWith(".pdf", Qt::CaseInsensitive))
    file += ".pdf";
  std::string error;
  if (!ExportPdf(file.string(), error)) return ShowError(Text(20000073), error);
  const bool opened =
      FDialogs.FOpenFile
          ? FDialogs.FOpenFile(file)
          : QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  // The file is written either way: the export succeeded, and the user is told where the file is, to
  // open it another way.
  if (!opened)
    ShowInformation(Text(20000073),
                    core::GetLanguageText(cTextPdfWritten) + "\n" + NoProgramOpened({}, file.string()));
}

QRadioButton* TfrmReport::DateButton(std::int32_t aControlId) const {
  return aControlId == ciDateNone ? FDateNone : aControlId == ciDateCurrent ? FDateCurrent : FDateSelected;
}

QToolButton* TfrmReport::Button(std::int32_t aControlId) const {
  for (const auto& [id, button] : FButtons)
    if (id == aControlId) return button;
  return nullptr;
}

}  // namespace gui
