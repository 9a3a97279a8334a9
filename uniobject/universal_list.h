// The ordered, owning list of universal objects. A list without parent object is the top of a tree;
// every object may own a child list. Subtree walks and searches are depth-first pre-order; their
// aOnlyOneLevel keeps them on this list. Saving and loading in the stream format are in
// universal_list_stream.cpp.
//
// Ownership: the list owns its objects (unique_ptr); Extract… hands one back to the caller. Lists that
// only point at objects owned elsewhere are TUniversalObjectView, never a TUniversalList.
// Failures: bad positions go through CheckListPosition (shown or EUniListIndexError); stream and file
// failures are shown or raised (EUniList…Error) as the switches of uni_dialogs.h say.
// Not thread-safe: one thread per tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "uniobject/uni_enum.h"
#include "uniobject/uni_stream.h"
#include "uniobject/universal_object.h"

namespace uniobject {

// Objects borrowed from a tree: the view never frees them and is valid only while they live.
using TUniversalObjectView = std::vector<TUniversalObject*>;

enum class TUniListStatus : std::uint8_t {
  lsReady,
  lsSaving,
  lsLoading,
  lsUpdating,
  lsDestroying,
  lsCreating
};

// Order of the search-next walk: plain pre-order, or the objects marked deleted after all others.
enum class TOrderKind : std::uint8_t { orNormal, orDeletedLast };

// The counters of CountOfAllObjectStatus.
struct TUniObjectStatusCounts {
  std::int32_t FObjects = 0;
  std::int32_t FStatusNew = 0;
  std::int32_t FStatusChanged = 0;
  std::int32_t FStatusDeleted = 0;
  std::int32_t FOnlyStatusNew = 0;
  std::int32_t FOnlyChanged = 0;
  std::int32_t FOnlyStatusDeleted = 0;
  std::int32_t FOnlyDeletedChild = 0;
  friend bool operator==(const TUniObjectStatusCounts&, const TUniObjectStatusCounts&) = default;
};

// Told the text "Bearbeite: <name>" for every object an import takes (the caller's status line and
// progress bar).
using TUniProgressProc = std::function<void(const std::string& aStatusText)>;

// True when aItem1 belongs after aItem2.
using TUOCustomSortProc = std::function<bool(const TUniversalObject& aItem1, const TUniversalObject& aItem2)>;
// The same with the caller's parameter handed through.
using TUOCustomSortProcEx =
    std::function<bool(const TUniversalObject& aItem1, const TUniversalObject& aItem2, int aParam)>;

// Results of the byte-array loader.
enum TUniLoadCode : int {
  lcOk = 0,
  lcLaterVersion = -2,
  lcOlderVersion = -3,
  lcNoBodyStart = -4,
  lcBodyFailed = -5,
  lcNoSignature = -6,
  lcWrongPassword = -7
};

class TUniversalList {
 public:
  explicit TUniversalList(TUniversalObject* aParentObject = nullptr);
  // Virtual: a save list is a universal list with records of its own.
  virtual ~TUniversalList();
  TUniversalList(const TUniversalList&) = delete;
  TUniversalList& operator=(const TUniversalList&) = delete;

  // Frees every object; the list's time stamp, counters and flags return to their new values.
  void Clear();

  int Count() const { return static_cast<int>(FItems.size()); }
  // nullptr (and the position message) for a bad position.
  TUniversalObject* Get(int aPosition) const;
  TUniversalObject* operator[](int aPosition) const { return Get(aPosition); }

