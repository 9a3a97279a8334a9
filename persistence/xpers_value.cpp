// Value tree of the calculation-document persistence: member order, look-ups and typed access.
#include "persistence/xpers_value.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <istream>
#include <iterator>
#include <limits>
#include <memory>

#include "foundation/ascii_text.h"
#include "persistence/xpers.h"

namespace persistence::xPers {
namespace {

// Conversions need an engine; a node made without one uses the defaults.
TPersist& EngineOf(const TPersistValue& node) {
  // The fallback engine is made on a thread's first call without an engine and kept for the rest
  // of that thread, so no two threads share its state.
  if (node.ParentPersist()) return *node.ParentPersist();
  thread_local TPersist fallback{TPersist::THeapNodes{}};
  return fallback;
}

// A node of the engine's arena, or a heap node when there is no engine.
template <class Node, class... Args>
TPersistNodePtr<Node> MakeNode(TPersist* aPersist, Args&&... aArgs) {
  // Without an engine the node is made with plain new and gets a null engine, so later conversions
  // on it go through the fallback of EngineOf.
  if (aPersist) return aPersist->NewNode<Node>(std::forward<Args>(aArgs)...);
  return TPersistNodePtr<Node>(new Node(nullptr, std::forward<Args>(aArgs)...));
}

using foundation::LowerAscii;
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Cuts toward zero and clamps to the range of Int: for 32 bits -2.9 gives -2, 3E9 gives
// 2147483647, and NaN gives 0. The cast of a value outside the range would be undefined.
template <class Int>
Int TruncateToRange(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  // The test must be >=: the largest 64-bit integer has no exact double and becomes 2^63, which is
  // itself already too large to cast.
  if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(t);
}

}  // namespace

// Orders texts with each run of digits taken as a number and letters without regard to case, so
// "F2" comes before "F10". A result of 0 does not mean equal texts: "a01" and "A1" compare as
// equal.
int CompareLogical(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Leading zeros are skipped first, so that the lengths compared below count significant
      // digits only; a run of zeros alone has length 0.
      std::size_t si = i, sj = j;
      while (si < a.size() && a[si] == '0') ++si;
      while (sj < b.size() && b[sj] == '0') ++sj;
      std::size_t ei = si, ej = sj;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      // With leading zeros gone the longer run is the larger number, as 10 against 9. Nothing is
      // converted to an integer, so runs of any length cannot overflow.
      if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
      // Both runs have the same length here, so their text order is their numeric order.
      const int digits = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
      if (digits != 0) return digits < 0 ? -1 : 1;
      // Each side goes on behind its own run, as the runs may differ in length by their zeros.
      i = ei;
      j = ej;
      continue;
    }
    const char ca = LowerAscii(a[i]), cb = LowerAscii(b[j]);
    // Compared as unsigned bytes, since a plain char may be signed and would put bytes from 0x80
    // up before the ASCII letters.
    if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
    ++i;
    ++j;
  }
  // At most one text has characters left here; the one that ran out is a prefix of the other, up
  // to case and leading zeros, and comes first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// ---- common ----

void TPersistValueDeleter::EndArenaNode(TPersistValue* aValue) noexcept {
  // An arena node keeps its text, list or member block in the arena too, which frees them with the
  // engine: only what it holds outside the arena needs ending (meta texts, excluded names, children
  // made with new or holding memory of their own). Children are ended while their owner still holds
  // them, so no owner reads an ended child.
  if (aValue->fMeta) {
    // The meta map lives on the heap whatever the kind of node, so the full destructor has to run;
    // the short cuts below would leave the map behind.
    aValue->~TPersistValue();
    return;
  }
  switch (aValue->fKind) {
    case TPersistValueKind::pvkString:
      return;
    case TPersistValueKind::pvkArray:
      // release() empties the list slot as the child is handed over, so no slot is left pointing
      // to an ended child. The list's own destructor is not run.
      for (TPersistValuePtr& element : static_cast<TPersistValue_Array*>(aValue)->fList)
        TPersistValueDeleter{}(element.release());
      return;
    case TPersistValueKind::pvkObject: {
      auto* object = static_cast<TPersistValue_Object*>(aValue);
      for (std::size_t i = 0; i < object->fCount; ++i)
        TPersistValueDeleter{}(object->fMembers[i].Value.release());
      // This list of names is a heap object, and the destructor that would free it is not run for
      // an arena object.
      object->fKeysNoValidation.reset();
      return;
    }
    default:
      aValue->~TPersistValue();
  }
}

