// The value tree of the calculation-document persistence: the neutral form between the object walk
// and the JSON text. Objects keep their members in insertion order (re-adding a name moves it to the
// end, the later value wins); every number is a double. A node owns its children; a root node is owned
// by the engine (TPersist) that created it, and every node observes that engine.
// Look-ups report absence by null or false and never throw.
#pragma once

#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <map>
#include <memory>
#include <memory_resource>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/type_info.h"
#include "persistence/xpers_types.h"

namespace persistence::xPers {

class TPersist;
class TPersistValue_Object;
class TPersistValue_Array;

enum class TPersistValueKind : std::uint8_t {
  pvkObject,
  pvkArray,
  pvkString,
  pvkNumber,
  pvkBoolean,
  pvkNull,
  pvkBinary
};

class TPersistValue;

// Frees a node: nodes made by an engine (TPersist::NewNode) live in the engine's arena and only have
// their destructor run; nodes made with new (std::make_unique) are deleted.
struct TPersistValueDeleter {
  TPersistValueDeleter() = default;
  template <class Node>
  TPersistValueDeleter(const std::default_delete<Node>&) {}
  void operator()(TPersistValue* aValue) const noexcept;

 private:
  // Ends an arena node that may own something (a text, children, meta).
  static void EndArenaNode(TPersistValue* aValue) noexcept;
};

// Owner of a node. A node made by an engine must not outlive that engine.
template <class Node>
using TPersistNodePtr = std::unique_ptr<Node, TPersistValueDeleter>;
using TPersistValuePtr = TPersistNodePtr<TPersistValue>;

class TPersistValue {
 public:
  TPersistValue(TPersist* aParentPersist, TPersistValueKind aKind) : fPersist(aParentPersist), fKind(aKind) {}
  TPersistValue(const TPersistValue&) = delete;
  TPersistValue& operator=(const TPersistValue&) = delete;
  virtual ~TPersistValue() = default;

  TPersistValueKind Kind() const { return fKind; }
  TPersist* ParentPersist() const { return fPersist; }
  // Both nodes made by the same engine in the same way (in its arena, or with new).
  bool SameHome(const TPersistValue& aOther) const {
    return fInArena == aOther.fInArena && fPersist == aOther.fPersist;
  }

  // Text pairs for the printers ("SortObjectKeys") and other back ends.
  void Meta_Add(const std::string& aKey, const std::string& aValue);
  void Meta_Assign(const TPersistValue* aSource);
  bool Meta_HasKey(std::string_view aKey) const;
  bool Meta_TryGetValue(std::string_view aKey, std::string& aValue) const;

  // This node as the given kind, or null.
  template <class Node>
  Node* As() {
    return fKind == Node::cKind ? static_cast<Node*>(this) : nullptr;
  }
  template <class Node>
  const Node* As() const {
    return fKind == Node::cKind ? static_cast<const Node*>(this) : nullptr;
  }

 protected:
  // Tells the engine of an arena node that the node holds something outside the arena (or a node
  // from elsewhere), which must be ended before the arena goes.
  void NoteHoldsOutside() const;

 private:
  friend class TPersist;
  friend struct TPersistValueDeleter;
  TPersist* fPersist;
  TPersistValueKind fKind;
  bool fInArena = false;
  std::unique_ptr<std::map<std::string, std::string, std::less<>>> fMeta;
};

inline void TPersistValueDeleter::operator()(TPersistValue* aValue) const noexcept {
  if (!aValue) return;
  if (!aValue->fInArena) {
    delete aValue;
    return;
  }
  // A number, Boolean or null without meta owns nothing: its storage goes with the arena, and running
  // its destructor would do nothing but cost a call (most nodes of a document are numbers).
  const TPersistValueKind kind = aValue->fKind;
  if (!aValue->fMeta && (kind == TPersistValueKind::pvkNumber || kind == TPersistValueKind::pvkBoolean ||
                         kind == TPersistValueKind::pvkNull))
    return;
  EndArenaNode(aValue);
}

class TPersistValue_String final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkString;
  // The copy of the text lives in the engine's arena (on the heap without an engine): most texts of a
  // document are type names and enumeration values too long for a string's own small buffer, and a
  // heap block each would cost more than the rest of the node.
  explicit TPersistValue_String(TPersist* aParentPersist, std::string_view aValue = {});
  // A text that lasts as long as the process, such as the declared name of a class or of an
  // enumeration value: the node refers to it instead of holding a copy (the walk writes one for every
  // item and enumeration).
  struct TLastingText {
    std::string_view Text;
  };
  TPersistValue_String(TPersist* aParentPersist, TLastingText aValue)
      : TPersistValue(aParentPersist, cKind), fValue(aValue.Text) {}
  ~TPersistValue_String() override { Release(); }
  std::string_view Value() const { return fValue; }
  void SetValue(std::string_view aValue);

