// The stream form of a tree: header, list bodies and object records, and the save and load entries.
#include <fstream>
#include <iterator>

#include "foundation/atomic_save.h"
#include "uniobject/property_list.h"
#include "uniobject/uni_dialogs.h"
#include "uniobject/uni_packers.h"
#include "uniobject/uni_stream_layers.h"
#include "uniobject/uniobject_error.h"
#include "uniobject/universal_list.h"

namespace uniobject {

namespace {

enum : std::uint8_t {
  cMarkListStart = 1,
  cMarkListEnd = 2,
  cMarkObjectStart = 3,
  cMarkObjectEnd = 4,
  cMarkPropsStart = 5,
  cMarkShortPropsStart = 9,
  cMarkTerminList = 12,
  cMarkToDoList = 15,
  cMarkRefList = 18,
  cMarkEntryList = 20
};

constexpr std::uint32_t cSignature = 0x4EF4AD45;
constexpr std::size_t cHeaderSize = 12;

// Smallest object record of a version: marker, empty name, the fixed fields and the end marker.
std::size_t MinObjectRecordBytes(int aVersion) {
  // marker, name length, ID, ID2, TypID, image numbers, LastUpdate, UpdateNr, SecurityValue,
  // ZuordnungNr, status word, ParentID, ParentID2, ServerInfo, end marker
  std::size_t size = 1 + 4 + 4 + 1 + 4 + 2 + 2 + 8 + 2 + 4 + 4 + 4 + 4 + 1 + 1 + 1;
  if (aVersion >= 3) size += 4;
  if (aVersion >= 9) size += 4;
  if (aVersion < 15) size -= 3;  // one status byte instead of four
  return size;
}

void SkipLegacyEntryList(TUniStreamReader& aStream, int aVersion) {
  const std::int32_t count = aStream.ReadInt32();
  const std::size_t entryBytes = aVersion >= 8 ? 13 : 9;
  aStream.CheckCount(count, entryBytes, "Die Anzahl der alten Einträge");
  aStream.Skip(static_cast<std::size_t>(count) * entryBytes);
}

}  // namespace

// --- records ---

void TUniversalObject::WriteToStream(TUniStreamWriter& aStream, int aVersion) const {
  aStream.WriteUInt8(cMarkObjectStart);
  aStream.WriteString(FName, aVersion);
  aStream.WriteInt32(FID);
  aStream.WriteUInt8(FID2);
  aStream.WriteInt32(FTypID);
  aStream.WriteInt32(FSortOrder);
  aStream.WriteInt32(FObjectStatus);
  aStream.WriteUInt16(FImageIndex);
  aStream.WriteUInt16(FSelectedIndex);
  aStream.WriteDouble(FLastUpdate);
  aStream.WriteInt16(FUpdateNr);
  aStream.WriteInt32(FSecurityValue);
  aStream.WriteInt32(FZuordnungNr);
  aStream.WriteInt32(FStatusDef);
  aStream.WriteInt32(FParentID);
  aStream.WriteUInt8(FParentID2);
  aStream.WriteUInt8(static_cast<std::uint8_t>(FServerInfo));
  if (FRefs) {
    aStream.WriteUInt8(cMarkRefList);
    FRefs->WriteToStream(aStream, aVersion);
  }
  if (FChildList) FChildList->WriteBody(aStream, aVersion);
  if (FProps) FProps->WriteToStream(aStream, aVersion);
  if (FShortProps) FShortProps->WriteToStream(aStream, aVersion);
  aStream.WriteUInt8(cMarkObjectEnd);
}

void TUniversalObject::ReadFromStream(TUniStreamReader& aStream, int aVersion) {
  FName = aStream.ReadString(aVersion);
  FID = aStream.ReadInt32();
  FID2 = aStream.ReadUInt8();
  FTypID = aStream.ReadInt32();
  FSortOrder = aVersion >= 3 ? aStream.ReadInt32() : 0;
  FObjectStatus = aVersion >= 9 ? aStream.ReadInt32() : 0;
  FImageIndex = aStream.ReadUInt16();
  FSelectedIndex = aStream.ReadUInt16();
  FLastUpdate = aStream.ReadDouble();
  FUpdateNr = aStream.ReadInt16();
  FSecurityValue = aStream.ReadInt32();
  FZuordnungNr = aStream.ReadInt32();
  FStatusDef = aVersion >= 15 ? aStream.ReadInt32() : aStream.ReadUInt8();
  FParentID = aStream.ReadInt32();
  FParentID2 = aStream.ReadUInt8();
  FServerInfo = static_cast<TServerInfo>(aStream.ReadUInt8());
  std::uint8_t marker = aStream.ReadUInt8();
  if (marker == cMarkRefList) {
    aStream.ReadUInt8();  // the reference list's own marker 9, not tested
    FRefs = std::make_unique<TPropertyList_Short>(this);
    FRefs->ReadFromStream(aStream, aVersion);
    marker = aStream.ReadUInt8();
  }
  if (marker == cMarkListStart) {
    TUniStreamReader::TNestingGuard nesting(aStream);
    PrepareChildList().ReadBody(aStream, aVersion);
    marker = aStream.ReadUInt8();
  }
  if (marker == cMarkPropsStart) {
    PreparePropertyList().ReadFromStream(aStream, aVersion);
    marker = aStream.ReadUInt8();
  }
  if (marker == cMarkShortPropsStart) {
    PreparePropertyListShort().ReadFromStream(aStream, aVersion);
    marker = aStream.ReadUInt8();
  }
  if (marker == cMarkToDoList) throw EUniListReadError("ToDoListe wird nicht mehr unterstützt!");
  if (marker == cMarkTerminList) throw EUniListReadError("TerminListe wird nicht mehr unterstützt!");
  if (marker == cMarkEntryList) {
    SkipLegacyEntryList(aStream, aVersion);
    marker = aStream.ReadUInt8();
  }
  if (marker != cMarkObjectEnd)
    throw EUniListReadError("Der Stream ist beschädigt: an Byte " + std::to_string(aStream.Position() - 1) +
                            " steht " + std::to_string(marker) + " statt des Endes eines Objekts.");
}

void TUniversalList::WriteBody(TUniStreamWriter& aStream, int aVersion) const {
  aStream.WriteUInt8(cMarkListStart);
  aStream.WriteDouble(FLastUpdate);
  aStream.WriteInt16(FUpdateNr);
  aStream.WriteBool(FSuperProtection);
  aStream.WriteInt32(FZuordnungNr);
  aStream.WriteInt32(Count());
  for (const auto& item : FItems) item->WriteToStream(aStream, aVersion);
  aStream.WriteUInt8(cMarkListEnd);
}

void TUniversalList::ReadBody(TUniStreamReader& aStream, int aVersion) {
  FLastUpdate = aStream.ReadDouble();
  FUpdateNr = aStream.ReadInt16();
  FSuperProtection = aStream.ReadBool();
  FZuordnungNr = aStream.ReadInt32();
  const std::int32_t count = aStream.ReadInt32();
  aStream.CheckCount(count, MinObjectRecordBytes(aVersion), "Die Anzahl der Objekte");
  if (count > 0) ReserveCapacity(count);
  for (;;) {
    const std::uint8_t marker = aStream.ReadUInt8();
    if (marker == cMarkListEnd) return;
    if (marker != cMarkObjectStart) continue;  // stray bytes between records are skipped
    TUniversalObject* item =
        AddItem(std::make_unique<TUniversalObject>(0, 0, 0, GetParentID(), GetParentID2(), "", this));
    item->ReadFromStream(aStream, aVersion);
  }
}

// --- entries ---

class TUniversalList::TStatusGuard {
 public:
  TStatusGuard(TUniversalList& aList, TUniListStatus aStatus) : FList(aList) { FList.FListStatus = aStatus; }
  ~TStatusGuard() { FList.FListStatus = TUniListStatus::lsReady; }
  TStatusGuard(const TStatusGuard&) = delete;
  TStatusGuard& operator=(const TStatusGuard&) = delete;