// Tells the engine that one of its arena nodes now owns something the arena does not free. Each
// place that gives a node such a holding has to call this; heap nodes have nothing to report.
void TPersistValue::NoteHoldsOutside() const {
  if (fInArena && fPersist) fPersist->NoteNodesHoldOutside();
}

// The map is made with the first entry, which is also the only time the engine must be told. An
// existing key gets the new value.
void TPersistValue::Meta_Add(const std::string& aKey, const std::string& aValue) {
  if (!fMeta) {
    fMeta = std::make_unique<std::map<std::string, std::string, std::less<>>>();
    NoteHoldsOutside();
  }
  (*fMeta)[aKey] = aValue;
}

// Replaces all entries rather than merging them; a null source or one without entries leaves this
// node with none. The copy is complete before the old map goes, so a node may be its own source.
void TPersistValue::Meta_Assign(const TPersistValue* aSource) {
  if (!aSource || !aSource->fMeta) {
    fMeta.reset();
    return;
  }
  fMeta = std::make_unique<std::map<std::string, std::string, std::less<>>>(*aSource->fMeta);
  NoteHoldsOutside();
}

bool TPersistValue::Meta_HasKey(std::string_view aKey) const {
  return fMeta && fMeta->find(aKey) != fMeta->end();
}

// aValue is emptied first, so a missing key leaves an empty text and not the caller's old one.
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
    : TPersistValue(aParentPersist, cKind) {
  SetValue(aValue);
}

// The text is copied into memory of the engine, or of the default resource without one. An empty
// text takes no memory and leaves a null resource.
void TPersistValue_String::SetValue(std::string_view aValue) {
  // The new copy is made before the old one goes: aValue may be a view of it.
  std::pmr::memory_resource* resource = nullptr;
  char* copy = nullptr;
  if (!aValue.empty()) {
    resource = ParentPersist() ? ParentPersist()->NodeResource() : std::pmr::get_default_resource();
    // Only the characters are stored, with no terminating zero, so the text must be read by its
    // length and not as a C string.
    copy = static_cast<char*>(resource->allocate(aValue.size(), 1));
    std::memcpy(copy, aValue.data(), aValue.size());
  }
  Release();
  fValue = std::string_view(copy, aValue.size());
  fResource = resource;
}

// ---- arrays ----

TPersistValue_Array::TPersistValue_Array(TPersist* aParentPersist)
    : TPersistValue(aParentPersist, cKind),
      fList(aParentPersist ? aParentPersist->NodeResource() : std::pmr::get_default_resource()) {}

