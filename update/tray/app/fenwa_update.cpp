// FenwaUpdate: the per-user update tray client. One instance runs per user; a later start hands its
// command line to the first one and ends.
#include <QApplication>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/texts/language_resources.h"
#include "core/app/texts/language_setting.h"
#include "platform/file_version.h"
#include "platform/settings.h"
#include "update/tray/app/tray_language.h"
#include "update/tray/command_line.h"
#include "update/tray/service_status.h"
#include "update/tray/tray_settings.h"
#include "update/tray/ui/fenwa_update_tray.h"
#include "update/tray/ui/single_instance.h"
#include "update/update_config.h"

DOVETTA_FILE_VERSION("1.0.0.0");

namespace {

// The main program's choice of language; a hand-edited value the store cannot read is logged and the
// default taken, so the tray still starts.
std::string LanguageLibrary() {
  const std::string setting =
      update::ReadTraySettingText(platform::TSettingsFile::CurrentUser(), core::cRegistryKeyCommon,
                                  "LanguageDll", core::cDefaultLanguageDll, std::cerr);
  return core::LanguageLibraryFileName(setting).value_or(core::cDefaultLanguageLibrary);
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string> arguments(argv, argv + argc);
  const std::string commandLine = update::JoinCommandLine(arguments);

  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  update::TSingleInstance instance(update::TSingleInstance::DefaultName());
  if (instance.Forward(QString::fromStdString(commandLine))) return 0;
  if (!instance.Listen()) return 1;

  core::TLanguageResources language(LanguageLibrary());
  language.SetShowAlias(core::HasAliasSwitch(std::span<const std::string>(arguments).subspan(1)));
  const update::TTextLookup texts = [&language](std::int32_t aID) { return language.Text(aID); };

  update::TTrayOptions options;
  options.FInterop.FConfig = update::LoadUpdateConfig();
  // The installation may replace the language library: lookups use a private copy meanwhile.
  update::BindLanguageToInstall(options.FInterop, language, LanguageLibrary);
  std::error_code error;
  options.FOwnExePath = std::filesystem::read_symlink("/proc/self/exe", error).string();
  update::TServiceControlStatus serviceStatus;

  update::TFenwaUpdateTray tray(std::move(options), texts, serviceStatus);
  tray.FInitLanguage = [&language] {
    if (!language.IsCopy()) language.Initialize(LanguageLibrary());
  };
  QObject::connect(&instance, &update::TSingleInstance::CommandLineReceived, &tray,
                   [&tray](const QString& aLine) { tray.HandleForwardedCommandLine(aLine); });
  tray.Start(QString::fromStdString(commandLine));
  return QApplication::exec();
}
