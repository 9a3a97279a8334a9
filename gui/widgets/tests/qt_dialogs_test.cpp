/*
 * Asks a question through TQtDialogs with a Spanish text table and checks the caption, the buttons
 * and the mapped answer. AskYesNoCancel returns only once its box is answered, so each answer is
 * armed beforehand.
 */
#include "gui/widgets/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "gui/widgets/tests/widget_test_app.h"

namespace gui {
namespace {

std::string Spanish(std::int32_t aId) {
  switch (aId) {
    case 20000269:
      return "Confirmar";
    case 20000270:
      return "&Sí";
    case 20000271:
      return "&No";
    case 20000273:
      return "Cancelar";
    default:
      return "?";
  }
}

// Answers the next message box by pressing the button with the given text, and records what it showed.
struct TBoxAnswer {
  explicit TBoxAnswer(QString aPress) : FPress(std::move(aPress)) {}
  QString FPress;
  QStringList FButtons;
  QString FCaption;
  QString FText;
  void Arm() {
    // The timer fires once an event loop runs, here the box's own, when the box is the active
    // modal widget. The lambda keeps this, so the object must outlive the question.
    QTimer::singleShot(0, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      FCaption = box->windowTitle();
      FText = box->text();
      for (auto* button : box->buttons()) {
        FButtons << button->text();
        // The text is compared with its ampersand. If no button matches, nothing is pressed and
        // the box stays open.
        if (button->text() == FPress) button->click();
      }
    });
  }
};

TEST(QtDialogs, AskInTheLanguageOfTheProgramAndMapTheAnswer) {
  testing_support::App();
  QWidget parent;
  TQtDialogs dialogs(&parent, Spanish);
  TBoxAnswer no("&No");
  no.Arm();
  EXPECT_EQ(dialogs.AskYesNoCancel("¿Deben guardarse los cambios?"), TAskResult::arNo);
  EXPECT_EQ(no.FCaption, "Confirmar");
  EXPECT_EQ(no.FText, "¿Deben guardarse los cambios?");
  EXPECT_TRUE(no.FButtons.contains("&Sí"));
  EXPECT_TRUE(no.FButtons.contains("Cancelar"));

  TBoxAnswer cancel("Cancelar");
  cancel.Arm();
  EXPECT_EQ(dialogs.AskYesNoCancel("?"), TAskResult::arCancel);
  TBoxAnswer yes("&Sí");
  yes.Arm();
  EXPECT_EQ(dialogs.AskYesNoCancel("?"), TAskResult::arYes);
}

}  // namespace
}  // namespace gui
