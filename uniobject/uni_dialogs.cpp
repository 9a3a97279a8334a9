#include "uniobject/uni_dialogs.h"

namespace uniobject {

namespace {

std::shared_ptr<IUniListDialogs>& InstalledDialogs() {
  static std::shared_ptr<IUniListDialogs> dialogs = std::make_shared<TRecordingUniListDialogs>();
  return dialogs;
}

}  // namespace

TUniListSettings& UniListSettings() {
  static TUniListSettings settings;
  return settings;
}

std::shared_ptr<IUniListDialogs> SetUniListDialogs(std::shared_ptr<IUniListDialogs> aDialogs) {
  if (!aDialogs) aDialogs = std::make_shared<TRecordingUniListDialogs>();
  InstalledDialogs().swap(aDialogs);
  return aDialogs;
}

IUniListDialogs& UniListDialogs() {
  return *InstalledDialogs();
}

int UniListMessageDlg(const std::string& aMsg, TUniMsgDlgType aType, TUniMsgDlgButtons aButtons) noexcept {
  try {
    return UniListDialogs().MessageDlg(aMsg, aType, aButtons);
  } catch (...) {
    return mrNone;
  }
}

}  // namespace uniobject
