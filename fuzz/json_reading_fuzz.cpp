// Reads arbitrary bytes both ways the JSON readers have: whenever the direct reader of ordinary text
// takes a text, the general reader must read it to the same tree (printed the same, under both number
// rules), and must not refuse it. Any difference, crash or sanitizer report is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/xpers.h"
#include "persistence/xpers_backend_json.h"

namespace {

using namespace persistence::xPers;

void Check(std::string_view aText, bool aStrict) {
  TPersist persist;
  TPersistValuePtr direct = ReadJsonTree_Ordinary(aText, persist, aStrict);
  if (!direct) return;
  TPersistValuePtr general;
  try {
    general = ReadJsonTree_General(aText, persist, aStrict);
  } catch (...) {
    std::fprintf(stderr, "the general reader raised for a text the direct one took\n");
    std::abort();
  }
  if (!general) {
    std::fprintf(stderr, "the general reader refused a text the direct one took\n");
    std::abort();
  }
  const std::string a = TCompactPrinter(direct.get()).Print();
  const std::string b = TCompactPrinter(general.get()).Print();
  if (a != b) {
    std::fprintf(stderr, "trees differ:\n%s\n%s\n", a.c_str(), b.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text(reinterpret_cast<const char*>(aData), aSize);
  Check(text, false);
  Check(text, true);
  return 0;
}
