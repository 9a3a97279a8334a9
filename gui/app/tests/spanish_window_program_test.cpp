// bin/dovetta in Spanish, as the program puts the window together over the real session, libraries and
// catalogue, on an X display (label gl): every page, every message the window builds itself (a file
// that cannot be opened, a file that is refused, what a file could not give, a PDF no program opened,
// an anchor that is not applicable, the report page's reasons) and a report with the note on slotted
// holes say nothing in English. The screenshots go into the build folder for a look by eye.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "gui/app/picture_report_pages.h"
#include "gui/app/tests/program_harness.h"
#include "gui/logic/command_rules.h"
#include "gui/logic/page_switching.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_pages.h"
#include "gui/widgets/qt_dialogs.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "test_support/pdf_text.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

using testing_support::TRecordingDialogs;

const std::filesystem::path cProjects = DOVETTA_SAMPLE_PROJECTS;
const std::filesystem::path cProgramFolder = DOVETTA_PROGRAM_FOLDER;

// ---- the English-sentence detector ------------------------------------------------------------------

// Words of English that no Spanish text of this program uses: the function words, and the nouns of the
// program's own English messages. "a", "no", "de", "in" (also the inch) and "has" are left out, being
// Spanish words or symbols too.
const std::set<std::string> cEnglishWords = {
    "the",    "of",      "and",     "to",      "is",       "are",      "was",    "were",     "be",
    "been",   "this",    "that",    "which",   "with",     "for",      "from",   "it",       "its",
    "have",   "there",   "cannot",  "can",     "not",      "by",       "on",     "at",       "or",
    "an",     "into",    "than",    "these",   "those",    "what",     "when",   "where",    "who",
    "will",   "would",   "should",  "must",    "may",      "any",      "all",    "each",     "other",
    "only",   "does",    "do",      "here",    "you",      "your",     "please", "first",    "file",
    "folder", "project", "report",  "anchor",  "anchors",  "load",     "loads",  "shear",    "tension",
    "hole",   "holes",   "slotted", "program", "computer", "document", "design", "position", "read",
    "none",   "take",    "carry",   "opened",  "written",  "missing",  "holds",  "such",     "way"};
// Tokens that stand in texts of every language: units, code symbols and the sample catalogue's names.
const std::set<std::string> cAllowedTokens = {"lbf", "psi", "kn",  "knm", "mm", "ft",  "lb",
                                              "in",  "hef", "aci", "nu",  "vu", "fwa", "pdf"};

// The lines of aText that read as English: two different English words or more (a name of the
// catalogue may hold one).
std::vector<std::string> EnglishSentences(const std::string& aText) {
  std::vector<std::string> found;
  std::istringstream lines(aText);
  for (std::string line; std::getline(lines, line);) {
    std::set<std::string> english;
    const QString text = QString::fromStdString(line).toLower();
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts)) {
      const std::string token = word.toStdString();
      if (!cAllowedTokens.contains(token) && cEnglishWords.contains(token)) english.insert(token);
    }
    if (english.size() >= 2) found.push_back(line);
  }
  return found;
}

std::string Joined(const std::vector<std::string>& aLines) {
  std::string text;
  for (const std::string& line : aLines) text += line + "\n";
  return text;
}

// The detector itself: it finds the program's English messages and passes their Spanish.
TEST(EnglishSentenceDetector, FindsTheProgramsEnglishAndPassesItsSpanish) {
  EXPECT_EQ(EnglishSentences("There is no such file: it may have been moved, renamed or deleted.").size(),
            1u);
  EXPECT_EQ(
      EnglishSentences("Anchors #1, #3 sit in holes slotted along the shear and take none of it").size(), 1u);
  EXPECT_EQ(EnglishSentences("Nu = 6000 lbf\nFWA wedge anchor 1/2 in").size(), 0u);
  EXPECT_TRUE(EnglishSentences("No existe ese archivo: puede haberse movido, cambiado de nombre o borrado.\n"
                               "Los anclajes #1, #3 están en agujeros ranurados en la dirección del cortante")
                  .empty());
}

// ---- the program ------------------------------------------------------------------------------------

using testing_support::TFreshSettings;

