// Small class operations every part of the program uses: the folders of the files beside the
// executable, file versions, file names, screen scaling and the natural order of texts.
// Folders are answered with a trailing '/'. Errors: platform::EProgramPathError when the program
// folder cannot be found. Threads: any; nothing is kept but the program folder, read once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

class TUtils {
 public:
  TUtils() = delete;

  // The language libraries: <program folder>/lib/.
  static std::string GetDirectoryLanguage();
  // The report library: <program folder>/lib/.
  static std::string GetDirectoryPrintDll();
  // The update tray client beside the program.
  static std::string GetFileUpdateClient();

  // The version a program file carries (platform/file_version.h); false for a file without one.
  static bool GetFileVersion(const std::string& aFileName, std::uint16_t& aMain, std::uint16_t& aBranch,
                             std::uint16_t& aEdition, std::uint16_t& aCompilation);
  // "main.branch.edition.compilation", or empty text when the file carries no version.
  static std::string GetFileVersionAsString(const std::string& aFileName);
  // The file name without folder and without its last extension ("/x/Test.A.qorvat" gives "Test.A").
  static std::string GetFileNameWithoutExtension(const std::string& aFileName);
  // A size in pixels at 96 dots per inch scaled to aScreenDotsPerInch, rounded up: ⌈value × dpi / 96⌉.
  static std::int32_t GetResolution(std::int32_t aValue, std::int32_t aScreenDotsPerInch);
  // Natural order of two UTF-8 texts, without regard to case: digit runs compare as numbers, so
  // "anchor 2" < "Anchor 10". −1, 0 or 1. Case folding covers Latin, Greek and Cyrillic letters.
  static int CompareNatural(std::string_view aS1, std::string_view aS2);
};

}  // namespace core
