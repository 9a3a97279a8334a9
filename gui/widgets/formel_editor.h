// The light-weight label that shows a small typeset formula ("{N}_{u}", "{y}_{1}") in its own font
// and colour, laid out by the formula-label tree. The input pages label their value fields with it:
// AutoSize on, left-justified, both scales 0.99. GUI thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>

#include "gui/formula_label/formel_baum.h"

namespace gui {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

class TFormelEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TFormelEditor(QWidget* aParent = nullptr);

  QString Formel() const { return fFormel; }
  void SetFormel(const QString& aFormel);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment aAlignment);
  TVerticalAlignment VerticalAlignment() const { return fVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment aAlignment);
  // The control takes the formula's size; switching it on switches Scaled off.
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool aAutoSize);
  // The font size follows the control's size; switching it on switches AutoSize off.
  bool Scaled() const { return fScaled; }
  void SetScaled(bool aScaled);
  bool GreekSymbols() const { return fGreekSymbols; }
  void SetGreekSymbols(bool aGreekSymbols);
  bool DrawSizeRects() const { return fDrawSizeRects; }
  void SetDrawSizeRects(bool aDrawSizeRects);
  // Font scales of subscripts and superscripts, kept within [0, 1].
  double SubscriptSize() const { return fSubScriptSize; }
  void SetSubscriptSize(double aSize);
  double SupscriptSize() const { return fSupScriptSize; }
  void SetSupscriptSize(double aSize);
  // Transparent over the parent (the default), or filled with Color().
  bool ParentBackground() const { return fParentBackground; }
  void SetParentBackground(bool aParentBackground);
  QColor Color() const { return fColor; }
  void SetColor(const QColor& aColor);
  // The formula's colour; the palette's window text until set.
  QColor FontColor() const;
  void SetFontColor(const QColor& aColor);
  // The drawing font: the widget's font (QWidget::setFont), as copied at its last change.
  const QFont& FormelFont() const { return fFont; }

  // The formula's size on this control in the current font; empty for an empty formula.
  QRect GetRect() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Where a formula of aFormula's size starts in a control of aControl's size.
  static QPoint StartPoint(QSize aControl, QSize aFormula, TAlignment aAlignment,
                           TVerticalAlignment aVerticalAlignment);
  // The font size at which a formula of aFormula's size (measured at aFontSize) fills a control of
  // aControl's size; aFontSize itself when the change would be less than a tenth.
  static int FitFontSize(QSize aControl, QSize aFormula, int aFontSize);

 signals:
  void Clicked();

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  void changeEvent(QEvent* aEvent) override;
  void resizeEvent(QResizeEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;

 private:
  void RenderFormel(QPainter& aPainter);
  void Changed();
  void ApplyAutoSize();

  TAlignment fAlignment = TAlignment::taCenter;
  QFont fFont;
  QString fFormel = QStringLiteral("Formel");
  bool fScaled = false;
  QPoint fStartPunkt;
  TVerticalAlignment fVerticalAlignment = TVerticalAlignment::taVerticalCenter;
  bool fDrawSizeRects = false;
  int fLastFontSize = 0;
  bool fGreekSymbols = false;
  bool fAutoSize = false;
  double fSubScriptSize = 0.6;
  double fSupScriptSize = 0.6;
  bool fParentBackground = true;
  QColor fColor;
  QColor fFontColor;
  mutable formula_label::TFormelBaum fFormelBaum;
};

}  // namespace gui
