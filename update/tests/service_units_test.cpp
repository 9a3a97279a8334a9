// What the package installs for systemd: the service's unit, the service updater's unit and the
// polkit rule, read as systemd reads them; and how the service starts its updater with and without
// systemd.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "test_support/temp_dir.h"
#include "update/installer.h"
#include "update/update_config.h"
#include "update/updater/service_updater.h"

namespace {

namespace fs = std::filesystem;

// Key -> value of a unit file's assignments (the last one of a key wins, as in systemd).
std::map<std::string, std::string> UnitValues(const std::string& aName) {
  std::ifstream in(fs::path(DOVETTA_UPDATE_SOURCE_DIR) / aName);
  std::map<std::string, std::string> values;
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return values;
}

int Octal(const std::string& aText) {
  return std::stoi(aText, nullptr, 8);
}

// The tray client runs as each user: it reads update.conf and the machine values (in the
// configuration folder) and the settings and state (in the state folder), so both must let others
// in; nobody but root may write in any of the service's folders, and what it creates lets nobody
// else write either. The download cache stays the service's own.
TEST(ServiceUnit, LetsEveryUserReadWhatTheTrayReadsAndNobodyElseWrite) {
  const auto unit = UnitValues("fenwa-update.service");
  ASSERT_FALSE(unit.empty());
  for (const char* folder : {"ConfigurationDirectoryMode", "StateDirectoryMode", "RuntimeDirectoryMode"}) {
    ASSERT_TRUE(unit.count(folder)) << folder;
    EXPECT_EQ(Octal(unit.at(folder)), 0755) << folder;
  }
  for (const char* folder : {"CacheDirectoryMode", "LogsDirectoryMode"})
    EXPECT_EQ(Octal(unit.at(folder)) & 0007, 0) << folder;
  EXPECT_EQ(Octal(unit.at("UMask")), 0022);
}

// The service installs what root and every user run, so it is root (no account of its own could be
// made to rewrite them), and its unit confines it: nothing but the install root and its own folders
// writable, no capabilities, no new privileges, local and internet sockets only, an ordinary
// service's system calls. The same for the updater's unit, which replaces the service's executable.
TEST(ServiceUnit, RunsAsRootConfinedToTheInstallRootAndItsOwnFolders) {
  const std::pair<const char*, const char*> confinement[] = {
      {"ProtectSystem", "strict"},   {"ProtectHome", "yes"},
      {"PrivateTmp", "yes"},         {"NoNewPrivileges", "yes"},
      {"CapabilityBoundingSet", ""}, {"SystemCallArchitectures", "native"},
      {"ReadWritePaths", nullptr},   {"RestrictAddressFamilies", nullptr},
  };
  for (const char* name : {"fenwa-update.service", "fenwa-update-updater.service"}) {
    SCOPED_TRACE(name);
    const auto unit = UnitValues(name);
    ASSERT_FALSE(unit.empty());
    EXPECT_EQ(unit.count("User"), 0u);
    EXPECT_EQ(unit.count("DynamicUser"), 0u);
    for (const auto& [key, value] : confinement) {
      ASSERT_TRUE(unit.count(key)) << key;
      if (value != nullptr) {
        EXPECT_EQ(unit.at(key), value) << key;
      }
    }
    std::istringstream families(unit.at("RestrictAddressFamilies"));
    for (std::string family; families >> family;)
      EXPECT_TRUE(family == "AF_UNIX" || family == "AF_INET" || family == "AF_INET6") << family;
  }
  // The service's own system-call set is @system-service, less the privileged and resource calls.
  std::ifstream in(fs::path(DOVETTA_UPDATE_SOURCE_DIR) / "fenwa-update.service");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nSystemCallFilter=@system-service\n"), std::string::npos);
  // It confines itself with Landlock also there, which @system-service does not list: a call the
  // filter does not list kills the service.
  EXPECT_NE(text.str().find(
                "\nSystemCallFilter=landlock_create_ruleset landlock_add_rule landlock_restrict_self\n"),
            std::string::npos);
  update::TUpdateConfig config;
  config.FRoot = "/";
  EXPECT_EQ(UnitValues("fenwa-update.service").at("ReadWritePaths"),
            config.InstallDir().string() + " " + config.MachineDir().string());
  EXPECT_EQ(UnitValues("fenwa-update-updater.service").at("ReadWritePaths"), config.InstallDir().string());
  // Clients trust the socket of the uid update.conf names, which is root's unless it says otherwise.
  EXPECT_EQ(config.FServiceUid, 0u);
}

// The service writes the tray client's logon entry itself: the folder it writes it in must be one
// the unit leaves writable (ProtectSystem=strict makes everything else read-only), and one the
// service's own user may write, not the system's autostart folder (which holds the package's link).
TEST(ServiceUnit, LeavesTheFolderOfTheTrayClientsLogonEntryWritable) {
  const auto unit = UnitValues("fenwa-update.service");
  ASSERT_TRUE(unit.count("ReadWritePaths"));
  EXPECT_EQ(unit.at("ProtectSystem"), "strict");
  update::TUpdateConfig config;
  config.FRoot = "/";
  const fs::path entryFolder = config.AutostartDir();
  std::istringstream paths(unit.at("ReadWritePaths"));
  bool writable = false;
  for (std::string path; paths >> path;) {
    const auto relative = entryFolder.lexically_relative(path);
    writable = writable || (!relative.empty() && *relative.begin() != "..");
  }
  EXPECT_TRUE(writable) << entryFolder << " is not below " << unit.at("ReadWritePaths");
  EXPECT_NE(entryFolder, fs::path("/etc/xdg/autostart"));
}

// The service's stop ends every process of its unit; the updater therefore runs in a unit of its
// own, whose fixed command is the one the updater would be started with directly for the default
// installation, with the hand-over beside the service's executable as the new file, and the service
// named by its unit file's own name: its alias exists only while the unit is enabled.
TEST(ServiceUpdaterUnit, RunsTheUpdatersCommandForTheDefaultInstallationByTheUnitsOwnName) {
  const auto unit = UnitValues("fenwa-update-updater.service");
  ASSERT_FALSE(unit.empty());
  update::TUpdateConfig config;
  config.FRoot = "/";
  const fs::path exe = config.InstallDir() / "bin" / "FenwaUpdateService";
  std::string expected = (config.InstallDir() / "bin" / "FenwaUpdateUpdater").string();
  for (const auto& argument : update::ServiceUpdaterArguments(
           exe.string(), update::HandOverPath(exe).string(), update::SystemdServiceUnitName))
    expected += " " + argument;
  EXPECT_EQ(unit.at("ExecStart"), expected);
  EXPECT_EQ(unit.at("Type"), "oneshot");
  EXPECT_TRUE(fs::exists(fs::path(DOVETTA_UPDATE_SOURCE_DIR) / update::SystemdServiceUnitName));
  EXPECT_EQ(UnitValues(update::SystemdServiceUnitName).at("Alias"), "MerovanInchesUpdateSvc.service");
}

// The operators may start, stop and restart the service; nobody gains unit-file management
// (enable, disable, mask) or the updater's unit, which root's service alone starts.
TEST(ServiceUpdaterUnit, ThePolkitRuleLetsTheOperatorsStartStopAndRestartTheServiceOnly) {
  std::ifstream in(fs::path(DOVETTA_UPDATE_SOURCE_DIR) / "fenwa-update.rules");
  std::stringstream text;
  text << in.rdbuf();
  const std::string rule = text.str();
  EXPECT_NE(rule.find("!subject.isInGroup(\"dovetta-update\")"), std::string::npos);
  EXPECT_NE(rule.find("action.id != \"org.freedesktop.systemd1.manage-units\""), std::string::npos);
  EXPECT_EQ(rule.find(update::UpdaterUnitName), std::string::npos);
  for (const char* verb : {"\"enable\"", "\"disable\"", "\"mask\"", "manage-unit-files"})
    EXPECT_EQ(rule.find(verb), std::string::npos) << verb;
}

// Under systemd the service starts nothing: its hand-over starts the updater's unit through the path
// unit (below). Elsewhere it starts the updater itself with the updater's own command.
TEST(ServiceUpdaterLaunch, WithoutSystemdTheServiceStartsTheUpdaterItself) {
  const auto direct = update::ServiceUpdaterLaunch("/opt/dovetta/bin/FenwaUpdateUpdater",
                                                   "/opt/dovetta/bin/FenwaUpdateService", "/tmp/new");
  EXPECT_EQ(direct.FExe, "/opt/dovetta/bin/FenwaUpdateUpdater");
  EXPECT_EQ(direct.FArgs, (std::vector<std::string>{"-service", "MerovanInchesUpdateSvc",
                                                    "/opt/dovetta/bin/FenwaUpdateService", "/tmp/new"}));
}

// The service has no way to systemd, so its hand-over is what starts the updater: the path unit
// watches the very file the service leaves beside its default executable and the updater's unit
// takes, the service's unit brings the path unit up with it, and the updater's unit removes the
// hand-over when it ends (one left behind would start it again and again).
TEST(ServiceUpdaterUnit, IsStartedByThePathUnitWatchingTheServicesHandOverAndRemovesItWhenItEnds) {
  const auto path = UnitValues(update::UpdaterPathUnitName);
  ASSERT_FALSE(path.empty());
  update::TUpdateConfig config;
  config.FRoot = "/";
  const fs::path handOver = update::HandOverPath(config.InstallDir() / "bin" / "FenwaUpdateService");
  EXPECT_EQ(handOver, "/opt/dovetta/bin/.FenwaUpdateService.new");
  EXPECT_EQ(path.at("PathExists"), handOver.string());
  EXPECT_EQ(path.at("Unit"), update::UpdaterUnitName);
  EXPECT_EQ(path.count("PathChanged") + path.count("PathModified") + path.count("DirectoryNotEmpty"), 0u);
  const auto updater = UnitValues(update::UpdaterUnitName);
  EXPECT_NE(updater.at("ExecStart").find(" " + handOver.string()), std::string::npos);
  EXPECT_EQ(updater.at("ExecStopPost"), "-/bin/rm -f " + handOver.string());
  std::ifstream in(fs::path(DOVETTA_UPDATE_SOURCE_DIR) / update::SystemdServiceUnitName);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("\nWants=" + std::string(update::UpdaterPathUnitName) + "\n"), std::string::npos);
}

