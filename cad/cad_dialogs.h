// How the CAD tables talk to a person: refused deletions and the question before an empty layer is
// removed go through one ICADDialogs that the document hands out. The default answers every
// question "No" and records what was asked, so the engine runs headless and tests can read the
// questions back. Interface thread only; nothing here throws.
#pragma once

#include "foundation/message_dialogs.h"

namespace cad {

// The program's one dialog interface and results (foundation/message_dialogs.h) under the CAD names;
// the tables ask only warnings and confirmations.
using TCADMsgDlgType = foundation::TMsgDlgType;
using TCADMsgDlgButtons = foundation::TMsgDlgButtons;
inline constexpr int cad_mrOk = foundation::mrOk;
inline constexpr int cad_mrYes = foundation::mrYes;
inline constexpr int cad_mrNo = foundation::mrNo;
using ICADDialogs = foundation::IMessageDialogs;
using TCADDialogRecord = foundation::TMessageDialogRecord;
// Answers cad_mrNo to everything and keeps every message in order.
using TRecordingCADDialogs = foundation::TRecordingMessageDialogs;

}  // namespace cad
