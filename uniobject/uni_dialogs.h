// How the universal object store talks to a person: every message and question goes through one
// injected IUniListDialogs, and the unit-wide switches decide whether a failure is shown (and the
// operation fails quietly) or raised. The store itself never opens a window, so it runs headless.
//
// The default dialogs answer every question "No" (and an OK message with mrNo as well, which no
// caller reads) and record what was asked, so tests and the report builder run without a person.
// Threads: the switches and the installed dialogs are set once at start (or by a test) before any
// list is used; reading them from several threads afterwards is safe, changing them is not.
#pragma once

#include <memory>
#include <string>

#include "foundation/message_dialogs.h"

namespace uniobject {

// The program's one dialog interface and results (foundation/message_dialogs.h) under the store's names.
using TUniMsgDlgType = foundation::TMsgDlgType;
using TUniMsgDlgButtons = foundation::TMsgDlgButtons;
using foundation::mrNo;
using foundation::mrNone;
using foundation::mrOk;
using foundation::mrYes;
using IUniListDialogs = foundation::IMessageDialogs;
using TUniDialogRecord = foundation::TMessageDialogRecord;
// The default: answers mrNo to everything and keeps every message in order.
using TRecordingUniListDialogs = foundation::TRecordingMessageDialogs;

// The unit switches with their values after start.
struct TUniListSettings {
  bool FShowErrors = true;         // failures shown through the dialogs; false: raised
  bool FShowIndexErrors = true;    // bad positions shown; false: EUniListIndexError
  bool FShowValueMessages = true;  // warnings of value checks shown; false: silent, never raised
  unsigned char FMaxAccessKind = 8;
};

TUniListSettings& UniListSettings();

// Installs the dialogs every later message goes to; nullptr puts a fresh recording one back.
// Returns the dialogs that were installed before.
std::shared_ptr<IUniListDialogs> SetUniListDialogs(std::shared_ptr<IUniListDialogs> aDialogs);
IUniListDialogs& UniListDialogs();

// Hands the message to the installed dialogs; 0 when they fail.
int UniListMessageDlg(const std::string& aMsg, TUniMsgDlgType aType = TUniMsgDlgType::mtError,
                      TUniMsgDlgButtons aButtons = TUniMsgDlgButtons::mbOK) noexcept;

// A failure of a list, stream or file operation: shown with FShowErrors (the caller then fails
// quietly), otherwise raised as Error.
template <class Error>
void ReportUniListFailure(const std::string& aMsg) {
  if (!UniListSettings().FShowErrors) throw Error(aMsg);
  UniListMessageDlg(aMsg);
}

}  // namespace uniobject
