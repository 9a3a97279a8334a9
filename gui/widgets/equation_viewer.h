// The control that shows one typeset formula on screen: it owns its settings, observes them (a change
// of formula, fonts or sizes lays the formula out again and repaints), sizes itself to the formula when
// AutoSize is on, and paints directly or through an off-screen buffer. The report draws its formulas
// without it (report/equations/paint); this is the on-screen form of the same layout.
// Interface thread only. A formula that does not parse raises ESyntaxError out of the setter or
// constructor that set it, as the settings do; the control then shows nothing.
#pragma once

#include <QWidget>
#include <memory>
#include <string_view>

#include "report/equations/equation_settings.h"

namespace equations {
class TFormulaLayout;
}

namespace gui {

// How the control sits in its parent, as the layout rules of AdjustSize read it.
enum class TViewerAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TEquationViewer : public QWidget, public equations::ISettingsObserver {
 public:
  // Default settings (empty formula), transparent, no double buffer, no auto size.
  explicit TEquationViewer(QWidget* aOwner = nullptr);
  // The same, with aSettings copied (the formula is parsed at once).
  TEquationViewer(const equations::TEquationSettings& aSettings, QWidget* aOwner = nullptr);
  ~TEquationViewer() override;

  // The settings the control observes; change them through their setters.
  equations::TEquationSettings& Settings() { return FSettings; }
  void SetSettings(const equations::TEquationSettings& aValue) { FSettings.Assign(aValue); }
  void NotifySettingsChanged(equations::TSettingProperties aChangedProperties) override;

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool aValue);
  // False fills the painted area with Color() before the formula.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool aValue);
  QColor Color() const { return FColor; }
  void SetColor(const QColor& aValue);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool aValue);
  TViewerAlign Align() const { return FAlign; }
  void SetAlign(TViewerAlign aValue);

  // The formula's size in pixels at the screen's layout resolution; (0, 0) without a formula.
  QSize GetSize() const;
  static QSize GetSize(const equations::TEquationSettings& aSettings);
  // Default settings with aFormula and the given fonts (nullptr keeps the default font).
  static QSize GetSize(std::string_view aFormula, const equations::TEquationFont* aFont,
                       const equations::TEquationFont* aTextFont);

  // Resizes the control to the formula where its alignment and AutoSize ask for it, else repaints.
  void AdjustSize();
  // With AutoSize only the formula's own size is allowed.
  bool CanResize(const QSize& aNewSize) const;
  // Paints the formula into aRect, placed by the settings' alignment.
  void PaintTo(QPainter& aPainter, const QRect& aRect) const;

  QSize sizeHint() const override { return GetSize(); }

 protected:
  void paintEvent(QPaintEvent* aEvent) override;  // Paint

 private:
  void Relayout();

  equations::TEquationSettings FSettings;
  std::unique_ptr<equations::TFormulaLayout> FLayout;  // nullptr: nothing to show
  bool FDoubleBuffered = false;
  bool FTransparent = true;
  QColor FColor = Qt::white;
  bool FAutoSize = false;
  TViewerAlign FAlign = TViewerAlign::alNone;
};

}  // namespace gui
