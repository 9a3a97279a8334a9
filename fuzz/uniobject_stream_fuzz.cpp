// Feeds arbitrary bytes to the universal-object stream reader. Whatever loads is written again as
// version 17, read back and written once more: both writes must agree. Any crash, sanitizer report,
// leak or broken round trip is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "uniobject/uni_dialogs.h"
#include "uniobject/universal_list.h"

using namespace uniobject;

namespace {

// Messages are dropped: the recording default would grow with every run.
class TSilentDialogs : public IUniListDialogs {
 public:
  int MessageDlg(const std::string&, TUniMsgDlgType, TUniMsgDlgButtons) override { return mrNo; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = (SetUniListDialogs(std::make_shared<TSilentDialogs>()), true);
  (void)installed;
  TUniversalList list;
  if (list.LoadFrom_Bytes(std::span<const std::uint8_t>(data, size), "") != lcOk) {
    if (list.Count() != 0) std::abort();  // a failed load leaves nothing behind
    return 0;
  }
  TUniStreamBytes first;
  if (!list.SaveTo_ExternMemoryStream(first, false, "", 17)) std::abort();
  TUniversalList again;
  if (!again.LoadFrom_ExternMemoryStream(first, "")) std::abort();
  TUniStreamBytes second;
  if (!again.SaveTo_ExternMemoryStream(second, false, "", 17) || second != first) std::abort();
  (void)list.CountOfAllObjects();
  (void)list.MaxLevel();
  return 0;
}