  // Appends aItem (nullptr gives nullptr); with aChangeParentList its ParentList becomes this list.
  TUniversalObject* Add(std::unique_ptr<TUniversalObject> aItem, bool aChangeParentList);
  // Appends a new object with these values and the parent IDs of this list's parent object.
  TUniversalObject* NewItem(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                            const std::string& aName);
  // The same with the next free identity of aListForStartAutoIDSearch's subtree (top list when null).
  TUniversalObject* NewItem(TUniversalList* aListForStartAutoIDSearch, std::int32_t aTypID,
                            const std::string& aName);
  // Appends a copy of aItemToCopy (identity kept, ParentList this list).
  TUniversalObject* CopyItem(const TUniversalObject* aItemToCopy, bool aCopyProperties, bool aCopyChildLists,
                             int aMaxChildLevel);
  // Puts aItem at aPosition (0 .. Count); on success takes it from aItem and gives True. The item's
  // ParentList is not set.
  bool Insert(int aPosition, std::unique_ptr<TUniversalObject>& aItem);
  // Frees the object at aPosition; False for a bad position.
  bool Delete(int aPosition);
  // Takes the object at aPosition out and hands it over; nullptr for a bad position.
  std::unique_ptr<TUniversalObject> Extract(int aPosition);
  // Finds the object with these values in the subtree and frees it in the list that holds it; its
  // former position, or -1 when nothing was removed.
  int Remove(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID);
  // Position of aItem in this list, freed there; -1 when it is not here.
  int Remove_Objekt(const TUniversalObject* aItem);
  std::unique_ptr<TUniversalObject> Extract_Objekt(const TUniversalObject* aItem);
  bool Exchange(int aPosition1, int aPosition2);
  // Swaps the slots of two objects of this list; False when either is not here.
  bool Exchange(const TUniversalObject* aObject1, const TUniversalObject* aObject2);
  bool Move(int aCurIndex, int aNewIndex);
  // Moves aObjectToMove (not freed) to the end of aDestination. False when either is null, the object
  // is in no list or already in aDestination, or aDestination lies inside the object's own subtree.
  bool MoveObjectIntoOtherChildList(TUniversalObject* aObjectToMove, TUniversalList* aDestination);
  bool ReserveCapacity(int aNewItemCountToReserve);
  std::size_t Capacity() const { return FItems.capacity(); }
  // Gives back the room reserved beyond Count in the whole subtree; with aWithProps also in every
  // long, short and reference list of its objects.
  void ResetAllCapacity(bool aWithProps);

  int IndexOfObject(const TUniversalObject* aObject) const;
  int IndexOfID(std::int32_t aID, std::uint8_t aID2) const;
  // Names compared after upper-casing ASCII letters.
  int IndexOfName(const std::string& aName) const;
  std::int32_t GetParentID() const;
  std::uint8_t GetParentID2() const;
  TUniversalObject* ParentObject() const { return FParentObject; }
  const TUniversalList& TopList() const;
  TUniversalList& TopList();
  TUniversalObject* TopItem() const;
  TUniversalObject* LastItem() const;
  int Level() const;
  int MaxLevel() const;
  int CountOfAllObjects() const;

