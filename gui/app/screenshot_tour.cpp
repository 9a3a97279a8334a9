#include "gui/app/screenshot_tour.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <memory>

#include "gui/logic/command_rules.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/material_page.h"
#include "gui/preview/report_preview.h"

namespace gui {

namespace {

constexpr int cSpanishLCID = 3082;  // the sample catalogue's Spanish (Spain), the Spanish library's own

void Save(QWidget& aWindow, const QString& aFolder, const QString& aName) {
  QApplication::processEvents();
  aWindow.grab().save(QDir(aFolder).filePath(aName + ".png"));
}

void WriteText(const QString& aFolder, const QString& aName, const QStringList& aLines) {
  QFile file(QDir(aFolder).filePath(aName));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream out(&file);
  for (const QString& line : aLines) out << line << "\n";
}

QStringList RibbonTexts(TfrmFenwaAnchorMain& aWindow) {
  QStringList texts;
  for (int tab = rtStart; tab <= rtPrintPreview; ++tab) texts << aWindow.Ribbon()->TabCaption(tab);
  for (int tag : {ctNewProject, ctOpenProject, ctSaveProject, ctCalculate, ctLanguage})
    texts << aWindow.Action(tag)->text();
  return texts;
}

QStringList ResultLines(TfrmFenwaAnchorMain& aWindow) {
  QStringList lines;
  const QAbstractItemModel* shown = aWindow.ResultPage()->ResultList()->model();
  for (int row = 0; row < shown->rowCount(); ++row) {
    QStringList cells;
    for (int column :
         {TResultListModel::rcName, TResultListModel::rcUtilisation, TResultListModel::rcResults})
      cells << shown->index(row, column).data().toString();
    lines << cells.join('\t');
  }
  lines << "--- proofs";
  const QAbstractItemModel* proofs = aWindow.ResultPage()->ProofModel();
  for (int row = 0; row < proofs->rowCount(); ++row)
    lines << proofs->index(row, 0).data().toString() + '\t' + proofs->index(row, 2).data().toString();
  return lines;
}

// The material page with its temperature-range table dropped down, when the position offers ranges
// (an adhesive anchor among the candidates). The table is a window of its own, so it is painted onto
// the window's picture where it shows.
void SaveTemperatureRanges(TfrmFenwaAnchorMain& aWindow, const QString& aFolder) {
  for (TfrmCustom* page : aWindow.InputPages()) {
    auto* material = qobject_cast<TfrmMaterial*>(page);
    if (!material || material->TemperatureRanges().IsEmpty()) continue;
    TTemperatureRangeEdit* edit = material->TemperatureRange();
    edit->OpenDropDown();
    QApplication::processEvents();
    QPixmap picture = aWindow.grab();
    QPainter painter(&picture);
    painter.drawPixmap(aWindow.mapFromGlobal(edit->Grid()->mapToGlobal(QPoint(0, 0))), edit->Grid()->grab());
    painter.end();
    picture.save(QDir(aFolder).filePath("page_material_temperatures.png"));
    edit->Grid()->hide();
  }
}

// Waits for the last run's result on the event loop, without blocking it, then goes on with aThen;
// ends the program with 1 when no result comes within a minute.
void AwaitResult(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession, std::function<void()> aThen) {
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  auto* poll = new QTimer(&aWindow);
  QObject::connect(poll, &QTimer::timeout, &aWindow, [&aWindow, &aSession, aThen, clock, poll] {
    const bool done = aSession.RunningCount() == 0 && !aWindow.ProgressWindow()->isVisible() &&
                      aWindow.ResultPage()->ResultModel()->rowCount() > 0;
    if (!done && clock->elapsed() < 60000) return;
    poll->stop();
    poll->deleteLater();
    if (!done) return QApplication::exit(1);
    aThen();
  });
  poll->start(20);
}

void WriteTexts(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession, const QString& aFolder) {
  const auto languages = aSession.Languages();
  const int current = aSession.CurrentLanguage();
  if (current < 0) return;
  WriteText(aFolder, "texts_" + QString::number(languages[static_cast<std::size_t>(current)].FLCID) + ".txt",
            RibbonTexts(aWindow));
}

// The report of the anchor just designed: its first page, and its last, where the verdict stands.
void SaveReport(TfrmFenwaAnchorMain& aWindow, const QString& aFolder, const QString& aSuffix) {
  aWindow.ShowPage(pnReport);
  Save(aWindow, aFolder, "page_report_result" + aSuffix);
  if (auto* report = aWindow.findChild<TfrmReport*>(); report != nullptr && report->PageCount() > 1) {
    report->GoToPage(report->PageCount());
    Save(aWindow, aFolder, "page_report_last" + aSuffix);
    report->GoToPage(1);
  }
  aWindow.ShowPage(pnResult);
}

// Spanish: every text of the window is the other library's; the result page calculates again.
void SwitchToSpanish(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession, const QString& aFolder) {
  const auto languages = aSession.Languages();
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].FLCID != cSpanishLCID) continue;
    aWindow.LanguageClick(static_cast<int>(i));
    WriteTexts(aWindow, aSession, aFolder);
    AwaitResult(aWindow, aSession, [&aWindow, aFolder] {
      Save(aWindow, aFolder, "main_window_" + QString::number(cSpanishLCID));
      SaveReport(aWindow, aFolder, "_" + QString::number(cSpanishLCID));
      QApplication::exit(0);
    });
    return;
  }
  QApplication::exit(0);
}

void SaveResult(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession, const QString& aFolder) {
  Save(aWindow, aFolder, "page_result");
  WriteText(aFolder, "result_list.txt", ResultLines(aWindow));
  WriteTexts(aWindow, aSession, aFolder);
  SaveReport(aWindow, aFolder, "");
  SwitchToSpanish(aWindow, aSession, aFolder);
}

}  // namespace

void StartScreenshotTour(TfrmFenwaAnchorMain& aWindow, TDesignWindowSession& aSession,
                         const QString& aFolder) {
  QDir().mkpath(aFolder);
  QTimer::singleShot(0, &aWindow, [&aWindow, &aSession, aFolder] {
    Save(aWindow, aFolder, "main_window");
    const std::pair<int, const char*> pages[] = {{pnMaterial, "page_material"},
                                                 {pnGeometry, "page_geometry"},
                                                 {pnAnchorPlate, "page_anchor_plate"},
                                                 {pnLoads, "page_loads"},
                                                 {pnReport, "page_report"}};
    for (const auto& [page, name] : pages) {
      aWindow.ShowPage(page);
      Save(aWindow, aFolder, name);
    }
    aWindow.ShowPage(pnMaterial);
    SaveTemperatureRanges(aWindow, aFolder);
    // Twice in a row: the first run is superseded and only the second one's result may show.
    aWindow.ActButtonExecute(ctCalculate);
    aWindow.ActButtonExecute(ctCalculate);
    AwaitResult(aWindow, aSession,
                [&aWindow, &aSession, aFolder] { SaveResult(aWindow, aSession, aFolder); });
  });
}

}  // namespace gui
