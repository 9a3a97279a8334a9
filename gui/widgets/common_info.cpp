/*
 * Builds a dialog that shows contact data, title and version, and hands clicks on its two links to
 * the desktop. The constructor creates the widgets, stacks them in one column and connects them,
 * then LoadResStrings fills in the texts. The two link labels get theirs at creation, since
 * addresses do not depend on the language.
 */
#include "gui/widgets/common_info.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/logic/safe_link.h"
#include "gui/widgets/icons.h"

namespace gui {

namespace {

constexpr std::int32_t cTextInformation = 20000225;
constexpr std::int32_t cTextClose = 20000466;
constexpr std::int32_t cTextTelephone = 20000120;
constexpr std::int32_t cTextVersion = 20000125;

QString ToQ(const std::string& aText) {
  return QString::fromStdString(aText);
}

// A link label of the window: red while the mouse is over it.
TQMVLinkLabel* LinkLabel(const QString& aText, QWidget* aParent) {
  auto* label = new TQMVLinkLabel(aParent);
  label->setText(aText);
  label->SetHoverColor(Qt::red);
  return label;
}

}  // namespace

// The link labels must read the member FMaker, not aMaker, which has been moved from by then. This
// relies on FMaker being declared before them, since members are initialised in order of
// declaration.
TfrmCommonInfo::TfrmCommonInfo(TGetText aGetText, TMakerInfo aMaker, std::string aTitle, std::string aVersion,
                               QWidget* aParent)
    : QDialog(aParent),
      FGetText(std::move(aGetText)),
      FMaker(std::move(aMaker)),
      FTitle(std::move(aTitle)),
      FVersionText(std::move(aVersion)),
      FCompany(new QLabel(this)),
      FAddress(new QLabel(this)),
      FTelephone(new QLabel(this)),
      FEMail(LinkLabel(ToQ(FMaker.FEMail), this)),
      FWeb(LinkLabel(ToQ(FMaker.FWeb), this)),
      FProduct(new QLabel(this)),
      FVersion(new QLabel(this)),
      FClose(new QPushButton(this)) {
  InitIcons();
  auto* logo = new QLabel(this);
  logo->setPixmap(Icon("dovetta").pixmap(64, 64));
  auto* column = new QVBoxLayout(this);
  // The order of this list is the order from top to bottom.
  for (QWidget* widget : std::initializer_list<QWidget*>{logo, FCompany, FAddress, FTelephone, FEMail, FWeb,
                                                         FProduct, FVersion})
    column->addWidget(widget);
  column->addWidget(FClose, 0, Qt::AlignRight);
  FCompany->setStyleSheet("font-weight: bold");
  connect(FClose, &QPushButton::clicked, this, &QDialog::accept);
  connect(FEMail, &TQMVLinkLabel::Clicked, this,
          [this] { QDesktopServices::openUrl(QUrl(ToQ("mailto:" + FMaker.FEMail))); });
  connect(FWeb, &TQMVLinkLabel::Clicked, this, [this] {
    // An address that IsWebAddress rejects makes the click do nothing.
    if (IsWebAddress(FMaker.FWeb)) QDesktopServices::openUrl(QUrl(ToQ(FMaker.FWeb)));
  });
  // Comes last because it writes to widgets created above.
  LoadResStrings();
}

// FGetText is called without a test, so the dialog needs a text function that is set; an empty one
// would throw here, during construction.
void TfrmCommonInfo::LoadResStrings() {
  setWindowTitle(ToQ(FGetText(cTextInformation)));
  FClose->setText(ToQ(FGetText(cTextClose)));
  FCompany->setText(ToQ(FMaker.FCompany));
  FAddress->setText(ToQ(FMaker.FAddress));
  FTelephone->setText(ToQ(FGetText(cTextTelephone) + ": " + FMaker.FTelephone));
  FProduct->setText(ToQ(FTitle));
  // With an empty version text the label shows the caption alone, followed by the space.
  FVersion->setText(ToQ(FGetText(cTextVersion) + " " + FVersionText));
}

}  // namespace gui
