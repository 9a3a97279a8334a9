// bin/dovetta: the main window on the design session. "dovetta [PROJECT]" opens the project file, or
// says why it cannot; "--screenshots FOLDER" walks the window for the interface test.
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app/model/fenwa_anchor_types_to_str.h"
#include "core/app/session/design_session.h"
#include "gui/app/library_messages.h"
#include "gui/app/picture_report_pages.h"
#include "gui/app/screenshot_tour.h"
#include "gui/app/window_settings.h"
#include "gui/logic/project_commands.h"
#include "gui/logic/tray_starter.h"
#include "gui/pages/data_module_page_context.h"
#include "gui/pages/input_pages.h"
#include "gui/pages/material_editors.h"
#include "gui/widgets/interface_font.h"
#include "gui/widgets/qt_dialogs.h"
#include "gui/window/design_window_session.h"
#include "gui/window/fenwa_anchor_main.h"
#include "platform/file_version.h"
#include "platform/program_paths.h"
#include "update/update_config.h"
#include "update/update_settings.h"

DOVETTA_FILE_VERSION("1.0.0.0");

namespace {

struct TCommandLine {
  std::vector<std::string> FArguments;  // as the data module reads them (the alias switch)
  std::optional<std::filesystem::path> FProject;
  std::optional<QString> FScreenshots;
};

TCommandLine ParseCommandLine(int aArgc, char** aArgv) {
  TCommandLine line;
  for (int i = 1; i < aArgc; ++i) {
    const std::string argument = aArgv[i];
    if (argument == "--screenshots" && i + 1 < aArgc) {
      line.FScreenshots = QString::fromLocal8Bit(aArgv[++i]);
      continue;
    }
    line.FArguments.push_back(argument);
  }
  line.FProject = gui::CommandLineProject(line.FArguments);
  return line;
}

// The update tray client hears of the program's start and end (it decides itself what to do then).
gui::TTrayClientStarter MakeTrayStarter(const update::TUpdateConfig& aConfig) {
  return gui::TTrayClientStarter(
      aConfig, platform::RunningExecutable(), [](const gui::TProcessStart& aStart) {
        QStringList arguments;
        for (const std::string& argument : aStart.FArguments) arguments << QString::fromStdString(argument);
        return QProcess::startDetached(QString::fromStdString(aStart.FProgram.string()), arguments);
      });
}

int Run(const TCommandLine& aLine) {
  gui::TDesignWindowSession session(platform::TProgramPaths::Current(), aLine.FArguments);
  gui::TQtDialogs dialogs(nullptr, [&session](std::int32_t aId) { return session.Text(aId); });
  gui::ShowLibraryMessages(session.Session(), dialogs);
  gui::TDataModulePageContext pages(session.Session().DataModule(),
                                    [&session](std::int32_t aId) { return session.Text(aId); });
  gui::TPageFactories factories = gui::InputPageFactories(pages);
  factories.merge(gui::PictureAndReportFactories(session));
  gui::TfrmFenwaAnchorMain window(session, dialogs, factories);
  gui::RestoreWindowSize(window);
  window.show();
  // Over the window, so that a file that cannot be opened is said so where the engineer looks.
  if (aLine.FProject) window.LoadProject(*aLine.FProject);
  if (aLine.FScreenshots) gui::StartScreenshotTour(window, session, *aLine.FScreenshots);
  const int status = QApplication::exec();
  try {
    gui::SaveWindowSettings(window, session);
  } catch (const std::exception& error) {
    QMessageBox::warning(nullptr, gui::cApplicationTitle, QString::fromStdString(error.what()));
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // QApplication took the user's number locale; stored numbers are read and written in "C".
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("dovetta");
  QApplication::setDesktopFileName("dovetta");
  gui::UseInterfaceFont();
  try {
    const update::TUpdateConfig config = update::LoadUpdateConfig();
    gui::TTrayClientStarter tray = MakeTrayStarter(config);
    tray.AtProgramStart(update::LoadSettings(config, true));
    // The maker's classes stand in for the general ones wherever those are asked for.
    gui::RegisterMaterialEditors();
    core::RegisterFenwaAnchorTypesToStr();
    const int status = Run(ParseCommandLine(argc, argv));
    tray.AtProgramEnd();
    return status;
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, gui::cApplicationTitle, QString::fromStdString(error.what()));
    return 1;
  }
}
