// The locale of the program's language, for the widgets that show dates and calendars (the report's
// date, the project's deadline) in the language of the window rather than the user's own.
// Threads: the interface thread only.
#pragma once

#include <QLocale>
#include <QString>

namespace catalogue {
class TSprache;
}

namespace gui {

// The locale the language's library is named after ("Language.es_ES.dll" gives es_ES); the user's own
// locale without a language (aLanguage null) or for a name that is no locale.
QLocale LanguageLocale(const catalogue::TSprache* aLanguage);

// The locale's short date with the year in four digits, as the report writes dates.
QString ShortDateFormat(const QLocale& aLocale);

}  // namespace gui
