// The text at the foot of a PDF page of a report, where its footer prints the page number "n / m":
// read with poppler's pdftotext from the right half of the page's last 110 points, so a fraction such
// as "1/2" in a heading higher up is not taken for a page number.
#pragma once

#include <regex>
#include <string>

#include "test_support/command_output.h"

namespace test_support {

// A page number "n / m" as the footer prints it (pdftotext may close up the blanks).
inline const std::regex& PageNumberPattern() {
  static const std::regex pattern(R"(\b\d+\s*/\s*\d+\b)");
  return pattern;
}

// Empty when the page or the file cannot be read.
inline std::string PdfFootText(const std::filesystem::path& aPdf, int aPage) {
  const std::string page = std::to_string(aPage);
  const std::string info = CommandOutput("pdfinfo -f " + page + " -l " + page + " " + Quoted(aPdf));
  std::smatch size;
  if (!std::regex_search(info, size, std::regex(R"(size:\s+([0-9.]+) x ([0-9.]+) pts)"))) return {};
  const int width = static_cast<int>(std::stod(size[1]));
  const int height = static_cast<int>(std::stod(size[2]));
  return CommandOutput("pdftotext -f " + page + " -l " + page + " -x " + std::to_string(width / 2) + " -y " +
                       std::to_string(height - 110) + " -W " + std::to_string(width - width / 2) +
                       " -H 110 " + Quoted(aPdf) + " -");
}

}  // namespace test_support