// Takes ownership and returns an observing pointer, which stays good while the array grows because
// only the owning pointers move. A null value is refused and adds nothing.
TPersistValue* TPersistValue_Array::Add_PersistValue(TPersistValuePtr aValue) {
  if (!aValue) return nullptr;
  // An element that lives elsewhere, such as a heap node in an arena array, must be ended by
  // itself. This has to be asked before the move below empties aValue.
  if (!aValue->SameHome(*this)) NoteHoldsOutside();
  // The first allocation has room for eight elements, which spares small arrays several moves to
  // larger blocks.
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
// The engine's FromFloat chooses the node, so the caller gets a general value pointer and should
// not assume a number node.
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
  // A stream that was read to its end still has its fail state set, and seekg would then do
  // nothing. Reading starts at the beginning, wherever the caller had left the position.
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

// The engine of this object does the conversion, not that of aSource, and no field is passed
// along.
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

// True means only that the element exists: a failed conversion also returns true, with aValue
// reset. An index past the end throws, after aValue has been reset.
bool TPersistValue_Array::GetValue(std::size_t aIndex, const TTypeInfo& aType, void* aValue) const {
  aType.ResetValue(aValue);
  if (aIndex >= fList.size())
    throw EPersistError("List index out of bounds (" + std::to_string(aIndex) + ")");
  if (!EngineOf(*this).TryToValue(fList[aIndex].get(), aType, aValue, nullptr)) aType.ResetValue(aValue);
  return true;
}

// An index past the end is ignored here, unlike in GetValue. The element is ended and those behind
// it move down by one.
void TPersistValue_Array::Delete(std::size_t aIndex) {
  if (aIndex < fList.size()) fList.erase(fList.begin() + static_cast<std::ptrdiff_t>(aIndex));
}

// Looks for the very node, not for an equal value; once it is found and removed, aValue points to
// an ended node.
void TPersistValue_Array::Remove(const TPersistValue* aValue) {
  auto it = std::find_if(fList.begin(), fList.end(), [&](const auto& v) { return v.get() == aValue; });
  if (it != fList.end()) fList.erase(it);
}

// ---- objects ----

namespace {

using TMember = TPersistValue_Object::TMember;

// Bytes of a member block: aCapacity members and their tags, then aText bytes of names.
constexpr std::size_t BlockSize(std::size_t aCapacity, std::size_t aText) {
  // The extra byte per member is its tag. Deallocation must pass the size that was allocated, so
  // both sides compute it here from the same two capacities.
  return aCapacity * (sizeof(TMember) + 1) + aText;
}

// A member block's parts: room for aCapacity members, then their tags, then aText bytes of names.
struct TBlockParts {
  TMember* Members;
  std::uint8_t* Tags;
  char* Names;
};
// Members come first because they alone need alignment; tags and names are single bytes and can
// follow directly. The memory is raw: the caller constructs each member in place.
TBlockParts AllocateBlock(std::pmr::memory_resource& aResource, std::size_t aCapacity, std::size_t aText) {
  auto* members = static_cast<TMember*>(aResource.allocate(BlockSize(aCapacity, aText), alignof(TMember)));
  auto* tags = reinterpret_cast<std::uint8_t*>(members + aCapacity);
  return {members, tags, reinterpret_cast<char*>(tags + aCapacity)};
}

// The tags are read as little-endian words: byte i of a word is the tag of member base + i.
static_assert(std::endian::native == std::endian::little);

// The high bit of every byte of aWord that is zero, and no other bit.
std::uint64_t ZeroBytes(std::uint64_t aWord) {
  constexpr std::uint64_t cLow7 = 0x7F7F7F7F7F7F7F7FULL;
  // In each byte, adding 0x7F to the low seven bits sets the high bit unless they are all zero,
  // and cannot carry into the next byte (0x7F + 0x7F = 0xFE). A byte 0x00 ends as 0x80, 0x01 and
  // 0x80 end as 0, so a match never causes a false one beside it.
  return ~(((aWord & cLow7) + cLow7) | aWord | cLow7);
}

}  // namespace

// fSlots takes its memory from fResource, so fResource must stay declared before it: members are
// initialized in the order of declaration, not of this list. The member block is made only with
// the first member.
TPersistValue_Object::TPersistValue_Object(TPersist* aParentPersist)
    : TPersistValue(aParentPersist, cKind),
      fResource(aParentPersist ? aParentPersist->NodeResource() : std::pmr::get_default_resource()),
      fSlots(fResource) {}

TPersistValue_Object::~TPersistValue_Object() {
  FreeBlock();
}

// Only the first fCount places hold constructed members. fSlots and the key bits are left alone,
// which Grow relies on: it changes the block but no member's position.
void TPersistValue_Object::FreeBlock() {
  std::destroy_n(fMembers, fCount);
  if (fMembers) fResource->deallocate(fMembers, BlockSize(fCapacity, fTextCapacity), alignof(TMember));
  fMembers = nullptr;
  fTags = nullptr;
  fText = nullptr;
  fCount = fCapacity = fTextUsed = fTextCapacity = 0;
}

// Returns the position or -1. With a slot table the search goes through KeyHash; smaller objects
// are searched by tag, for which aHash must be the QuickHash of aKey.
std::ptrdiff_t TPersistValue_Object::Find(std::string_view aKey, std::size_t aHash) const {
  if (!fSlots.empty()) {
    const std::size_t mask = fSlots.size() - 1;
    // The mask works because the table size is a power of two. The walk ends at a free slot, and
    // there is one since Append keeps the table at most half full.
    for (std::size_t i = KeyHash(aKey) & mask;; i = (i + 1) & mask) {
      // A slot holds the position plus one, so that 0 can mean free.
      const std::uint32_t slot = fSlots[i];
      if (slot == 0) return -1;
      if (SameName(fMembers[slot - 1].Key, aKey)) return static_cast<std::ptrdiff_t>(slot - 1);
    }
  }
  // A no settles the search. A yes only means that the tags must be looked at, since Erase does
  // not take back what Append noted.
  if (!MayHold(aHash)) return -1;
  // Eight tags at a time; only members whose tag matches have their names compared.
  const std::uint64_t pattern = 0x0101010101010101ULL * TagOf(aHash);
  // Capacities are 24 or a doubling of it, so always a multiple of eight, and reading a whole word
  // never goes past the tags.
  for (std::size_t base = 0; base < fCount; base += 8) {
    std::uint64_t matches =
        ZeroBytes(LoadWord<std::uint64_t>(reinterpret_cast<const char*>(fTags + base)) ^ pattern);
    // Places behind the last member may still carry tags of removed ones. With 3 members left the
    // mask keeps the low 24 bits; with 8 or more it is skipped, as a shift by 64 is undefined.
    if (fCount - base < 8) matches &= (std::uint64_t{1} << (8 * (fCount - base))) - 1;
    for (; matches != 0; matches &= matches - 1) {
      // The mark is the high bit of its byte, so bit 23 divided by 8 gives member base + 2.
      const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(matches)) / 8;
      if (SameName(fMembers[i].Key, aKey)) return static_cast<std::ptrdiff_t>(i);
    }
  }
  return -1;
}

