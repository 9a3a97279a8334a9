// Draws a utilisation cell as a bar over the cell's width with the value on it: light green up to 100
// percent, light red above it and for a failed anchor (-1, "∞", full bar); an empty bar and "-" for a
// not applicable one (-2).
// Threads: the interface thread only.
#pragma once

#include <QStyledItemDelegate>

#include "foundation/format_settings.h"

namespace gui {

class TUtilisationDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TUtilisationDelegate(QObject* aParent = nullptr);

  static QColor GreenBar() { return {0xCC, 0xFF, 0xCC}; }
  static QColor RedBar() { return {0xFF, 0xCC, 0xCC}; }

  void SetFormatSettings(const foundation::TFormatSettings& aSettings) { FSettings = aSettings; }
  // What the cell writes over its bar.
  QString CellText(const QModelIndex& aIndex) const;
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption,
             const QModelIndex& aIndex) const override;
  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override;

 private:
  foundation::TFormatSettings FSettings;
};

}  // namespace gui
