// The host form with a real widget tree (run under xvfb-run): the document and its view come up
// at once in the form's panel, and go under the host forms' lock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QToolButton>
#include <chrono>

#include "cad/gl/tests/gl_test_app.h"
#include "cad/view/cad_host_form.h"

using namespace cad;

namespace {

struct HostForm : cad::test::TQtAppTest {};

}  // namespace

TEST_F(HostForm, ChangeToTrelvikBringsUpTheDocumentAtOnce) {
  TCADMainForm form;
  form.resize(300, 200);
  EXPECT_EQ(form.Document(), nullptr);
  EXPECT_EQ(form.windowTitle(), "Trelvik");
  EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);

  form.ChangeToTrelvik(false, 0);
  TCAD_Document* document = form.Document();
  ASSERT_NE(document, nullptr);
  TCAD_View* view = document->CurrentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Widget()->parentWidget(), form.CADViewPanel);
  EXPECT_EQ(view->VisibleZoomButtons(), 0);
  EXPECT_FALSE(view->ScrollsVisible());
  EXPECT_EQ(view->ClientAreaColor(), (TGLColor4f{1, 1, 1, 1}));
  EXPECT_NE(document->CurrentConstruction(), nullptr);  // a new standard drawing

  std::vector<TCADEngineMessage> messages;
  form.OnMainMessage = [&](TCADEngineMessage aMessage, std::intptr_t, std::intptr_t) {
    messages.push_back(aMessage);
  };
  document->SendMainMessage(TCADEngineMessage::TK_ABORTFANG, 0, 0);
  EXPECT_EQ(messages, std::vector<TCADEngineMessage>{TCADEngineMessage::TK_ABORTFANG});

  // Shown again (the widget code is warm now): no fixed wait holds the interface thread.
  const auto start = std::chrono::steady_clock::now();
  form.ChangeToTrelvik(true, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_EQ(form.Document(), document);  // the same document, shown again
  EXPECT_TRUE(form.Document()->CurrentView()->ScrollsVisible());
}

TEST_F(HostForm, ChangeToDrawingShowsTheZoomButtonsAndScrollBars) {
  TCADMainForm form;
  form.resize(300, 200);
  form.ChangeToDrawing(true);
  TCAD_View* view = form.Document()->CurrentView();
  EXPECT_EQ(view->VisibleZoomButtons(), 29);
  EXPECT_TRUE(view->ScrollsVisible());
}

// Every button of the bar shows its picture; its hint's short text is the tooltip, the long text
// the status text.
TEST_F(HostForm, TheBarsButtonsShowTheirPicturesAndSplitTheirHints) {
  TCADMainForm form;
  form.resize(300, 200);
  form.ChangeToDrawing(true);
  const QList<QToolButton*> buttons = form.findChildren<QToolButton*>();
  ASSERT_EQ(buttons.size(), cCADViewButtonCount);
  QStringList tips;
  for (QToolButton* b : buttons) {
    tips << b->toolTip();
    EXPECT_FALSE(b->icon().isNull()) << b->toolTip().toStdString();
    const QImage glyph = b->icon().pixmap(14, 14).toImage();
    EXPECT_EQ(glyph.size(), QSize(14, 14));
    int ink = 0;
    for (int y = 0; y < glyph.height(); ++y)
      for (int x = 0; x < glyph.width(); ++x) ink += qAlpha(glyph.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(ink, 10) << b->toolTip().toStdString();
  }
  const auto byTip = [&](const QString& aTip) -> QToolButton* {
    for (QToolButton* b : buttons)
      if (b->toolTip() == aTip) return b;
    return nullptr;
  };
  ASSERT_NE(byTip("Pan"), nullptr);
  EXPECT_EQ(byTip("Pan")->statusTip(), "Verschiebung des Anzeigebereiches");
  ASSERT_NE(byTip("Rotation"), nullptr);
  EXPECT_EQ(byTip("Rotation")->statusTip(), "Rotation um X-,Y- und Z-Achse");
  ASSERT_NE(byTip("Zoom Original"), nullptr);
  EXPECT_EQ(byTip("Zoom Original")->statusTip(), "Zoom Original");
  EXPECT_FALSE(tips.join("").contains('|'));
}

TEST_F(HostForm, ClosingTellsTheOwnerAndDestroyingFreesTheDocumentUnderTheLock) {
  TCADMainForm form;
  TCADMainForm* closed = nullptr;
  form.OnFormClose = [&](TCADMainForm* aSender) { closed = aSender; };
  form.ChangeToTrelvik(false, 0);
  form.close();
  EXPECT_EQ(closed, &form);

  form.FormDestroy();
  EXPECT_EQ(form.Document(), nullptr);
  EXPECT_TRUE(HostFormLock().try_lock());  // given back
  HostFormLock().unlock();
}
