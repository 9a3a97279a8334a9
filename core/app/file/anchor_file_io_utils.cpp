#include "core/app/file/anchor_file_io_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>

#include "catalogue/land.h"
#include "core/app/file/save_parameter_v1.h"
#include "core/app/model/anchor_data_module.h"
#include "core/app/model/anchor_project.h"
#include "core/app/texts/language_resources.h"
#include "foundation/file_descriptor.h"
#include "foundation/format_text.h"
#include "foundation/unit_tables.h"
#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"

namespace core {

namespace {

namespace xp = persistence::xPersistence;

// The texts of a refused file and of what a read file could not give, in the language of the thread
// that loads it. A thread that binds no language (a test, a tool before its binding) gets the program's
// own English, which the English library holds word for word.
constexpr std::int32_t cTextUnreadable = 20012383;
constexpr std::int32_t cTextDetail = 20012384;
constexpr std::int32_t cTextCannotBeRead = 20012385;
constexpr std::int32_t cTextIssueMissing = 20012386;
constexpr std::int32_t cTextIssueUnreadable = 20012387;
constexpr std::int32_t cTextAndMore = 20012388;
constexpr std::int32_t cTextTooNew = 20012389;
constexpr std::int32_t cTextTooOld = 20012390;
constexpr std::int32_t cTextNotAProjectFile = 20012391;
constexpr std::int32_t cTextForeignClass = 20012392;
constexpr std::int32_t cTextNoPosition = 20012393;
constexpr std::int32_t cTextUnknownKey = 20012394;
constexpr std::int32_t cTextUnreadableInformation = 20012395;

std::string FileText(std::int32_t aID, const char* aBuiltIn,
                     std::initializer_list<foundation::TFormatArg> aValues = {}) {
  const std::string text =
      TLanguageResources::Instance() != nullptr ? GetLanguageText(aID) : std::string(aBuiltIn);
  return aValues.size() == 0 ? text : foundation::FormatOrAppend(text, aValues);
}

// A model part and its record describe the same fields (material, concrete, plate, profile, loads,
// seismic data, filter, contacts): they are copied by name through the part's JSON, so a field described
// in both is saved and loaded without touching this file. Numbers pass as the file writes them, so the
// file's text is the same as from a copy of the doubles.
void CopyByName(TCustomParameter& aTarget, const TCustomParameter& aSource) {
  aTarget.SetJSON(aSource.GetJSON());
}

// A field the model and its record name differently: the one table of such names of a part. Every field
// not in it has one name in both.
struct TRenamedField {
  std::string_view Model;
  std::string_view Record;
};

// The loads' record drops the underscore of the model's six load names.
constexpr TRenamedField cLoadsRenamed[] = {{"FN_u", "FNu"},   {"FV_uy", "FVuy"}, {"FV_uz", "FVuz"},
                                           {"FM_ux", "FMux"}, {"FM_uy", "FMuy"}, {"FM_uz", "FMuz"}};

// As CopyByName, the top-level keys of aSource renamed by aRenamed (model to record when aToRecord,
// record to model otherwise).
void CopyRenamed(TCustomParameter& aTarget, const TCustomParameter& aSource,
                 std::span<const TRenamedField> aRenamed, bool aToRecord) {
  const std::unique_ptr<xp::TJSONObject> source = xp::TPersistUtils::_TryParseJsonObject(aSource.GetJSON());
  if (!source) throw xp::EJsonPersistError("CopyRenamed: the part's own text is no JSON object");
  xp::TJSONObject renamed;
  for (const xp::TJSONPair& pair : *source) {
    std::string name = pair.Name;
    for (const TRenamedField& field : aRenamed) {
      if (name != (aToRecord ? field.Model : field.Record)) continue;
      name = aToRecord ? field.Record : field.Model;
      break;
    }
    renamed.AddPair(std::move(name), pair.Value->Clone());
  }
  aTarget.SetJSON(xp::TPersistUtils::_JsonObjectToString(&renamed, xp::TPersistSaveOutput::psoCompact));
}

template <class Target, class Source>
void CopyGroupFrame(Target& t, const Source& s) {
  t.FPositionY.Assign(s.FPositionY);
  t.FPositionZ.Assign(s.FPositionZ);
  t.FSy1.Assign(s.FSy1);
  t.FSy2.Assign(s.FSy2);
  t.FSz1.Assign(s.FSz1);
  t.FSz2.Assign(s.FSz2);
}

template <class Target, class Source>
void CopyAnchor(Target& t, const Source& s) {
  t.FID = s.FID;
  t.FPositionY.Assign(s.FPositionY);
  t.FPositionZ.Assign(s.FPositionZ);
  t.FLangloch = s.FLangloch;
}

void SaveAnchorGroup(TAnchorGroup_IOV1& t, const TAnchorGroup& s) {
  t.FArrangement = s.FArrangement;
  t.FRotationAngle = s.FRotationAngle;
  CopyGroupFrame(t, s);
  for (const auto& anchor : s.FPositions) CopyAnchor(*t.FPositions.Emplace(), *anchor);
}

// Arrangement and angle through the setters, then the stored frame and anchors as they are: the stored
// layout wins over the generated one. The spacings are copied silently, so nothing is rebuilt.
void LoadAnchorGroup(TAnchorGroup& t, const TAnchorGroup_IOV1& s) {
  t.SetArrangement(s.FArrangement);
  t.SetRotationAngle(s.FRotationAngle);
  CopyGroupFrame(t, s);
  t.FPositions.Clear();
  for (const auto& anchor : s.FPositions) CopyAnchor(*t.FPositions.Emplace(), *anchor);
}

void SavePosition(TDuebelPosition_IOV1& t, const TAnchorPosition& s) {
  t.FAnchorID = s.FAnchorID;
  t.FDesignMethod = s.FDesignMethod;
  t.FDesignMethodACI318 = s.FDesignMethodACI318;
  t.FCountryID = s.FCountry ? s.FCountry->ISONumber() : 0;
  t.FUnitSystem = s.FUnitSystem;
  CopyByName(t.FMaterial, s.FMaterial);
  CopyByName(t.FConcrete, s.FGeometry.FConcrete);
  SaveAnchorGroup(t.FAnchorGroup, s.FGeometry.FAnchorGroup);
  CopyByName(t.FAnchorPlate, s.FGeometry.FAnchorPlate);
  CopyByName(t.FProfile, s.FProfile);
  CopyRenamed(t.FLoads, s.FLoads, cLoadsRenamed, true);
  CopyByName(t.FSeismic, s.FSeismic);
  CopyByName(t.FFilter, s.FFilter);
}

void LoadPosition(TAnchorPosition& t, const TDuebelPosition_IOV1& s, const IAnchorDataModule* dataModule) {
  t.FAnchorID = dataModule ? dataModule->ConvertAnchorIdToUniqueAnchorId(s.FAnchorID) : s.FAnchorID;
  t.FDesignMethod = s.FDesignMethod;
  t.FDesignMethodACI318 = s.FDesignMethodACI318;
  t.SetCountry(s.FCountryID, dataModule);
  t.SetUnitSystem(s.FUnitSystem, true);
  CopyByName(t.FMaterial, s.FMaterial);
  CopyByName(t.FGeometry.FConcrete, s.FConcrete);
  CopyByName(t.FGeometry.FAnchorPlate, s.FAnchorPlate);
  CopyByName(t.FProfile, s.FProfile);
  CopyRenamed(t.FLoads, s.FLoads, cLoadsRenamed, false);
  CopyByName(t.FSeismic, s.FSeismic);
  CopyByName(t.FFilter, s.FFilter);
  LoadAnchorGroup(t.FGeometry.FAnchorGroup, s.FAnchorGroup);
}

void SaveProjectInfo(TProjectInfo_IOV1& t, const TProjectInfo& s) {
  t.FName = s.FName;
  t.FNummer = s.FNummer;
  t.FDeadline = s.FDeadline;
  t.FComment = s.FComment;
  CopyByName(t.FContractor, s.FFirma);
  CopyByName(t.FSubcontractor, s.FBauherr);
  CopyByName(t.FEngeneer, s.FPlaner);
}

void LoadProjectInfo(TProjectInfo& t, const TProjectInfo_IOV1& s) {
  t.FName = s.FName;
  t.FNummer = s.FNummer;
  t.FDeadline = s.FDeadline;
  t.FComment = s.FComment;
  CopyByName(t.FFirma, s.FContractor);
  CopyByName(t.FBauherr, s.FSubcontractor);
  CopyByName(t.FPlaner, s.FEngeneer);
}

// The "@Items" of the object list under aKey, or null.
const xp::TJSONArray* ListItems(const xp::TJSONValue* aOwner, std::string_view aKey) {
  if (!aOwner || !aOwner->IsObject()) return nullptr;
  const xp::TJSONValue* list = static_cast<const xp::TJSONObject*>(aOwner)->GetValue(aKey);
  if (!list || !list->IsObject()) return nullptr;
  const xp::TJSONValue* items = static_cast<const xp::TJSONObject*>(list)->GetValue("@Items");
  return items && items->IsArray() ? static_cast<const xp::TJSONArray*>(items) : nullptr;
}

// The "@Type" of an item that names a class of the program which cannot stand in a list of aItemClass.
// (A name of no class at all is read as the item class, as older files may carry one.)
std::optional<std::string> ForeignType(const xp::TJSONValue* aItem,
                                       const persistence::TClassInfo& aItemClass) {
  if (!aItem || !aItem->IsObject()) return std::nullopt;
  const xp::TJSONValue* type = static_cast<const xp::TJSONObject*>(aItem)->GetValue("@Type");
  if (!type || !type->IsString()) return std::nullopt;
  const std::string& name = static_cast<const xp::TJSONString*>(type)->Value();
  const persistence::TClassInfo* found = persistence::FindClass(name);
  if (found && !found->InheritsFrom(aItemClass)) return name;
  return std::nullopt;
}

std::optional<std::string> FindForeignType(const xp::TJSONObject& aRoot) {
  const xp::TJSONArray* positions = ListItems(&aRoot, "FPositions");
  if (!positions) return std::nullopt;
  for (std::size_t i = 0; i < positions->Count(); ++i) {
    const xp::TJSONValue* position = positions->Items(i);
    if (auto name = ForeignType(position, TDuebelPosition_IOV1::ClassInfo())) return name;
    if (!position || !position->IsObject()) continue;
    const xp::TJSONArray* anchors =
        ListItems(static_cast<const xp::TJSONObject*>(position)->GetValue("FAnchorGroup"), "FPositions");
    for (std::size_t j = 0; anchors && j < anchors->Count(); ++j)
      if (auto name = ForeignType(anchors->Items(j), TAnchorPositionItem_IOV1::ClassInfo())) return name;
  }
  return std::nullopt;
}

// A container that does not read: the engineer is told in plain words first; the persistence layer's
// reason follows as the detail, for whoever looks into the file.
// The persistence layer's reason in the user's language where it is one of the common kinds, with its
// values; the English technical text only where no kind fits.
// Without a language library the reader's own English, which says more, is the detail.
std::string LoadRefusalDetail() {
  using TKind = xp::TPersistUtils::TLoadRefusal;
  if (TLanguageResources::Instance() == nullptr) return xp::TPersistUtils::LastLoadError();
  const xp::TPersistUtils::TLoadRefusalReason& reason = xp::TPersistUtils::LastLoadRefusal();
  const std::string value = reason.Values.empty() ? std::string() : reason.Values.front();
  switch (reason.Kind) {
    case TKind::lrFileMissing:
      return FileText(20012521, "The file \"%s\" does not exist.", {value});
    case TKind::lrNotRegularFile:
      return FileText(20012522, "\"%s\" is no regular file.", {value});
    case TKind::lrCannotOpen:
      return FileText(20012523, "The file \"%s\" cannot be opened.", {value});
    case TKind::lrDamagedCompressed:
      return FileText(20012524, "The file's compressed data is damaged or cut short.");
    case TKind::lrJsonSyntax:
      return FileText(20012525, "The text is no valid JSON (byte offset %s).", {value});
    case TKind::lrNoObject:
      return FileText(20012526, "The JSON value of the file is no object.");
    case TKind::lrTooLarge:
      return FileText(20012527, "The file or the data it inflates to is larger than %s bytes.", {value});
    case TKind::lrNone:
    case TKind::lrOther:
      break;
  }
  return xp::TPersistUtils::LastLoadError();
}

std::string UnreadableFileMessage() {
  return FileText(cTextUnreadable,
                  "The project file cannot be read: it is damaged, cut short, or not a project file of this "
                  "program.") +
         "\n" + FileText(cTextDetail, "Detail: %s", {LoadRefusalDetail()});
}

std::string StatusMessage(TLoadProjectStatus aStatus) {
  switch (aStatus) {
    case TLoadProjectStatus::lpError_TooNew:
      return FileText(cTextTooNew, "The project file was written by a newer version of the program.");
    case TLoadProjectStatus::lpError_TooOld:
      return FileText(cTextTooOld,
                      "The project file has version 0 or no \"FVersion\": such a file holds no position, and "
                      "this program reads project files of version 1.");
    default:
      return FileText(cTextNotAProjectFile, "The file is not a project file of this program.");
  }
}

using TLoadIssue = xp::TJsonPersist::TLoadIssue;
using TLoadIssueKind = xp::TJsonPersist::TLoadIssueKind;

// The keys of a position that do not decide its design: a file without them still gives the design the
// engineer saved (the anchor choice only names the one shown, the country is taken from the settings,
// the European seismic data and strength class are not used by ACI 318, an anchor's number is only its
// label). Every other key of a position decides it, the filter's too (it decides which anchors are
// listed and designed); the program writes them all, so a missing one means an edited or damaged file,
// and a default (uncracked concrete, no load, the lowest strength, no rebars) would be a guess the
// engineer never made.
bool DecidesTheDesign(std::string_view aPath) {
  if (!aPath.starts_with("FPositions[")) return false;
  static constexpr std::string_view kNotDeciding[] = {"FAnchorID",
                                                      "FCountryID",
                                                      "FEC_CompressiveStrength",
                                                      "FIsSeismicEU",
                                                      "FPerformanceCategoryEU",
                                                      "FLoadLessThan20PercentEU",
                                                      "FDesignOptionsEU",
                                                      "FSourceOfDLSValuesEU",
                                                      "FDLSTensionEU",
                                                      "FDLSShearEU",
                                                      "FID"};
  const std::string_view key = aPath.substr(aPath.find_last_of('.') + 1);
  return std::find(std::begin(kNotDeciding), std::end(kNotDeciding), key) == std::end(kNotDeciding);
}

std::string DescribeIssue(const TLoadIssue& aIssue) {
  if (aIssue.Kind == TLoadIssueKind::Missing)
    return FileText(cTextIssueMissing, "\"%s\" is missing", {aIssue.Path});
  return FileText(cTextIssueUnreadable, "\"%s\" holds %s, which cannot be read as its value",
                  {aIssue.Path, aIssue.Found});
}

// The project information (name, number, deadline, comment, contacts) decides nothing: a value of it
// that cannot be read is left empty and reported, and never locks the design away in its file.
bool IsProjectInformation(std::string_view aPath) {
  return aPath.starts_with("FProjectInfo.");
}

// A key a later version added is no part of a file written before it: such a file opens with its default.
bool Refuses(const TLoadIssue& aIssue, std::uint32_t aFileVersion) {
  if (aIssue.Kind == TLoadIssueKind::Unreadable) return !IsProjectInformation(aIssue.Path);
  return aIssue.Kind == TLoadIssueKind::Missing && DecidesTheDesign(aIssue.Path) &&
         !IsAddedAfterVersion(aIssue.Path, aFileVersion);
}

// The issues that refuse a file of version aFileVersion, one sentence: a value that is there and cannot
// be read, and a missing key that decides the design. Empty when there is none.
std::string RefusingIssues(const std::vector<TLoadIssue>& aIssues, std::uint32_t aFileVersion) {
  constexpr std::size_t kShown = 5;
  std::vector<const TLoadIssue*> refusing;
  for (const TLoadIssue& issue : aIssues)
    if (Refuses(issue, aFileVersion)) refusing.push_back(&issue);
  std::string text;
  for (std::size_t i = 0; i < refusing.size() && i < kShown; ++i)
    text += (i == 0 ? "" : "; ") + DescribeIssue(*refusing[i]);
  if (refusing.size() > kShown)
    text += "; " + FileText(cTextAndMore, "and %s more", {std::to_string(refusing.size() - kShown)});
  return text;
}

std::vector<std::string> LoadWarnings(const std::vector<TLoadIssue>& aIssues) {
  std::vector<std::string> warnings;
  for (const TLoadIssue& issue : aIssues) {
    if (issue.Kind == TLoadIssueKind::Unknown)
      warnings.push_back(FileText(cTextUnknownKey,
                                  "The project file holds the key \"%s\", which this version of the program "
                                  "does not know; it was not read.",
                                  {issue.Path}));
    else if (issue.Kind == TLoadIssueKind::Unreadable && IsProjectInformation(issue.Path))
      warnings.push_back(
          FileText(cTextUnreadableInformation,
                   "The project file holds %s at \"%s\", which cannot be read as its value; it was not read.",
                   {issue.Found, issue.Path}));
  }
  return warnings;
}

// Puts the process-wide display units back when the building of the positions fails half-way (each
// position built sets them).
class TUnitTablesRestorer {
 public:
  TUnitTablesRestorer() : FSaved(foundation::SaveUnitTables()) {}
  ~TUnitTablesRestorer() {
    if (!FKeep) foundation::RestoreUnitTables(FSaved);
  }
  TUnitTablesRestorer(const TUnitTablesRestorer&) = delete;
  TUnitTablesRestorer& operator=(const TUnitTablesRestorer&) = delete;
  void Keep() { FKeep = true; }