 private:
  void Release() {
    if (fResource) fResource->deallocate(const_cast<char*>(fValue.data()), fValue.size(), 1);
  }
  std::string_view fValue;
  std::pmr::memory_resource* fResource = nullptr;  // that of the node's own copy of the text, if any
};

class TPersistValue_Number final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkNumber;
  explicit TPersistValue_Number(TPersist* aParentPersist, double aValue = 0.0)
      : TPersistValue(aParentPersist, cKind), fValue(aValue) {}
  double Value() const { return fValue; }
  void SetValue(double aValue) { fValue = aValue; }
  // Truncated toward zero; NaN gives 0 and values beyond the range give the nearest limit.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;

 private:
  double fValue;
};

class TPersistValue_Boolean final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkBoolean;
  explicit TPersistValue_Boolean(TPersist* aParentPersist, bool aValue = false)
      : TPersistValue(aParentPersist, cKind), fValue(aValue) {}
  bool Value() const { return fValue; }
  void SetValue(bool aValue) { fValue = aValue; }

 private:
  bool fValue;
};

class TPersistValue_Null final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkNull;
  explicit TPersistValue_Null(TPersist* aParentPersist) : TPersistValue(aParentPersist, cKind) {}
};

class TPersistValue_Binary final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkBinary;
  explicit TPersistValue_Binary(TPersist* aParentPersist, std::vector<std::uint8_t> aValue = {})
      : TPersistValue(aParentPersist, cKind), fValue(std::move(aValue)) {}
  const std::vector<std::uint8_t>& Value() const { return fValue; }
  void SetValue(std::vector<std::uint8_t> aValue) { fValue = std::move(aValue); }

 private:
  std::vector<std::uint8_t> fValue;
};

using TPersistValuePair = std::pair<std::string, TPersistValue*>;

class TPersistValue_Array final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkArray;
  // Elements live in the engine's arena (on the heap without an engine).
  explicit TPersistValue_Array(TPersist* aParentPersist);

  // Appends; a null value is ignored. Returns the value.
  TPersistValue* Add_PersistValue(TPersistValuePtr aValue);
  TPersistValue_Object* Add_Object();
  TPersistValue_Array* Add_Array();
  TPersistValue* Add_String(std::string_view aValue);
  TPersistValue* Add_Number(double aValue);  // through the engine's float rule: NaN and infinity as null
  TPersistValue* Add_Boolean(bool aValue);
  TPersistValue* Add_Null();
  void AddMetaInfoFromAttributes(TInstance aInstance);
  TPersistValue* Add_Binary(std::vector<std::uint8_t> aBytes);
  TPersistValue* Add_Binary(std::istream& aStream);  // the whole stream, read from its start
  TPersistValue* Add_BinaryFromBase64(std::string_view aBase64String);
  // A typed value converted through the engine; null (nothing appended) when it converts to nothing.
  TPersistValue* AddValue(const void* aValue, const TTypeInfo& aType, const TFieldInfo* aField = nullptr);
  template <class V>
  TPersistValue* AddValue(const V& aValue) {
    return AddValue(&aValue, TypeInfoOf<V>(), nullptr);
  }

  std::size_t Count() const { return fList.size(); }
  TPersistValue* Get_Value(std::size_t aIndex) const {
    return aIndex < fList.size() ? fList[aIndex].get() : nullptr;
  }
  template <class Node>
  Node* Get(std::size_t aIndex) const {
    TPersistValue* value = Get_Value(aIndex);
    return value ? value->As<Node>() : nullptr;
  }
  TPersistValue_Object* Get_Object(std::size_t aIndex) const;
  TPersistValue_Array* Get_Array(std::size_t aIndex) const;
  std::vector<TPersistValue*> GetAll_Value() const;
  // The elements of one kind, in order.
  template <class Node>
  std::vector<Node*> GetAll() const {
    std::vector<Node*> result;
    for (const auto& value : fList)
      if (Node* node = value->As<Node>()) result.push_back(node);
    return result;
  }

  // Converts the element (a failed conversion leaves the default value) and returns true; a position
  // out of range raises EPersistError ("List index out of bounds"), unlike the other look-ups.
  bool GetValue(std::size_t aIndex, const TTypeInfo& aType, void* aValue) const;
  template <class V>
  bool GetValue(std::size_t aIndex, V& aValue) const {
    return GetValue(aIndex, TypeInfoOf<V>(), &aValue);
  }
  // The converted element, or the default when the position is out of range.
  template <class V>
  V GetValueOrDefault(std::size_t aIndex, V aDefault = V{}) const {
    if (aIndex >= fList.size()) return aDefault;
    V value{};
    GetValue(aIndex, value);
    return value;
  }

  void Delete(std::size_t aIndex);
  void Remove(const TPersistValue* aValue);
  void Clear() { fList.clear(); }
  auto begin() const { return fList.begin(); }
  auto end() const { return fList.end(); }

 private:
  friend struct TPersistValueDeleter;
  std::pmr::vector<TPersistValuePtr> fList;
};

