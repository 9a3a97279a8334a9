// Renamed enumeration values and aliases of the calculation-document persistence: the engine's maps and
// the process-wide ones, and the look-ups the converters make while any of them holds an entry.
#include <algorithm>
#include <atomic>

#include "foundation/ascii_text.h"
#include "persistence/xpers.h"

namespace persistence::xPers {
namespace {

using foundation::SameTextAscii;

// Process-wide counterpart of the engine's fEnumerationMap and fEnumerationAliasMap. The look-ups
// below ask the engine's own maps first and turn to these only when nothing was found there.
struct TGlobalEnumerationMaps {
  TPersist::TEnumerationMap Map;
  TPersist::TEnumerationAliasMap Aliases;
};

// The maps are created on first use and never deleted, so code that still runs during static
// destruction at program exit can reach them.
TGlobalEnumerationMaps& GlobalMaps() {
  static auto* maps = new TGlobalEnumerationMaps();
  return *maps;
}

// Whether the process-wide maps are empty, as every enumeration written or read asks: kept beside
// them (they change only at start-up and in tests) instead of looked up each time.
std::atomic<bool> gGlobalMapsEmpty{true};

// Has to run after every change to the process-wide maps. If it is left out after an addition,
// EnumerationMapsEmpty can go on reporting true although an entry exists.
void NoteGlobalMapsChanged() {
  const TGlobalEnumerationMaps& global = GlobalMaps();
  gGlobalMapsEmpty.store(global.Map.empty() && global.Aliases.IsEmpty(), std::memory_order_release);
}

// Stores the current name of aNewValue under the key of type, lower-cased old name and old value.
// A negative aOldValue marks an entry found by text: "OldName" gives ("oldname", -1), while the
// old number 3 gives ("", 3). A second registration with the same key replaces the first.
void AddMapping(TPersist::TEnumerationMap& aMap, const TEnumInfo& aType, const std::string& aOldName,
                std::int64_t aOldValue, int aNewValue) {
  if (!aType.IsValid(aNewValue)) return;
  const std::string& current = aType.NameOf(aNewValue);
  // A text entry needs a name, and one that differs from the current name by more than ASCII case;
  // otherwise it would only map a name to itself.
  if (aOldValue < 0 && (aOldName.empty() || SameTextAscii(aOldName, current))) return;
  aMap[TPersist::TEnumerationInfo{&aType, foundation::AsciiLowerCase(aOldName), aOldValue}] = current;
}

void AddAlias(TPersist::TEnumerationAliasMap& aMap, const TEnumInfo& aType, int aValue,
              const std::string& aAlias) {
  if (!aType.IsValid(aValue) || aAlias.empty()) return;
  aMap.Add(aType, TPersist::TEnumerationAlias{aType.NameOf(aValue), aValue, aAlias});
}

// Lower-cases the text just as AddMapping does, so that the letter case of the document's text
// does not matter. The returned pointer refers to the string held in the map.
const std::string* Lookup(const TPersist::TEnumerationMap& aMap, const TEnumInfo& aType,
                          std::string_view aText, std::int64_t aOldValue) {
  if (aMap.empty()) return nullptr;
  auto it = aMap.find(TPersist::TEnumerationInfo{&aType, foundation::AsciiLowerCase(aText), aOldValue});
  return it == aMap.end() ? nullptr : &it->second;
}

}  // namespace

void TPersist::TEnumerationAliasMap::Add(const TEnumInfo& aType, TEnumerationAlias aAlias) {
  // Removing first keeps at most one alias for a value of a type. It may also erase the type's
  // whole entry, which is why the list is fetched again by operator[] afterwards.
  Remove(aType, aAlias.Value);
  fAliases[&aType].push_back(std::move(aAlias));
}

void TPersist::TEnumerationAliasMap::Remove(const TEnumInfo& aType, std::int64_t aValue) {
  auto it = fAliases.find(&aType);
  if (it == fAliases.end()) return;
  std::erase_if(it->second, [&](const TEnumerationAlias& alias) { return alias.Value == aValue; });
  // Drops a type whose last alias is gone, so that no empty list stays behind under its key.
  if (it->second.empty()) fAliases.erase(it);
}

// The result points into the type's vector, so a later Add or Remove for that type can invalidate
// it; callers copy what they need at once.
const TPersist::TEnumerationAlias* TPersist::TEnumerationAliasMap::ByValue(const TEnumInfo& aType,
                                                                           std::int64_t aValue) const {
  auto it = fAliases.find(&aType);
  if (it == fAliases.end()) return nullptr;
  for (const TEnumerationAlias& alias : it->second)
    if (alias.Value == aValue) return &alias;
  return nullptr;
}

// Two values may carry the same alias text; the one added earlier is then returned, since the list
// is searched in order of insertion.
const TPersist::TEnumerationAlias* TPersist::TEnumerationAliasMap::ByAlias(const TEnumInfo& aType,
                                                                           std::string_view aAlias) const {
  auto it = fAliases.find(&aType);
  if (it == fAliases.end()) return nullptr;
  for (const TEnumerationAlias& alias : it->second)
    if (SameTextAscii(alias.Alias, aAlias)) return &alias;
  return nullptr;
}

void TPersist::Register_EnumerationMapping(const TEnumInfo& aType, const std::string& aOldName,
                                           int aNewValue) {
  AddMapping(fEnumerationMap, aType, aOldName, -1, aNewValue);
}
void TPersist::Register_EnumerationMapping(const TEnumInfo& aType, std::int64_t aOldValue, int aNewValue) {
  // Negative numbers are refused because -1 is the mark of a text entry in the key. A number
  // mapped to itself needs no entry.
  if (aOldValue >= 0 && aOldValue != aNewValue)
    AddMapping(fEnumerationMap, aType, std::string(), aOldValue, aNewValue);
}
void TPersist::Register_Global_EnumerationMapping(const TEnumInfo& aType, const std::string& aOldName,
                                                  int aNewValue) {
  AddMapping(GlobalMaps().Map, aType, aOldName, -1, aNewValue);
  NoteGlobalMapsChanged();
}
void TPersist::Register_Global_EnumerationMapping(const TEnumInfo& aType, std::int64_t aOldValue,
                                                  int aNewValue) {
  if (aOldValue >= 0 && aOldValue != aNewValue)
    AddMapping(GlobalMaps().Map, aType, std::string(), aOldValue, aNewValue);
  NoteGlobalMapsChanged();
}
// Clears the name and number mappings only. Process-wide aliases stay, so the empty flag can
// remain false after this call.
void TPersist::Unregister_Global_EnumerationMappings() {
  GlobalMaps().Map.clear();
  NoteGlobalMapsChanged();
}
void TPersist::Register_EnumerationAlias(const TEnumInfo& aType, int aValue, const std::string& aAlias) {
  AddAlias(fEnumerationAliasMap, aType, aValue, aAlias);
}
void TPersist::Register_Global_EnumerationAlias(const TEnumInfo& aType, int aValue,
                                                const std::string& aAlias) {
  AddAlias(GlobalMaps().Aliases, aType, aValue, aAlias);
  NoteGlobalMapsChanged();
}
void TPersist::Unregister_Global_EnumerationAlias(const TEnumInfo& aType, int aValue) {
  GlobalMaps().Aliases.Remove(aType, aValue);
  NoteGlobalMapsChanged();
}

// A quick test that spares the look-ups when nothing is registered. The acquire load pairs with
// the release store in NoteGlobalMapsChanged.
bool TPersist::EnumerationMapsEmpty() const {
  return fEnumerationMap.empty() && fEnumerationAliasMap.IsEmpty() &&
         gGlobalMapsEmpty.load(std::memory_order_acquire);
}

// An alias of this engine hides a process-wide one for the same value. When neither exists, aAlias
// is left unchanged.
bool TPersist::TryGetAlias(const TEnumInfo& aType, std::int64_t aValue, std::string& aAlias) const {
  const TEnumerationAlias* alias = fEnumerationAliasMap.ByValue(aType, aValue);
  if (!alias) alias = GlobalMaps().Aliases.ByValue(aType, aValue);
  if (alias) aAlias = alias->Alias;
  return alias != nullptr;
}
bool TPersist::TryGetAlias_Property(const TPropertyInfo& aProperty, std::int64_t aValue,
                                    std::string& aAlias) const {
  // The kind is tested first because the static_cast is valid only for an enumeration type.
  return aProperty.Type->Kind() == TTypeKind::tkEnumeration &&
         TryGetAlias(static_cast<const TEnumInfo&>(*aProperty.Type), aValue, aAlias);
}
bool TPersist::TryGetAliasForSet(const TEnumInfo& aElementType, int aValue, std::string& aAlias) const {
  return TryGetAlias(aElementType, aValue, aAlias);
}
bool TPersist::TryGetAliasForSet_Property(const TPropertyInfo& aProperty, int aValue,
                                          std::string& aAlias) const {
  // An alias belongs to the element type of the set, not to the set type, so the element type is
  // what gets looked up.
  return aProperty.Type->Kind() == TTypeKind::tkSet &&
         TryGetAliasForSet(static_cast<const TSetInfo&>(*aProperty.Type).ElementType(), aValue, aAlias);
}

// Turns a text or an old number from the document into a current name. For a text the order is
// engine alias, process-wide alias, engine mapping, process-wide mapping; an alias therefore wins
// over a mapping of the same text. A number skips the aliases.
bool TPersist::TryGetName(const TEnumInfo& aType, std::string_view aText, std::int64_t aOldValue,
                          std::string& aName) const {
  if (aOldValue < 0) {
    const TEnumerationAlias* alias = fEnumerationAliasMap.ByAlias(aType, aText);
    if (!alias) alias = GlobalMaps().Aliases.ByAlias(aType, aText);
    if (alias) {
      aName = alias->Name;
      return true;
    }
  }
  // Number entries were stored with an empty text, so the key has to be empty here too or they
  // would not be found.
  const std::string_view key = aOldValue < 0 ? aText : std::string_view();
  const std::string* name = Lookup(fEnumerationMap, aType, key, aOldValue);
  if (!name) name = Lookup(GlobalMaps().Map, aType, key, aOldValue);
  if (name) aName = *name;
  return name != nullptr;
}
bool TPersist::TryGetNameForSet(const TEnumInfo& aElementType, std::string_view aText,
                                std::string& aName) const {
  return TryGetName(aElementType, aText, -1, aName);
}

// Resolves a document value through the maps only: false means that no entry applied or that its
// name is not in the type, and aValue is then unchanged.
bool TPersist::TryToMappedEnumeration(const TPersistValue* aSource, const TEnumInfo& aType,
                                      std::int64_t& aValue) const {
  if (!aSource) return false;
  std::string name;
  if (const auto* text = aSource->As<TPersistValue_String>()) {
    if (!TryGetName(aType, text->Value(), -1, name)) return false;
  } else if (const auto* number = aSource->As<TPersistValue_Number>()) {
    const double value = number->Value();
    // Written as a negated range so that NaN fails it as well. The upper bound keeps the cast to a
    // 64-bit integer defined. A fraction is cut off: 2.7 is looked up as 2.
    if (!(value >= 0 && value < 9.0e15) ||
        !TryGetName(aType, std::string_view(), static_cast<std::int64_t>(value), name))
      return false;
  } else {
    return false;
  }
  const int ordinal = aType.OrdinalOf(name);
  if (ordinal < 0) return false;
  aValue = ordinal;
  return true;
}

}  // namespace persistence::xPers
