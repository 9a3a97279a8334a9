// Setup scripts as they might arrive from a server: arbitrary bytes are read as a script. The reader
// must answer or throw ESetupScriptError, never crash; a script it accepts has only safe names and
// writes and reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/setup_script_xml.h"

namespace {

void CheckNames(const update::TStructInfoCollection& aItems) {
  for (std::size_t i = 0; i < aItems.Count(); ++i) {
    const update::TStructInfoItem& entry = aItems.GetItem(i);
    if (!update::IsSafeEntryName(entry.Name)) std::abort();
    if (entry.Dir() != nullptr) CheckNames(entry.Dir()->Items);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view text(reinterpret_cast<const char*>(aData), aSize);
  update::TMainStructInfoCollection script;
  try {
    if (!update::LoadScriptFromText(script, text)) return 0;
  } catch (const update::ESetupScriptError&) {
    return 0;
  }
  CheckNames(script);
  const std::string written = update::SaveScriptToText(script);
  update::TMainStructInfoCollection again;
  if (!update::LoadScriptFromText(again, written) || update::SaveScriptToText(again) != written) std::abort();
  return 0;
}
