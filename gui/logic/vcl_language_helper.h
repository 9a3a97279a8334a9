// The interface texts that do not come from the language library: the captions and buttons of the
// standard message boxes and the key names of menu shortcuts, in the program's language. A built-in
// table holds one record of 37 texts per culture (29 cultures); a record is chosen by language id,
// culture name or language code, and the shortcut text is built from the chosen record's key names.
// The Qt side (gui/widgets/qt_translations.h) hands the chosen record to Qt's own dialogs.
// Threads: any; the table is constant.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gui {

// The columns of a record; 0 is the culture code.
enum TVclText : int {
  vtCulture,
  vtWarning,
  vtError,
  vtInformation,
  vtConfirm,
  vtYes,
  vtNo,
  vtOK,
  vtCancel,
  vtHelpButton,
  vtNoHelp,
  vtHelpCaption,
  vtAbort,
  vtRetry,
  vtIgnore,
  vtAll,
  vtNoToAll,
  vtYesToAll,
  vtClose,
  vtKeyBackspace,
  vtKeyTab,
  vtKeyEscape,
  vtKeyEnter,
  vtKeySpace,
  vtKeyPageUp,
  vtKeyPageDown,
  vtKeyEnd,
  vtKeyHome,
  vtKeyLeft,
  vtKeyUp,
  vtKeyRight,
  vtKeyDown,
  vtKeyInsert,
  vtKeyDelete,
  vtPrefixShift,
  vtPrefixCtrl,
  vtPrefixAlt,
  cVclTextCount
};

// One culture's texts (UTF-8), with the no-break space that the texts of columns 1 to 17 carry in
// every culture but "en-gb", "en-ca", "en-us", "de-de" and "th".
struct TVclResourceStrings {
  std::array<std::string, cVclTextCount> FTexts;
  const std::string& Text(TVclText aColumn) const { return FTexts[static_cast<std::size_t>(aColumn)]; }
};

class TVclLanguageHelper {
 public:
  static constexpr int cRecordCount = 29;
  // The table in its order, "en-gb" first.
  static const TVclResourceStrings& Record(int aIndex);
  // The first five characters of aCulture compared with each key, ignoring case; else the first key
  // that starts with its first two characters; else the default ("en-gb").
  static const TVclResourceStrings& ByCulture(std::string_view aCulture);
  // The first key that starts with aCode, ignoring case; else the default.
  static const TVclResourceStrings& ByLanguageCode(std::string_view aCode);
  // The language id's culture name, then ByCulture; an id without a name gives the default.
  static const TVclResourceStrings& ByLCID(std::int32_t aLCID);
  static const TVclResourceStrings& Default();
  // The culture name of a language id ("es-ES" for 3082), empty for one this program does not know.
  static std::string CultureOfLCID(std::int32_t aLCID);
};

// The text of a shortcut (low byte the key code; 0x2000 shift, 0x4000 ctrl, 0x8000 alt) in aRecord's
// key names: prefixes shift, ctrl, alt, then the key. A key without a text gives the empty text.
std::string ShortCutText(std::uint16_t aShortCut, const TVclResourceStrings& aRecord);

}  // namespace gui
