// How headless code asks a person something: one message-dialog interface and one set of dialog
// results for every module (the object store, the CAD tables, the window later), so a window installs
// one implementation and a test one recorder. The recorder answers every question "No" and keeps what
// was asked, so the code that asks runs without a person. Nothing here throws; interface thread only.
#pragma once

#include <string>
#include <vector>

namespace foundation {

enum class TMsgDlgType : unsigned char { mtWarning, mtError, mtInformation, mtConfirmation };
enum class TMsgDlgButtons : unsigned char { mbOK, mbYesNo };

// Dialog results as the platform numbers them.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;

class IMessageDialogs {
 public:
  virtual ~IMessageDialogs() = default;
  // Shows aMsg modally and gives the button chosen (one of the mr… values).
  virtual int MessageDlg(const std::string& aMsg, TMsgDlgType aType, TMsgDlgButtons aButtons) = 0;
};

struct TMessageDialogRecord {
  std::string FMsg;
  TMsgDlgType FType;
  TMsgDlgButtons FButtons;
};

// Answers mrNo to everything (an OK message too, which no caller reads) and keeps every message in order.
class TRecordingMessageDialogs : public IMessageDialogs {
 public:
  int MessageDlg(const std::string& aMsg, TMsgDlgType aType, TMsgDlgButtons aButtons) override {
    FRecords.push_back({aMsg, aType, aButtons});
    return mrNo;
  }
  const std::vector<TMessageDialogRecord>& Records() const { return FRecords; }
  void Clear() { FRecords.clear(); }

 private:
  std::vector<TMessageDialogRecord> FRecords;
};

}  // namespace foundation
