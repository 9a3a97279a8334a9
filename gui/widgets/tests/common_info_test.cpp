/*
 * Opens the maker's information window with a small text table and a maker of whom just the
 * telephone is set, and reads the labels back before Escape hides it.
 */
#include "gui/widgets/common_info.h"

#include <gtest/gtest.h>

#include <QTest>

#include "gui/widgets/tests/widget_test_app.h"

namespace gui {
namespace {

std::string Texts(std::int32_t aId) {
  switch (aId) {
    case 20000120:
      return "Telephone";
    case 20000125:
      return "Version";
    case 20000466:
      return "Close";
    default:
      return "?";
  }
}

TEST(TfrmCommonInfo, ShowsTheMakerAndTheVersionAndClosesOnEscape) {
  testing_support::App();
  TMakerInfo maker;
  maker.FTelephone = "+1 555 0100";
  TfrmCommonInfo info(Texts, maker, "Dovetta - Merovan inches", "1.2.0.7");
  EXPECT_EQ(info.VersionLabel()->text(), "Version 1.2.0.7");
  bool telephone = false;
  // Searched by text among all child labels, so the label's place in the window does not matter.
  for (const QLabel* label : info.findChildren<QLabel*>())
    telephone |= label->text() == "Telephone: +1 555 0100";
  EXPECT_TRUE(telephone);
  info.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&info));
  QTest::keyClick(&info, Qt::Key_Escape);
  EXPECT_FALSE(info.isVisible());
}

}  // namespace
}  // namespace gui
