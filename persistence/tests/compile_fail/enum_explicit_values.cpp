// Compiled (syntax only) by the tests, never linked: an enumeration whose values carry explicit values
// must not compile as a described enumeration, whether declared with DV_ENUM or described through the
// free functions of the same protocol (as the catalogue's and the unit enumerations are). The case is
// chosen with -D; without one the file holds only correct declarations and must compile.
#include "persistence/type_info.h"

namespace compile_fail {

DV_ENUM(TPlain, "CompileFail", plA, plB, plC)

#if defined(DV_ENUM_WITH_EXPLICIT_VALUE)
DV_ENUM(TGapped, "CompileFail", gaA, gaB = 5, gaC)
#endif

#if defined(PROTOCOL_ENUM_WITH_EXPLICIT_VALUE)
enum class TNumbered : std::uint8_t { nuA = 1, nuB };
constexpr std::string_view EnumNameList(TNumbered) {
  return "nuA = 1, nuB";
}
constexpr std::string_view EnumTypeName(TNumbered) {
  return "TNumbered";
}
const persistence::TTypeInfo& NumberedInfo = persistence::TypeInfoOf<TNumbered>();
#endif

const persistence::TTypeInfo& PlainInfo = persistence::TypeInfoOf<TPlain>();

}  // namespace compile_fail
