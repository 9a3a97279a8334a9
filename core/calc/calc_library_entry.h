// What both calculation libraries do at every C entry, written once (the text they hand out is
// foundation::MallocCopy's, which the library's free function releases): read the documents so that one that
// cannot be read is named with where its text went wrong, keep the parameter document a run hands over with
// every anchor, and run the calculation so that no exception leaves the library (foundation/c_entry.h's
// guard). Header-only: each library links its own copy. Threads: any; the kept parameters are guarded by
// their own lock.
#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "core/calc/calc_document_problem.h"
#include "foundation/c_entry.h"

namespace core {

// Reads the document aName with aRead (true when read); one that cannot be read raises Error with the
// message that names it and says where its text went wrong (the reader's own message, or that it is no
// document of its class, when the text is a JSON object after all).
template <class Error, class Read>
void ReadCalcDocument(const char* aName, std::string_view aText, Read aRead) {
  std::string fallback = "it is no document of its class";
  try {
    if (aRead()) return;
  } catch (const std::exception& error) {
    fallback = error.what();
  }
  throw Error(CalcDocumentMessage(aName, aText, fallback));
}

// The parameters last read, kept with their text: a run hands the same parameter document over with
// every anchor, and the calculators only read their parameters, so one object serves every call.
template <class Parameter>
class TKeptCalcParameter {
 public:
  // The kept parameters when aText is the text they were read from; else aRead(aText)'s, kept instead.
  // What aRead raises reaches the caller and leaves the kept pair as it was.
  template <class Read>
  std::shared_ptr<const Parameter> Get(std::string_view aText, Read aRead) {
    const std::lock_guard<std::mutex> guard(FLock);
    if (FParameter && FText == aText) return FParameter;
    std::shared_ptr<const Parameter> parameter = aRead(aText);
    FText = aText;
    FParameter = std::move(parameter);
    return FParameter;
  }

 private:
  std::mutex FLock;
  std::string FText;
  std::shared_ptr<const Parameter> FParameter;
};

// The one guard of an entry: answers what aCalculate answers; any exception becomes answer 2 after
// aReport(its message), aUnknown standing in for the message of one that is no std::exception. Nothing
// leaves it, not even a failure of aReport itself.
template <class Calculate, class Report>
int GuardCalcEntry(Calculate&& aCalculate, Report&& aReport, std::string_view aUnknown) noexcept {
  return foundation::GuardCEntry([&]() -> int { return aCalculate(); },
                                 [&](std::string_view aMessage, const std::exception* aError) {
                                   aReport(aError != nullptr ? aMessage : aUnknown);
                                   return 2;
                                 },
                                 2);
}

}  // namespace core
