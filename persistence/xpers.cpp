// Engine of the calculation-document persistence: options, registries, names, path, diagnostics and
// the text conversions of dates, numbers and Base64.
#include "persistence/xpers.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <new>
#include <set>
#include <unordered_map>

#include "foundation/ascii_text.h"
#include "persistence/class_registry.h"
#include "persistence/graphics.h"
#include "persistence/shared_base64.h"
#include "persistence/xpers_class_slots.h"
#include "persistence/xpers_printer.h"

namespace persistence::xPers {
namespace {

constexpr const char* cLineBreak = "\r\n";

// Only ASCII capitals change, byte by byte, so the result does not depend on the locale and has
// the same length as the input. The length filter over TypeMap relies on that.
std::string LowerText(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

// Process-wide defaults behind each engine's own registries. The interceptor maps are keyed by
// qualified type name, and TypeMap by the lower-cased old name, so a lookup there must pass a
// lower-cased key.
struct TGlobalState {
  std::map<std::string, TRecordInterceptorClass> RecordInterceptors;
  std::map<std::string, TInstanceInterceptorClass> InstanceInterceptors;
  std::map<std::string, std::string, std::less<>> TypeMap;
  // One bit per length (modulo 64) of an old name in TypeMap: a type name of another length is not
  // looked up (every loaded item asks, and most documents name no renamed type).
  std::uint64_t TypeMapLengths = 0;
  // Lengths 5 and 69 share bit 5, since 69 & 63 is 5. A set bit therefore means only that a name
  // of this length may be present, while a clear bit proves that none is.
  static std::uint64_t LengthBit(std::size_t aLength) { return std::uint64_t{1} << (aLength & 63); }
  // Rebuilt from scratch, because one bit can stand for several names and so cannot simply be
  // cleared when one of them is erased. It must run after each change of TypeMap, or MayMap would
  // turn away a newly added name.
  void UpdateTypeMapLengths() {
    TypeMapLengths = 0;
    for (const auto& entry : TypeMap) TypeMapLengths |= LengthBit(entry.first.size());
  }
  bool MayMap(std::size_t aLength) const { return (TypeMapLengths & LengthBit(aLength)) != 0; }
  TPersist::TOptions Options;

  // The built-in interceptors are entered under the same keys that the global Register and
  // Unregister methods use, so a program can replace or remove them.
  TGlobalState() {
    RecordInterceptors[TypeInfoOf<TGUID>().QualifiedName()] = InterceptorClass<TGuidInterceptor>();
    InstanceInterceptors[ClassInfoOf<TGraphic>().QualifiedName()] =
        InterceptorClass<TImageInterceptor<TGraphic>>();
    InstanceInterceptors[ClassInfoOf<TPicture>().QualifiedName()] =
        InterceptorClass<TImageInterceptor<TPicture>>();
    InstanceInterceptors[ClassInfoOf<TImage>().QualifiedName()] =
        InterceptorClass<TImageInterceptor<TImage>>();
  }
};

// Built on the first call and not destroyed, so the registries can still be used while other
// static objects are being destroyed at exit.
TGlobalState& Global() {
  static TGlobalState* state = new TGlobalState();
  return *state;
}

// The text conversions may be called without an engine; the process-wide default options then
// decide.
const TPersist::TOptions& OptionsOf(const TPersist* aPersist) {
  return aPersist ? aPersist->Options() : Global().Options;
}

// Pads but does not cut: Pad(5, 2) gives "05", while a value with more digits than the width is
// returned whole.
std::string Pad(int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string FormatDate(const TDateTimeParts& p) {
  return Pad(p.Year, 4) + "-" + Pad(p.Month, 2) + "-" + Pad(p.Day, 2);
}
std::string FormatTime(const TDateTimeParts& p) {
  return Pad(p.Hour, 2) + ":" + Pad(p.Minute, 2) + ":" + Pad(p.Second, 2) + "." + Pad(p.Millisecond, 3);
}

// Reads an unsigned decimal of 1..maxDigits digits at pos.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, int& value) {
  // The digit limit keeps the value small and leaves a surplus digit unread. The year in
  // "20245-01-01" stops after "2024", and the caller then fails on "5" where it expects "-".
  const std::size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' &&
         static_cast<int>(pos - start) < maxDigits) {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  return pos > start;
}

// Checks the form only: "2024-13-01" passes here, and the range is left to EncodeDateTime, whose
// empty result the callers treat as a failure. On a mismatch pos may already have moved, so
// callers must not go on from it.
bool ParseDatePart(std::string_view text, std::size_t& pos, int& y, int& m, int& d) {
  return ReadNumber(text, pos, 4, y) && pos < text.size() && text[pos++] == '-' &&
         ReadNumber(text, pos, 2, m) && pos < text.size() && text[pos++] == '-' &&
         ReadNumber(text, pos, 2, d);
}

// hh:nn[:ss[.zzz]]
bool ParseTimePart(std::string_view text, std::size_t& pos, int& h, int& n, int& s, int& z) {
  // Seconds and milliseconds are optional and are zeroed first, so that "08:30" leaves both
  // defined.
  s = z = 0;
  if (!ReadNumber(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' ||
      !ReadNumber(text, pos, 2, n))
    return false;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!ReadNumber(text, pos, 2, s)) return false;
    if (pos < text.size() && text[pos] == '.') {
      ++pos;
      // The count of digits read is needed because leading zeros vanish in z: ".05" gives z = 5
      // from two digits, so one multiplication by 10 makes it 50 ms. A fourth digit stays unread,
      // and the callers reject it as left-over text.
      const std::size_t start = pos;
      if (!ReadNumber(text, pos, 3, z)) return false;
      for (std::size_t i = pos - start; i < 3; ++i) z *= 10;  // ".5" is 500 ms
    }
  }
  return true;
}

[[noreturn]] void RaiseDateError(const char* function, const char* what, const std::string& text,
                                 const TPersist* p) {
  throw EConvertError(std::string("TPersist.TUtils.") + function + ": String could not be converted to " +
                      what + " (" + text + ")" + (p ? p->Path_Print() : std::string()));
}

// Common end of the three date readers: a failed conversion either raises with the text and the
// current path, or yields 0.0 when Diag_DateTimeConvertError is off.
double DateResult(std::optional<double> value, const char* function, const char* what,
                  const std::string& text, const TPersist* p) {
  if (value) return *value;
  if (OptionsOf(p).Diag_DateTimeConvertError) RaiseDateError(function, what, text, p);
  return 0.0;
}

// Accepts a date alone, which means midnight, or a date with "T" and a time. "Z" or an offset is
// recognised only behind a time, and a time with neither is taken as UTC unchanged.
std::optional<double> ParseIso(std::string_view text) {
  std::size_t pos = 0;
  int y, m, d, h = 0, n = 0, s = 0, z = 0;
  if (!ParseDatePart(text, pos, y, m, d)) return std::nullopt;
  int offsetMinutes = 0;
  if (pos < text.size() && text[pos] == 'T') {
    ++pos;
    if (!ParseTimePart(text, pos, h, n, s, z)) return std::nullopt;
    if (pos < text.size() && text[pos] == 'Z') {
      ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
      // The minutes may follow with or without a colon, or be left out: "+02:00", "+0200" and
      // "+02" all give 120.
      const int sign = text[pos++] == '-' ? -1 : 1;
      int oh = 0, om = 0;
      if (!ReadNumber(text, pos, 2, oh)) return std::nullopt;
      if (pos < text.size() && text[pos] == ':') ++pos;
      if (pos < text.size() && !ReadNumber(text, pos, 2, om)) return std::nullopt;
      // For "12:00-05:30" this is -(5 * 60 + 30) = -330. Subtracting it below adds 330 minutes,
      // which gives 17:30 UTC.
      offsetMinutes = sign * (oh * 60 + om);
    }
  }
  // Text left over after a well-formed beginning makes the whole conversion fail instead of being
  // ignored.
  if (pos != text.size()) return std::nullopt;
  std::optional<double> value = EncodeDateTime(y, m, d, h, n, s, z);
  if (!value) return std::nullopt;
  // The text gives local time at the offset; the value is UTC.
  if (offsetMinutes != 0) *value -= offsetMinutes / 1440.0;
  return value;
}

}  // namespace

namespace {

// Freed blocks by size, per thread; a block is taken again for a request of up to its size.
class TBlockCache final : public std::pmr::memory_resource {
  // The limit is 8 MiB for each thread, not for the process.
  static constexpr std::size_t cMaxKeptBytes = std::size_t{8} << 20;
  struct TBlock {
    void* Memory;
    std::size_t Bytes;
    std::size_t Alignment;
  };
  // The destructor runs at thread exit and gives the kept blocks back. Each block remembers its
  // alignment because the aligned operator delete must get the value that was used to allocate it.
  struct TThreadBlocks {
    std::vector<TBlock> Blocks;
    std::size_t KeptBytes = 0;
    ~TThreadBlocks() {
      for (const TBlock& block : Blocks) ::operator delete(block.Memory, std::align_val_t(block.Alignment));
    }
  };
  // Being thread-local, the list needs no lock. A block may be freed on another thread than the
  // one that took it: it then joins the list of the freeing thread, which is sound because the
  // memory comes from the global operator new.
  static TThreadBlocks& Blocks() {
    thread_local TThreadBlocks blocks;
    return blocks;
  }

