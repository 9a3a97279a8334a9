// One open design: the project with the catalogue it is designed from, the calculation libraries, the
// texts, the program's folders and the display texts of names. The main window owns one and listens to
// its changes; the command-line tool and a report made in the background own one each. Two sessions
// share no project, catalogue, result or change queue, so each may calculate on its own thread.
// Ownership: the session owns the data module (project, catalogue session, result, language binding);
// the library binding is shared with every calculation run that is still going.
// Errors: EDesignRunError with a message for the person using the program when the catalogue does not
// load. A calculation library or entry that is missing is no error: the session starts, LibraryMessages()
// say what is missing, and the anchors it would have calculated come back not calculated.
// Threads: make, use and free a session on one thread (its interface thread); a calculation run takes
// its snapshot there and works on it alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/session/dm_anchor.h"
#include "foundation/dovetta_error.h"
#include "platform/program_paths.h"

namespace catalogue {
class TSprache;
}  // namespace catalogue

namespace core {

class TCalcLibraries;
class TNotifyChangeManager;

class EDesignRunError : public foundation::EDovettaError {
 public:
  using foundation::EDovettaError::EDovettaError;
};

// Several messages as one, "; " between them, as the design run's errors word a list.
std::string JoinedMessages(const std::vector<std::string>& aMessages);

class TDesignSession {
 public:
  // Binds the libraries of aPaths' lib/ folder and starts a data module on its data/ folder with the
  // texts in English (without the language library the program's built-in texts stand).
  explicit TDesignSession(const platform::TProgramPaths& aPaths);
  // The same with the start options of the program (language, stored country, switches); their data
  // and library folders are replaced by aPaths'.
  TDesignSession(const platform::TProgramPaths& aPaths, TdmAnchorOptions aOptions);
  ~TDesignSession();
  TDesignSession(const TDesignSession&) = delete;
  TDesignSession& operator=(const TDesignSession&) = delete;

  const platform::TProgramPaths& Paths() const { return FPaths; }
  // The project, the catalogue with the anchor lists the current position offers, the chosen anchor,
  // the last result and the current language.
  TdmAnchor& DataModule() const { return *FDataModule; }
  TAnchorProject& Project() const { return *FDataModule->Project(); }
  // Where the window, its pages, the picture and the preview listen for the project's changes.
  TNotifyChangeManager& Changes() const;
  // The binding of the calculation libraries; every run keeps it alive while it goes.
  const std::shared_ptr<const TCalcLibraries>& Libraries() const { return FLibraries; }
  // What the binding found missing or broken ("Dovetta.ACI318.so not found!"), one line each; empty
  // when every library and entry is bound. The window and dovetta-calc show them at start.
  const std::vector<std::string>& LibraryMessages() const;

  // The language the window starts in: the stored language id (the setting "LanguageID", StoredLanguageIndex)
  // among the catalogue's languages; nullptr when the catalogue has none.
  catalogue::TSprache* StoredLanguage() const;
  // The first of the catalogue's languages whose library is aLibraryFile ("Language.es_ES.so"; the
  // stored ".dll" name is the same library); nullptr when none is.
  catalogue::TSprache* LanguageOfLibrary(std::string_view aLibraryFile) const;
  // Makes aLanguage the session's language: the texts of its library (the default library when its
  // library is not installed) and the documents of its language. Writes no setting.
  void SetLanguage(catalogue::TSprache& aLanguage);

 private:
  platform::TProgramPaths FPaths;
  std::shared_ptr<const TCalcLibraries> FLibraries;
  std::unique_ptr<TdmAnchor> FDataModule;
};

}  // namespace core
