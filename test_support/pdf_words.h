// The words of a PDF with their boxes, as poppler's pdftotext -bbox gives them (points, y downwards),
// page by page: for tests that check where a report put its texts and read its tables back.
#pragma once

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "test_support/command_output.h"

namespace test_support {

struct TPdfWord {
  std::string FText;  // with the XML entities of pdftotext's output read back
  double FXMin = 0.0, FYMin = 0.0, FXMax = 0.0, FYMax = 0.0;
};

struct TPdfPage {
  int FNumber = 0;  // from 1
  double FWidth = 0.0, FHeight = 0.0;
  std::vector<TPdfWord> FWords;
};

inline std::string UnescapedXml(std::string aText) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                 {"&gt;", ">"},
                                 {"&quot;", "\""},
                                 {"&apos;", "'"},
                                 {"&amp;", "&"}}) {
    for (auto at = aText.find(from); at != std::string::npos; at = aText.find(from, at + to.size()))
      aText.replace(at, from.size(), to);
  }
  return aText;
}

// The pages aFirst to aLast (0: from the first, to the last); empty when the file cannot be read.
inline std::vector<TPdfPage> PdfPages(const std::filesystem::path& aPdf, int aFirst = 0, int aLast = 0) {
  std::string range;
  if (aFirst > 0) range += " -f " + std::to_string(aFirst);
  if (aLast > 0) range += " -l " + std::to_string(aLast);
  const std::string html = CommandOutput("pdftotext -bbox" + range + " " + Quoted(aPdf) + " -");
  static const std::regex pageTag(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  static const std::regex wordTag(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<TPdfPage> pages;
  std::vector<std::size_t> starts;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), pageTag); it != std::sregex_iterator();
       ++it) {
    pages.push_back({(aFirst > 0 ? aFirst : 1) + static_cast<int>(pages.size()),
                     std::stod((*it)[1]),
                     std::stod((*it)[2]),
                     {}});
    starts.push_back(static_cast<std::size_t>(it->position()));
  }
  starts.push_back(html.size());
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const auto begin = html.begin() + static_cast<std::ptrdiff_t>(starts[page]);
    const auto end = html.begin() + static_cast<std::ptrdiff_t>(starts[page + 1]);
    for (auto it = std::sregex_iterator(begin, end, wordTag); it != std::sregex_iterator(); ++it)
      pages[page].FWords.push_back({UnescapedXml((*it)[5]), std::stod((*it)[1]), std::stod((*it)[2]),
                                    std::stod((*it)[3]), std::stod((*it)[4])});
  }
  return pages;
}

}  // namespace test_support
