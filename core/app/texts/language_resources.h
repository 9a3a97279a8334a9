// The texts the program speaks: every user-visible text is a text id looked up in the language library
// of the current language (bin/lib/Language.<locale>.so, see language/language_entries.h).
// TLanguageResources binds that library and answers each lookup; GetLanguageText is the one entry the
// rest of the program calls. An unknown id, a missing library or a library without the entry all
// answer "?", never an exception: the library is outside input.
//
// Only libraries inside the program's lib/ folder are loaded, and only by a bare file name of the form
// "Language.xx_XX.so". The copy that the update tray client makes before an installation lies in a
// private folder (mode 0700) of its own.
//
// Threads: the binding GetLanguageText answers from is the calling thread's own: the instance made last
// on that thread and still alive (or one a TLanguageScope lends it). So two sessions working on two
// threads each speak their own language, and a thread that binds nothing answers "?". Make, use and
// free an instance on one thread; no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "language/language_entries.h"
#include "platform/dynamic_library.h"

namespace core {

inline constexpr const char* cDefaultLanguageLibrary = "Language.en_US.so";

// The library file for a setting's value: "Language.xx_XX.so" as it is; the installed Windows name
// "Language.xx_XX.dll" (the form the settings and the catalogue store) as its ".so". std::nullopt for
// anything else, a path above all.
std::optional<std::string> LanguageLibraryFileName(std::string_view aSettingValue);

// True when the command line holds the alias switch "/L" or "-L" (either case).
bool HasAliasSwitch(std::span<const std::string> aArguments);

class TLanguageResources {
 public:
  // Becomes the calling thread's instance (the one made last on it) and binds the library aLibraryName
  // of aLibraryFolder (Initialize).
  TLanguageResources(std::filesystem::path aLibraryFolder, std::string_view aLibraryName);
  // The same in the lib/ folder of the running program.
  explicit TLanguageResources(std::string_view aLibraryName);
  // Unloads the library, deletes a copy, and stops being its thread's instance: the instance made before
  // it on the thread, if still alive, is the thread's instance again.
  ~TLanguageResources();
  TLanguageResources(const TLanguageResources&) = delete;
  TLanguageResources& operator=(const TLanguageResources&) = delete;

  // The calling thread's instance, nullptr when there is none.
  static TLanguageResources* Instance();

  // Binds the library aLibraryName when it names one in the lib/ folder, else the default library
  // Language.en_US.so; when that file does not exist either, whatever was bound before stays bound.
  // After a load the eighteen dialog texts take the library's wording.
  void Initialize(std::string_view aLibraryName);

  // The text of aID from the bound library, "?" when there is none.
  std::string GetRes(std::int32_t aID) const;
  // A text that is already a text is its own answer.
  static std::string GetRes(const std::string& aText) { return aText; }
  // The alias of aID, "?" when there is none.
  std::string GetAlias(std::int32_t aID) const;
  // The text as shown: in alias mode "[alias] text".
  std::string Text(std::int32_t aID) const;

  // Unloads the current library and loads DllName(), binding both entries by name.
  void LoadDll();
  // Unbinds both entries, then unloads the library.
  void FreeDll();
  // Switches to a copy of the library in a private temporary folder, so that an update may replace the
  // installed file. A copy in use stays in use; one left behind by a change of language is deleted
  // first and the library now bound is copied. A copy that fails leaves lookups at "?".
  void MakeCopy();
  // Deletes the copy and binds the default library.
  void DeleteCopy();

  bool ShowAlias() const { return FShowAlias; }
  void SetShowAlias(bool aValue) { FShowAlias = aValue; }
  bool IsCopy() const { return FIsCopy; }
  bool IsLoaded() const { return FDllHandle.has_value(); }
  // The library file in use or last asked for.
  const std::filesystem::path& DllName() const { return FDllName; }
  // Why the last Initialize or LoadDll left the texts without the library asked for (missing, does not
  // load, lacks its entries), in English, for the caller to warn of; empty when it is bound.
  const std::string& LoadProblem() const { return FLoadProblem; }

 private:
  void RemoveCopy() noexcept;
  void ReplaceDialogTexts();

  TLanguageTextEntry FGetres = nullptr;
  TLanguageTextEntry FGetAlias = nullptr;
  std::filesystem::path FLibraryFolder;
  std::filesystem::path FDllName;
  std::optional<platform::TDynamicLibrary> FDllHandle;
  std::string FLoadProblem;
  bool FShowAlias = false;
  bool FIsCopy = false;
  // The copy and its private folder, empty when there is none. The copy is deleted by these names,
  // never by DllName(), which a change of language points back at the installed library.
  std::filesystem::path FCopyFolder;
  std::filesystem::path FCopyFile;
};

// Lends aTexts to the calling thread for the scope's lifetime (a thread working for a session that was
// made on another one, a report made in the background); the thread's instance before it is its
// instance again afterwards. aTexts must outlive the scope, and nothing may bind another library into
// it (Initialize, LoadDll, MakeCopy) while the scope's thread reads it.
class TLanguageScope {
 public:
  explicit TLanguageScope(TLanguageResources& aTexts);
  ~TLanguageScope();
  TLanguageScope(const TLanguageScope&) = delete;
  TLanguageScope& operator=(const TLanguageScope&) = delete;

 private:
  TLanguageResources* FTexts;
};

// The text of aID in the current language of the calling thread as the program shows it; "?" when the
// thread has no TLanguageResources.
std::string GetLanguageText(std::int32_t aID);

}  // namespace core
