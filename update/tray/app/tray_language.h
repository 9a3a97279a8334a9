// The tray client's texts around an installation: the installation may replace the language
// library, so the text lookup switches to a private copy of it when an installation is asked for,
// and back to the user's library when the installation ends, done or failed (the next copy is then
// made of the user's library again).
// Threads: the interface thread only (the interop calls both hooks there).
#pragma once

#include <functional>
#include <string>

#include "core/app/texts/language_resources.h"
#include "update/tray/service_interop.h"

namespace update {

// aLanguage must outlive the interop; aLibrary names the user's library when asked.
inline void BindLanguageToInstall(TInteropOptions& aOptions, core::TLanguageResources& aLanguage,
                                  std::function<std::string()> aLibrary) {
  aOptions.FBeforeInstall = [&aLanguage] { aLanguage.MakeCopy(); };
  aOptions.FAfterInstall = [&aLanguage, library = std::move(aLibrary)] {
    aLanguage.DeleteCopy();
    aLanguage.Initialize(library());
  };
}

}  // namespace update
