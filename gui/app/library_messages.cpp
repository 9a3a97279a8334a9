#include "gui/app/library_messages.h"

namespace gui {

void ShowLibraryMessages(const core::TDesignSession& aSession, IDialogs& aDialogs) {
  for (const std::string& message : aSession.LibraryMessages()) aDialogs.ShowError(message);
}

}  // namespace gui
