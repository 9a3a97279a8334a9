// Type descriptions: names, enumeration look-ups, class relations and the process-wide class registry.
#include "persistence/type_info.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "foundation/ascii_text.h"
#include "persistence/class_registry.h"

namespace persistence {
namespace {

using foundation::SameTextAscii;

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Hashes a name given as any text, so that a look-up needs no string of its own.
struct TNameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct TRegistry {
  std::shared_mutex Lock;
  std::unordered_map<std::string, const TClassInfo*, TNameHash, std::equal_to<>> ByName;  // lower-case
  std::unordered_map<std::type_index, const TClassInfo*> ByType;
};

TRegistry& Registry() {
  static TRegistry* registry = new TRegistry();  // outlives every static that may still look up
  return *registry;
}

std::mutex& AliasLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

}  // namespace

TTypeInfo::TTypeInfo(TTypeKind kind, std::string unitName, std::string name)
    : FKind(kind), FUnitName(std::move(unitName)), FName(std::move(name)) {
  FQualifiedName = FUnitName.empty() ? FName : FUnitName + "." + FName;
}

// ---- enumerations ----

TEnumInfo::TEnumInfo(std::string unitName, std::string name, std::string_view nameList)
    : TTypeInfo(TTypeKind::tkEnumeration, std::move(unitName), std::move(name)) {
  while (true) {
    const std::size_t comma = nameList.find(',');
    FNames.emplace_back(TrimBlanks(nameList.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    nameList.remove_prefix(comma + 1);
  }
  FFoldedNames.reserve(FNames.size());
  for (std::size_t i = 0; i < FNames.size(); ++i) {
    std::string folded = FNames[i];
    for (char& c : folded) c = foundation::LowerAscii(c);
    FFoldedNames.emplace_back(std::move(folded), static_cast<int>(i));
  }
  std::sort(FFoldedNames.begin(), FFoldedNames.end());
  FExactNames.reserve(FNames.size());
  for (std::size_t i = 0; i < FNames.size(); ++i) FExactNames.emplace_back(FNames[i], static_cast<int>(i));
  std::sort(FExactNames.begin(), FExactNames.end());
}

const std::string& TEnumInfo::NameOf(std::int64_t ordinal) const {
  static const std::string empty;
  return IsValid(ordinal) ? FNames[static_cast<std::size_t>(ordinal)] : empty;
}

namespace {

// A hash of a name from its length and its first and last eight bytes: names of one enumeration share
// prefixes ("nkPullout_", …) or suffixes ("_ACI318_14"), rarely both with the same length.
std::uint64_t NameHash(std::string_view aName) {
  std::uint64_t head = 0, tail = 0;
  const std::size_t n = aName.size();
  if (n >= 8) {
    std::memcpy(&head, aName.data(), 8);
    std::memcpy(&tail, aName.data() + n - 8, 8);
  } else if (n > 0) {
    std::memcpy(&head, aName.data(), n);
  }
  const std::uint64_t h = (head * 0x9E3779B97F4A7C15u) ^ (tail * 0xC2B2AE3D27D4EB4Fu) ^ n;
  return h ^ (h >> 29);
}

// The exact names of one enumeration in an open-addressing table of ordinals (-1 for an empty slot), the
// lowest ordinal of a name entered: a text that spells a name exactly, which every writer of ours does,
// is found with one probe instead of a binary search over several hundred proof kinds.
struct TExactNameIndex {
  const std::vector<std::string>* Names = nullptr;  // the enumeration's, which outlive the index
  std::vector<int> Slots;                           // a power of two in size, at most half full
};

std::unique_ptr<const TExactNameIndex> MakeExactNameIndex(const std::vector<std::string>& aNames) {
  auto index = std::make_unique<TExactNameIndex>();
  index->Names = &aNames;
  index->Slots.assign(std::bit_ceil(std::max<std::size_t>(8, 2 * aNames.size())), -1);
  const std::size_t mask = index->Slots.size() - 1;
  for (int ordinal = 0; ordinal < static_cast<int>(aNames.size()); ++ordinal) {
    const std::string& name = aNames[static_cast<std::size_t>(ordinal)];
    std::size_t i = NameHash(name) & mask;
    while (index->Slots[i] >= 0 && aNames[static_cast<std::size_t>(index->Slots[i])] != name)
      i = (i + 1) & mask;
    if (index->Slots[i] < 0) index->Slots[i] = ordinal;
  }
  return index;
}

// Made once per enumeration and kept for the process, as the enumeration's description is; recent ones
// are found without the lock in a table of slots (a slot holds an immutable index naming its names).
constexpr int cIndexSlotBits = 8;
std::array<std::atomic<const TExactNameIndex*>, std::size_t{1} << cIndexSlotBits> gRecentIndexes{};

[[gnu::noinline]] const TExactNameIndex& KeptExactNameIndex(const std::vector<std::string>& aNames,
                                                            std::size_t aSlot) {
  static std::mutex* lock = new std::mutex();
  static auto* indexes =
      new std::unordered_map<const std::vector<std::string>*, std::unique_ptr<const TExactNameIndex>>();
  std::lock_guard guard(*lock);
  std::unique_ptr<const TExactNameIndex>& index = (*indexes)[&aNames];
  if (!index) index = MakeExactNameIndex(aNames);
  gRecentIndexes[aSlot].store(index.get(), std::memory_order_release);
  return *index;
}

const TExactNameIndex& ExactNameIndexOf(const std::vector<std::string>& aNames) {
  const auto slot =
      static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(&aNames) * 0x9E3779B97F4A7C15u) >>
                               (sizeof(std::uintptr_t) * 8 - cIndexSlotBits));
  const TExactNameIndex* index = gRecentIndexes[slot].load(std::memory_order_acquire);
  return index && index->Names == &aNames ? *index : KeptExactNameIndex(aNames, slot);
}

}  // namespace

int TEnumInfo::OrdinalOf(std::string_view name) const {
  // The exact spelling wins over other spellings of the same letters, and among equal names the lowest
  // ordinal.
  const TExactNameIndex& index = ExactNameIndexOf(FNames);
  const std::size_t mask = index.Slots.size() - 1;
  for (std::size_t i = NameHash(name) & mask; index.Slots[i] >= 0; i = (i + 1) & mask)
    if (FNames[static_cast<std::size_t>(index.Slots[i])] == name) return index.Slots[i];
  // Orders a lower-cased stored name against the name as given, folding the latter on the fly.
  const auto foldedLess = [](std::string_view folded, std::string_view given) {
    const std::size_t n = std::min(folded.size(), given.size());
    for (std::size_t i = 0; i < n; ++i) {
      const char g = foundation::LowerAscii(given[i]);
      if (folded[i] != g) return static_cast<unsigned char>(folded[i]) < static_cast<unsigned char>(g);
    }
    return folded.size() < given.size();
  };
  auto it = std::lower_bound(FFoldedNames.begin(), FFoldedNames.end(), name,
                             [&](const std::pair<std::string, int>& entry, std::string_view given) {
                               return foldedLess(entry.first, given);
                             });
  // Names that differ only by case: the one spelled exactly so wins, else the lowest ordinal.
  int first = -1;
  for (; it != FFoldedNames.end() && SameTextAscii(it->first, name); ++it) {
    if (FNames[static_cast<std::size_t>(it->second)] == name) return it->second;
    if (first < 0) first = it->second;
  }
  return first;
}

int TEnumInfo::OrdinalOfAlias(std::string_view alias) const {
  std::lock_guard guard(AliasLock());
  for (const auto& [name, ordinal] : FAliases)
    if (SameTextAscii(name, alias)) return ordinal;
  return -1;
}

void TEnumInfo::AddAlias(std::string alias, int ordinal) const {
  if (!IsValid(ordinal) || alias.empty() || OrdinalOf(alias) >= 0) return;
  std::lock_guard guard(AliasLock());
  for (auto& entry : FAliases)
    if (SameTextAscii(entry.first, alias)) {
      entry.second = ordinal;
      return;
    }
  FAliases.emplace_back(std::move(alias), ordinal);
}

// ---- classes ----

bool TClassInfo::InheritsFrom(const TClassInfo& ancestor) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c == &ancestor) return true;
  return false;
}

