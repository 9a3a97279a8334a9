#include "gui/widgets/equation_viewer.h"

#include <QImage>
#include <QPainter>

#include "report/equations/paint/formula_layout.h"
#include "report/equations/paint/formula_picture.h"

namespace gui {

using equations::TEquationSettings;
using equations::TFormulaLayout;

TEquationViewer::TEquationViewer(QWidget* aOwner) : QWidget(aOwner) {
  FSettings.SetObserver(this);
  setAttribute(Qt::WA_TranslucentBackground);
}

TEquationViewer::TEquationViewer(const TEquationSettings& aSettings, QWidget* aOwner)
    : TEquationViewer(aOwner) {
  FSettings.Assign(aSettings);
}

TEquationViewer::~TEquationViewer() {
  FSettings.SetObserver(nullptr);
}

void TEquationViewer::NotifySettingsChanged(equations::TSettingProperties) {
  FLayout.reset();
  Relayout();
}

// The layout parses the formula; an empty formula leaves nothing to show. A parse error goes out to
// whoever changed the settings, with the control left empty.
void TEquationViewer::Relayout() {
  FLayout.reset();
  if (!FSettings.Formula().empty()) FLayout = std::make_unique<TFormulaLayout>(FSettings);
  AdjustSize();
}

void TEquationViewer::SetDoubleBuffered(bool aValue) {
  FDoubleBuffered = aValue;
  update();
}

void TEquationViewer::SetTransparent(bool aValue) {
  FTransparent = aValue;
  setAttribute(Qt::WA_TranslucentBackground, aValue);
  update();
}

void TEquationViewer::SetColor(const QColor& aValue) {
  FColor = aValue;
  update();
}

void TEquationViewer::SetAutoSize(bool aValue) {
  FAutoSize = aValue;
  if (!aValue) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  AdjustSize();
}

void TEquationViewer::SetAlign(TViewerAlign aValue) {
  FAlign = aValue;
  AdjustSize();
}

QSize TEquationViewer::GetSize() const {
  return FLayout ? FLayout->Size() : QSize(0, 0);
}

QSize TEquationViewer::GetSize(const TEquationSettings& aSettings) {
  return TEquationViewer(aSettings).GetSize();
}

QSize TEquationViewer::GetSize(std::string_view aFormula, const equations::TEquationFont* aFont,
                               const equations::TEquationFont* aTextFont) {
  TEquationSettings settings;
  equations::MakeFormulaSettings(settings, aFormula, aFont, aTextFont);
  return GetSize(settings);
}

void TEquationViewer::AdjustSize() {
  if (!FLayout || FAlign == TViewerAlign::alClient) {
    update();
    return;
  }
  const QSize s = GetSize();
  const bool horizontalBand = FAlign == TViewerAlign::alTop || FAlign == TViewerAlign::alBottom;
  const bool verticalBand = FAlign == TViewerAlign::alLeft || FAlign == TViewerAlign::alRight;
  const bool fits = (width() >= s.width() || horizontalBand) && (height() >= s.height() || verticalBand);
  const bool sizeKept =
      !FAutoSize || width() == s.width() || (horizontalBand && height() == s.height()) || verticalBand;
  if (fits && sizeKept) {
    update();
    return;
  }
  // Qt refuses any other size of a control whose minimum and maximum are its formula's: that is how
  // AutoSize keeps the size, shown or not.
  if (FAutoSize)
    setFixedSize(s);
  else
    resize(s);  // left and top stay
}

bool TEquationViewer::CanResize(const QSize& aNewSize) const {
  return !FAutoSize || !FLayout || aNewSize == GetSize();
}

void TEquationViewer::PaintTo(QPainter& aPainter, const QRect& aRect) const {
  if (!FTransparent) aPainter.fillRect(aRect, FColor);
  if (FLayout) FLayout->PaintInto(aPainter, aRect);
}

void TEquationViewer::paintEvent(QPaintEvent*) {
  if (!FLayout) return;
  QPainter painter(this);
  if (!FDoubleBuffered) {
    PaintTo(painter, rect());
    return;
  }
  // The formula goes into a buffer of the client size first and is copied on in one step, so the
  // control never shows a half-drawn formula.
  QImage buffer(size(), QImage::Format_ARGB32_Premultiplied);
  buffer.fill(Qt::transparent);
  {
    QPainter bufferPainter(&buffer);
    PaintTo(bufferPainter, buffer.rect());
  }
  painter.drawImage(0, 0, buffer);
}

}  // namespace gui