class TSpanishWindow {
 public:
  TSpanishWindow()
      : FApp((testing_support::ProgramApplication(), 0)),
        FSession(platform::TProgramPaths(cProgramFolder), std::vector<std::string>{}),
        FPages(FSession.Session().DataModule(), [this](std::int32_t aId) { return FSession.Text(aId); }),
        FWindow(FSession, FDialogs, Factories()) {
    FWindow.resize(1280, 900);
    FWindow.show();
    FExposed = QTest::qWaitForWindowExposed(&FWindow);
    const auto languages = FSession.Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (languages[i].FLCID == 3082) FSpanish = static_cast<int>(i);
    if (FSpanish >= 0) FWindow.LanguageClick(FSpanish);
    QApplication::processEvents();
  }
  TPageFactories Factories() {
    TPageFactories factories = InputPageFactories(FPages);
    factories.merge(PictureAndReportFactories(FSession));
    return factories;
  }
  bool Calculate() {
    FWindow.ActButtonExecute(ctCalculate);
    return QTest::qWaitFor(
        [this] {
          return FSession.RunningCount() == 0 && !FWindow.ProgressWindow()->isVisible() &&
                 FWindow.ResultPage()->ResultModel()->rowCount() > 0;
        },
        60000);
  }
  TfrmReport* Report() const {
    auto* page = FWindow.findChild<TfrmReportPage*>();
    return page != nullptr ? page->Report() : nullptr;
  }
  // The report page with the current result's report on it.
  bool ShowReport() {
    FWindow.ShowPage(pnReport);
    return QTest::qWaitFor([this] { return Report() != nullptr && Report()->PageCount() > 0; }, 60000);
  }

  TFreshSettings FSettings;
  int FApp;
  TDesignWindowSession FSession;
  TRecordingDialogs FDialogs;
  TDataModulePageContext FPages;
  TfrmFenwaAnchorMain FWindow;
  bool FExposed = false;
  int FSpanish = -1;
};

// Every text a visible widget of the window shows: captions, titles, tabs, items, hints and the cells
// and headings of its lists.
std::string ShownTexts(const QWidget& aWindow) {
  std::string texts;
  const auto add = [&texts](const QString& aText) {
    if (!aText.isEmpty()) texts += aText.toStdString() + "\n";
  };
  for (const QWidget* widget : aWindow.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    add(widget->toolTip());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) add(label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) add(button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) add(group->title());
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
      for (int i = 0; i < tabs->count(); ++i) add(tabs->tabText(i));
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
      for (int i = 0; i < combo->count(); ++i) add(combo->itemText(i));
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
      const QAbstractItemModel* model = view->model();
      for (int column = 0; column < model->columnCount(); ++column)
        add(model->headerData(column, Qt::Horizontal).toString());
      for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
          add(model->index(row, column).data(Qt::DisplayRole).toString());
          add(model->index(row, column).data(Qt::ToolTipRole).toString());
        }
    }
  }
  return texts;
}

QString PdfText(const std::filesystem::path& aFile) {
  return QString::fromStdString(test_support::PdfText(aFile));
}

std::string ReadText(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The box the window's own dialogs show for aShow, as the engineer sees it: saved as aFile in the build
// folder, closed, and its caption returned.
QString ShotOfBox(const std::function<void()>& aShow, const QString& aFile) {
  QString caption;
  QTimer::singleShot(300, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      caption = box->windowTitle();
      box->grab().save(testing_support::PicturePath(aFile.toStdString()));
      box->accept();
    }
  });
  aShow();
  return caption;
}

std::string ReplacedFirst(std::string aText, const std::string& aFrom, const std::string& aTo) {
  const auto at = aText.find(aFrom);
  if (at != std::string::npos) aText.replace(at, aFrom.size(), aTo);
  return aText;
}

// mechanical_edge.json on layout da4_2, anchors 1 and 3 in holes slotted along x, the direction of
// the second position's V_uy = -1500 lbf, with that position current.
std::string SlottedSample() {
  std::string slotted = ReadText(cProjects / "mechanical_edge.json");
  slotted = std::regex_replace(slotted, std::regex(R"("FArrangement":"da4_0")"), R"("FArrangement":"da4_2")");
  slotted = std::regex_replace(
      slotted,
      std::regex(R"re(("FID":[02],"FPositionY":\{[^}]*\},"FPositionZ":\{[^}]*\},"FLangloch":)"llNone")re"),
      R"($1"llHorizontal")");
  return ReplacedFirst(slotted, R"("FCurrentPositionID":0)", R"("FCurrentPositionID":1)");
}