void* TClassInfo::Upcast(void* self, const TClassInfo& target) const {
  const TClassInfo* c = this;
  while (c && self) {
    if (c == &target) return self;
    self = c->FToParent ? c->FToParent(self) : nullptr;
    c = c->FParent;
  }
  return nullptr;
}

TInstance TClassInfo::Create() const {
  if (!FCreate) return {};
  void* self = FCreate();
  return self ? TInstance{self, this} : TInstance{};
}

void TClassInfo::Destroy(TInstance instance) const {
  if (instance.Self && instance.Class == this && FDestroy) FDestroy(instance.Self);
}

const TListAccess* TClassInfo::FindListAccess(const TClassInfo** listClass) const {
  for (const TClassInfo* c = this; c; c = c->FParent)
    if (c->FList) {
      if (listClass) *listClass = c;
      return c->FList;
    }
  if (listClass) *listClass = nullptr;
  return nullptr;
}

namespace detail {

void TClassInfoAccess::Finish(TClassInfo& info) {
  for (const TFieldInfo& field : info.FFields) info.FAllFields.push_back(&field);
  for (const TPropertyInfo& property : info.FProperties) info.FAllProperties.push_back(&property);
  if (info.FParent) {
    info.FAllFields.insert(info.FAllFields.end(), info.FParent->FAllFields.begin(),
                           info.FParent->FAllFields.end());
    info.FAllProperties.insert(info.FAllProperties.end(), info.FParent->FAllProperties.begin(),
                               info.FParent->FAllProperties.end());
  }
  RegisterClassInfo(info);
}

}  // namespace detail

