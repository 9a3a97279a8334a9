// Fuzz target of the report library's tree reader: the first byte chooses the tree (options, static
// values, pipelines), the rest is read as that tree's stream. EPrintTreeError is the expected answer to
// damage; anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "report/print/tree/print_tree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  print::InstallPrintTreeMessageSink();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  if (aSize < 1) return 0;
  const std::span<const std::uint8_t> stream(aData + 1, aSize - 1);
  try {
    switch (aData[0] % 3) {
      case 0:
        print::ReadOptions(stream);
        break;
      case 1:
        print::ReadStaticValues(stream);
        break;
      default:
        print::ReadPipelines(stream);
        break;
    }
  } catch (const print::EPrintTreeError&) {
  }
  return 0;
}
