// Setup scripts as XML: every property is an element named after it (no attributes), every entry an
// element named after its class's tag ("STRUCTUREITEM" at the top, "STRUCTITEM" in folders), parts
// nested. The writer puts properties in name order and writes every character outside a small safe
// set as a character reference ("&#x26;" for "&"); the reader matches property names ignoring case,
// skips unknown elements and leaves absent ones at their defaults.
// Scripts come from the update server and are outside input: the reader refuses files above
// MaxScriptSize and folders nested deeper than MaxScriptDepth, expands no entities but the
// predefined and numeric ones, and checks every name (CheckScriptNames) before anyone builds a
// path from it.
// Errors: ESetupScriptError for a malformed document, a value that does not convert, a limit or an
// unsafe name. Thread safety: one script per thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "update/setup_script.h"

namespace update {

inline constexpr std::size_t MaxScriptSize = 64u << 20;
inline constexpr int MaxScriptDepth = 32;

// The text with every character outside the safe set as "&#x<hex>;" (upper case, at least two
// digits).
std::string EscapeScriptText(std::string_view aText);

// Reads a script document (then cleans it and checks its names); false for an empty document.
bool LoadScriptFromText(TMainStructInfoCollection& aScript, std::string_view aXml);
// False, leaving aScript unchanged, when the file does not exist.
bool LoadScriptFromFile(TMainStructInfoCollection& aScript, const std::filesystem::path& aFile);
// Cleans the script and answers its document text (ASCII, CR LF line ends).
std::string SaveScriptToText(TMainStructInfoCollection& aScript);
// Through the atomic save; false when the file cannot be written.
bool SaveScriptToFile(TMainStructInfoCollection& aScript, const std::filesystem::path& aFile);

}  // namespace update
