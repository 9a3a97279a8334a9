// The tray's forms as the user sees them, in the texts of the shipped language libraries: nothing
// clipped or cut, the same size each time the dialog comes up, and window titles as they are set.
// Pictures of the forms are saved in the build folder for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <filesystem>

#include "core/app/texts/language_resources.h"
#include "update/tray/tests/tray_fixture.h"
#include "update/tray/ui/fenwa_update_tray.h"
#include "update/tray/ui/update_client_form.h"
#include "update/tray/ui/update_install_dialog.h"
#include "update/tray/ui/update_options_form.h"

namespace {

using update::TUpdateClientForm;

QApplication& App() {
  return tray_test::TrayApp();
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Every visible label of aPage shows all of its (wrapped) lines.
void ExpectNoLabelClipped(QWidget* aPage, const std::string& aWhere) {
  for (QLabel* label : aPage->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    EXPECT_GE(label->height(), needed) << aWhere << ": " << label->text().toStdString();
    if (!label->wordWrap()) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << aWhere;
    }
  }
}

class TTrayLayoutTest : public ::testing::TestWithParam<const char*> {
 protected:
  TTrayLayoutTest() : FLanguage(GetParam()) { App(); }
  std::unique_ptr<update::TFenwaUpdateTray> MakeTray() {
    update::TTrayOptions options;
    options.FInterop = FRoot.Options(tray_test::Root());
    options.FSystemProxy = [] { return update::TSystemProxyConfig{}; };
    const update::TTextLookup texts = [this](std::int32_t aID) { return FLanguage.Text(aID); };
    return std::make_unique<update::TFenwaUpdateTray>(options, texts, FStatus);
  }
  std::string Name() const { return std::filesystem::path(GetParam()).stem().string(); }

  tray_test::TTrayRoot FRoot;
  tray_test::TFakeService FService{FRoot.Endpoint()};
  update::TSocketOnlyServiceStatus FStatus;
  core::TLanguageResources FLanguage;
};

TEST_P(TTrayLayoutTest, TheErrorPageShowsItsWholeTextAndTheDialogKeepsItsSizeWhenShownAgain) {
  auto tray = MakeTray();
  tray->ShowAction()->trigger();
  TUpdateClientForm* form = tray->ExistingClientForm();
  ASSERT_NE(form, nullptr);
  // The longest error text: a critical error, which says it must be mended first.
  tray->Controller().Interop().Notifier().Error_ProxyAuthRequired();
  tray->Controller().Interop().Progress().CurrentAction = update::TUpdateStatus::usError;
  form->UpdateStatus();
  Settle();
  ASSERT_EQ(form->CurrentPage(), TUpdateClientForm::pgError);
  ExpectNoLabelClipped(form, Name() + " error page");
  form->grab().save(tray_test::PicturePath("tray_error_page_" + Name() + ".png"));
  const QSize first = form->size();
  for (int i = 0; i < 3; ++i) {
    form->hide();
    Settle();
    tray->ShowAction()->trigger();
    Settle();
    EXPECT_EQ(form->size(), first) << "shown again " << i + 1;
  }
}

TEST_P(TTrayLayoutTest, TheOptionsShowTheirChoicesUncut) {
  auto tray = MakeTray();
  update::TUpdateOptionsForm* options = tray->GetOptionsForm();
  options->show();
  Settle();
  for (QComboBox* combo : {options->IntervalCombo(), options->TrayVisibleCombo()})
    for (int i = 0; i < combo->count(); ++i)
      EXPECT_GE(combo->width(), combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 24)
          << Name() << ": " << combo->itemText(i).toStdString();
  options->grab().save(tray_test::PicturePath("tray_options_" + Name() + ".png"));
}

// A window's title is what the tray sets: the platform adds nothing to it (it would add the
// application's display name, which doubled the product's name in every notification's title).
TEST_P(TTrayLayoutTest, WindowTitlesAreNotDoubled) {
  auto tray = MakeTray();
  tray->LoadResourceStrings();
  EXPECT_NE(QGuiApplication::applicationDisplayName().toStdString(),
            update::ProductTitle([this](std::int32_t aID) { return FLanguage.Text(aID); }));
}

// The question's title is not cut by the window manager: the dialog is as wide as the title (in a
// bold face) with the frame's buttons beside it.
TEST_P(TTrayLayoutTest, TheInstallQuestionIsWideEnoughForItsWholeTitle) {
  const update::TTextLookup texts = [this](std::int32_t aID) { return FLanguage.Text(aID); };
  update::TUpdateInstallDialog dialog(texts);
  dialog.show();
  QApplication::processEvents();
  const QString title = dialog.windowTitle();
  EXPECT_EQ(title.toStdString(), update::ProductTitle(texts));
  QFont bold = QApplication::font();
  bold.setBold(true);
  const int needed = QFontMetrics(bold).horizontalAdvance(title) +
                     4 * QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_GE(dialog.width(), needed) << title.toStdString();
  dialog.hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, TTrayLayoutTest,
                         ::testing::Values("Language.en_US.so", "Language.es_ES.so"), [](const auto& aInfo) {
                           return std::string(aInfo.index == 0 ? "English" : "Spanish");
                         });

}  // namespace