std::ptrdiff_t TPersistValue_Object::IndexOf(std::string_view aKey, std::size_t aStart) const {
  // The member at aStart first: a walk that reads the members in the order they were written finds
  // each without a hash. (Names are unique, so where the search goes on from does not matter.)
  if (aStart < fCount && SameName(fMembers[aStart].Key, aKey)) return static_cast<std::ptrdiff_t>(aStart);
  return Find(aKey, QuickHash(aKey));
}

// aHint is only written: it moves to the place behind the member found, where a reader in written
// order finds the next one. A missing name leaves it unchanged.
TPersistValue* TPersistValue_Object::Get_ValueFrom(std::string_view aKey, std::size_t& aHint) const {
  const std::ptrdiff_t index = Find(aKey, QuickHash(aKey));
  if (index < 0) return nullptr;
  aHint = static_cast<std::size_t>(index) + 1;
  return fMembers[static_cast<std::size_t>(index)].Value.get();
}

// Sets the member aKey, or removes it when aValue is null. A replaced member loses its place and
// goes to the end: setting a in a, b, c gives b, c, a. aHash must be the QuickHash of aKey.
TPersistValue* TPersistValue_Object::Insert(std::string_view aKey, std::uint64_t aHash,
                                            TPersistValuePtr&& aValue) {
  if (aValue && !aValue->SameHome(*this)) NoteHoldsOutside();
  const std::ptrdiff_t index = Find(aKey, aHash);
  if (index < 0) return aValue ? Append(aKey, aHash, std::move(aValue)) : nullptr;
  // The name may lie in the member that goes, or in its value: it is kept apart first.
  const std::string name(aKey);
  Erase(static_cast<std::size_t>(index));
  return aValue ? Append(name, aHash, std::move(aValue)) : nullptr;
}

// Does not check for the name: the caller must know that it is absent, as names have to stay
// unique. The pointer returned survives a later Grow, since the nodes themselves do not move.
TPersistValue* TPersistValue_Object::Append(std::string_view aKey, std::size_t aHash,
                                            TPersistValuePtr aValue) {
  char* name;
  if (fCount == fCapacity || fTextCapacity - fTextUsed < aKey.size()) {
    name = Grow(aKey);
  } else {
    // The name may be a view of a name in use, never of the room behind them.
    name = fText + fTextUsed;
    CopyName(name, aKey);
  }
  // Grow has copied the name but not counted it, so this one addition serves both branches.
  fTextUsed += aKey.size();
  TMember* member = new (fMembers + fCount) TMember{std::string_view(name, aKey.size()), std::move(aValue)};
  fTags[fCount] = TagOf(aHash);
  NoteKey(aHash);
  ++fCount;
  if (fCount > cIndexedCount) {
    // A table of 128 slots takes 64 members; the 65th has it rebuilt with 512, the first doubling
    // that reaches 4 * 65 = 260.
    if (fSlots.empty() || 2 * fCount > fSlots.size())
      RebuildIndex();
    else
      PlaceSlot(fCount - 1, KeyHash(member->Key));  // aKey may have been in the old block
  }
  return member->Value.get();
}