  TUniversalObject* SearchObject(std::int32_t aID, std::uint8_t aID2, std::int32_t aTypID,
                                 bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByID(std::int32_t aID, std::uint8_t aID2, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByTypID(std::int32_t aTypID, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByName(const std::string& aName, bool aOnlyOneLevel,
                                       bool aCompareLowerCase) const;
  // The first object whose references match aRef (RefListMatches); nullptr for a missing or empty aRef.
  TUniversalObject* SearchObjectByRef(const TPropertyList_Short* aRef, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByParent(std::int32_t aParentID, std::uint8_t aParentID2, std::int32_t aTypID,
                                         bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByParentID(std::int32_t aParentID, std::uint8_t aParentID2,
                                           bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectBySecurityValue(std::int32_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectBySortOrder(std::int32_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByZuordnungNr(std::int32_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByImageIndex(std::uint16_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectBySelectedIndex(std::uint16_t aValue, bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByData(const void* aValue, bool aOnlyOneLevel) const;
  // The first object whose SearchConstruction finds a link.
  TUniversalObject* SearchObjectByConstruction(std::int32_t aConstructionID, std::int32_t aZeichnungsID,
                                               bool aOnlyOneLevel) const;
  TUniversalObject* SearchObjectByNameAndParentID(const std::string& aName, std::int32_t aParentID,
                                                  bool aOnlyOneLevel, bool aCompareLowerCase) const;
  TUniversalObject* SearchObjectByNameAndSelectedIndex(const std::string& aName, std::uint16_t aSelectedIndex,
                                                       bool aOnlyOneLevel, bool aCompareLowerCase) const;
  // The first long property of that name in the walk.
  TPropertyObject* SearchPropertyByName(const std::string& aPropertyName, bool aOnlyOneLevel) const;
  // Property aPropID of the first object of type aTypID that has one.
  TPropertyObject* SearchPropertyByID(std::int32_t aTypID, std::int32_t aPropID, bool aOnlyOneLevel) const;
  // Short value aPropID of the first object that has one; on this level only objects of aTypID count
  // when aUseTypID, below it always only those.
  TPropertyObject_Short* SearchShortPropertyByID(std::int32_t aTypID, std::int32_t aPropID,
                                                 bool aOnlyOneLevel, bool aUseTypID) const;
  // The name of the first object of the walk with that TypID; '' when none.
  std::string NameOfTypID(std::int32_t aTypID, bool aOnlyOneLevel) const;
  // The TypID of the first object of the walk with exactly that name (case counts); -1 when none.
  std::int32_t TypIDOfName(const std::string& aName, bool aOnlyOneLevel) const;
  // The first object of the walk that aMatch accepts.
  TUniversalObject* SearchObjectIf(const std::function<bool(const TUniversalObject&)>& aMatch,
                                   bool aOnlyOneLevel) const;

  // New local identities count down from -2 within the highest ID2 in use; when the IDs of that
  // generation are used up the next ID2 starts at -1. Raises EUniListError when ID2 255 is used up,
  // rather than wrap into identities that exist.
  void FindNextFreeID(std::int32_t& aID, std::uint8_t& aID2) const;
  std::int32_t FindNextFreeID_OnlyID1() const;
  std::int32_t FindNextFreeTypID() const;
  std::string FindName_AlsEindeutig(const std::string& aCurName, bool aOnlyOneLevel, bool aCompareLowerCase,
                                    bool aMustNumberExtensionToFirstName) const;
  // Unique among the objects with that parent ID / selected index (names compared case-insensitively).
  std::string FindName_AlsEindeutig_WithParentID(const std::string& aCurName, std::int32_t aCurParentID,
                                                 bool aOnlyOneLevel) const;
  std::string FindName_AlsEindeutig_WithSelectedIndex(const std::string& aCurName,
                                                      std::uint16_t aCurSelectedIndex,
                                                      bool aOnlyOneLevel) const;
  // Empties aTypIDList and fills it with every TypID of the walk, each once, in walk order.
  void GetAllTypID(std::vector<std::int32_t>* aTypIDList, bool aOnlyOneLevel) const;
  // The latest LastUpdate of the objects (and of their long and short properties unless
  // aTestOnlyObjects); 0.0 for an empty list.
  double MaxItemDate(bool aTestOnlyObjects, bool aOnlyOneLevel) const;
  // The latest LastUpdate among the subtree's objects with that ParentID; 0.0 when none.
  double MaxItemDateByParent(std::int32_t aParentID) const;

  // Unless aOnlyAppendNewItems, empties the list first; then appends copies of aSource's objects,
  // with child lists unless aOnlyOneLevel or aMaxChildLevel = 1 (0 = all levels).
  void Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties, int aMaxChildLevel,
              bool aOnlyAppendNewItems);
  // Imports foreign objects as new ones: copies with fresh identities (aAutoID, from aMainTopList or
  // this list's top list), unique names (aNameNichtMehrfach), the parent IDs of this list, the server
  // state of a new object and bit 0 of the object status of this list's parent; with
  // aWithProperties_ the properties as new ones (IDs counted down from -1 with aPropertyAutoID, else
  // 0, unless aPropertyID_Unveraendert), with aWithChildLists_ the children the same way.
  void AddAsNewItems(const TUniversalList* aItemList, bool aWithProperties_, bool aWithChildLists_,
                     bool aAutoID, bool aPropertyAutoID, bool aNameNichtMehrfach,
                     bool aPropertyID_Unveraendert, const TUniProgressProc& aProgress = {},
                     TUniversalList* aMainTopList = nullptr);
  // Empties aDestinationList and builds in it the path from the top of aItem's tree down to aItem:
  // a copy (without children) of each ancestor holding the next one, a copy of aItem innermost.
  static bool CopyRetureItems(const TUniversalObject* aItem, bool aCopyProperties,
                              TUniversalList& aDestinationList);
  // The parent object of aStartObject, its parent and so on to the top (top-most first with
  // aStartAtTopList); the objects stay where they are.
  static TUniversalObjectView GetParentOfParent_ObjectList(const TUniversalObject* aStartObject,
                                                           bool aStartAtTopList);

  // In-place replacement over the walk; True when something was replaced. aSetStatus_Changed marks
  // every changed object (or value).
  bool FindAndReplace_TypID(std::int32_t aOldTypID, std::int32_t aNewTypID, bool aSetStatus_Changed);
  bool FindAndReplace_ObjectID(std::int32_t aOldID, std::int32_t aNewID, std::uint8_t aOldID2,
                               std::uint8_t aNewID2, bool aSetStatus_Changed);
  bool FindAndReplace_ZuordnungNr(std::int32_t aOldZuordnungNr, std::int32_t aNewZuordnungNr,
                                  bool aSetStatus_Changed);
  bool FindAndReplace_ShortPropID(std::int32_t aTypID, std::int32_t aOldPropID, std::int32_t aNewPropID,
                                  bool aSetStatus_Changed, bool aUseTypID);
  // Every object with the old parent pair (only the first with aStopAfterFirstObject).
  bool FindAndReplace_ParentID(std::int32_t aOldParentID, std::uint8_t aOldParentID2,
                               std::int32_t aNewParentID, std::uint8_t aNewParentID2, bool aSetStatus_Changed,
                               bool aStopAfterFirstObject);
  // On this level only: every object of type aTypID with the old sort order.
  bool FindAndReplace_SortOrder(std::int32_t aTypID, std::int32_t aOldSortOrder, std::int32_t aNewSortOrder,
                                bool aSetStatus_Changed);
  // The property-list replacements (property_remapping.h) over every object of the subtree: long
  // properties, and for graphic links, chosen rows and documents also the short values.
  bool FindAndReplace_UnitDefID(std::int32_t aOldUnitDefID, std::int32_t aNewUnitDefID,
                                bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ChooseID(std::int32_t aOldChooseObjectID, std::int32_t aNewChooseObjectID,
                               bool aSetStatus_Changed);
  bool FindAndReplace_GraphicLink_ID(std::uint8_t aGraphicTyp, std::int32_t aOldID, std::int32_t aNewID,
                                     bool aSetStatus_Changed, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_ChooseRowIDValues(std::int32_t aChooseID, std::int32_t aTableID, std::int32_t aOldRowID,
                                        std::int32_t aNewRowID, bool aSetStatus_Changed,
                                        const TUniversalList* aTypList, bool aEditOnlyNotServerSavedProps);
  bool FindAndReplace_DocumentID(std::uint8_t aLinkTyp, std::int32_t aOldDocumentID,
                                 std::int32_t aNewDocumentID, std::int32_t aOldDocumentID2,
                                 std::int32_t aNewDocumentID2, bool aSetStatus_Changed,
                                 bool aEditOnlyNotServerSavedProps_);

  // Converts the picture properties of every object of the whole tree (from the top list) into
  // stream properties, or back; True when one was converted.
  bool ConvertPropertyKind_ImagesToStreams();
  bool ConvertPropertyKind_StreamsToImages();

  // Calls aUniEnumProc for the list, every object, its references and (aWithProps) its properties,
  // and (aWithChilds) its child list, each with a start and an end event.
  void EnumItems(const TUniEnumProc& aUniEnumProc, bool aWithChilds, bool aWithProps,
                 std::string& aUniTxt) const;

  // Shell sorts over the slots, child lists first unless aOnlyOneLevel; not stable.
  void CustomSort(const TUOCustomSortProc& aSortProc, bool aOnlyOneLevel);
  // The same with aParam handed to every call of aSortProc.
  void CustomSortEx(const TUOCustomSortProcEx& aSortProc, bool aOnlyOneLevel, int aParam);
  // Names compared by code point (byte order of UTF-8), case-sensitive.
  void AlphaSort(bool aA_to_Z, bool aOnlyOneLevel);
  void SortOrderSort(bool aOnlyOneLevel, bool aSortAscending);
  // By the objects' references (CompareRefLists).
  void RefSort(bool aOnlyOneLevel);

  double LastUpdate() const { return FLastUpdate; }
  void SetLastUpdate(double aValue) { FLastUpdate = aValue; }
  std::int16_t UpdateNr() const { return FUpdateNr; }
  void SetUpdateNr(std::int16_t aValue) { FUpdateNr = aValue; }
  std::int32_t ZuordnungNr() const { return FZuordnungNr; }
  void SetZuordnungNr(std::int32_t aValue) { FZuordnungNr = aValue; }
  // Stream properties of this list's objects hand their stream over when copied (the source is left
  // without one) instead of copying it; false for a new list.
  bool ExtendedStreamAssignMode() const { return FExtendedStreamAssignMode; }
  void SetExtendedStreamAssignMode(bool aValue) { FExtendedStreamAssignMode = aValue; }
  bool SuperProtection() const { return FSuperProtection; }
  void SetSuperProtection(bool aValue) { FSuperProtection = aValue; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& aValue) { FFileName = aValue; }
  TUniListStatus ListStatus() const { return FListStatus; }
  // Estimate of the stream size in bytes.
  std::size_t SaveSize() const;

  // --- Saving and loading. aUsePacker packs the stream (UniListPackerMode()) and a non-empty
  // aPassword enciphers it (uni_stream_layers.h: weak by design, for old streams only). The program
  // itself never asks for either.
  // Versions: 0 writes 17; 15 to 17 are written as asked; anything else is refused.
  // Replaces aStream's content by the stream of the whole tree.
  bool SaveTo_ExternMemoryStream(TUniStreamBytes& aStream, bool aUsePacker, const std::string& aPassword,
                                 int aSaveToVersion);
  // Through the program's atomic save; refuses an empty name and a read-only file.
  bool SaveTo_File(const std::filesystem::path& aFileName, bool aUsePacker, const std::string& aPassword,
                   bool aSaveFileName, int aSaveToVersion);
  // A child list saves its whole tree: the top list to its FileName (version 17); false without a
  // file name or on any failure.
  bool SaveTo_DefaultFile(bool aUsePacker, const std::string& aPassword);
  // Called with the list just before SaveTo_File writes the file.
  std::function<void(TUniversalList&)> BeforeDirectSaveToFile;
  // The file's bytes unchanged; aErrorCode -1 for a missing file, -2 when reading failed, 0 on success.
  std::optional<TUniStreamBytes> CopyUniListFile_ToBytes(const std::filesystem::path& aFileName,
                                                         int& aErrorCode);
  // Empties the list and reads the tree. True only when the whole stream was read; a damaged or
  // truncated stream leaves the list empty and gives False.
  bool LoadFrom_ExternMemoryStream(std::span<const std::uint8_t> aStream, const std::string& aPassword);
  bool LoadFrom_File(const std::filesystem::path& aFileName, const std::string& aPassword,
                     std::int16_t* aStreamVersion, bool aSaveFileName);
  // The byte-array loader: lcOk or the code of the failed step.
  int LoadFrom_Bytes(std::span<const std::uint8_t> aStream, const std::string& aPassword);

  // --- Change tracking and merging (universal_list_changes.cpp).
  // A snapshot walk of the subtree in pre-order; objects freed during the walk are never returned.
  void InitializeSearchNext(TSearchTyp aSearchTyp, TOrderKind aSearchOrderKind);
  // The next object of the walk that passes the filter; nullptr at the end, which ends the walk.
  TUniversalObject* GetNextObject();
  // Skips the descendants (by ParentID) of the object the walk returned last.
  void SkipChildObjects();
  void DeInitializeSearchNext();
  bool HasListChanges(TSearchTyp aSearchTyp, bool aTestChildLists) const;
  bool HasListServerInfo(const TServerInfos& aServerInfos, bool aTestChildLists) const;
  int CalcListWithChanges(TSearchTyp aSearchTyp) const;
  // New means a negative TypID (aIsTypList) or ID; the Only… counters leave out the objects below a
  // deleted one, which count as OnlyDeletedChild.
  TUniObjectStatusCounts CountOfAllObjectStatus(bool aIsTypList) const;
  // Copies (without children, with only the changed properties) of the changed objects, flat in
  // pre-order, at most aMaxSearchItemCount (0 or less: all); True when aDestination is not empty.
  bool GetList_With_Changes(TUniversalList& aDestination, TSearchTyp aSearchTyp, int aMaxSearchItemCount);
  // The object of this level with aItem's TypID (aIsTypObject) or ID and ID2 takes aItem; without one
  // a copy is appended. The target, nullptr for a null aItem.
  TUniversalObject* AddOrUpdate(const TUniversalObject* aItem, bool aWithProperties, bool aIsTypObject,
                                bool aDoResetStatus);
  // The same by the newer rule (Assign_OnlyNewerData); a new copy leaves out the properties whose
  // server info is siError.
  TUniversalObject* AddOrUpdate_WithTime(const TUniversalObject* aItem, bool aWithProperties,
                                         bool aUseLastUpdateTimeProperties, bool aIsTypObject,
                                         bool& aNewObjectCreated, bool& aListObjectChanged,
                                         bool aAssignImageIndex, bool& aImageIndexChanged,
                                         bool& aOnlySecurityChanged,
                                         TUniversalObject* aSearchedObjectToUpdate, bool aTestOnlyLastUpdate);
  // Merges every object of aOtherList's tree (parents first); objects without a unique key are
  // skipped with a value message.
  void Update_WithOtherList(TUniversalList* aOtherList, bool aIsTypList, bool aAcceptIDValue_0,
                            bool aAcceptTypIDValue_0, bool aSearchParentObject);
  // Image numbers from the object of the same TypID anywhere in aTypList (0 when none).
  void UpdateImageIndex_WithTypList(const TUniversalList* aTypList, bool aOnlyOneLevel);

  // --- Pattern searches (universal_list_search.cpp). Hits are appended to aResultList as copies
  // without properties and children, SelectedIndex = aObjectArtAsSelectedIndex; True on a hit.
  bool SearchNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                    std::uint16_t aObjectArtAsSelectedIndex, std::int32_t aObjectZuordnungTyp) const;
  bool SearchRefEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                   std::uint16_t aObjectArtAsSelectedIndex, std::int32_t aObjectZuordnungTyp) const;
  // Objects whose long properties (table columns with aSearchInTableCols) match by name; one hit per
  // matching property, the copy holding a copy of that property.
  bool SearchPropNameEx(const TUniversalObject& aSearchObject, TUniversalList& aResultList, int& aResultCount,
                        std::uint16_t aObjectArtAsSelectedIndex, bool aSearchInTableCols) const;

  // The list body (marker 1 … marker 2). Reading starts after marker 1.
  void WriteBody(TUniStreamWriter& aStream, int aVersion) const;
  void ReadBody(TUniStreamReader& aStream, int aVersion);

 private:
  friend class TUniversalObject;
  class TStatusGuard;
  // The search-next walk: a snapshot of observing pointers, registered while it runs so that a freed
  // object is taken out of it.
  struct TSearchNextWalk {
    std::vector<TUniversalObject*> FItems;
    int FLastIndex = -1;
    TSearchTyp FSearchTyp = TSearchTyp::stAll;
    int FSearchNextKind = 0;  // 0 plain, 1 and 2 the two passes of the deleted-last order
    bool FActive = false;
  };

  TUniversalObject* AddItem(std::unique_ptr<TUniversalObject> aItem);
  void RenumberFrom(int aPosition);
  bool VisitSubtree(const std::function<bool(TUniversalObject&)>& aVisit, bool aOnlyOneLevel) const;
  void ShellSort(const TUOCustomSortProc& aSortProc);
  bool CheckNotBusy(bool aForLoad);
  int LoadStream(std::span<const std::uint8_t> aStream, const std::string& aPassword,
                 std::int16_t* aVersion = nullptr);

  std::vector<std::unique_ptr<TUniversalObject>> FItems;
  TUniversalObject* FParentObject;
  double FLastUpdate = cUniDefaultLastUpdate;
  std::int16_t FUpdateNr = 0;
  std::int32_t FZuordnungNr = 0;
  std::string FFileName;
  bool FSuperProtection = false;
  bool FExtendedStreamAssignMode = false;
  TUniListStatus FListStatus = TUniListStatus::lsReady;
  TSearchNextWalk FSearchNext;
};

// Removes aObject from every running search-next walk; called when an object is freed.
void ForgetInSearchWalks(const TUniversalObject* aObject) noexcept;

}  // namespace uniobject
