// The eighteen texts of the standard message boxes (captions and buttons). They keep their built-in
// English wording until a language library replaces them (TLanguageResources::Initialize), and the
// interface's message boxes show whatever is current. Threads: each thread keeps its own wording, the
// one its last language load gave (see language_resources.h); no lock.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

enum class TDialogText : std::uint8_t {
  dtWarningCaption,
  dtErrorCaption,
  dtInformationCaption,
  dtConfirmationCaption,
  dtYes,
  dtNo,
  dtOK,
  dtCancel,
  dtHelp,
  dtNoHelpAvailable,
  dtHelpCaption,
  dtAbort,
  dtRetry,
  dtIgnore,
  dtAll,
  dtNoToAll,
  dtYesToAll,
  dtClose,
};
inline constexpr std::size_t cDialogTextCount = 18;

// The language text id that replaces each dialog text, in the order of TDialogText.
inline constexpr std::array<std::int32_t, cDialogTextCount> cDialogTextIds = {
    20000266, 20000267, 20000268, 20000269, 20000270, 20000271, 20000272, 20000273, 20000274,
    20000275, 20000276, 20000277, 20000278, 20000279, 20000280, 20000281, 20000282, 20000466};

// The text a message box shows now.
const std::string& DialogText(TDialogText aText);
// The wording built into the program, shown while no language library has replaced it.
const char* BuiltInDialogText(TDialogText aText);
// Makes aText answer aValue from now on; false, with nothing changed, for a value outside TDialogText.
bool ChangeResourceString(TDialogText aText, std::string aValue);
// Puts the built-in wording back (a new start of the language binding, and tests).
void RestoreBuiltInDialogTexts();

}  // namespace core