// Moves everything to a new block and returns where the new name lies in it. Member room doubles
// only when it is full; if just the text ran out, the capacity stays and the room of removed names
// is won back.
char* TPersistValue_Object::Grow(std::string_view aKey) {
  if (!fMembers) return FirstBlock(aKey);
  const std::size_t capacity = fCount == fCapacity ? 2 * fCapacity : fCapacity;
  std::size_t live = aKey.size();
  for (std::size_t i = 0; i < fCount; ++i) live += fMembers[i].Key.size();
  // For 24 full members with 10-byte names and a new one of 10, the live names take 250 bytes, and
  // the text room is the larger of 48 * 16 = 768 and 500.
  const std::size_t text = std::max(capacity * 16, 2 * live);
  const auto [members, tags, names] = AllocateBlock(*fResource, capacity, text);
  // The names in use are packed (those of removed members stay behind), and the new name is copied
  // before the old block goes, as it may be a view of one of the old names.
  std::size_t used = 0;
  for (std::size_t i = 0; i < fCount; ++i) {
    const std::string_view key = fMembers[i].Key;
    if (!key.empty()) std::memcpy(names + used, key.data(), key.size());
    // The old members are left with empty values, so FreeBlock below destroys them without ending
    // any node.
    new (members + i) TMember{std::string_view(names + used, key.size()), std::move(fMembers[i].Value)};
    used += key.size();
  }
  if (!aKey.empty()) std::memcpy(names + used, aKey.data(), aKey.size());
  if (fCount > 0) std::memcpy(tags, fTags, fCount);
  // Find loads tags in whole words, so those of unused places must hold defined bytes too.
  std::memset(tags + fCount, 0, capacity - fCount);
  // FreeBlock sets the count to zero, so it is saved first.
  const std::size_t count = fCount;
  FreeBlock();
  fMembers = members;
  fTags = tags;
  fText = names;
  fCount = count;
  fCapacity = capacity;
  fTextUsed = used;
  fTextCapacity = text;
  return names + used;
}

char* TPersistValue_Object::FirstBlock(std::string_view aKey) {
  StartBlock(aKey.size());
  CopyName(fText, aKey);
  return fText;
}

// Must be called only while there is no block, as the pointers are overwritten without freeing
// anything.
void TPersistValue_Object::StartBlock(std::size_t aKeySize) {
  // Room for the members of most classes at once (the force on one anchor has 19) and their names.
  constexpr std::size_t capacity = 24;
  // This gives 384 bytes, or twice the first name if that is more: a name of 500 bytes gets 1000.
  const std::size_t text = std::max(capacity * 16, 2 * aKeySize);
  const TBlockParts block = AllocateBlock(*fResource, capacity, text);
  fMembers = block.Members;
  fTags = block.Tags;
  fText = block.Names;
  std::memset(fTags, 0, capacity);
  fCapacity = capacity;
  fTextUsed = 0;
  fTextCapacity = text;
}

TPersistValue* TPersistValue_Object::Add_PersistValue(std::string aKey, TPersistValuePtr aValue) {
  return Put(aKey, std::move(aValue));
}

// Keeps the order of the other members. The bytes of the removed name stay in the block until Grow
// packs it or Clear resets it.
void TPersistValue_Object::Erase(std::size_t aPosition) {
  std::move(fMembers + aPosition + 1, fMembers + fCount, fMembers + aPosition);
  // After the shift the last place holds an emptied member; if the last member is the one removed,
  // nothing was shifted and this ends its value.
  std::destroy_at(fMembers + fCount - 1);
  std::memmove(fTags + aPosition, fTags + aPosition + 1, fCount - aPosition - 1);
  --fCount;
  // The shift changes the positions stored in the slots, so the whole table is made anew. Each
  // removal from a large object therefore costs a pass over all its names.
  if (!fSlots.empty()) RebuildIndex();
}

