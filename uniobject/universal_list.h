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

// True when aItem1 belongs after aItem2.
using TUOCustomSortProc = std::function<bool(const TUniversalObject& aItem1, const TUniversalObject& aItem2)>;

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
  ~TUniversalList();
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
  bool Move(int aCurIndex, int aNewIndex);
  // Moves aObjectToMove (not freed) to the end of aDestination. False when either is null, the object
  // is in no list or already in aDestination, or aDestination lies inside the object's own subtree.
  bool MoveObjectIntoOtherChildList(TUniversalObject* aObjectToMove, TUniversalList* aDestination);
  bool ReserveCapacity(int aNewItemCountToReserve);
  std::size_t Capacity() const { return FItems.capacity(); }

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

  // Unless aOnlyAppendNewItems, empties the list first; then appends copies of aSource's objects,
  // with child lists unless aOnlyOneLevel or aMaxChildLevel = 1 (0 = all levels).
  void Assign(const TUniversalList* aSource, bool aOnlyOneLevel, bool aCopyProperties, int aMaxChildLevel,
              bool aOnlyAppendNewItems);
  // The parent object of aStartObject, its parent and so on to the top (top-most first with
  // aStartAtTopList); the objects stay where they are.
  static TUniversalObjectView GetParentOfParent_ObjectList(const TUniversalObject* aStartObject,
                                                           bool aStartAtTopList);

  // Shell sorts over the slots, child lists first unless aOnlyOneLevel; not stable.
  void CustomSort(const TUOCustomSortProc& aSortProc, bool aOnlyOneLevel);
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
  bool SuperProtection() const { return FSuperProtection; }
  void SetSuperProtection(bool aValue) { FSuperProtection = aValue; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& aValue) { FFileName = aValue; }
  TUniListStatus ListStatus() const { return FListStatus; }
  // Estimate of the stream size in bytes.
  std::size_t SaveSize() const;

  // --- Saving and loading. aPassword must be empty and aUsePacker false: the password layers of the
  // format protect nothing and the packers are not carried, so both are refused with a clear message.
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

  // The list body (marker 1 … marker 2). Reading starts after marker 1.
  void WriteBody(TUniStreamWriter& aStream, int aVersion) const;
  void ReadBody(TUniStreamReader& aStream, int aVersion);

 private:
  friend class TUniversalObject;
  class TStatusGuard;

  TUniversalObject* AddItem(std::unique_ptr<TUniversalObject> aItem);
  void RenumberFrom(int aPosition);
  bool VisitSubtree(const std::function<bool(TUniversalObject&)>& aVisit, bool aOnlyOneLevel) const;
  void ShellSort(const TUOCustomSortProc& aSortProc);
  bool CheckNotBusy(bool aForLoad);
  int LoadStream(std::span<const std::uint8_t> aStream, const std::string& aPassword);

  std::vector<std::unique_ptr<TUniversalObject>> FItems;
  TUniversalObject* FParentObject;
  double FLastUpdate = cUniDefaultLastUpdate;
  std::int16_t FUpdateNr = 0;
  std::int32_t FZuordnungNr = 0;
  std::string FFileName;
  bool FSuperProtection = false;
  TUniListStatus FListStatus = TUniListStatus::lsReady;
};

}  // namespace uniobject
