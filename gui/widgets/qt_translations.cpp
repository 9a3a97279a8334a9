/*
 * Layers two translators on the application: Qt's own file for the language below, and the culture
 * record's texts on top. Apply swaps both for a new language; the record's translator answers only
 * for texts in the Replaced table and lets the rest fall through. Separately, VclShortCut packs a
 * key sequence into a 16-bit code, and ShortCutText turns that code into text with a given record,
 * independent of the installed translators.
 */
#include "gui/widgets/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <map>
#include <string>

namespace gui {

namespace {

// Qt's source texts that a culture record replaces, by context.
const std::map<std::pair<std::string, std::string>, TVclText>& Replaced() {
  // The keys must match Qt's context and source text character for character, ampersands included;
  // a text that differs is not found and stays with the translator below.
  static const std::map<std::pair<std::string, std::string>, TVclText> texts = {
      {{"QPlatformTheme", "OK"}, vtOK},
      {{"QPlatformTheme", "Cancel"}, vtCancel},
      {{"QPlatformTheme", "&Yes"}, vtYes},
      {{"QPlatformTheme", "&No"}, vtNo},
      {{"QPlatformTheme", "Help"}, vtHelpButton},
      {{"QPlatformTheme", "Abort"}, vtAbort},
      {{"QPlatformTheme", "Retry"}, vtRetry},
      {{"QPlatformTheme", "Ignore"}, vtIgnore},
      {{"QPlatformTheme", "N&o to All"}, vtNoToAll},
      {{"QPlatformTheme", "Yes to &All"}, vtYesToAll},
      {{"QPlatformTheme", "Close"}, vtClose},
      {{"QShortcut", "Backspace"}, vtKeyBackspace},
      {{"QShortcut", "Tab"}, vtKeyTab},
      {{"QShortcut", "Esc"}, vtKeyEscape},
      {{"QShortcut", "Enter"}, vtKeyEnter},
      {{"QShortcut", "Return"}, vtKeyEnter},
      {{"QShortcut", "Space"}, vtKeySpace},
      {{"QShortcut", "PgUp"}, vtKeyPageUp},
      {{"QShortcut", "PgDown"}, vtKeyPageDown},
      {{"QShortcut", "End"}, vtKeyEnd},
      {{"QShortcut", "Home"}, vtKeyHome},
      {{"QShortcut", "Left"}, vtKeyLeft},
      {{"QShortcut", "Up"}, vtKeyUp},
      {{"QShortcut", "Right"}, vtKeyRight},
      {{"QShortcut", "Down"}, vtKeyDown},
      {{"QShortcut", "Ins"}, vtKeyInsert},
      {{"QShortcut", "Del"}, vtKeyDelete},
      {{"QShortcut", "Shift"}, vtPrefixShift},
      {{"QShortcut", "Ctrl"}, vtPrefixCtrl},
      {{"QShortcut", "Alt"}, vtPrefixAlt},
  };
  return texts;
}

// Qt writes the "+" after a modifier itself; the record's prefixes carry it.
QString WithoutPlus(const std::string& aText) {
  QString text = QString::fromStdString(aText);
  if (text.endsWith('+')) text.chop(1);
  return text;
}

QString Language(const std::string& aCulture) {
  // "de-DE" gives "de"; without a hyphen the whole text stays.
  return QString::fromStdString(aCulture.substr(0, aCulture.find('-')));
}

}  // namespace

// Holds the record by reference, so the record must outlive the translator. isEmpty is overridden
// because no file is ever loaded here, and Qt announces a language change on installation only for
// a translator that is not empty.
class TQtTranslations::TRecordTranslator : public QTranslator {
 public:
  explicit TRecordTranslator(const TVclResourceStrings& aRecord) : FRecord(aRecord) {}
  bool isEmpty() const override { return false; }
  QString translate(const char* aContext, const char* aSource, const char* /*aDisambiguation*/,
                    int /*aCount*/) const override {
    if (aContext == nullptr || aSource == nullptr) return {};
    const auto found = Replaced().find({aContext, aSource});
    // A null string makes Qt ask the next installed translator.
    if (found == Replaced().end()) return {};
    const std::string& text = FRecord.Text(found->second);
    // Relies on the enum's order: from vtPrefixShift on, a trailing plus is cut, so "Ctrl+"
    // becomes "Ctrl" and Qt's own plus does not double it.
    return found->second >= vtPrefixShift ? WithoutPlus(text) : QString::fromStdString(text);
  }

