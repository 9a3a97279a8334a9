// Qt's own texts in the program's language: the file, print and message dialogs and the context menus
// through Qt's translations (qtbase_<language>.qm of the system's translation folder), and over them
// the culture record of gui/logic/vcl_language_helper.h for the standard buttons and the key names of
// shortcuts. A language without Qt translations keeps Qt's English texts: nothing fails.
// Ownership: the installed translators belong to this object; it must outlive the application's use
// of them (the main window holds it). Threads: the interface thread only.
#pragma once

#include <QKeySequence>
#include <QString>
#include <QTranslator>
#include <cstdint>
#include <memory>

#include "gui/logic/vcl_language_helper.h"

namespace gui {

class TQtTranslations {
 public:
  TQtTranslations();
  ~TQtTranslations();
  TQtTranslations(const TQtTranslations&) = delete;
  TQtTranslations& operator=(const TQtTranslations&) = delete;

  // Chooses the record and Qt's translations of the language id aLCID and installs them (replacing
  // those of the language before). Answers whether Qt's own translation file was found.
  bool Apply(std::int32_t aLCID);
  const TVclResourceStrings& Record() const { return *FRecord; }
  // The folder Qt's translations are read from; a test may point it elsewhere.
  void SetTranslationsFolder(const QString& aFolder) { FFolder = aFolder; }

 private:
  class TRecordTranslator;
  const TVclResourceStrings* FRecord;
  QString FFolder;
  std::unique_ptr<QTranslator> FQtBase;
  std::unique_ptr<TRecordTranslator> FRecordTranslator;
};

// A shortcut in the encoding of the culture records' shortcut text (key code, 0x2000 shift, 0x4000
// ctrl, 0x8000 alt); 0 for a key that encoding has no code for.
std::uint16_t VclShortCut(const QKeySequence& aSequence);
// The shortcut's text in aRecord's key names ("Mayús+Ctrl+S"), empty for none.
QString ShortCutText(const QKeySequence& aSequence, const TVclResourceStrings& aRecord);

}  // namespace gui