 private:
  TUniversalList& FList;
};

bool TUniversalList::CheckNotBusy(bool aForLoad) {
  const bool busy =
      FListStatus == TUniListStatus::lsSaving || (aForLoad && FListStatus == TUniListStatus::lsLoading);
  if (!busy) return true;
  const char* const msg = "Diese Aktion ist zur Zeit nicht möglich, da die Liste beschäftigt ist!";
  if (aForLoad)
    ReportUniListFailure<EUniListReadError>(msg);
  else
    ReportUniListFailure<EUniListWriteError>(msg);
  return false;
}

bool TUniversalList::SaveTo_ExternMemoryStream(TUniStreamBytes& aStream, bool aUsePacker,
                                               const std::string& aPassword, int aSaveToVersion) {
  if (!CheckNotBusy(false) || !CheckSaveVersion(aSaveToVersion)) return false;
  TStatusGuard guard(*this, TUniListStatus::lsSaving);
  aStream.clear();
  try {
    aStream.reserve(SaveSize() + 10);
    TUniStreamWriter writer(aStream);
    writer.WriteUInt8(cMarkListStart);
    writer.WriteUInt32(cSignature);
    writer.WriteUInt8(aPassword.empty() ? 0 : 1);
    writer.WriteUInt32(PasswordCheckValue(aPassword));
    writer.WriteInt16(static_cast<std::int16_t>(aSaveToVersion));
    WriteBody(writer, aSaveToVersion);
  } catch (const std::exception& e) {
    aStream.clear();
    const std::string msg =
        "Die Daten der Universalliste wurden nicht ordnungsgemäß in den externen MemoryStream gespeichert.";
    if (UniListSettings().FShowErrors)
      UniListMessageDlg(msg);
    else
      throw EUniListWriteError(msg + "\n" + e.what());
    return false;
  }
  if (!aUsePacker && aPassword.empty()) return true;
  try {
    PackAndEncipherStream(aStream, aUsePacker, aPassword);
  } catch (const EUniListWriteError& e) {
    aStream.clear();
    ReportUniListFailure<EUniListWriteError>(e.what());
    return false;
  }
  return true;
}

bool TUniversalList::SaveTo_File(const std::filesystem::path& aFileName, bool aUsePacker,
                                 const std::string& aPassword, bool aSaveFileName, int aSaveToVersion) {
  if (!CheckNotBusy(false)) return false;
  if (aFileName.empty()) {
    ReportUniListFailure<EUniListWriteError>("Ein Dateiname muß mindestens aus einem Buchstaben bestehen!");
    return false;
  }
  TUniStreamBytes bytes;
  if (!SaveTo_ExternMemoryStream(bytes, aUsePacker, aPassword, aSaveToVersion)) return false;
  if (aSaveFileName) FFileName = aFileName.string();
  try {
    TStatusGuard guard(*this, TUniListStatus::lsSaving);
    if (BeforeDirectSaveToFile) BeforeDirectSaveToFile(*this);
    foundation::AtomicSaveFile(aFileName, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  } catch (const std::exception& e) {
    ReportUniListFailure<EUniListWriteError>(
        "Die Daten der Universalliste wurden nicht ordnungsgemäß in die Datei " + aFileName.string() +
        " gespeichert.\n" + e.what());
    return false;
  }
  return true;
}

bool TUniversalList::SaveTo_DefaultFile(bool aUsePacker, const std::string& aPassword) {
  try {
    TUniversalList& top = TopList();
    return !top.FFileName.empty() && top.SaveTo_File(top.FFileName, aUsePacker, aPassword, false, 0);
  } catch (...) {
    return false;
  }
}

std::optional<TUniStreamBytes> TUniversalList::CopyUniListFile_ToBytes(const std::filesystem::path& aFileName,
                                                                       int& aErrorCode) {
  aErrorCode = -2;
  if (!CheckNotBusy(true)) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_regular_file(aFileName, error)) {
    aErrorCode = -1;
    ReportUniListFailure<EUniListReadError>("Die Datei >" + aFileName.string() + "< wurde nicht gefunden!");
    return std::nullopt;
  }
  std::ifstream file(aFileName, std::ios::binary);
  TUniStreamBytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.good() && !file.eof()) return std::nullopt;
  aErrorCode = 0;
  return bytes;
}

