#include "gui/widgets/interface_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace gui {

namespace {
// The generic desktop font's size, which the pages' fixed widths were measured with.
constexpr int cInterfacePointSize = 9;
}  // namespace

QStringList InterfaceFontFamilies() {
  return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

QFont InterfaceFont() {
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : InterfaceFontFamilies())
    if (installed.contains(family, Qt::CaseInsensitive)) return QFont(family, cInterfacePointSize);
  QFont fallback(QStringLiteral("Sans Serif"), cInterfacePointSize);
  // Without a named family fontconfig matches by the hint; a proportional face is what the pages need.
  fallback.setStyleHint(QFont::SansSerif);
  fallback.setFixedPitch(false);
  return fallback;
}

void UseInterfaceFont() {
  QApplication::setFont(InterfaceFont());
}

}  // namespace gui