// ---- coverage ----

namespace {

// A covered byte range of an object.
struct TSpan {
  std::size_t Offset;
  std::size_t Size;
  std::size_t Alignment;
  std::string_view Name;
};

std::size_t AlignUp(std::size_t offset, std::size_t alignment) {
  return alignment > 1 ? (offset + alignment - 1) / alignment * alignment : offset;
}

std::size_t OffsetIn(const void* object, const void* member) {
  return static_cast<std::size_t>(static_cast<const char*>(member) - static_cast<const char*>(object));
}

template <class Members>
void AddSpans(const Members& members, const void* object, void* self, std::vector<TSpan>& spans) {
  for (const auto& member : members)
    spans.push_back(
        {OffsetIn(object, member.Address(member.Access, self)), member.Size, member.Alignment, member.Name});
}

// Walks the spans in order: a span that starts later than the padding before it allows leaves a gap,
// and so does an end that the object's own alignment does not explain.
std::vector<TUndescribedStorage> FindGaps(std::vector<TSpan> spans, const std::string& typeName,
                                          std::size_t size, std::size_t alignment) {
  std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) {
    return a.Offset != b.Offset ? a.Offset < b.Offset : a.Size > b.Size;
  });
  std::vector<TUndescribedStorage> gaps;
  std::size_t end = 0;
  std::string_view after;
  for (const TSpan& span : spans) {
    if (span.Offset > AlignUp(end, span.Alignment))
      gaps.push_back({typeName, end, span.Offset - end, std::string(after)});
    if (span.Offset + span.Size > end) {
      end = span.Offset + span.Size;
      after = span.Name;
    }
  }
  if (AlignUp(end, alignment) < size) gaps.push_back({typeName, end, size - end, std::string(after)});
  return gaps;
}

}  // namespace