class TPersistValue_Object final : public TPersistValue {
 public:
  static constexpr TPersistValueKind cKind = TPersistValueKind::pvkObject;
  // A member's name is held by its object (in the block with the member list, in the engine's arena or
  // on the heap without an engine): most names are too long for a string's own small buffer, and a block
  // per name would cost more than the rest of the member. The view is valid until the object next
  // changes.
  struct TMember {
    std::string_view Key;
    TPersistValuePtr Value;
  };

  // Members live in the engine's arena (on the heap without an engine).
  explicit TPersistValue_Object(TPersist* aParentPersist);
  ~TPersistValue_Object() override;

  // Removes a member of that name, then appends the value (a null value only removes). Returns the value.
  TPersistValue* Add_PersistValue(std::string aKey, TPersistValuePtr aValue);
  // The same with the name as a view, copied once into the member (the readers' way).
  TPersistValue* Add_PersistValue(std::string_view aKey, TPersistValuePtr aValue) {
    return Put(aKey, std::move(aValue));
  }
  TPersistValue* Add_PersistValue(const char* aKey, TPersistValuePtr aValue) {
    return Add_PersistValue(std::string_view(aKey), std::move(aValue));
  }
  TPersistValue_Object* Add_Object(std::string_view aKey);
  TPersistValue_Array* Add_Array(std::string_view aKey);
  TPersistValue* Add_String(std::string_view aKey, std::string_view aValue);
  TPersistValue* Add_Number(std::string_view aKey, double aValue);  // NaN and infinity through the float rule
  TPersistValue* Add_Boolean(std::string_view aKey, bool aValue);
  TPersistValue* Add_Null(std::string_view aKey);
  TPersistValue* Add_Binary(std::string_view aKey, std::vector<std::uint8_t> aBytes);
  TPersistValue* Add_Binary(std::string_view aKey,
                            std::istream& aStream);  // the whole stream, from its start
  TPersistValue* Add_BinaryFromBase64(std::string_view aKey, std::string_view aBase64String);
  TPersistValue* AddValue(std::string_view aKey, const void* aValue, const TTypeInfo& aType,
                          const TFieldInfo* aField = nullptr);
  template <class V>
  TPersistValue* AddValue(std::string_view aKey, const V& aValue) {
    return AddValue(aKey, &aValue, TypeInfoOf<V>(), nullptr);
  }
  TPersistValue* AddValue_Property(std::string_view aKey, TInstance aInstance,
                                   const TPropertyInfo& aProperty);