std::size_t TPersistValue_Object::KeyHash(std::string_view aKey) {
  // Eight bytes at a time, each step multiplied through, then mixed so that the low bits (the slot)
  // and the top byte (the tag) depend on every byte.
  constexpr std::uint64_t cMultiplier = 0xFF51AFD7ED558CCDULL;
  // The length is part of the start value because the overlapping loads below can give the same
  // word for different names: "aa" and "aaa" both load "aa" twice.
  std::uint64_t hash = aKey.size() * 0x9E3779B97F4A7C15ULL;
  const char* p = aKey.data();
  std::size_t n = aKey.size();
  for (; n >= 8; p += 8, n -= 8) {
    hash = (hash ^ LoadWord<std::uint64_t>(p)) * cMultiplier;
    hash ^= hash >> 32;
  }
  if (n > 0) {
    // The last one to seven bytes without a library call: two words of four, two or one byte that
    // cover them (overlapping where n is not a power of two).
    std::uint64_t word;
    // For a rest of 5 bytes the two words cover bytes 0 to 3 and 1 to 4.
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

// Expects KeyHash, not the quick hash used for the tags, and a table with at least one free slot,
// or the search for a place would not end.
void TPersistValue_Object::PlaceSlot(std::size_t aPosition, std::size_t aHash) {
  const std::size_t mask = fSlots.size() - 1;
  std::size_t i = aHash & mask;
  while (fSlots[i] != 0) i = (i + 1) & mask;
  fSlots[i] = static_cast<std::uint32_t>(aPosition + 1);
}

void TPersistValue_Object::RebuildIndex() {
  // Small objects do without a table; leaving it empty is what sends Find to the tags.
  if (fCount <= cIndexedCount) {
    fSlots.clear();
    return;
  }
  // A quarter full after a rebuild: the table doubles well before a search gets long.
  std::size_t size = 128;
  while (size < 4 * fCount) size *= 2;
  // Assigning also wipes the old slots, whose positions may no longer be right.
  fSlots.assign(size, 0);
  for (std::size_t i = 0; i < fCount; ++i) PlaceSlot(i, KeyHash(fMembers[i].Key));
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
  // When the engine makes no node, a member already under this name stays as it is, whereas Insert
  // with a null value would remove it.
  if (!node) return nullptr;
  return Put(aKey, std::move(node));
}
TPersistValue* TPersistValue_Object::AddValue_Property(std::string_view aKey, TInstance aInstance,
                                                       const TPropertyInfo& aProperty) {
  TPersistValuePtr node = EngineOf(*this).FromValue_Property(aInstance, aProperty);
  if (!node) return nullptr;
  return Put(aKey, std::move(node));
}

// Null means that there is no such member; a member holding a JSON null gives its node.
TPersistValue* TPersistValue_Object::Get_Value(std::string_view aKey) const {
  const std::ptrdiff_t index = IndexOf(aKey);
  return index >= 0 ? fMembers[static_cast<std::size_t>(index)].Value.get() : nullptr;
}

// The names are copied, the values only observed. Unsorted pairs come in the order of the members.
std::vector<TPersistValuePair> TPersistValue_Object::GetAllPairs_Value(bool aSortByKey) const {
  std::vector<TPersistValuePair> pairs;
  pairs.reserve(fCount);
  for (const TMember& member : Members()) pairs.emplace_back(std::string(member.Key), member.Value.get());
  if (aSortByKey)
    std::sort(pairs.begin(), pairs.end(), [](const TPersistValuePair& a, const TPersistValuePair& b) {
      // Names that compare as equal, such as "a1" and "A01", may come out in either order, as
      // std::sort is not stable.
      return CompareLogical(a.first, b.first) < 0;
    });
  return pairs;
}

std::vector<TPersistValue*> TPersistValue_Object::GetAll_Value(bool aSortByKey) const {
  std::vector<TPersistValue*> values;
  for (const auto& pair : GetAllPairs_Value(aSortByKey)) values.push_back(pair.second);
  return values;
}

// False only when the member is missing, so a caller cannot tell a failed conversion from a good
// one by the result: it gives true and a reset aValue.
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
  if (index >= 0) Erase(static_cast<std::size_t>(index));
}

// Keeps the block and its capacities for the next members. Old tags may stay, since Find masks out
// all beyond fCount; the meta entries are not touched.
void TPersistValue_Object::Clear() {
  std::destroy_n(fMembers, fCount);
  fCount = 0;
  fTextUsed = 0;
  std::fill(std::begin(fKeyBits), std::end(fKeyBits), std::uint64_t{0});
  fSlots.clear();
  fKeysNoValidation.reset();
}

std::vector<std::string> TPersistValue_Object::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(fCount);
  for (const TMember& member : Members()) keys.emplace_back(member.Key);
  return keys;
}

// The name need not belong to a member, and is kept once however often it is added.
void TPersistValue_Object::ExcludeKeyFromValidation(const std::string& aKey) {
  if (!fKeysNoValidation) {
    fKeysNoValidation = std::make_unique<std::vector<std::string>>();
    NoteHoldsOutside();
  }
  if (std::find(fKeysNoValidation->begin(), fKeysNoValidation->end(), aKey) == fKeysNoValidation->end())
    fKeysNoValidation->push_back(aKey);
}

// Appends the member names to aList, then takes out the excluded ones. The removal goes over the
// whole list, so names the caller had put there before can go as well.
void TPersistValue_Object::GetKeysForValidation(const TAttributes* aNamedObjectAttributes,
                                                std::vector<std::string>* aList) const {
  if (!aList) return;
  for (const TMember& member : Members()) aList->emplace_back(member.Key);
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
