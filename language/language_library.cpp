// The two entries of a language library over its generated table. In these libraries the alias of an
// id is its text, as in the libraries the translators are used to.
#include <algorithm>

#include "foundation/c_entry.h"
#include "language/language_entries.h"
#include "language/text_table.h"

namespace language {
namespace {

const char* FindText(std::int32_t aId) noexcept {
  const TTextRow* end = cTextRows + cTextRowCount;
  const TTextRow* row =
      std::lower_bound(cTextRows, end, aId, [](const TTextRow& r, std::int32_t id) { return r.FId < id; });
  return row != end && row->FId == aId ? row->FText : cUnknownText;
}

}  // namespace
}  // namespace language

DOVETTA_C_ENTRY const char* GetRes(std::int32_t aId) {
  return language::FindText(aId);
}

DOVETTA_C_ENTRY const char* GetAlias(std::int32_t aId) {
  return language::FindText(aId);
}