  TPersistValue* Get_Value(std::string_view aKey) const;
  // The same, searching from aHint on (wrapping around); aHint then points behind the member found.
  TPersistValue* Get_Value(std::string_view aKey, std::size_t& aHint) const {
    // A walk that reads the members in the order they were written finds each here.
    if (aHint < fCount && SameName(fMembers[aHint].Key, aKey)) return fMembers[aHint++].Value.get();
    return Get_ValueFrom(aKey, aHint);
  }
  template <class Node>
  Node* Get(std::string_view aKey) const {
    TPersistValue* value = Get_Value(aKey);
    return value ? value->As<Node>() : nullptr;
  }
  TPersistValue_Object* Get_Object(std::string_view aKey) const { return Get<TPersistValue_Object>(aKey); }
  TPersistValue_Array* Get_Array(std::string_view aKey) const { return Get<TPersistValue_Array>(aKey); }
  TPersistValue_String* Get_String(std::string_view aKey) const { return Get<TPersistValue_String>(aKey); }
  TPersistValue_Number* Get_Number(std::string_view aKey) const { return Get<TPersistValue_Number>(aKey); }
  TPersistValue_Boolean* Get_Boolean(std::string_view aKey) const { return Get<TPersistValue_Boolean>(aKey); }
  TPersistValue_Null* Get_Null(std::string_view aKey) const { return Get<TPersistValue_Null>(aKey); }
  TPersistValue_Binary* Get_Binary(std::string_view aKey) const { return Get<TPersistValue_Binary>(aKey); }

  // Members in key order, or sorted by the natural order of their names.
  std::vector<TPersistValuePair> GetAllPairs_Value(bool aSortByKey = false) const;
  std::vector<TPersistValue*> GetAll_Value(bool aSortByKey = false) const;
  template <class Node>
  std::vector<Node*> GetAll(bool aSortByKey = false) const {
    std::vector<Node*> result;
    for (const auto& pair : GetAllPairs_Value(aSortByKey))
      if (Node* node = pair.second->As<Node>()) result.push_back(node);
    return result;
  }

  template <class Node>
  std::vector<std::pair<std::string, Node*>> GetAllPairs(bool aSortByKey = false) const {
    std::vector<std::pair<std::string, Node*>> result;
    for (const auto& pair : GetAllPairs_Value(aSortByKey))
      if (Node* node = pair.second->As<Node>()) result.emplace_back(pair.first, node);
    return result;
  }
  // Every member converted to V (in key order, or sorted by name); members that do not convert are
  // left out.
  template <class V>
  std::vector<V> GetAllValues(bool aSortByKey = false) const {
    std::vector<V> result;
    for (const auto& pair : GetAllValuePairs<V>(aSortByKey)) result.push_back(pair.second);
    return result;
  }
  template <class V>
  std::vector<std::pair<std::string, V>> GetAllValuePairs(bool aSortByKey = false) const {
    std::vector<std::pair<std::string, V>> result;
    for (const auto& pair : GetAllPairs_Value(aSortByKey)) {
      V value{};
      if (Convert(pair.second, TypeInfoOf<V>(), &value)) result.emplace_back(pair.first, std::move(value));
    }
    return result;
  }

  // False and a default value when the member is absent; otherwise converts (a failed conversion
  // leaves the default value) and returns true.
  bool GetValue(std::string_view aKey, const TTypeInfo& aType, const TFieldInfo* aField, void* aValue) const;
  template <class V>
  bool GetValue(std::string_view aKey, V& aValue) const {
    return GetValue(aKey, TypeInfoOf<V>(), nullptr, &aValue);
  }
  template <class V>
  V GetValueOrDefault(std::string_view aKey, V aDefault = V{}) const {
    V value{};
    return GetValue(aKey, value) ? value : aDefault;
  }

  bool HasKey(std::string_view aKey) const { return IndexOf(aKey) >= 0; }
  void Remove(std::string_view aKey);
  void Clear();
  std::size_t Count() const { return fCount; }
  std::vector<std::string> Keys() const;
  std::span<const TMember> Members() const { return {fMembers, fCount}; }
  const TMember* begin() const { return fMembers; }
  const TMember* end() const { return fMembers + fCount; }

  // Validation bookkeeping.
  void ExcludeKeyFromValidation(const std::string& aKey);
  // Appends the member names in key order less the excluded ones and those of the attributes'
  // DoNotValidateKeys. Does nothing for a null list.
  void GetKeysForValidation(const TAttributes* aNamedObjectAttributes, std::vector<std::string>* aList) const;
  void UpdateKeysForValidation(std::vector<std::string>& aList) const;

  // The object walk over this node.
  void Persist_TypeName(const TClassInfo& aClass);
  // Copies the meta entries of the attributes of the instance's class into this node.
  void AddMetaInfoFromAttributes(TInstance aInstance);
  void Persist_InstanceValues(TInstance aInstance, TPersistInstanceOptions aOptions, bool aIncludeByDefault);
  // The class named by "@Type" when it is the fallback or one of its descendants; the fallback otherwise.
  const TClassInfo* Load_TypeAsRttiType(const TClassInfo* aFallbackValue);
  // The same: our type descriptions are the classes.
  const TClassInfo* Load_TypeAsClass(const TClassInfo* aFallbackValue) {
    return Load_TypeAsRttiType(aFallbackValue);
  }
  void Load_InstanceValues(TInstance aInstance, TPersistInstanceOptions aOptions, bool aIncludeByDefault);

