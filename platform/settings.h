// The program's settings store, in place of the registry: a hierarchy of keys ("Software\Fenwa\...")
// holding named, typed values, kept in an INI file that a person can read and edit:
//
//   [Software\Fenwa]
//   LanguageID=int:1033
//   LanguageDll=str:Language.en_US.so
//   [Software\Fenwa\Merovan inches\PrintOptions]
//   Date=float64:46000.5
//
// The user's file is $XDG_CONFIG_HOME/fenwa/settings.ini ($XDG_CONFIG_HOME unset, empty or relative:
// $HOME/.config); the machine-wide file, read only, is fenwa/settings.ini in the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg) that has one. Tests point these variables at temporary folders.
// Without an absolute $HOME or $XDG_CONFIG_HOME there is no user file: reads find nothing (callers
// answer their defaults) and writes raise.
//
// Every access opens the file, reads or writes it and closes it again; a write holds an advisory lock
// (a ".lock" file beside it) while it reads, changes and saves the file through AtomicSaveFile, so two
// programs writing different values both keep theirs. A new file gets mode 0600 in a 0700 folder:
// the store may hold secrets. Key and value names compare without regard to ASCII case, as registry
// names do. Lines the reader does not understand are skipped (a damaged file costs only those values).
// Text values are UTF-8 with the escapes \\, \n and \r. Numbers never pass through the C locale.
// A file that exists but cannot be read (no permission, an input error) reads as if it held no values,
// and every write to it is refused: taken as empty, a write would replace all the values it holds.
// Errors: ESettingsError for a value of another kind than asked for, an unreadable number, a name the
// file cannot hold, or a write that fails or is refused (the old file is then untouched). Threads: any; every
// call stands alone.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/dovetta_error.h"

namespace platform {

class ESettingsError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// $XDG_CONFIG_HOME, else $HOME/.config; none when neither is an absolute path.
std::optional<std::filesystem::path> UserConfigFolder();
// The folders of $XDG_CONFIG_DIRS (absolute entries only), else /etc/xdg.
std::vector<std::filesystem::path> SystemConfigFolders();
// The user's documents folder: XDG_DOCUMENTS_DIR of user-dirs.dirs in the user's config folder, else
// $HOME/Documents where that folder is, else $HOME; empty when there is no absolute $HOME.
std::filesystem::path DocumentsFolder();

class TSettingsFile {
 public:
  // A store kept in aFile; none: reads find nothing and writes raise. A read-only store refuses writes.
  TSettingsFile(std::optional<std::filesystem::path> aFile, bool aReadOnly);

  // The user's store (HKEY_CURRENT_USER) and the machine's read-only store (HKEY_LOCAL_MACHINE).
  static TSettingsFile CurrentUser();
  static TSettingsFile LocalMachine();

  const std::optional<std::filesystem::path>& File() const { return FFile; }

  bool ValueExists(std::string_view aKey, std::string_view aName) const;
  // The value, or none when it is absent. A value of another kind raises ESettingsError.
  std::optional<std::int32_t> ReadInteger(std::string_view aKey, std::string_view aName) const;
  std::optional<std::string> ReadString(std::string_view aKey, std::string_view aName) const;
  // An integer value, true when it is not 0 (the registry keeps Booleans as numbers).
  std::optional<bool> ReadBool(std::string_view aKey, std::string_view aName) const;
  std::optional<double> ReadFloat(std::string_view aKey, std::string_view aName) const;

  void WriteInteger(std::string_view aKey, std::string_view aName, std::int32_t aValue) const;
  void WriteString(std::string_view aKey, std::string_view aName, std::string_view aValue) const;
  void WriteBool(std::string_view aKey, std::string_view aName, bool aValue) const;
  void WriteFloat(std::string_view aKey, std::string_view aName, double aValue) const;
  // Removes the value; nothing happens when it is absent.
  void DeleteValue(std::string_view aKey, std::string_view aName) const;

 private:
  // The stored text of a value ("int:1033"), none when absent.
  std::optional<std::string> ReadRaw(std::string_view aKey, std::string_view aName) const;
  // Replaces the value (none: removes it) under the write lock.
  void WriteRaw(std::string_view aKey, std::string_view aName, const std::optional<std::string>& aRaw) const;

  std::optional<std::filesystem::path> FFile;
  bool FReadOnly;
};

}  // namespace platform
