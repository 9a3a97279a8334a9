// Value tree of the calculation-document persistence: member order, look-ups and typed access.
#include "persistence/xpers_value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <iterator>
#include <limits>

#include "foundation/ascii_text.h"
#include "persistence/xpers.h"

namespace persistence::xPers {
namespace {

// Conversions need an engine; a node made without one uses the defaults.
TPersist& EngineOf(const TPersistValue& node) {
  if (node.ParentPersist()) return *node.ParentPersist();
  thread_local TPersist fallback{TPersist::THeapNodes{}};
  return fallback;
}

// A node of the engine's arena, or a heap node when there is no engine.
template <class Node, class... Args>
TPersistNodePtr<Node> MakeNode(TPersist* aPersist, Args&&... aArgs) {
  if (aPersist) return aPersist->NewNode<Node>(std::forward<Args>(aArgs)...);
  return TPersistNodePtr<Node>(new Node(nullptr, std::forward<Args>(aArgs)...));
}

using foundation::LowerAscii;
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <class Int>
Int TruncateToRange(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(t);
}

template <class Word>
Word LoadWord(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Equal bytes, compared in place for the short names members have (a library call costs more there):
// up to sixteen bytes as the first and the last word of their size, which may overlap.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, std::size_t aCount) {
  if (aCount > 16) return std::memcmp(a, b, aCount) == 0;
  if (aCount >= 8)
    return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
           LoadWord<std::uint64_t>(a + aCount - 8) == LoadWord<std::uint64_t>(b + aCount - 8);
  if (aCount >= 4)
    return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
           LoadWord<std::uint32_t>(a + aCount - 4) == LoadWord<std::uint32_t>(b + aCount - 4);
  for (std::size_t i = 0; i < aCount; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

int CompareLogical(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      std::size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      std::size_t ei = si, ej = sj;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      const int digits = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
      if (digits != 0) return digits < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    const char ca = LowerAscii(a[i]), cb = LowerAscii(b[j]);
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// ---- common ----

void TPersistValue::Meta_Add(const std::string& aKey, const std::string& aValue) {
  if (!fMeta) fMeta = std::make_unique<std::map<std::string, std::string, std::less<>>>();
  (*fMeta)[aKey] = aValue;
}

void TPersistValue::Meta_Assign(const TPersistValue* aSource) {
  if (!aSource || !aSource->fMeta) {
    fMeta.reset();
    return;
  }
  fMeta = std::make_unique<std::map<std::string, std::string, std::less<>>>(*aSource->fMeta);
}

bool TPersistValue::Meta_HasKey(std::string_view aKey) const {
  return fMeta && fMeta->find(aKey) != fMeta->end();
}

bool TPersistValue::Meta_TryGetValue(std::string_view aKey, std::string& aValue) const {
  aValue.clear();
  if (!fMeta) return false;
  auto it = fMeta->find(aKey);
  if (it == fMeta->end()) return false;
  aValue = it->second;
  return true;
}

std::int32_t TPersistValue_Number::AsInteger() const {
  return TruncateToRange<std::int32_t>(fValue);
}
std::int64_t TPersistValue_Number::AsInt64() const {
  return TruncateToRange<std::int64_t>(fValue);
}

TPersistValue_String::TPersistValue_String(TPersist* aParentPersist, std::string_view aValue)
    : TPersistValue(aParentPersist, cKind),
      fValue(aValue, aParentPersist ? aParentPersist->NodeResource() : std::pmr::get_default_resource()) {}

// ---- arrays ----

TPersistValue_Array::TPersistValue_Array(TPersist* aParentPersist)
    : TPersistValue(aParentPersist, cKind),
      fList(aParentPersist ? aParentPersist->NodeResource() : std::pmr::get_default_resource()) {}

TPersistValue* TPersistValue_Array::Add_PersistValue(TPersistValuePtr aValue) {
  if (!aValue) return nullptr;
  if (fList.capacity() == 0) fList.reserve(8);
  fList.push_back(std::move(aValue));
  return fList.back().get();
}

TPersistValue_Object* TPersistValue_Array::Add_Object() {
  return static_cast<TPersistValue_Object*>(
      Add_PersistValue(MakeNode<TPersistValue_Object>(ParentPersist())));
}
TPersistValue_Array* TPersistValue_Array::Add_Array() {
  return static_cast<TPersistValue_Array*>(Add_PersistValue(MakeNode<TPersistValue_Array>(ParentPersist())));
}
TPersistValue* TPersistValue_Array::Add_String(std::string_view aValue) {
  return Add_PersistValue(MakeNode<TPersistValue_String>(ParentPersist(), aValue));
}
TPersistValue* TPersistValue_Array::Add_Number(double aValue) {
  return Add_PersistValue(EngineOf(*this).FromFloat(aValue));
}
TPersistValue* TPersistValue_Array::Add_Boolean(bool aValue) {
  return Add_PersistValue(MakeNode<TPersistValue_Boolean>(ParentPersist(), aValue));
}
TPersistValue* TPersistValue_Array::Add_Null() {
  return Add_PersistValue(MakeNode<TPersistValue_Null>(ParentPersist()));
}
TPersistValue* TPersistValue_Array::Add_Binary(std::vector<std::uint8_t> aBytes) {
  return Add_PersistValue(MakeNode<TPersistValue_Binary>(ParentPersist(), std::move(aBytes)));
}
namespace {
std::vector<std::uint8_t> ReadWholeStream(std::istream& aStream) {
  aStream.clear();
  aStream.seekg(0);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(aStream), std::istreambuf_iterator<char>());
}
}  // namespace

TPersistValue* TPersistValue_Array::Add_Binary(std::istream& aStream) {
  return Add_Binary(ReadWholeStream(aStream));
}
TPersistValue* TPersistValue_Object::Add_Binary(std::string_view aKey, std::istream& aStream) {
  return Add_Binary(aKey, ReadWholeStream(aStream));
}

bool TPersistValue_Object::Convert(const TPersistValue* aSource, const TTypeInfo& aType, void* aValue) const {
  return EngineOf(*this).TryToValue(aSource, aType, aValue, nullptr);
}

TPersistValue* TPersistValue_Array::Add_BinaryFromBase64(std::string_view aBase64String) {
  std::vector<std::uint8_t> bytes;
  TPersist::TUtils::LoadStreamFromBase64String(aBase64String, bytes);
  return Add_Binary(std::move(bytes));
}
TPersistValue* TPersistValue_Array::AddValue(const void* aValue, const TTypeInfo& aType,
                                             const TFieldInfo* aField) {
  return Add_PersistValue(EngineOf(*this).FromValue(aValue, aType, aField));
}

TPersistValue_Object* TPersistValue_Array::Get_Object(std::size_t aIndex) const {
  return Get<TPersistValue_Object>(aIndex);
}
TPersistValue_Array* TPersistValue_Array::Get_Array(std::size_t aIndex) const {
  return Get<TPersistValue_Array>(aIndex);
}

std::vector<TPersistValue*> TPersistValue_Array::GetAll_Value() const {
  std::vector<TPersistValue*> result;
  result.reserve(fList.size());
  for (const auto& value : fList) result.push_back(value.get());
  return result;
}

bool TPersistValue_Array::GetValue(std::size_t aIndex, const TTypeInfo& aType, void* aValue) const {
  aType.ResetValue(aValue);
  if (aIndex >= fList.size())
    throw EPersistError("List index out of bounds (" + std::to_string(aIndex) + ")");
  if (!EngineOf(*this).TryToValue(fList[aIndex].get(), aType, aValue, nullptr)) aType.ResetValue(aValue);
  return true;
}

void TPersistValue_Array::Delete(std::size_t aIndex) {
  if (aIndex < fList.size()) fList.erase(fList.begin() + static_cast<std::ptrdiff_t>(aIndex));
}

void TPersistValue_Array::Remove(const TPersistValue* aValue) {
  auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& v) { return v.get() == aValue; });
  if (it != fList.end()) fList.erase(it);
}

// ---- objects ----

TPersistValue_Object::TPersistValue_Object(TPersist* aParentPersist)
    : TPersistValue(aParentPersist, cKind),
      fMembers(aParentPersist ? aParentPersist->NodeResource() : std::pmr::get_default_resource()),
      fSlots(fMembers.get_allocator()) {}

std::ptrdiff_t TPersistValue_Object::IndexOf(std::string_view aKey, std::size_t aStart) const {
  // Starts at aStart and wraps around: a walk that reads the members in the order they were written
  // finds each at once.
  if (!fSlots.empty()) {
    // The member at the hint first: a walk that reads in the order written needs no hash.
    if (aStart < fMembers.size()) {
      const std::pmr::string& key = fMembers[aStart].Key;
      if (key.size() == aKey.size() && SameBytes(key.data(), aKey.data(), key.size()))
        return static_cast<std::ptrdiff_t>(aStart);
    }
    const std::size_t mask = fSlots.size() - 1;
    for (std::size_t i = KeyHash(aKey) & mask;; i = (i + 1) & mask) {
      const std::uint32_t slot = fSlots[i];
      if (slot == 0) return -1;
      const std::pmr::string& key = fMembers[slot - 1].Key;
      if (key.size() == aKey.size() && SameBytes(key.data(), aKey.data(), key.size()))
        return static_cast<std::ptrdiff_t>(slot - 1);
    }
  }
  const std::size_t count = fMembers.size();
  if (aStart >= count) aStart = 0;
  for (std::size_t n = 0, i = aStart; n < count; ++n, i = (i + 1 == count ? 0 : i + 1)) {
    const std::pmr::string& key = fMembers[i].Key;
    if (key.size() == aKey.size() && SameBytes(key.data(), aKey.data(), key.size()))
      return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

TPersistValue* TPersistValue_Object::Get_Value(std::string_view aKey, std::size_t& aHint) const {
  const std::ptrdiff_t index = IndexOf(aKey, aHint);
  if (index < 0) return nullptr;
  aHint = static_cast<std::size_t>(index) + 1;
  return fMembers[static_cast<std::size_t>(index)].Value.get();
}

inline std::uint64_t TPersistValue_Object::KeyBit(std::string_view aKey) {
  if (aKey.empty()) return 1;
  const auto mix = aKey.size() * 0x9E3779B1U + static_cast<unsigned char>(aKey.front()) * 31U +
                   static_cast<unsigned char>(aKey.back()) * 131U +
                   static_cast<unsigned char>(aKey[aKey.size() / 2]) * 7U;
  return std::uint64_t{1} << ((mix ^ (mix >> 6)) & 63);
}

void TPersistValue_Object::RebuildKeyBits() {
  fKeyBits = 0;
  for (const auto& member : fMembers) fKeyBits |= KeyBit(member.Key);
}

template <class Key>
TPersistValue* TPersistValue_Object::Insert(Key&& aKey, TPersistValuePtr aValue) {
  const std::string_view key(aKey);
  std::ptrdiff_t index = -1;
  std::uint64_t bit = 0;
  std::size_t freeSlot = 0;
  if (!fSlots.empty()) {
    // A large object: one probe finds the name or the slot it will take. (The name bits are not kept
    // while the table is: only a removal drops the table, and it rebuilds them.)
    const std::size_t mask = fSlots.size() - 1;
    for (freeSlot = KeyHash(key) & mask;; freeSlot = (freeSlot + 1) & mask) {
      const std::uint32_t slot = fSlots[freeSlot];
      if (slot == 0) break;
      const std::pmr::string& name = fMembers[slot - 1].Key;
      if (name.size() == key.size() && SameBytes(name.data(), key.data(), key.size())) {
        index = static_cast<std::ptrdiff_t>(slot - 1);
        break;
      }
    }
  } else {
    // Names are mostly new: the bits of the names present rule most of them out without a search.
    bit = KeyBit(key);
    if (fKeyBits & bit) index = IndexOf(key);
  }
  if (index >= 0) {
    // The name may be the very member's name that goes: it is kept apart first.
    std::string name(std::forward<Key>(aKey));
    fMembers.erase(fMembers.begin() + index);
    if (!fSlots.empty()) RebuildIndex();
    RebuildKeyBits();
    return aValue ? Insert(std::move(name), std::move(aValue)) : nullptr;
  }
  if (!aValue) return nullptr;
  // Room for the members of most classes at once (the force on one anchor has 19): growing the vector
  // would move every member.
  if (fMembers.capacity() == 0) fMembers.reserve(24);
  TMember& member = fMembers.emplace_back(key, std::move(aValue));
  if (!fSlots.empty()) {
    if (2 * fMembers.size() > fSlots.size())
      RebuildIndex();
    else
      fSlots[freeSlot] = static_cast<std::uint32_t>(fMembers.size());
  } else {
    fKeyBits |= bit;
    if (fMembers.size() > cIndexedCount) RebuildIndex();
  }
  return member.Value.get();
}

TPersistValue* TPersistValue_Object::Add_PersistValue(std::string aKey, TPersistValuePtr aValue) {
  return Insert(std::move(aKey), std::move(aValue));
}

TPersistValue* TPersistValue_Object::Add_PersistValue(std::string_view aKey, TPersistValuePtr aValue) {
  return Insert(aKey, std::move(aValue));
}

std::size_t TPersistValue_Object::KeyHash(std::string_view aKey) {
  // Eight bytes at a time, each step multiplied through, then mixed so that the low bits (the slot)
  // depend on every byte.
  constexpr std::uint64_t cMultiplier = 0xFF51AFD7ED558CCDULL;
  std::uint64_t hash = aKey.size() * 0x9E3779B97F4A7C15ULL;
  const char* p = aKey.data();
  std::size_t n = aKey.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    hash = (hash ^ word) * cMultiplier;
    hash ^= hash >> 32;
  }
  if (n > 0) {
    // The last one to seven bytes without a library call: two words of four, two or one byte that
    // cover them (overlapping where n is not a power of two).
    std::uint64_t word;
    if (n >= 4)
      word = LoadWord<std::uint32_t>(p) | std::uint64_t{LoadWord<std::uint32_t>(p + n - 4)} << 32;
    else if (n >= 2)
      word = LoadWord<std::uint16_t>(p) | std::uint64_t{LoadWord<std::uint16_t>(p + n - 2)} << 16;
    else
      word = static_cast<unsigned char>(*p);
    hash = (hash ^ word) * cMultiplier;
  }
  hash ^= hash >> 29;
  hash *= 0xC4CEB9FE1A85EC53ULL;
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

void TPersistValue_Object::PlaceSlot(std::size_t aPosition) {
  const std::size_t mask = fSlots.size() - 1;
  std::size_t i = KeyHash(fMembers[aPosition].Key) & mask;
  while (fSlots[i] != 0) i = (i + 1) & mask;
  fSlots[i] = static_cast<std::uint32_t>(aPosition + 1);
}

void TPersistValue_Object::RebuildIndex() {
  if (fMembers.size() <= cIndexedCount) {
    fSlots.clear();
    return;
  }
  // A quarter full after a rebuild: the table doubles well before a search gets long.
  std::size_t size = 64;
  while (size < 4 * fMembers.size()) size *= 2;
  fSlots.assign(size, 0);
  for (std::size_t i = 0; i < fMembers.size(); ++i) PlaceSlot(i);
}

TPersistValue_Object* TPersistValue_Object::Add_Object(std::string_view aKey) {
  return static_cast<TPersistValue_Object*>(
      Add_PersistValue(aKey, MakeNode<TPersistValue_Object>(ParentPersist())));
}
TPersistValue_Array* TPersistValue_Object::Add_Array(std::string_view aKey) {
  return static_cast<TPersistValue_Array*>(
      Add_PersistValue(aKey, MakeNode<TPersistValue_Array>(ParentPersist())));
}
TPersistValue* TPersistValue_Object::Add_String(std::string_view aKey, std::string_view aValue) {
  return Add_PersistValue(aKey, MakeNode<TPersistValue_String>(ParentPersist(), aValue));
}
TPersistValue* TPersistValue_Object::Add_Number(std::string_view aKey, double aValue) {
  return Add_PersistValue(aKey, EngineOf(*this).FromFloat(aValue));
}
TPersistValue* TPersistValue_Object::Add_Boolean(std::string_view aKey, bool aValue) {
  return Add_PersistValue(aKey, MakeNode<TPersistValue_Boolean>(ParentPersist(), aValue));
}
TPersistValue* TPersistValue_Object::Add_Null(std::string_view aKey) {
  return Add_PersistValue(aKey, MakeNode<TPersistValue_Null>(ParentPersist()));
}
TPersistValue* TPersistValue_Object::Add_Binary(std::string_view aKey, std::vector<std::uint8_t> aBytes) {
  return Add_PersistValue(aKey, MakeNode<TPersistValue_Binary>(ParentPersist(), std::move(aBytes)));
}
TPersistValue* TPersistValue_Object::Add_BinaryFromBase64(std::string_view aKey,
                                                          std::string_view aBase64String) {
  std::vector<std::uint8_t> bytes;
  TPersist::TUtils::LoadStreamFromBase64String(aBase64String, bytes);
  return Add_Binary(aKey, std::move(bytes));
}
TPersistValue* TPersistValue_Object::AddValue(std::string_view aKey, const void* aValue,
                                              const TTypeInfo& aType, const TFieldInfo* aField) {
  TPersistValuePtr node = EngineOf(*this).FromValue(aValue, aType, aField);
  if (!node) return nullptr;
  return Insert(aKey, std::move(node));
}
TPersistValue* TPersistValue_Object::AddValue_Property(std::string_view aKey, TInstance aInstance,
                                                       const TPropertyInfo& aProperty) {
  TPersistValuePtr node = EngineOf(*this).FromValue_Property(aInstance, aProperty);
  if (!node) return nullptr;
  return Add_PersistValue(aKey, std::move(node));
}

TPersistValue* TPersistValue_Object::Get_Value(std::string_view aKey) const {
  const std::ptrdiff_t index = IndexOf(aKey);
  return index >= 0 ? fMembers[static_cast<std::size_t>(index)].Value.get() : nullptr;
}

std::vector<TPersistValuePair> TPersistValue_Object::GetAllPairs_Value(bool aSortByKey) const {
  std::vector<TPersistValuePair> pairs;
  pairs.reserve(fMembers.size());
  for (const auto& member : fMembers) pairs.emplace_back(std::string(member.Key), member.Value.get());
  if (aSortByKey)
    std::sort(pairs.begin(), pairs.end(), [](const TPersistValuePair& a, const TPersistValuePair& b) {
      return CompareLogical(a.first, b.first) < 0;
    });
  return pairs;
}

std::vector<TPersistValue*> TPersistValue_Object::GetAll_Value(bool aSortByKey) const {
  std::vector<TPersistValue*> values;
  for (const auto& pair : GetAllPairs_Value(aSortByKey)) values.push_back(pair.second);
  return values;
}

bool TPersistValue_Object::GetValue(std::string_view aKey, const TTypeInfo& aType, const TFieldInfo* aField,
                                    void* aValue) const {
  aType.ResetValue(aValue);
  const TPersistValue* node = Get_Value(aKey);
  if (!node) return false;
  if (!EngineOf(*this).TryToValue(node, aType, aValue, aField, aField ? &aField->Attributes : nullptr))
    aType.ResetValue(aValue);
  return true;
}

void TPersistValue_Object::Remove(std::string_view aKey) {
  const std::ptrdiff_t index = IndexOf(aKey);
  if (index >= 0) {
    fMembers.erase(fMembers.begin() + index);
    if (!fSlots.empty()) RebuildIndex();
    RebuildKeyBits();
  }
}

void TPersistValue_Object::Clear() {
  fMembers.clear();
  fKeyBits = 0;
  fSlots.clear();
  fKeysNoValidation.reset();
}

std::vector<std::string> TPersistValue_Object::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(fMembers.size());
  for (const auto& member : fMembers) keys.emplace_back(member.Key);
  return keys;
}

void TPersistValue_Object::ExcludeKeyFromValidation(const std::string& aKey) {
  if (!fKeysNoValidation) fKeysNoValidation = std::make_unique<std::vector<std::string>>();
  if (std::find(fKeysNoValidation->begin(), fKeysNoValidation->end(), aKey) == fKeysNoValidation->end())
    fKeysNoValidation->push_back(aKey);
}

void TPersistValue_Object::GetKeysForValidation(const TAttributes* aNamedObjectAttributes,
                                                std::vector<std::string>* aList) const {
  if (!aList) return;
  for (const auto& member : fMembers) aList->emplace_back(member.Key);
  UpdateKeysForValidation(*aList);
  if (aNamedObjectAttributes)
    if (const auto* keys = FindAttribute<DoNotValidateKeys>(*aNamedObjectAttributes))
      for (const std::string& key : keys->Keys()) std::erase(*aList, key);
}

void TPersistValue_Object::UpdateKeysForValidation(std::vector<std::string>& aList) const {
  if (!fKeysNoValidation) return;
  for (const std::string& key : *fKeysNoValidation) std::erase(aList, key);
}

}  // namespace persistence::xPers
