// The program information window: the maker's logo, name, address, telephone, e-mail and web address,
// the application title and the program's version. Escape closes it like the close button. The
// e-mail label opens a "mailto:" address of the maker, the web label the maker's web address; both are
// the program's own configuration (TMakerInfo), never outside input.
// Threads: the interface thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <string>

#include "gui/widgets/link_label.h"

namespace gui {

// The maker's contact data as the information window shows it: the same as the report's footer
// (report/anchor, TReportMakerData::Fenwa).
struct TMakerInfo {
  std::string FCompany = "Fenwa Anchoring Systems";
  std::string FAddress = "1200 Quarry Road, Millbrook, OH 43001";
  std::string FTelephone = "+1 614 555 0142";
  std::string FEMail = "engineering@fenwa.example";
  std::string FWeb = "https://www.fenwa.example";
};

class TfrmCommonInfo : public QDialog {
  Q_OBJECT
 public:
  using TGetText = std::function<std::string(std::int32_t)>;
  // aVersion: the program's version as text ("1.0.0.0"), empty when unknown.
  TfrmCommonInfo(TGetText aGetText, TMakerInfo aMaker, std::string aTitle, std::string aVersion,
                 QWidget* aParent = nullptr);

  TQMVLinkLabel* EMailLabel() const { return FEMail; }
  TQMVLinkLabel* WebLabel() const { return FWeb; }
  QLabel* VersionLabel() const { return FVersion; }

 private:
  void LoadResStrings();

  TGetText FGetText;
  TMakerInfo FMaker;
  std::string FTitle;
  std::string FVersionText;
  QLabel* FCompany;
  QLabel* FAddress;
  QLabel* FTelephone;
  TQMVLinkLabel* FEMail;
  TQMVLinkLabel* FWeb;
  QLabel* FProduct;
  QLabel* FVersion;
  QPushButton* FClose;
};

}  // namespace gui
