// The formula-label tests' one QGuiApplication (offscreen unless QT_QPA_PLATFORM says otherwise), the
// tree written as a readable string, and a measured and recorded tree on an image.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "gui/formula_label/formel_baum.h"

namespace formula_label::test {

inline void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "gui_formula_label_tests";
  static char* argv[] = {name, nullptr};
  [[maybe_unused]] static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
  }();
}

// 'op'('left', 'right') with - for a missing child; a leaf is 'text'.
inline std::string Describe(const TFormelKnoten* aKnoten) {
  if (!aKnoten) return "-";
  std::string text = "'" + aKnoten->OperatorText().toStdString() + "'";
  if (!aKnoten->LinkesKind() && !aKnoten->RechtesKind()) return text;
  return text + "(" + Describe(aKnoten->LinkesKind()) + ", " + Describe(aKnoten->RechtesKind()) + ")";
}

inline QFont LabelFont(int aPoints = 8) {
  EnsureGuiApplication();
  QFont font("Tahoma");
  font.setPointSize(aPoints);
  return font;
}

// The image every measurement of a test is taken on, so expected extents use the same resolution.
inline QImage& Device() {
  static QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
  return image;
}

inline int TW(const QString& aText, int aPoints, bool aSymbolFace = false) {
  QFont font = LabelFont(aPoints);
  if (aSymbolFace) font.setFamily(kFormelSymbolFont);
  return QFontMetrics(font, &Device()).horizontalAdvance(aText);
}

inline int TH(int aPoints) {
  return QFontMetrics(LabelFont(aPoints), &Device()).height();
}

// A tree measured at 8 pt and drawn at aStart, with everything it drew.
struct TDrawnFormel {
  TFormelBaum Baum;
  QRect Size;
  std::vector<TFormelTextOut> Texts;

  explicit TDrawnFormel(const QString& aFormel, double aSub = 0.6, double aSup = 0.6, bool aGreek = false,
                        QPoint aStart = {0, 0}, bool aEnabled = true) {
    EnsureGuiApplication();
    Baum.Init(aFormel, LabelFont(), aStart, aGreek, aSub, aSup);
    Size = Baum.GetGroesse(&Device());
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    TFormelCanvas canvas(painter, LabelFont());
    canvas.SetColor(Qt::black);
    canvas.SetRecord(&Texts);
    Baum.DrawBaum(canvas, false, aEnabled, Qt::white, Qt::gray);
  }
  const TFormelKnoten& Root() const { return *Baum.Wurzel(); }
  const TFormelTextOut* Find(const QString& aText) const {
    for (const auto& text : Texts)
      if (text.Text == aText) return &text;
    return nullptr;
  }
};

}  // namespace formula_label::test