std::vector<TUndescribedStorage> FindUndescribedStorage(TInstance aObject) {
  if (!aObject) return {};
  std::vector<TSpan> spans;
  const void* object = aObject.Self;
  if (aObject.Class->IsPolymorphic()) spans.push_back({0, sizeof(void*), alignof(void*), "(virtual table)"});
  void* self = aObject.Self;
  for (const TClassInfo* c = aObject.Class; c && self; c = c->Parent()) {
    const TClassInfo* listClass = nullptr;
    if (c->FindListAccess(&listClass) && listClass == c) {
      // A list keeps its items in storage the list operations reach; the fields of classes below it
      // follow that storage.
      spans.push_back({OffsetIn(object, self), c->CppSize(), c->CppAlignment(), c->Name()});
    }
    AddSpans(c->DeclaredFields(), object, self, spans);
    AddSpans(c->OmittedMembers(), object, self, spans);
    self = c->ToParent(self);
  }
  return FindGaps(std::move(spans), aObject.Class->QualifiedName(), aObject.Class->CppSize(),
                  aObject.Class->CppAlignment());
}

std::vector<TUndescribedStorage> FindUndescribedStorage(const TRecordInfo& aType, const void* aRecord) {
  if (!aRecord || aType.CppSize() == 0) return {};
  std::vector<TSpan> spans;
  void* self = const_cast<void*>(aRecord);
  AddSpans(aType.Fields(), aRecord, self, spans);
  AddSpans(aType.OmittedMembers(), aRecord, self, spans);
  return FindGaps(std::move(spans), aType.QualifiedName(), aType.CppSize(), aType.CppAlignment());
}

// ---- registry ----

const TClassInfo* FindClass(std::string_view qualifiedName) {
  TRegistry& registry = Registry();
  // The key lower-cased on the stack: loading asks for the class of every item that names another class
  // than its list's.
  char buffer[256];
  std::string longKey;
  std::string_view key;
  if (qualifiedName.size() <= sizeof buffer) {
    for (std::size_t i = 0; i < qualifiedName.size(); ++i)
      buffer[i] = foundation::LowerAscii(qualifiedName[i]);
    key = std::string_view(buffer, qualifiedName.size());
  } else {
    longKey = foundation::AsciiLowerCase(qualifiedName);
    key = longKey;
  }
  std::shared_lock guard(registry.Lock);
  auto it = registry.ByName.find(key);
  return it == registry.ByName.end() ? nullptr : it->second;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  TRegistry& registry = Registry();
  std::shared_lock guard(registry.Lock);
  std::vector<const TClassInfo*> classes;
  classes.reserve(registry.ByType.size());
  for (const auto& entry : registry.ByType) classes.push_back(entry.second);
  return classes;
}

const TClassInfo* FindClass(std::type_index cppType) {
  TRegistry& registry = Registry();
  std::shared_lock guard(registry.Lock);
  auto it = registry.ByType.find(cppType);
  return it == registry.ByType.end() ? nullptr : it->second;
}

void RegisterClassInfo(const TClassInfo& info) {
  TRegistry& registry = Registry();
  std::unique_lock guard(registry.Lock);
  registry.ByName.emplace(foundation::AsciiLowerCase(info.QualifiedName()), &info);
  registry.ByType.emplace(info.CppType(), &info);
}

}  // namespace persistence

namespace persistence {

const TInterfaceInfo* GetInterfaceType(const TInterface& aInterface) {
  if (!aInterface) return nullptr;
  const TClassInfo* objectClass = FindClass(aInterface.ObjectType);
  void* self = aInterface.Object;
  for (const TClassInfo* c = objectClass; c && self; c = c->Parent()) {
    for (const TClassInfo::TImplementedInterface& implemented : c->DeclaredInterfaces())
      if (implemented.Cast(self) == aInterface.Pointer) return implemented.Interface;
    self = c->ToParent(self);
  }
  return nullptr;
}

}  // namespace persistence