 private:
  std::vector<foundation::TUnitTableState> FSaved;
  bool FKeep = false;
};

}  // namespace

TAnchorFileIOUtils::TAnchorFileIOUtils(TAnchorProject& aProject) : FProject(aProject) {
  RegisterEnumerationAliases();
}

void TAnchorFileIOUtils::RegisterEnumerationAliases() {
  static std::once_flag once;
  std::call_once(once, [] {
    static constexpr const char* kAliases[] = {
        "bfktCustom",  "bfktC12_15",  "bfktC16_20",  "bfktC20_25",  "bfktC25_30",  "bfktC30_37",
        "bfktC35_45",  "bfktC40_50",  "bfktC45_55",  "bfktC50_60",  "bfktC55_67",  "bfktC60_75",
        "bfktC70_85",  "bfktC80_95",  "bfktC90_105", "bfktLC12_13", "bfktLC16_18", "bfktLC20_22",
        "bfktLC25_28", "bfktLC30_33", "bfktLC35_38", "bfktLC40_44", "bfktLC45_50", "bfktLC50_55",
        "bfktLC55_60", "bfktLC60_66", "bfktLC70_77", "bfktLC80_88"};
    const persistence::TEnumInfo& info = persistence::EnumInfoOf<catalogue::TMemberStrengthClassType>();
    for (int ordinal = 0; ordinal < static_cast<int>(std::size(kAliases)); ++ordinal)
      xp::TJsonPersist::Register_Global_EnumerationMapping(info, kAliases[ordinal], ordinal);
  });
}

namespace {

// Whether the first bytes of a file are text: well-formed UTF-8 without control characters but blanks,
// where a sequence the end of aBytes cuts off counts as text.
bool IsTextStart(std::string_view aBytes) {
  for (std::size_t i = 0; i < aBytes.size();) {
    const auto c = static_cast<unsigned char>(aBytes[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                               : c >= 0xE0 && c <= 0xEF ? 3
                               : c >= 0xF0 && c <= 0xF4 ? 4
                                                        : 0;
    if (length == 0) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k == aBytes.size()) return true;
      if ((static_cast<unsigned char>(aBytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The form a project file is written in: a file saved over keeps the form it has, whatever its name:
// compressed when it begins with the container's signature or with bytes that are no text, plain JSON
// when it is text (with or without a UTF-8 byte-order mark, a project or not); a new or empty file is
// plain JSON under a ".json" name, which says it is text, and compressed otherwise. The form is read from
// the file's first block, at most 64 KiB, in as few reads as the file gives it. Only a regular file is
// saved over: it is read without waiting (a named pipe would hold the read, and the window with it, until
// something writes into it), and anything else (a pipe, a folder, a device) is refused by name. Raises
// EAnchorProjectError for it.
xp::TPersistSaveCompressed FileForm(const std::filesystem::path& aFileName) {
  const foundation::TFileDescriptor existing(::open(aFileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (existing.Valid()) {
    struct stat status {};
    if (::fstat(existing.Get(), &status) != 0 || !S_ISREG(status.st_mode))
      throw EAnchorProjectError(FileText(20012522, "\"%s\" is no regular file.", {aFileName.string()}));
    std::string first(std::size_t{64} * 1024, '\0');
    std::size_t filled = 0;
    while (filled < first.size()) {
      const ssize_t got = ::read(existing.Get(), first.data() + filled, first.size() - filled);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      filled += static_cast<std::size_t>(got);
    }
    first.resize(filled);
    if (!first.empty()) {
      static constexpr std::string_view cSignature("\xDC\x7F\x41\x02", 4);
      static constexpr std::string_view cByteOrderMark("\xEF\xBB\xBF", 3);
      if (std::string_view(first).starts_with(cSignature)) return xp::TPersistSaveCompressed::pscCompressed;
      std::string_view text(first);
      if (text.starts_with(cByteOrderMark)) text.remove_prefix(cByteOrderMark.size());
      return IsTextStart(text) ? xp::TPersistSaveCompressed::pscUncompressed
                               : xp::TPersistSaveCompressed::pscCompressed;
    }
  } else {
    // A name that cannot be opened for reading but is there (a socket, a file without read permission)
    // is no file to save over either; one that is not there is a new file.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(aFileName, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      throw EAnchorProjectError(FileText(20012522, "\"%s\" is no regular file.", {aFileName.string()}));
  }
  std::string extension = aFileName.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  });
  return extension == ".json" ? xp::TPersistSaveCompressed::pscUncompressed
                              : xp::TPersistSaveCompressed::pscCompressed;
}

}  // namespace

void TAnchorFileIOUtils::SaveToFile(const std::filesystem::path& aFileName) const {
  TSaveParameter1 record;
  SaveProjectInfo(record.FProjectInfo, FProject.ProjectInfo());
  for (const auto& position : FProject.Positions()) SavePosition(*record.FPositions.Emplace(), *position);
  record.FCurrentPositionID = FProject.Positions().IndexOf(FProject.CurrentPosition());
  xp::TPersistUtils::Object_SaveToFile(
      persistence::InstanceOf(record), aFileName,
      xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord),
      xp::TPersistSaveOptions::Create(FileForm(aFileName), xp::TPersistSaveOutput::psoCompact));
}

std::string TAnchorFileIOUtils::PositionToJSON(const TAnchorPosition& aPosition) {
  TSaveParameter1 record;
  SaveProjectInfo(record.FProjectInfo, TProjectInfo());
  SavePosition(*record.FPositions.Emplace(), aPosition);
  record.FCurrentPositionID = 0;
  return xp::TPersistUtils::Object_ToJson(
      persistence::InstanceOf(record), xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord),
      xp::TPersistSaveOptions::Create(xp::TPersistSaveCompressed::pscUncompressed,
                                      xp::TPersistSaveOutput::psoCompact));
}

TLoadProjectStatus TAnchorFileIOUtils::LoadFromFile(const std::filesystem::path& aFileName) {
  FLastError.clear();
  FWarnings.clear();
  std::unique_ptr<xp::TJSONObject> object;
  if (!xp::TPersistUtils::Json_LoadFromFile(aFileName, object) || !object) {
    FLastError = UnreadableFileMessage();
    return TLoadProjectStatus::lpError_InvalidFile;
  }
  return LoadFromObject(*object);
}

TLoadProjectStatus TAnchorFileIOUtils::LoadFromJSON(const std::string& aText) {
  FLastError.clear();
  FWarnings.clear();
  std::istringstream stream(aText);
  std::unique_ptr<xp::TJSONObject> object;
  if (!xp::TPersistUtils::Json_LoadFromStream(&stream, object) || !object) {
    FLastError = UnreadableFileMessage();
    return TLoadProjectStatus::lpError_InvalidFile;
  }
  return LoadFromObject(*object);
}

TLoadProjectStatus TAnchorFileIOUtils::LoadFromObject(const xp::TJSONObject& aObject) {
  const xp::TJSONObject* object = &aObject;
  if (const auto foreign = FindForeignType(*object)) {
    FLastError = FileText(cTextForeignClass,
                          "The project file names the class \"%s\" for one of its records.", {*foreign});
    return TLoadProjectStatus::lpError_InvalidFile;
  }
  TSaveParameter1 record;
  const TLoadProjectStatus status = record.LoadFromJSON(*object);
  if (status != TLoadProjectStatus::lpSuccess) {
    FLastError =
        record.HeaderProblem().empty()
            ? StatusMessage(status)
            : FileText(cTextCannotBeRead, "The project file cannot be read: %s.", {record.HeaderProblem()});
    return status;
  }
  if (const std::string refusing = RefusingIssues(record.LoadIssues(), record.Version()); !refusing.empty()) {
    FLastError = FileText(cTextCannotBeRead, "The project file cannot be read: %s.", {refusing});
    return TLoadProjectStatus::lpError_InvalidFile;
  }
  if (record.FPositions.IsEmpty()) {
    FLastError = FileText(cTextNoPosition, "The project file holds no position.");
    return TLoadProjectStatus::lpError_InvalidFile;
  }

  TUnitTablesRestorer displayUnits;
  auto positions = std::make_unique<TAnchorPositionList>();
  // While they load, their parts follow the current position of the project's data module, as later.
  positions->SetDataModule(FProject.DataModule());
  for (const auto& stored : record.FPositions) {
    TAnchorPosition& position = *positions->AddPosition();
    LoadPosition(position, *stored, FProject.DataModule());
  }
  TProjectInfo projectInfo;
  LoadProjectInfo(projectInfo, record.FProjectInfo);
  const std::int32_t current = record.FCurrentPositionID;
  const std::size_t place = current >= 0 ? static_cast<std::size_t>(current) : positions->Count();
  FProject.ReplaceContent(std::move(positions), place, projectInfo);
  // The display units follow the position the user sees, not the one the file held last.
  TAnchorPosition* shown = FProject.CurrentPosition();
  shown->SetUnitSystem(shown->FUnitSystem, false);
  displayUnits.Keep();
  FWarnings = LoadWarnings(record.LoadIssues());
  return TLoadProjectStatus::lpSuccess;
}

}  // namespace core