// The messages the window builds itself, in Spanish: a path that names no project file (three kinds),
// a refused file, a file that could not give everything, a PDF that no program opened, and the report
// page's reason while there is no result. Each is shown once, in the right kind of box.
TEST(DovettaProgram, SaysItsOwnMessagesInSpanish) {
  TSpanishWindow program;
  ASSERT_TRUE(program.FExposed);
  ASSERT_GE(program.FSpanish, 0);
  TRecordingDialogs& dialogs = program.FDialogs;
  const test_support::TempDir folder;

  std::string messages;
  for (const std::filesystem::path& path :
       {folder.Path() / "moved.qorvat", folder.Path(), std::filesystem::path("/dev/null")}) {
    dialogs.FErrors.clear();
    EXPECT_FALSE(program.FWindow.LoadProject(path));
    ASSERT_EQ(dialogs.FErrors.size(), 1u) << path;
    messages += dialogs.FErrors[0] + "\n";
  }
  EXPECT_NE(messages.find("No existe ese archivo"), std::string::npos) << messages;
  EXPECT_NE(messages.find("Esto es una carpeta, no un archivo de proyecto."), std::string::npos) << messages;

  // A file cut short: the plain line is Spanish; the reader's detail after "Detalle:" names what it met.
  const std::string sample = ReadText(cProjects / "mechanical_edge.json");
  const std::filesystem::path cut = folder.File("cut.json");
  std::ofstream(cut, std::ios::binary) << sample.substr(0, sample.size() / 2);
  dialogs.FErrors.clear();
  EXPECT_FALSE(program.FWindow.LoadProject(cut));
  ASSERT_EQ(dialogs.FErrors.size(), 1u);
  const std::string refused = dialogs.FErrors[0];
  EXPECT_NE(refused.find("No se puede leer el archivo de proyecto: está dañado"), std::string::npos)
      << refused;
  ASSERT_NE(refused.find("\nDetalle: "), std::string::npos) << refused;
  // The text ends in the middle: the reader meets its end, the byte offset that is the cut's length.
  const std::string cutAt = std::to_string(sample.size() / 2);
  EXPECT_NE(refused.find("\nDetalle: El texto no es JSON válido (posición de byte " + cutAt + ")."),
            std::string::npos)
      << refused;
  messages += refused.substr(0, refused.find("\nDetalle: ")) + "\n";
  // The reader's other common reasons, in Spanish too: a JSON value that is no object, compressed data
  // that is damaged (the signature of the compressed form, then bytes that are no deflate stream).
  const std::filesystem::path array = folder.File("array.json");
  std::ofstream(array, std::ios::binary) << "[1, 2]";
  const std::filesystem::path damaged = folder.File("damaged.qorvat");
  std::ofstream(damaged, std::ios::binary) << "\xDC\x7F\x41\x02no deflate stream";
  for (const auto& [file, detail] :
       {std::pair{array, "\nDetalle: El valor JSON del fichero no es un objeto."},
        std::pair{damaged, "\nDetalle: Los datos comprimidos del fichero están dañados o incompletos."}}) {
    dialogs.FErrors.clear();
    EXPECT_FALSE(program.FWindow.LoadProject(file));
    ASSERT_EQ(dialogs.FErrors.size(), 1u) << file;
    EXPECT_NE(dialogs.FErrors[0].find(detail), std::string::npos) << dialogs.FErrors[0];
  }

  // A key this version does not know and a deadline that is no date: one warning naming both, after
  // the file opened. The sample's deadline is the day design-run-samples wrote it: found whatever it is.
  const std::string undated = std::regex_replace(sample, std::regex(R"("FDeadline":"[0-9-]*")"),
                                                 R"("FDeadline":"2026-02-30","FRevision":3)",
                                                 std::regex_constants::format_first_only);
  ASSERT_NE(undated, sample);
  const std::filesystem::path extra = folder.File("extra.json");
  std::ofstream(extra, std::ios::binary) << undated;
  dialogs.FErrors.clear();
  ASSERT_TRUE(program.FWindow.LoadProject(extra));
  EXPECT_TRUE(dialogs.FErrors.empty());
  ASSERT_EQ(dialogs.FWarnings.size(), 1u);
  const std::string warned = dialogs.FWarnings[0];
  EXPECT_EQ(warned.rfind("Parte del archivo de proyecto no se ha leído:\n" + extra.string() + "\n", 0), 0u)
      << warned;
  EXPECT_NE(warned.find("\"FProjectInfo.FRevision\", que esta versión del programa no conoce"),
            std::string::npos)
      << warned;
  EXPECT_NE(warned.find("\"2026-02-30\" en \"FProjectInfo.FDeadline\""), std::string::npos) << warned;
  messages += warned + "\n";

  // The report page before a calculation says why it shows no report.
  program.FWindow.ShowPage(pnReport);
  ASSERT_NE(program.Report(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !program.Report()->Message().isEmpty(); }, 10000));
  EXPECT_EQ(program.Report()->Message().toStdString(),
            "No hay ningún resultado de anclaje para el informe: calcule primero la posición.");
  messages += program.Report()->Message().toStdString() + "\n";

  // A PDF written that no program opens: information, not an error.
  ASSERT_TRUE(program.Calculate());
  ASSERT_TRUE(program.ShowReport()) << program.Report()->Message().toStdString();
  dialogs.FSaveFile = folder.File("informe.pdf");
  dialogs.FDesktopOpens = false;
  dialogs.FErrors.clear();
  program.Report()->ExportPdfAction()->trigger();
  EXPECT_TRUE(dialogs.FErrors.empty()) << Joined(dialogs.FErrors);
  ASSERT_EQ(dialogs.FInformation.size(), 1u);
  EXPECT_NE(dialogs.FInformation[0].find("Se ha guardado el archivo PDF.\nNingún programa de este ordenador"),
            std::string::npos)
      << dialogs.FInformation[0];
  EXPECT_NE(dialogs.FInformation[0].find(folder.File("informe.pdf").string()), std::string::npos);
  messages += dialogs.FInformation[0] + "\n";

  EXPECT_EQ(Joined(EnglishSentences(messages)), "") << messages;

  // The same messages in the window's own boxes, under Spanish captions of their kind.
  TQtDialogs boxes(&program.FWindow, [&program](std::int32_t aId) { return program.FSession.Text(aId); });
  EXPECT_EQ(ShotOfBox([&] { boxes.ShowWarning(warned); }, "spanish_message_not_read.png"), "Advertencia");
  EXPECT_EQ(
      ShotOfBox([&] { boxes.ShowInformation(dialogs.FInformation[0]); }, "spanish_message_pdf_written.png"),
      QString::fromUtf8("Información"));
  EXPECT_EQ(ShotOfBox([&] { boxes.ShowError(refused); }, "spanish_message_refused.png"), "Error");
  program.FWindow.LoadProject(folder.Path() / "moved.qorvat");
  EXPECT_EQ(ShotOfBox([&] { boxes.ShowError(dialogs.FErrors.back()); }, "spanish_message_no_such_file.png"),
            "Error");
}