 private:
  friend struct TPersistValueDeleter;
  std::ptrdiff_t IndexOf(std::string_view aKey, std::size_t aStart = 0) const;
  std::ptrdiff_t Find(std::string_view aKey, std::size_t aHash) const;
  TPersistValue* Get_ValueFrom(std::string_view aKey, std::size_t& aHint) const;
  // Most members are added under a new name to an object with room left: that case stays inline
  // (a name's bit clear means it is absent), everything else goes through Insert.
  [[gnu::always_inline]] TPersistValue* Put(std::string_view aKey, TPersistValuePtr&& aValue) {
    const std::uint64_t hash = QuickHash(aKey);
    if (fCapacity == 0 && aValue) StartBlock(aKey.size());  // the first member of every object
    if (!aValue || MayHold(hash) || fCount >= fCapacity || fCount >= cIndexedCount ||
        fTextCapacity - fTextUsed < aKey.size() || !aValue->SameHome(*this))
      return Insert(aKey, hash, std::move(aValue));
    char* name = fText + fTextUsed;
    CopyName(name, aKey);
    fTextUsed += aKey.size();
    TMember* member = new (fMembers + fCount) TMember{std::string_view(name, aKey.size()), std::move(aValue)};
    fTags[fCount] = TagOf(hash);
    NoteKey(hash);
    ++fCount;
    return member->Value.get();
  }
  TPersistValue* Insert(std::string_view aKey, std::uint64_t aHash, TPersistValuePtr&& aValue);
  TPersistValue* Append(std::string_view aKey, std::size_t aHash, TPersistValuePtr aValue);
  char* Grow(std::string_view aKey);
  char* FirstBlock(std::string_view aKey);
  [[gnu::noinline]] void StartBlock(std::size_t aKeySize);
  void Erase(std::size_t aPosition);
  void FreeBlock();
  bool Convert(const TPersistValue* aSource, const TTypeInfo& aType, void* aValue) const;
  // One block holds the members, one tag byte per member (the top byte of a quick hash of the name: a name
  // whose tag differs is not compared) and the names' bytes. Names of removed members stay in the block
  // until it is next rebuilt, which packs them; the block is rebuilt when either part is full.
  std::pmr::memory_resource* fResource;
  TMember* fMembers = nullptr;
  std::uint8_t* fTags = nullptr;
  char* fText = nullptr;
  std::size_t fCount = 0;
  std::size_t fCapacity = 0;  // members, a multiple of eight (the tags are read eight at a time)
  std::size_t fTextUsed = 0;
  std::size_t fTextCapacity = 0;
  // One bit per name added since the object was last cleared, chosen by the same hash as the tag: a
  // name whose bit is clear is absent without a search (a removed name leaves its bit set). Four words,
  // so that the names of a class's two dozen members rarely share a bit with an earlier one.
  std::uint64_t fKeyBits[4] = {};
  bool MayHold(std::uint64_t aQuickHash) const {
    return (fKeyBits[WordOf(aQuickHash)] & BitOf(aQuickHash)) != 0;
  }
  void NoteKey(std::uint64_t aQuickHash) { fKeyBits[WordOf(aQuickHash)] |= BitOf(aQuickHash); }
  // Positions by name, kept once an object has more than a few dozen members, so that a large
  // object (or a hostile text with many names) is not searched tag by tag: an open-addressing table
  // of position + 1 (0 for a free slot) by the name's hash, at most half full.
  std::pmr::vector<std::uint32_t> fSlots;
  static std::size_t KeyHash(std::string_view aKey);
  // Objects larger than this keep positions by name; smaller ones are searched tag by tag.
  static constexpr std::size_t cIndexedCount = 32;
  template <class Word>
  static Word LoadWord(const char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  template <class Word>
  static void StoreWord(char* p, Word aWord) {
    std::memcpy(p, &aWord, sizeof aWord);
  }
  // A quick hash of a name for its tag and its bit: the first and the last eight bytes (all of a name of
  // up to sixteen) and the length. Names that differ only in between share them and are told apart by
  // comparing the names.
  static std::uint64_t QuickHash(std::string_view aKey) {
    const char* p = aKey.data();
    const std::size_t n = aKey.size();
    std::uint64_t first = 0, last = 0;
    if (n >= 8) {
      first = LoadWord<std::uint64_t>(p);
      last = LoadWord<std::uint64_t>(p + n - 8);
    } else if (n >= 4) {
      first = LoadWord<std::uint32_t>(p);
      last = LoadWord<std::uint32_t>(p + n - 4);
    } else if (n > 0) {
      first = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
              static_cast<unsigned char>(p[n - 1]) << 16;
    }
    // The top bits of each product depend on every bit below them.
    const std::uint64_t hash = (first ^ (n * 0x9E3779B97F4A7C15ULL)) * 0xFF51AFD7ED558CCDULL;
    return (hash ^ last) * 0xC4CEB9FE1A85EC53ULL;
  }
  // Equal names, compared in place (a library call costs more for the short names members have): up
  // to sixteen bytes as the first and the last word of their size, which may overlap.
  [[gnu::always_inline]] static bool SameName(std::string_view aName, std::string_view aKey) {
    const std::size_t n = aKey.size();
    if (aName.size() != n) return false;
    const char* a = aName.data();
    const char* b = aKey.data();
    if (n > 16) return std::memcmp(a, b, n) == 0;
    if (n >= 8)
      return LoadWord<std::uint64_t>(a) == LoadWord<std::uint64_t>(b) &&
             LoadWord<std::uint64_t>(a + n - 8) == LoadWord<std::uint64_t>(b + n - 8);
    if (n >= 4)
      return LoadWord<std::uint32_t>(a) == LoadWord<std::uint32_t>(b) &&
             LoadWord<std::uint32_t>(a + n - 4) == LoadWord<std::uint32_t>(b + n - 4);
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  static std::uint8_t TagOf(std::uint64_t aQuickHash) { return static_cast<std::uint8_t>(aQuickHash >> 56); }
  static std::uint64_t BitOf(std::uint64_t aQuickHash) {
    return std::uint64_t{1} << ((aQuickHash >> 48) & 63);
  }
  static std::size_t WordOf(std::uint64_t aQuickHash) {
    return static_cast<std::size_t>(aQuickHash >> 54) & 3;
  }
  // Copies a name of up to 32 bytes as words (first and last, overlapping) instead of a library call;
  // every word is read before any is written.
  static void CopyName(char* aTarget, std::string_view aKey) {
    const char* p = aKey.data();
    const std::size_t n = aKey.size();
    if (n >= 8) {
      if (n > 32) {
        std::memcpy(aTarget, p, n);
      } else if (n > 16) {
        const auto a = LoadWord<std::uint64_t>(p), b = LoadWord<std::uint64_t>(p + 8);
        const auto c = LoadWord<std::uint64_t>(p + n - 16), d = LoadWord<std::uint64_t>(p + n - 8);
        StoreWord(aTarget, a);
        StoreWord(aTarget + 8, b);
        StoreWord(aTarget + n - 16, c);
        StoreWord(aTarget + n - 8, d);
      } else {
        const auto a = LoadWord<std::uint64_t>(p), b = LoadWord<std::uint64_t>(p + n - 8);
        StoreWord(aTarget, a);
        StoreWord(aTarget + n - 8, b);
      }
    } else if (n >= 4) {
      const auto a = LoadWord<std::uint32_t>(p), b = LoadWord<std::uint32_t>(p + n - 4);
      StoreWord(aTarget, a);
      StoreWord(aTarget + n - 4, b);
    } else if (n >= 2) {
      const auto a = LoadWord<std::uint16_t>(p), b = LoadWord<std::uint16_t>(p + n - 2);
      StoreWord(aTarget, a);
      StoreWord(aTarget + n - 2, b);
    } else if (n == 1) {
      *aTarget = *p;
    }
  }
  void PlaceSlot(std::size_t aPosition, std::size_t aHash);
  void RebuildIndex();
  std::unique_ptr<std::vector<std::string>> fKeysNoValidation;
};

// Natural ("logical") order of member names: letters without regard to case, digit runs by value.
int CompareLogical(std::string_view a, std::string_view b);

}  // namespace persistence::xPers
