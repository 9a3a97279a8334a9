/*
 * Switches Qt's own texts between Spanish and English and reads them from menus, message boxes and
 * key names. Two sources are told apart: Qt's translation file and the culture record. Apply
 * returns false when the file is not found, yet the record's texts change all the same, which the
 * second test shows with an empty folder.
 */
#include "gui/widgets/qt_translations.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

#include "gui/widgets/tests/widget_test_app.h"
#include "test_support/temp_dir.h"

namespace gui {
namespace {

// The menu is built anew on each call, so its texts are those of the language now applied. The
// caller owns it, hence the unique_ptr.
QStringList MenuTexts(QLineEdit& aEdit) {
  const std::unique_ptr<QMenu> menu(aEdit.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) texts << action->text();
  return texts;
}

// Spanish (3082): Qt's own context menus and dialogs from qtbase_es, the message-box buttons and the
// key names from the culture record; back in English (1033) all of it is English again.
TEST(TQtTranslations, PutsQtsOwnTextsIntoTheProgramsLanguage) {
  testing_support::App();
  TQtTranslations translations;
  ASSERT_TRUE(translations.Apply(3082)) << "qtbase_es.qm (qt6-translations-l10n) is not installed";
  QLineEdit edit;
  EXPECT_TRUE(MenuTexts(edit).join('|').contains("Deshacer")) << MenuTexts(edit).join('|').toStdString();
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "File &name:").toStdString(), "&Nombre de fichero:");
  QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // The expected captions end in a no-break space (00A0), which an ordinary blank would not match.
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8("&S\u00ed\u00a0"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("Cancelar\u00a0"));
  const QKeySequence saveAs(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  EXPECT_TRUE(saveAs.toString(QKeySequence::NativeText).contains(QString::fromUtf8("May\u00fas+")))
      << saveAs.toString(QKeySequence::NativeText).toStdString();
  // ShortCutText puts Shift before Ctrl, whereas Qt's native text puts Ctrl first, so the check
  // above looks only for the key's name.
  EXPECT_EQ(ShortCutText(saveAs, translations.Record()), QString::fromUtf8("May\u00fas+Ctrl+S"));

  EXPECT_TRUE(translations.Apply(1033));
  EXPECT_TRUE(MenuTexts(edit).join('|').contains("Undo"));
  QMessageBox english(QMessageBox::Question, "", "", QMessageBox::Yes);
  EXPECT_EQ(english.button(QMessageBox::Yes)->text(), "&Yes");
  EXPECT_EQ(ShortCutText(saveAs, translations.Record()), "Shift+Ctrl+S");
}

// Without Qt's translation file the language still changes what the record holds, and nothing fails.
TEST(TQtTranslations, AMissingTranslationFileLeavesQtsEnglishAndFailsNothing) {
  testing_support::App();
  const test_support::TempDir empty;
  TQtTranslations translations;
  // The folder has to be set before Apply, which looks for the file there.
  translations.SetTranslationsFolder(QString::fromStdString(empty.Path().string()));
  EXPECT_FALSE(translations.Apply(3082));
  QLineEdit edit;
  EXPECT_TRUE(MenuTexts(edit).join('|').contains("Undo"));
  QMessageBox box(QMessageBox::Question, "", "", QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QString::fromUtf8("&S\u00ed\u00a0"));
  // 120 is the Windows virtual-key code of F9, counted from F1 = 112: 112 + 8. A key without such
  // a code gives 0.
  EXPECT_EQ(VclShortCut(QKeySequence(Qt::Key_F9)), 120);
  EXPECT_EQ(VclShortCut(QKeySequence(Qt::Key_Launch0)), 0);
}

}  // namespace
}  // namespace gui