// Every page of the window in Spanish after a calculation in which some anchors are not applicable (the
// left edge 3 in from the outer anchors): no English sentence, the result page tells why an anchor is
// not applicable in the place of its proofs and in the hint of its verdict, and the report in Spanish,
// with two anchors in holes slotted along the shear, says so in Spanish with one word for the hole.
TEST(DovettaProgram, ShowsEveryPageAndTheReportInSpanish) {
  TSpanishWindow program;
  ASSERT_TRUE(program.FExposed);
  ASSERT_GE(program.FSpanish, 0);
  // The language menu names the Spanish the library speaks, Spain's, not another country's.
  QStringList offered;
  for (const QAction* action : program.FWindow.LanguageMenu()->actions()) offered << action->text();
  EXPECT_TRUE(offered.contains(QStringLiteral("Español (España)"))) << offered.join(", ").toStdString();
  for (const QString& name : offered)
    EXPECT_FALSE(name.contains(QStringLiteral("México"))) << name.toStdString();
  const test_support::TempDir folder;
  std::string sample = ReadText(cProjects / "mechanical_edge.json");
  sample =
      ReplacedFirst(sample, R"("FEdgeDistanceLeft":{"FValue":4,)", R"("FEdgeDistanceLeft":{"FValue":3,)");
  const std::filesystem::path near = folder.File("near_edge.json");
  std::ofstream(near, std::ios::binary) << sample;
  ASSERT_TRUE(program.FWindow.LoadProject(near));

  // The input pages (each empties the result, as showing an input page does), then the result.
  std::string shown;
  for (const int page : {pnProjectInfo, pnMaterial, pnGeometry, pnAnchorPlate, pnLoads}) {
    program.FWindow.ShowPage(page);
    QApplication::processEvents();
    shown += ShownTexts(program.FWindow);
  }
  ASSERT_TRUE(program.Calculate());
  shown += ShownTexts(program.FWindow);
  EXPECT_EQ(Joined(EnglishSentences(shown)), "") << shown;

  // An anchor that is not applicable: the proofs' place holds why, in Spanish.
  TfrmResult* result = program.FWindow.ResultPage();
  const TResultRow* refused = nullptr;
  for (const TResultRow& row : result->ResultModel()->Rows())
    if (!row.FReason.empty()) refused = &row;
  ASSERT_NE(refused, nullptr) << "no anchor is refused at 3 in from the edge";
  const std::int32_t refusedId = refused->FAnchorId;
  const std::string reason = refused->FReason;
  EXPECT_NE(reason.find("es menor que la distancia del borde mínima requerida"), std::string::npos) << reason;
  result->ResultList()->FocusAnchor(refusedId);
  QApplication::processEvents();
  EXPECT_EQ(result->ProofModel()->rowCount(), 0);
  EXPECT_TRUE(result->NotApplicableReason()->isVisible());
  EXPECT_EQ(result->NotApplicableReason()->text().toStdString(), reason);
  const QModelIndex verdict =
      result->ResultList()->currentIndex().siblingAtColumn(TResultListModel::rcResults);
  EXPECT_EQ(verdict.data(Qt::ToolTipRole).toString().toStdString(), "Anclaje no aplicable\n" + reason);
  program.FWindow.grab().save(testing_support::PicturePath("spanish_not_applicable_reason.png"));
  EXPECT_EQ(Joined(EnglishSentences(ShownTexts(program.FWindow))), "");

  // The report of the second position (V_uy = -1500 lbf) on layout da4_2 with anchors 1 and 3 in holes
  // slotted along the shear: the note under the anchor forces names them.
  const std::string slotted = SlottedSample();
  const std::filesystem::path slottedFile = folder.File("slotted.json");
  std::ofstream(slottedFile, std::ios::binary) << slotted;
  ASSERT_TRUE(program.FWindow.LoadProject(slottedFile));
  ASSERT_TRUE(program.Calculate());
  ASSERT_TRUE(program.ShowReport()) << program.Report()->Message().toStdString();
  program.FDialogs.FSaveFile = folder.File("ranurado.pdf");
  program.Report()->ExportPdfAction()->trigger();
  const QString pdf = PdfText(folder.File("ranurado.pdf"));
  ASSERT_FALSE(pdf.isEmpty());
  const std::string report = pdf.simplified().toStdString();
  EXPECT_NE(report.find("Los anclajes #1, #3 están en agujeros ranurados en la dirección del cortante"),
            std::string::npos)
      << report;
  EXPECT_EQ(Joined(EnglishSentences(pdf.toStdString())), "") << pdf.toStdString();
  // The page with the note, whole, for a look.
  program.FWindow.resize(1280, 1024);
  program.Report()->Button(ciZoomWholePage)->click();
  // pdftotext ends each page with a form feed.
  const QStringList pages = pdf.split(QChar('\f'));
  for (int page = 1; page <= program.Report()->PageCount() && page <= pages.size(); ++page) {
    if (!pages[page - 1].simplified().contains("agujeros ranurados")) continue;
    program.Report()->GoToPage(page);
    QApplication::processEvents();
    program.FWindow.grab().save(testing_support::PicturePath("spanish_report_slotted_note.png"));
  }
  EXPECT_EQ(Joined(EnglishSentences(ShownTexts(program.FWindow))), "");
}

// dovetta-calc writes the same report in Spanish when told to: the note in Spanish, no English
// sentence.
TEST(SpanishCalcReport, HasTheSlottedHoleNoteAndNoEnglishSentence) {
  const TFreshSettings settings;
  const test_support::TempDir folder;
  const std::filesystem::path project = folder.File("slotted.json");
  std::ofstream(project, std::ios::binary) << SlottedSample();
  QProcess calc;
  calc.start(DOVETTA_CALC_PROGRAM, {QString::fromStdString(project.string()), "--report",
                                    QString::fromStdString(folder.File("informe.pdf").string()), "--position",
                                    "2", "--language", "Spanish"});
  ASSERT_TRUE(calc.waitForFinished(120000));
  ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();
  const QString pdf = PdfText(folder.File("informe.pdf"));
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_TRUE(pdf.simplified().contains(
      QString::fromUtf8("Los anclajes #1, #3 están en agujeros ranurados en la dirección del cortante")))
      << pdf.toStdString();
  EXPECT_EQ(Joined(EnglishSentences(pdf.toStdString())), "") << pdf.toStdString();
}

}  // namespace
}  // namespace gui