  // A linear search that takes a kept block only when both size and alignment are equal. A kept
  // block of 64 KiB does not serve a request for 32 KiB, which goes to operator new.
  void* do_allocate(std::size_t aBytes, std::size_t aAlignment) override {
    TThreadBlocks& cache = Blocks();
    for (std::size_t i = 0; i < cache.Blocks.size(); ++i) {
      // Copied, not referenced, because the erase below moves the later entries into this place
      // and the block is still read after it.
      const TBlock block = cache.Blocks[i];
      if (block.Bytes == aBytes && block.Alignment == aAlignment) {
        cache.Blocks.erase(cache.Blocks.begin() + static_cast<std::ptrdiff_t>(i));
        cache.KeptBytes -= block.Bytes;
        return block.Memory;
      }
    }
    return ::operator new(aBytes, std::align_val_t(aAlignment));
  }
  void do_deallocate(void* aMemory, std::size_t aBytes, std::size_t aAlignment) override {
    TThreadBlocks& cache = Blocks();
    // With 7 MiB kept, a freed block of 2 MiB would make 9 MiB and goes back to the system
    // allocator, while one of 1 MiB just fits.
    if (cache.KeptBytes + aBytes <= cMaxKeptBytes) {
      cache.Blocks.push_back(TBlock{aMemory, aBytes, aAlignment});
      cache.KeptBytes += aBytes;
      return;
    }
    ::operator delete(aMemory, std::align_val_t(aAlignment));
  }
  // Only the same object counts as equal, so memory from one cache object is not taken to be
  // releasable through another.
  bool do_is_equal(const std::pmr::memory_resource& aOther) const noexcept override {
    return this == &aOther;
  }
};

}  // namespace

std::pmr::memory_resource* ArenaBlockCache() {
  static TBlockCache* cache = new TBlockCache();  // outlives every engine
  return cache;
}

// Splits at each comma without trimming: "A,B" gives two keys, "A, B" keeps the space in front of
// B, and a trailing comma adds an empty key. A text without a comma, even an empty one, gives one
// key.
DoNotValidateKeys::DoNotValidateKeys(const std::string& aKeys) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = aKeys.find(',', start);
    fKeys.push_back(aKeys.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// ---- engine life ----

TPersist::TPersist() {
  // Each engine starts from a copy of the defaults, so a later change through DefaultOptions does
  // not reach engines that already exist. It does reach text conversions called without an engine.
  fOptions = Global().Options;
}
TPersist::~TPersist() {
  // Trees whose nodes hold nothing but arena memory go with the arena, without a walk to end each node
  // (as long as the rest of a document's write or load together).
  if (fUseArena && !fNodesHoldOutside)
    for (TPersistValuePtr& item : fOwnedItems) static_cast<void>(item.release());
}

TPersist::TOptions& TPersist::DefaultOptions() {
  return Global().Options;
}

// The engine owns the root through fOwnedItems, and the caller gets a borrowed pointer that ends
// with ClearCache or the engine.
TPersistValue_Object* TPersist::CreateRootObject() {
  fOwnedItems.push_back(NewNode<TPersistValue_Object>());
  return static_cast<TPersistValue_Object*>(fOwnedItems.back().get());
}

TPersistValue_Array* TPersist::CreateRootArray() {
  fOwnedItems.push_back(NewNode<TPersistValue_Array>());
  return static_cast<TPersistValue_Array*>(fOwnedItems.back().get());
}

// Takes over the ownership of a tree built elsewhere; a null root is passed through as null.
TPersistValue_Object* TPersist::AdoptRootObject(TPersistNodePtr<TPersistValue_Object> aRoot) {
  if (!aRoot) return nullptr;
  // A node outside this engine's arena must have its destructor run. The flag makes the engine's
  // destructor end all roots normally instead of dropping them with the arena, and nothing here
  // resets it.
  if (!aRoot->fInArena || aRoot->fPersist != this) fNodesHoldOutside = true;
  fOwnedItems.push_back(std::move(aRoot));
  return static_cast<TPersistValue_Object*>(fOwnedItems.back().get());
}

// Ends every root the engine owns, so each pointer from CreateRootObject, CreateRootArray or
// AdoptRootObject is invalid afterwards.
void TPersist::ClearCache() {
  fOwnedItems.clear();
}

// ---- names ----

std::string TPersist::GetConvertedName(const std::string& aName, TPersistNameConversion aNameConversion) {
  // Only the first character changes, and only if it is an ASCII capital: "LoadCase" becomes
  // "loadCase" and "URLText" becomes "uRLText".
  if (aNameConversion != TPersistNameConversion::pncPascalCase_CamelCase || aName.empty()) return aName;
  std::string result = aName;
  if (result[0] >= 'A' && result[0] <= 'Z') result[0] = static_cast<char>(result[0] - 'A' + 'a');
  return result;
}

// Avoids a copy where it can: the result refers to the attribute's name, to aDeclaredName or to
// aStorage. It is therefore valid only while those live, and the next call with the same aStorage
// may overwrite it. A name given by the attribute wins and is not converted.
const std::string& TPersist::JsonName(const std::string& aDeclaredName, const TAttributes& aAttributes,
                                      std::string& aStorage) const {
  if (!aAttributes.empty())
    if (const auto* persist = FindAttribute<Persist>(aAttributes); persist && !persist->Name().empty())
      return persist->Name();
  if (fOptions.NameConversion == TPersistNameConversion::pncNone) return aDeclaredName;
  aStorage = GetConvertedName(aDeclaredName);
  return aStorage;
}

std::string TPersist::JsonName(const std::string& aDeclaredName, const TAttributes& aAttributes) const {
  if (const auto* persist = FindAttribute<Persist>(aAttributes); persist && !persist->Name().empty())
    return persist->Name();
  return GetConvertedName(aDeclaredName);
}

// A mapping of a name to itself, compared without regard to case, is ignored. The new name keeps
// its spelling; only the key is lower-cased.
void TPersist::Register_TypeMapping(const std::string& aOldQualifiedName,
                                    const std::string& aNewQualifiedName) {
  if (aOldQualifiedName.empty() || LowerText(aOldQualifiedName) == LowerText(aNewQualifiedName)) return;
  fTypeMap[LowerText(aOldQualifiedName)] = aNewQualifiedName;
}
void TPersist::Unregister_TypeMapping(const std::string& aOldQualifiedName) {
  fTypeMap.erase(LowerText(aOldQualifiedName));
}
void TPersist::Register_Global_TypeMapping(const std::string& aOldQualifiedName,
                                           const std::string& aNewQualifiedName) {
  if (aOldQualifiedName.empty() || LowerText(aOldQualifiedName) == LowerText(aNewQualifiedName)) return;
  Global().TypeMap[LowerText(aOldQualifiedName)] = aNewQualifiedName;
  // Without this step GetMappedTypeName could pass over the new entry, because the filter would
  // still lack the bit for its length.
  Global().UpdateTypeMapLengths();
}
void TPersist::Unregister_Global_TypeMapping(const std::string& aOldQualifiedName) {
  Global().TypeMap.erase(LowerText(aOldQualifiedName));
  Global().UpdateTypeMapLengths();
}

// The result points either at the text passed in or into aStorage, so both must outlive it. Names
// are mapped in one step only: with A to B and B to C registered, A gives B.
std::string_view TPersist::GetMappedTypeName(std::string_view aQualifiedName, std::string& aStorage) const {
  // Lower-casing keeps the length.
  if (fTypeMap.empty() && !Global().MayMap(aQualifiedName.size())) return aQualifiedName;
  // The key lower-cased on the stack: this runs once per loaded item.
  char buffer[256];
  std::string longKey;
  std::string_view key;
  if (aQualifiedName.size() <= sizeof buffer) {
    for (std::size_t i = 0; i < aQualifiedName.size(); ++i) {
      const char c = aQualifiedName[i];
      buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    key = std::string_view(buffer, aQualifiedName.size());
  } else {
    // Only a name longer than the buffer costs a heap allocation. longKey is declared outside this
    // branch because key still points into it during the lookups.
    longKey = LowerText(aQualifiedName);
    key = longKey;
  }
  // The engine's own mapping wins over a process-wide one for the same old name.
  if (auto it = fTypeMap.find(key); it != fTypeMap.end()) return aStorage = it->second;
  if (auto it = Global().TypeMap.find(key); it != Global().TypeMap.end()) return aStorage = it->second;
  return aQualifiedName;
}

std::string TPersist::GetMappedTypeName(const std::string& aQualifiedName) const {
  // The length filter covers the process-wide map only, so it may decide alone only while the
  // engine has no mappings of its own.
  if (fTypeMap.empty() && !Global().MayMap(aQualifiedName.size())) return aQualifiedName;
  const std::string key = LowerText(aQualifiedName);
  if (auto it = fTypeMap.find(key); it != fTypeMap.end()) return it->second;
  if (auto it = Global().TypeMap.find(key); it != Global().TypeMap.end()) return it->second;
  return aQualifiedName;
}

// ---- interceptors ----

namespace {

// Counts the changes of the process-wide instance interceptors: an answer kept before a change is
// looked up again.
std::atomic<std::uint64_t> gInstanceInterceptorsChanged{0};

// The interceptor of a class by its own attribute, else by an engine's registry (when given) or the
// process-wide one for it or its nearest ancestor, the engine's first at each; null for none.
TInstanceInterceptorClass FindClassInterceptor(
    const TClassInfo& aClass, const std::map<std::string, TInstanceInterceptorClass>* aEngine) {
  // An attribute on the class itself beats both registries, so registering an interceptor has no
  // effect on such a class.
  if (const auto* a = FindAttribute<PersistInterceptorAttribute>(aClass.Attributes());
      a && a->InstanceInterceptorClass())
    return a->InstanceInterceptorClass();
  const auto& registry = Global().InstanceInterceptors;
  if (registry.empty() && !aEngine) return nullptr;
  // Nearness counts before registry: a process-wide entry for the class itself wins over an
  // engine's entry for its parent, because both registries are asked at one level before the walk
  // goes up.
  for (const TClassInfo* c = &aClass; c; c = c->Parent()) {
    if (aEngine)
      if (auto it = aEngine->find(c->QualifiedName()); it != aEngine->end()) return it->second;
    if (auto it = registry.find(c->QualifiedName()); it != registry.end()) return it->second;
  }
  return nullptr;
}

// Every nested object asks for its class's interceptor, and almost none has one: the answer is kept
// per class, so that the registry is not searched by name for each class and ancestor every time. An
// answer is immutable once published; a change of the registry makes every kept answer stale.
struct TClassInterceptorAnswer {
  const TClassInfo* Class;
  std::uint64_t Change;
  TInstanceInterceptorClass Interceptor;
};
TClassSlots<TClassInterceptorAnswer, 9> gRecentAnswers;

// The slow path, taken when the slot holds no current answer for the class. The lock covers the
// owning map and the stale list, whereas readers of a published answer take no lock.
[[gnu::noinline]] TInstanceInterceptorClass FindAndKeepClassInterceptor(const TClassInfo& aClass,
                                                                        std::size_t aSlot) {
  static std::mutex* lock = new std::mutex();
  // The current answer of each class; answers made stale by a change stay alive (in the second list),
  // since another thread may still be reading one.
  static auto* answers =
      new std::unordered_map<const TClassInfo*, std::unique_ptr<TClassInterceptorAnswer>>();
  static auto* stale = new std::vector<std::unique_ptr<TClassInterceptorAnswer>>();
  const std::lock_guard guard(*lock);
  // Read before the registry is searched. If the registry changes after this point, the answer
  // carries the older count and is looked up again, instead of passing as current.
  const std::uint64_t change = gInstanceInterceptorsChanged.load(std::memory_order_acquire);
  std::unique_ptr<TClassInterceptorAnswer>& answer = (*answers)[&aClass];
  if (!answer || answer->Change != change) {
    // The old answer moves to the stale list and is not freed, as a reader may have fetched its
    // pointer from the slot just before.
    if (answer) stale->push_back(std::move(answer));
    answer = std::make_unique<TClassInterceptorAnswer>(
        TClassInterceptorAnswer{&aClass, change, FindClassInterceptor(aClass, nullptr)});
  }
  gRecentAnswers.Publish(aSlot, answer.get());
  return answer->Interceptor;
}

// The fast path needs no lock: it finds the slot, then checks the class and the change count. The
// acquire load pairs with the release increments in the global Register and Unregister methods.
inline TInstanceInterceptorClass ClassInterceptorOf(const TClassInfo& aClass) {
  const std::size_t slot = gRecentAnswers.SlotOf(aClass);
  const TClassInterceptorAnswer* answer = gRecentAnswers.Find(aClass, slot);
  if (answer && answer->Change == gInstanceInterceptorsChanged.load(std::memory_order_acquire))
    return answer->Interceptor;
  return FindAndKeepClassInterceptor(aClass, slot);
}

}  // namespace

// A null interceptor is ignored, not stored, so it cannot be used to switch off an entry; that
// takes the Unregister method.
void TPersist::Register_RecordInterceptor(const TTypeInfo* aType, TRecordInterceptorClass aInterceptor) {
  if (aInterceptor) fRecordInterceptors[aType ? aType->QualifiedName() : std::string()] = aInterceptor;
}
void TPersist::Register_InstanceInterceptor(const TTypeInfo* aType, TInstanceInterceptorClass aInterceptor) {
  if (aInterceptor) fInstanceInterceptors[aType ? aType->QualifiedName() : std::string()] = aInterceptor;
}
void TPersist::Unregister_RecordInterceptor(const TTypeInfo* aType) {
  fRecordInterceptors.erase(aType ? aType->QualifiedName() : std::string());
}
void TPersist::Unregister_InstanceInterceptor(const TTypeInfo* aType) {
  fInstanceInterceptors.erase(aType ? aType->QualifiedName() : std::string());
}
void TPersist::Register_Global_RecordInterceptor(const TTypeInfo* aType,
                                                 TRecordInterceptorClass aInterceptor) {
  // Record interceptors are looked up afresh each time, so no change count has to be raised here,
  // unlike for the instance interceptors.
  if (aInterceptor)
    Global().RecordInterceptors[aType ? aType->QualifiedName() : std::string()] = aInterceptor;
}
void TPersist::Register_Global_InstanceInterceptor(const TTypeInfo* aType,
                                                   TInstanceInterceptorClass aInterceptor) {
  if (!aInterceptor) return;
  Global().InstanceInterceptors[aType ? aType->QualifiedName() : std::string()] = aInterceptor;
  // Must come after the change of the map. Raised earlier, the new count could be attached to an
  // answer found in the old registry, and that answer would then be kept as current.
  gInstanceInterceptorsChanged.fetch_add(1, std::memory_order_release);
}
void TPersist::Unregister_Global_RecordInterceptor(const TTypeInfo* aType) {
  Global().RecordInterceptors.erase(aType ? aType->QualifiedName() : std::string());
}
void TPersist::Unregister_Global_InstanceInterceptor(const TTypeInfo* aType) {
  Global().InstanceInterceptors.erase(aType ? aType->QualifiedName() : std::string());
  // Raised even if nothing was erased; the only cost is that the kept answers are looked up once
  // more.
  gInstanceInterceptorsChanged.fetch_add(1, std::memory_order_release);
}

// The nearest source wins: the member's attribute, then the record type's attribute, then the
// engine's registry, then the process-wide one. Records have no ancestors, so each registry is
// asked for the exact type name only.
TRecordInterceptorClass TPersist::GetRecordInterceptorClass(const TTypeInfo* aType,
                                                            const TAttributes* aMemberAttributes) const {
  if (!aType) return nullptr;
  if (aMemberAttributes)
    if (const auto* a = FindAttribute<PersistInterceptorAttribute>(*aMemberAttributes);
        a && a->RecordInterceptorClass())
      return a->RecordInterceptorClass();
  if (aType->Kind() == TTypeKind::tkRecord)
    if (const auto* a =
            FindAttribute<PersistInterceptorAttribute>(static_cast<const TRecordInfo&>(*aType).Attributes());
        a && a->RecordInterceptorClass())
      return a->RecordInterceptorClass();
  if (auto it = fRecordInterceptors.find(aType->QualifiedName()); it != fRecordInterceptors.end())
    return it->second;
  if (auto it = Global().RecordInterceptors.find(aType->QualifiedName());
      it != Global().RecordInterceptors.end())
    return it->second;
  return nullptr;
}

TInstanceInterceptorClass TPersist::GetInstanceInterceptorClass(const TClassInfo* aClass,
                                                                const TAttributes* aMemberAttributes) const {
  if (!aClass) return nullptr;
  if (aMemberAttributes)
    if (const auto* a = FindAttribute<PersistInterceptorAttribute>(*aMemberAttributes);
        a && a->InstanceInterceptorClass())
      return a->InstanceInterceptorClass();
  // Kept answers know only the class attribute and the process-wide registry. An engine with
  // interceptors of its own must therefore search every time, or it would miss them, and its
  // answers must not be kept for other engines.
  if (fInstanceInterceptors.empty()) return ClassInterceptorOf(*aClass);
  return FindClassInterceptor(*aClass, &fInstanceInterceptors);
}

// ---- path ----

void TPersist::Path_Init(const std::string& aTypeName) {
  // Only the outermost call sets the root name; a nested call finds a path already begun and
  // leaves it alone.
  if (fPathDepth == 0) PushOwnedName(aTypeName + ": ");
}

void TPersist::GrowPath() {
  // The size of fCurrentPath is its capacity, and fPathDepth says how many elements are in use. It
  // grows from 0 to 16, then to 32, 64 and so on.
  fCurrentPath.resize(std::max<std::size_t>(16, fCurrentPath.size() * 2));
}

// The path in the form used for content errors, without type names: the elements Items, position 3
// and Width give "Items[2].Width".
std::string TPersist::Path_Text() const {
  std::string text;
  for (std::size_t i = 0; i < fPathDepth; ++i) {
    const TPathElement& pathElement = fCurrentPath[i];
    if (pathElement.TypeName || (pathElement.Position == 0 && !pathElement.Name)) continue;
    // Positions are stored one higher than the index, so that 0 can mean that the element is a
    // name and not a list position.
    if (pathElement.Position > 0) {
      text += '[' + std::to_string(pathElement.Position - 1) + ']';
      continue;
    }
    if (!text.empty()) text += '.';
    text += *pathElement.Name;
  }
  return text;
}

// Raises an error that quotes what stands in the document, cut after 40 characters so that a large
// object or array does not fill the message. A null aFound is reported as "nothing".
void TPersist::Checked_Unreadable(const TPersistValue* aFound) const {
  constexpr std::size_t cShown = 40;
  std::string found = aFound ? TCompactPrinter(aFound).Print() : std::string("nothing");
  if (found.size() > cShown) found = found.substr(0, cShown) + "...";
  throw EDocumentContentError("the key \"" + Path_Text() + "\" holds " + found +
                              ", which cannot be read as its value");
}

void TPersist::Checked_Unknown(std::string_view aKey, const TClassInfo* aClass) const {
  std::string path = Path_Text();
  path += (path.empty() ? "" : ".") + std::string(aKey);
  throw EDocumentContentError("the document holds the key \"" + path + "\", which " +
                              (aClass ? aClass->QualifiedName() : std::string("its record")) +
                              " does not know");
}

void TPersist::Checked_Missing() const {
  throw EDocumentContentError("the key \"" + Path_Text() + "\" is missing, which the program always writes");
}

// Only notes the path, and only if a list was given to collect it; unlike its neighbours it does
// not raise.
void TPersist::Checked_Absent() const {
  if (fAbsent) fAbsent->push_back(Path_Text());
}

namespace {

// The member names of every class that shares the root ancestor of aClass. A document of one class of
// a family may be read into another (the forces library reads the parameters the ACI 318 library
// reads, each taking the keys of its own class): a key of the family is no misspelling.
bool IsFamilyKey(const TClassInfo& aClass, std::string_view aKey) {
  const TClassInfo* root = &aClass;
  while (root->Parent()) root = root->Parent();
  // Guards the map and the filling of a family's set. The lookup at the end also happens under it,
  // since the entry refers into the shared map.
  static std::mutex lock;
  static auto* families = new std::unordered_map<const TClassInfo*, std::set<std::string, std::less<>>>();
  const std::lock_guard guard(lock);
  // A family's names are gathered once, at the first question about its root, so classes must be
  // registered before that to be counted.
  auto [entry, inserted] = families->try_emplace(root);
  if (inserted)
    for (const TClassInfo* c : RegisteredClasses()) {
      if (!c->InheritsFrom(*root)) continue;
      for (const TFieldInfo* field : c->Fields()) entry->second.insert(field->Name);
      // Declared properties belong to one level only, so the ancestors are walked as well; names
      // met twice fall together in the set.
      for (const TClassInfo* level = c; level; level = level->Parent())
        for (const TPropertyInfo& property : level->DeclaredProperties()) entry->second.insert(property.Name);
    }
  return entry->second.contains(aKey);
}

}  // namespace

void TPersist::Checked_OtherMembers(const TPersistValue_Object& aObject, std::size_t aRead,
                                    const TClassInfo* aClass) const {
  // The members beyond those read are the type and the items: the form of a list item or a list (a
  // list item that is a list has both). The items come first or last (behind the members of a list
  // that has members of its own), the type last; names are unique, so there are two at most.
  const std::string_view type = fOptions.NameTypeString, items = fOptions.NameItemsArray;
  const auto isSpecial = [type, items](std::string_view aKey) { return aKey == type || aKey == items; };
  // A cheap test by counting comes first: an object with the type and two members that were both
  // read has 3 = 2 + 1 and is done. Only when the counts differ are the keys compared by name.
  std::size_t special = 0;
  const TPersistValue_Object::TMember* first = aObject.begin();
  const TPersistValue_Object::TMember* last = aObject.end();
  for (; first != last && special < 2 && isSpecial((last - 1)->Key); --last) ++special;
  for (; first != last && special < 2 && isSpecial(first->Key); ++first) ++special;
  if (aObject.Count() == aRead + special) return;
  // An object that names another class than the one it is read as (one this program does not know,
  // or a foreign one) holds that class's keys: those are passed over, as the class is.
  if (const auto* typeName = aObject.Get_String(fOptions.NameTypeString)) {
    std::string storage;
    const std::string_view named = GetMappedTypeName(typeName->Value(), storage);
    if (!foundation::SameTextAscii(named, aClass->QualifiedName())) return;
  }
  // A key that belongs to a declared field or property is accepted even though it was not read;
  // only a key unknown to the class and to its family raises. Names are compared as JsonName
  // writes them, with storage reused from one to the next.
  for (const TPersistValue_Object::TMember& member : aObject) {
    if (member.Key == fOptions.NameTypeString || member.Key == fOptions.NameItemsArray) continue;
    bool known = false;
    std::string storage;
    for (const TFieldInfo* field : aClass->Fields())
      known = known || JsonName(field->Name, field->Attributes, storage) == member.Key;
    for (const TClassInfo* c = aClass; c && !known; c = c->Parent())
      for (const TPropertyInfo& property : c->DeclaredProperties())
        known = known || JsonName(property.Name, property.Attributes, storage) == member.Key;
    if (!known && !IsFamilyKey(*aClass, member.Key)) Checked_Unknown(member.Key, aClass);
  }
}

// Stricter than the check for classes: the type and items keys get no exemption, no family is
// consulted, and a key of a field marked DoNotPersist counts as unknown. The error names no class,
// hence the null.
void TPersist::Checked_RecordMembers(const TPersistValue_Object& aObject, std::size_t aRead,
                                     const TRecordInfo& aRecord) const {
  if (aObject.Count() == aRead) return;
  for (const TPersistValue_Object::TMember& member : aObject) {
    bool known = false;
    std::string storage;
    for (const TFieldInfo& field : aRecord.Fields())
      known = known || (!FindAttribute<DoNotPersist>(field.Attributes) &&
                        JsonName(field.Name, field.Attributes, storage) == member.Key);
    if (!known) Checked_Unknown(member.Key, nullptr);
  }
}

// The path for diagnostics, with type names. A type TDoc followed by Items, position 3 and Width
// gives "TDoc: Items[2].Width".
std::string TPersist::Path_Print() const {
  std::string text;
  for (std::size_t i = 0; i < fPathDepth; ++i) {
    const TPathElement& pathElement = fCurrentPath[i];
    std::string element;
    if (pathElement.Position > 0) {
      element = '[';
      element += std::to_string(pathElement.Position - 1);
      element += ']';
    } else {
      element = pathElement.Name ? *pathElement.Name : std::string();
      if (pathElement.TypeName) element += ": ";
    }
    // Each name leaves a dot behind it, which must go before an index, or the text would read
    // "Items.[2]".
    if (!element.empty() && element.front() == '[')
      while (!text.empty() && text.back() == '.') text.pop_back();
    text += element;
    if (!element.ends_with(": ")) text += '.';
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == ':' || text.back() == '.')) text.pop_back();
  // Without a path there is no heading either, so callers can append the result unconditionally.
  if (text.empty()) return text;
  return std::string(cLineBreak) + "Current path: " + text;
}

// ---- diagnostics ----

std::string TPersist::Diag_Trace(const TClassInfo* aObjectClass, const std::string* aName,
                                 const std::string* aMemberName) const {
  std::string trace;
  if (aObjectClass) trace += std::string(cLineBreak) + "Class: " + aObjectClass->QualifiedName();
  if (aMemberName) {
    trace += std::string(cLineBreak) + "Field or property: " + *aMemberName;
    if (aName && *aName != *aMemberName) trace += " alias " + *aName;
  } else if (aName) {
    trace += std::string(cLineBreak) + "Field or property: " + *aName;
  }
  return trace + Path_Print();
}

void TPersist::Diag_UnhandledFieldOrPropType(const std::string& aFunctionName, const std::string& aTypeName,
                                             const std::string* aMemberName) {
  throw EUnhandledFieldOrPropType("xPersistence: Unsupported type " + aTypeName + " in " + aFunctionName +
                                  Diag_Trace(nullptr, nullptr, aMemberName));
}

void TPersist::Diag_WarnIfList(TInstance aObject, const std::string& aName, const std::string* aMemberName) {
  if (fOptions.Diag_ListTypeError && IsList(aObject))
    throw EListTypeError("xPersistence: Missing [PersistList]" +
                         Diag_Trace(aObject.Class, &aName, aMemberName));
}

void TPersist::Diag_WarnIfObjectList(TInstance aObject, const std::string& aName,
                                     const std::string* aMemberName) {
  if (fOptions.Diag_ListTypeError && IsObjectList(aObject))
    throw EListTypeError("xPersistence: Missing [PersistObjectList]" +
                         Diag_Trace(aObject.Class, &aName, aMemberName));
}

// Counts visits by object address: 500 pass and the next one raises, so a cycle of references ends
// in an error instead of exhausting the stack. With the option off nothing is counted.
void TPersist::Diag_InfiniteLoopCheckAndWarn(TInstance aObject, const std::string& aName,
                                             const std::string* aMemberName) {
  if (!fOptions.Diag_InfiniteLoop || !aObject) return;
  if (++fKnownObjects[aObject.Self] > 500)
    throw EInfiniteLoop("xPersistence: Infinite loop" + Diag_Trace(aObject.Class, &aName, aMemberName));
}

void TPersist::Validation_RequiredFieldOrPropMissing(const TClassInfo* aObjectClass, const std::string* aName,
                                                     const std::string* aMemberName,
                                                     const TAttributes* aMemberAttributes) {
  // A member marked DoNotValidate may be missing, so the check is dropped for it alone.
  if (aMemberAttributes && FindAttribute<DoNotValidate>(*aMemberAttributes)) return;
  throw EMissingDataForFieldOrProp("xPersistence: Required field or prop is missing or of wrong type" +
                                   Diag_Trace(aObjectClass, aName, aMemberName));
}

void TPersist::Validation_UnusedData(const std::vector<std::string>& aUnusedKeys,
                                     const TClassInfo* aObjectClass) {
  std::string keys;
  for (const std::string& key : aUnusedKeys) keys += (keys.empty() ? "" : ", ") + key;
  throw EUnusedData("xPersistence: Unused data" + std::string(cLineBreak) + "Keys: " + keys +
                    Diag_Trace(aObjectClass, nullptr, nullptr));
}

// ---- text conversions ----

std::string TPersist::TUtils::String_FromDate(double aValue, const TPersist* aPersist) {
  // A value that cannot be decoded gives an empty text and raises nothing.
  const auto parts = DecodeDateTime(aValue);
  if (!parts) return std::string();
  if (OptionsOf(aPersist).PersistDateTimeAsIsoString)
    return FormatDate(*parts) + "T" + FormatTime(*parts) + "Z";
  return FormatDate(*parts);
}

std::string TPersist::TUtils::String_FromDateTime(double aValue, const TPersist* aPersist) {
  const auto parts = DecodeDateTime(aValue);
  if (!parts) return std::string();
  if (OptionsOf(aPersist).PersistDateTimeAsIsoString)
    return FormatDate(*parts) + "T" + FormatTime(*parts) + "Z";
  // Midnight is written as the date alone, and String_ToDateTime reads a date without a time back
  // as midnight. The test uses the decoded parts, so a remainder below a millisecond does not
  // matter.
  if (parts->Hour == 0 && parts->Minute == 0 && parts->Second == 0 && parts->Millisecond == 0)
    return FormatDate(*parts);
  return FormatDate(*parts) + " " + FormatTime(*parts);
}

// The time has the same form under both date settings, so the engine is not needed.
std::string TPersist::TUtils::String_FromTime(double aValue, const TPersist*) {
  const auto parts = DecodeDateTime(aValue);
  if (!parts) return std::string();
  return FormatTime(*parts);
}

double TPersist::TUtils::String_ToDate(const std::string& aValue, const TPersist* aPersist) {
  std::optional<double> value;
  // The option must be the same as when the text was written: the plain form accepts no "T", and
  // the ISO form no space before the time. In ISO form a time in the text stays part of the value.
  if (OptionsOf(aPersist).PersistDateTimeAsIsoString) {
    value = ParseIso(aValue);
  } else {
    std::size_t pos = 0;
    int y, m, d;
    if (ParseDatePart(aValue, pos, y, m, d) && pos == aValue.size()) value = EncodeDateTime(y, m, d);
  }
  return DateResult(value, "String_ToDate", "date", aValue, aPersist);
}

double TPersist::TUtils::String_ToDateTime(const std::string& aValue, const TPersist* aPersist) {
  std::optional<double> value;
  if (OptionsOf(aPersist).PersistDateTimeAsIsoString) {
    value = ParseIso(aValue);
  } else {
    std::size_t pos = 0;
    int y, m, d, h = 0, n = 0, s = 0, z = 0;
    bool ok = ParseDatePart(aValue, pos, y, m, d);
    // A time may follow the date after one space. Text that ends after the date skips this step,
    // and the hours to milliseconds keep their zeros.
    if (ok && pos < aValue.size()) ok = aValue[pos++] == ' ' && ParseTimePart(aValue, pos, h, n, s, z);
    if (ok && pos == aValue.size()) value = EncodeDateTime(y, m, d, h, n, s, z);
  }
  return DateResult(value, "String_ToDateTime", "datetime", aValue, aPersist);
}

double TPersist::TUtils::String_ToTime(const std::string& aValue, const TPersist* aPersist) {
  std::optional<double> value;
  std::size_t pos = 0;
  int h, n, s, z;
  if (ParseTimePart(aValue, pos, h, n, s, z) && pos == aValue.size()) {
    // 1899-12-30 is day zero of TDateTime values, so the result is just the fraction of a day:
    // "06:00" gives 0.25.
    value = EncodeDateTime(1899, 12, 30, h, n, s, z);
  }
  return DateResult(value, "String_ToTime", "time", aValue, aPersist);
}

double TPersist::TUtils::String_ToDouble(const std::string& aValue, const TPersist* aPersist) {
  std::string_view text = aValue;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars does not accept a leading plus sign, so it is taken off here. The conversion
  // ignores the locale, and the decimal separator is a point.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Only digits, one sign, "." and an exponent: no "inf", "nan" or hexadecimal forms.
  const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
  });
  double value = 0.0;
  if (plain) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "1.5.2" holds only allowed characters, but the conversion
    // stops after "1.5" and is refused. A number out of range, such as "1e999", is refused too.
    if (ec == std::errc() && end == text.data() + text.size()) return value;
  }
  if (OptionsOf(aPersist).Diag_NumberConvertError)
    throw EConvertError("TPersist.TUtils.String_ToDouble: String could not be converted to float (" + aValue +
                        ")" + (aPersist ? aPersist->Path_Print() : std::string()));
  // With the diagnostic off, a failure yields NaN, which, unlike 0.0, cannot be mistaken for a
  // number that was read.
  return std::nan("");
}

std::string TPersist::TUtils::SaveStreamToBase64String(const std::vector<std::uint8_t>& aSource,
                                                       bool aIncludeDataUriPreamble,
                                                       std::string_view aMediaType) {
  // The media type matters only for the data URI; plain Base64 does not carry it.
  if (aIncludeDataUriPreamble) return shared::Base64DataUri(aSource.data(), aSource.size(), aMediaType);
  return shared::Base64Encode(aSource.data(), aSource.size());
}

void TPersist::TUtils::LoadStreamFromBase64String(std::string_view aSourceBase64String,
                                                  std::vector<std::uint8_t>& aTarget) {
  // 13 is the length of the preamble with an empty media type. The bytes are then appended, and
  // nothing here clears aTarget first, so a caller that wants only this content must pass an empty
  // vector.
  if (aSourceBase64String.starts_with("data:;base64,")) aSourceBase64String.remove_prefix(13);
  shared::AppendBase64Decoded(aSourceBase64String, aTarget);
}

}  // namespace persistence::xPers
