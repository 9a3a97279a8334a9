/*
 * Turns a language's library name into a QLocale and derives a date pattern with a four-digit
 * year.
 */
#include "gui/widgets/language_locale.h"

#include "catalogue/sprache.h"

namespace gui {

QLocale LanguageLocale(const catalogue::TSprache* aLanguage) {
  if (aLanguage == nullptr) return QLocale();
  QString name = QString::fromStdString(aLanguage->SprachDllName());
  name.remove(QStringLiteral("Language."), Qt::CaseInsensitive)
      .remove(QStringLiteral(".dll"), Qt::CaseInsensitive);
  const QLocale locale(name);
  // QLocale answers the C locale for a name it does not know.
  return locale.language() == QLocale::C ? QLocale() : locale;
}

QString ShortDateFormat(const QLocale& aLocale) {
  QString format = aLocale.dateFormat(QLocale::ShortFormat);
  // "yyyy" itself contains "yy", so replacing without this test would double it.
  if (!format.contains(QStringLiteral("yyyy"))) format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return format;
}

}  // namespace gui