 private:
  const TVclResourceStrings& FRecord;
};

TQtTranslations::TQtTranslations()
    : FRecord(&TVclLanguageHelper::Default()), FFolder(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) {}

TQtTranslations::~TQtTranslations() {
  if (FRecordTranslator) QCoreApplication::removeTranslator(FRecordTranslator.get());
  if (FQtBase) QCoreApplication::removeTranslator(FQtBase.get());
}

bool TQtTranslations::Apply(std::int32_t aLCID) {
  // Qt keeps plain pointers to installed translators, so the old ones are withdrawn before they
  // are freed.
  if (FRecordTranslator) QCoreApplication::removeTranslator(FRecordTranslator.get());
  if (FQtBase) QCoreApplication::removeTranslator(FQtBase.get());
  FRecordTranslator.reset();
  FQtBase.reset();
  FRecord = &TVclLanguageHelper::ByLCID(aLCID);
  const std::string culture = TVclLanguageHelper::CultureOfLCID(aLCID);
  // An id without a culture name falls back to the culture named in the record.
  const QString language = Language(culture.empty() ? FRecord->Text(vtCulture) : culture);
  auto qtBase = std::make_unique<QTranslator>();
  // English is Qt's own language: there is nothing to load for it.
  const bool found = language == "en" || qtBase->load("qtbase_" + language, FFolder);
  // For English nothing was loaded, so the translator is empty and is not installed although found
  // is true.
  if (found && !qtBase->isEmpty()) {
    QCoreApplication::installTranslator(qtBase.get());
    FQtBase = std::move(qtBase);
  }
  // Installed last, asked first: the record's texts stand over Qt's translation of the same text.
  FRecordTranslator = std::make_unique<TRecordTranslator>(*FRecord);
  QCoreApplication::installTranslator(FRecordTranslator.get());
  return found;
}

std::uint16_t VclShortCut(const QKeySequence& aSequence) {
  if (aSequence.isEmpty()) return 0;
  // Only the first chord counts: Ctrl+K, Ctrl+S is encoded as Ctrl+K.
  const QKeyCombination combination = aSequence[0];
  const int key = combination.key();
  int code = 0;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    code = key;  // the same codes: 'A'..'Z', '0'..'9'
  } else if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
    // F1 is 112, so F5 gives 112 + 4 = 116.
    code = 112 + (key - Qt::Key_F1);
  } else {
    static const std::map<int, int> keys = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},    {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},
        {Qt::Key_Escape, 27},   {Qt::Key_Space, 32}, {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
        {Qt::Key_End, 35},      {Qt::Key_Home, 36},  {Qt::Key_Left, 37},   {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},    {Qt::Key_Down, 40},  {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}};
    const auto found = keys.find(key);
    if (found == keys.end()) return 0;
    code = found->second;
  }
  const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
  // The key codes above stay below 0x2000, so the flags never overlap them: Ctrl+Shift+S is 0x53 |
  // 0x2000 | 0x4000 = 0x6053.
  if (modifiers.testFlag(Qt::ShiftModifier)) code |= 0x2000;
  if (modifiers.testFlag(Qt::ControlModifier)) code |= 0x4000;
  if (modifiers.testFlag(Qt::AltModifier)) code |= 0x8000;
  return static_cast<std::uint16_t>(code);
}

QString ShortCutText(const QKeySequence& aSequence, const TVclResourceStrings& aRecord) {
  const std::uint16_t code = VclShortCut(aSequence);
  // The inner call passes the numeric code and so picks another overload, not this function again.
  return code == 0 ? QString() : QString::fromStdString(ShortCutText(code, aRecord));
}

}  // namespace gui