// Whatever it is made to run, the service cannot have PID 1 run it outside its unit: systemd's own
// socket and the system bus are closed to it, and /run is read-only but its own runtime folder, so
// it can drop no unit into /run/systemd/system either. The journal's sockets stay open.
TEST(ServiceUnit, ClosesSystemdsSocketAndTheBusAndLeavesRunReadOnlyButItsOwnFolder) {
  const auto unit = UnitValues(update::SystemdServiceUnitName);
  std::set<std::string> closed;
  std::istringstream paths(unit.at("InaccessiblePaths"));
  for (std::string path; paths >> path;) closed.insert(path);
  for (const char* socket : {"/run/dbus", "/run/systemd/private"})
    EXPECT_TRUE(closed.count(socket)) << socket;
  for (const auto& path : closed) EXPECT_EQ(path.find("journal"), std::string::npos) << path;
  EXPECT_EQ(unit.at("ReadOnlyPaths"), "/run");
  EXPECT_EQ(unit.at("RuntimeDirectory"), "dovetta-update");
  std::istringstream families(unit.at("RestrictAddressFamilies"));
  for (std::string family; families >> family;) EXPECT_NE(family, "AF_NETLINK");
}

// The path unit starts the updater as soon as the hand-over's name exists, so the name never holds
// half a file: it is written under another name and renamed, as inotify, which the path unit
// watches with, sees it.
TEST(ServiceHandOver, AppearsUnderItsNameOnlyWholeByARename) {
  test_support::TempDir dir;
  const fs::path root = dir.Path() / "opt";
  fs::create_directories(root / "bin");
  fs::permissions(dir.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path source = dir.Path() / "new-service";
  const std::string content(3 << 20, 'x');  // several writes
  std::ofstream(source, std::ios::binary) << content;
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, (root / "bin").c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
  const fs::path handOver = update::PlaceHandOver(root, source, root / "bin" / "FenwaUpdateService", nullptr);
  ASSERT_EQ(handOver, root / "bin" / ".FenwaUpdateService.new");
  EXPECT_EQ(test_support::ReadFile(handOver), content);
  std::vector<std::pair<std::uint32_t, std::string>> events;
  alignas(inotify_event) char buffer[1 << 16];
  for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      events.emplace_back(event->mask, event->len > 0 ? event->name : "");
      at += sizeof(inotify_event) + event->len;
    }
  ::close(watch);
  int renamedIn = 0;
  for (const auto& [mask, name] : events) {
    if (name != handOver.filename()) continue;
    EXPECT_TRUE(mask & IN_MOVED_TO) << "the hand-over's own name was "
                                    << (mask & IN_CREATE ? "made" : "written");
    renamedIn += (mask & IN_MOVED_TO) ? 1 : 0;
  }
  EXPECT_EQ(renamedIn, 1);
  EXPECT_FALSE(fs::exists(root / "bin" / ".FenwaUpdateService.new.part"));
}

// Without systemd's runtime folder, without systemctl, or with the supervised-process back end
// chosen, the service starts the updater itself.
TEST(ServiceUpdaterLaunch, FallsBackToTheUpdaterItselfWhenSystemdIsAbsent) {
  test_support::TempDir dir;
  const fs::path running = dir.Path() / "systemd-system";
  const fs::path systemctl = dir.Path() / "systemctl";
  fs::create_directories(running);
  std::ofstream(systemctl) << "";
  ::unsetenv(platform::kServiceControlFolderVariable);
  EXPECT_TRUE(update::RunsUnderSystemd(systemctl, running));
  EXPECT_FALSE(update::RunsUnderSystemd(systemctl, dir.Path() / "missing"));
  EXPECT_FALSE(update::RunsUnderSystemd(dir.Path() / "no-systemctl", running));
  ::setenv(platform::kServiceControlFolderVariable, dir.Path().c_str(), 1);
  EXPECT_FALSE(update::RunsUnderSystemd(systemctl, running));
  ::unsetenv(platform::kServiceControlFolderVariable);
}

}  // namespace