// Empties the list and reads the stream; gives lcOk or the code of the step that failed, after the
// message has been shown or raised. aVersion receives the version of a header that passed.
int TUniversalList::LoadStream(std::span<const std::uint8_t> aStream, const std::string& aPassword,
                               std::int16_t* aVersion) {
  Clear();
  TStatusGuard guard(*this, TUniListStatus::lsLoading);
  auto fail = [this](int aCode, const std::string& aMsg, bool aVersionError = false) {
    Clear();
    if (aVersionError)
      ReportUniListFailure<EUniListVersionError>(aMsg);
    else
      ReportUniListFailure<EUniListReadError>(aMsg);
    return aCode;
  };
  TUniStreamBytes layered;
  if (!aPassword.empty() || IsPackedStream(aStream)) {
    layered.assign(aStream.begin(), aStream.end());
    try {
      DecipherAndUnpackStream(layered, aPassword);
    } catch (const EUniListReadError& e) {
      return fail(lcNoSignature, e.what());
    }
    aStream = layered;
  }
  TUniStreamReader reader(aStream);
  const char* const wrongPassword = "Das angegebene Passwort ist falsch!";
  bool hasSignature = aStream.size() >= cHeaderSize;
  if (hasSignature) {
    reader.Skip(1);
    hasSignature = reader.ReadUInt32() == cSignature;
  }
  if (!hasSignature) {
    // Deciphered with a wrong password a stream keeps no signature: the password is the likely fault.
    if (!aPassword.empty()) return fail(lcWrongPassword, wrongPassword);
    // Enciphered from its first byte, a stream saved with a password looks like no list at all: the
    // reader is told that it may need its password, the first line staying what callers know.
    return fail(lcNoSignature,
                "Diese Datei ist keine gültige UniversalListe !\n"
                "Wurde sie mit einem Passwort gespeichert, wird sie nur mit diesem Passwort geladen.");
  }
  const std::uint8_t passwordFlag = reader.ReadUInt8();
  const std::uint32_t checkValue = reader.ReadUInt32();
  if ((passwordFlag != 0) != !aPassword.empty() || checkValue != PasswordCheckValue(aPassword))
    return fail(lcWrongPassword, wrongPassword);
  const int version = reader.ReadInt16();
  if (version < 2)
    return fail(lcOlderVersion, "Die zu öffnende UniList-Datei (Version: " + std::to_string(version) +
                                    ") hat ein älteres Format als benötigt wird (Version: 17).\n"
                                    "Die Datei wird nicht eingelesen.");
  if (version > cUniStreamVersion)
    return fail(lcLaterVersion,
                "Die zu öffnende UniList-Datei (Version: " + std::to_string(version) +
                    ") hat ein nicht bekanntes Format (MaxVersion: 17).\nDie Datei wird nicht eingelesen.",
                true);
  if (aVersion) *aVersion = static_cast<std::int16_t>(version);
  if (reader.AtEnd() || reader.ReadUInt8() != cMarkListStart)
    return fail(lcNoBodyStart, "Die zu öffnende Datei ist keine gültige Uniliste!");
  try {
    ReadBody(reader, version);
  } catch (const EUniListError& e) {
    return fail(lcBodyFailed, std::string(e.what()) + "\nDie Daten wurden nicht ordnungsgemäß geladen.");
  } catch (const std::bad_alloc&) {
    return fail(lcBodyFailed,
                "Der Speicher reicht nicht aus.\nDie Daten wurden nicht ordnungsgemäß geladen.");
  }
  return lcOk;
}

bool TUniversalList::LoadFrom_ExternMemoryStream(std::span<const std::uint8_t> aStream,
                                                 const std::string& aPassword) {
  return CheckNotBusy(true) && LoadStream(aStream, aPassword) == lcOk;
}

int TUniversalList::LoadFrom_Bytes(std::span<const std::uint8_t> aStream, const std::string& aPassword) {
  if (!CheckNotBusy(true)) return lcBodyFailed;
  return LoadStream(aStream, aPassword);
}

bool TUniversalList::LoadFrom_File(const std::filesystem::path& aFileName, const std::string& aPassword,
                                   std::int16_t* aStreamVersion, bool aSaveFileName) {
  if (!CheckNotBusy(true)) return false;
  std::ifstream file(aFileName, std::ios::binary);
  if (!file) {
    Clear();
    ReportUniListFailure<EUniListReadError>("Die Datei >" + aFileName.string() + "< wurde nicht gefunden!");
    return false;
  }
  if (aSaveFileName) FFileName = aFileName.string();
  const TUniStreamBytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return LoadStream(bytes, aPassword, aStreamVersion) == lcOk;
}

}  // namespace uniobject
