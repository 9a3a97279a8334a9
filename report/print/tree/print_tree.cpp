/*
 * Turns serialized object trees into plain structs, so the rest of the report code need not know
 * the universal store's types. Each public reader takes the same path: Load checks the size and
 * fills a local TUniversalList, then nested helpers walk objects, children and short properties,
 * copy the values out and call Fail at the first shape they do not accept. Results are built in
 * locals and returned at the end, so a throw leaves the caller with nothing partial. The message
 * sink is the one state shared between calls; install it before reading, or errors lack the
 * store's own reason.
 */
#include "report/print/tree/print_tree.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#include "report/content/print_library_abi.h"
#include "uniobject/property_list.h"
#include "uniobject/scalar_kinds.h"
#include "uniobject/uni_dialogs.h"
#include "uniobject/universal_list.h"

namespace print {
namespace {

using namespace uniobject;

// IsKnownSubReport searches this list, and ReadSubReport refuses a name that is not in it. The
// count is part of the type and must grow with the list; a count set too high would leave null
// pointers for the search to compare against.
constexpr std::array<const char*, 15> cSubReports = {"SubReport_H1",
                                                     "SubReport_H2",
                                                     "SubReport_Formel",
                                                     "SubReport_Eingabewerte",
                                                     "SubReport_Hinweise",
                                                     "SubReport_NachweisOk",
                                                     "SubReport_NachweisNichtOk",
                                                     "SubReport_NachweisTabelle",
                                                     "SubReport_PageBreak",
                                                     "SubReport_ProduktInfo",
                                                     "SubReport_Projektdaten",
                                                     "SubReport_Disclaimer",
                                                     "SubReport_Schnittkraefte",
                                                     "SubReport_Bild",
                                                     "SubReport_EingabewerteHor"};

// Answers the store's message boxes without showing anything: the text is kept and mrNo returned
// at once, so no read waits for a user. The mutex is needed because the one installed sink serves
// all threads that read.
class TLastMessageSink : public IUniListDialogs {
 public:
  int MessageDlg(const std::string& aMsg, TUniMsgDlgType, TUniMsgDlgButtons) override {
    const std::lock_guard lock(FMutex);
    FLast = aMsg;
    return mrNo;
  }
  std::string Last() {
    const std::lock_guard lock(FMutex);
    // The copy is made while the lock is held, so a message arriving meanwhile cannot change the
    // string under the caller.
    return FLast;
  }

 private:
  std::mutex FMutex;
  std::string FLast;
};

// Empty until InstallPrintTreeMessageSink fills it; it is returned by reference so that the
// installer can assign to it.
std::shared_ptr<TLastMessageSink>& Sink() {
  static std::shared_ptr<TLastMessageSink> sink;
  return sink;
}

// Being noreturn, it lets callers use a pointer straight after the null check that fails here.
[[noreturn]] void Fail(const std::string& aText) {
  throw EPrintTreeError(aText);
}

void Load(std::span<const std::uint8_t> aStream, const char* aTreeName, TUniversalList& aTree) {
  // Tested before the store sees a byte, so an oversized stream costs no parsing. Exactly 64 MiB
  // still passes.
  if (aStream.size() > cMaxTreeBytes) Fail(std::string("The ") + aTreeName + " tree is too large");
  if (!aTree.LoadFrom_ExternMemoryStream(aStream, "")) {
    // Fetched right after the failure, since the next message would replace it. With no sink or no
    // message the text simply ends at "does not read".
    const std::string reason = LastStoreMessage();
    Fail(std::string("The ") + aTreeName + " tree does not read" + (reason.empty() ? "" : ": " + reason));
  }
}

// A missing child list counts as no children, so loops bounded by this count never touch a null
// list. Child relies on that: its index must lie below this count.
int ChildCount(const TUniversalObject& aObject) {
  return aObject.ChildList() != nullptr ? aObject.ChildList()->Count() : 0;
}

const TUniversalObject& Child(const TUniversalObject& aObject, int aIndex) {
  return *aObject.ChildList()->Get(aIndex);
}

int ValueCount(const TUniversalObject& aObject) {
  return aObject.ShortProps() != nullptr ? aObject.ShortProps()->Count() : 0;
}

// Precondition: aIndex lies between 0 and ValueCount - 1, because the list pointer is not tested
// here.
const TPropertyObject_Short& ValueAt(const TUniversalObject& aObject, int aIndex) {
  return *aObject.ShortProps()->Get(aIndex);
}

// A text or picture value; anything else names the object and fails.
TPrintValue ReadValue(const TPropertyObject_Short& aValue, const std::string& aOwner) {
  TPrintValue value;
  // The kind is tested before each static_cast, which checks nothing at run time. An image
  // property without an image gives an empty TUniPicture instead of no value, so IsPicture() stays
  // true for it.
  if (aValue.PropertyKind() == TPropertyKind::pkText)
    value.FText = static_cast<const TPr_Text_Short&>(aValue).Value_Text();
  else if (aValue.PropertyKind() == TPropertyKind::pkImage)
    value.FPicture = static_cast<const TPr_Image_Short&>(aValue).Value_Image().value_or(TUniPicture{});
  else
    Fail("The value " + std::to_string(aValue.ID()) + " of " + aOwner + " is neither text nor picture");
  return value;
}

// Overwrites the one field that belongs to the property's ID; an option that is absent leaves the
// default of TPrintOptions. A known ID with the wrong kind of value throws, and if an ID comes
// twice the later value wins.
void ReadOption(const TPropertyObject_Short& aValue, TPrintOptions& aOptions) {
  const auto kind = aValue.PropertyKind();
  auto boolean = [&](bool& aField) {
    if (kind != TPropertyKind::pkBoolean) Fail("Option " + std::to_string(aValue.ID()) + " is no Boolean");
    aField = static_cast<const TPr_Boolean_Short&>(aValue).Value_Boolean();
  };
  auto longInt = [&](std::int32_t& aField) {
    if (kind != TPropertyKind::pkLongInt) Fail("Option " + std::to_string(aValue.ID()) + " is no integer");
    aField = static_cast<const TPr_LongInt_Short&>(aValue).GetValue();
  };
  switch (aValue.ID()) {
    case report::cOptionShowPageNumbers:
      return boolean(aOptions.FShowPageNumbers);
    case report::cOptionPrintProjectInfo:
      return boolean(aOptions.FPrintProjectInfo);
    case report::cOptionDate:
      if (kind != TPropertyKind::pkDouble) Fail("Option 14 is no date");
      aOptions.FDate = static_cast<const TPr_Double_Short&>(aValue).GetValue();
      return;
    case report::cOptionHeadlineColor:
      return longInt(aOptions.FHeadlineColor);
    case report::cOptionStartPageNumber:
      return longInt(aOptions.FStartPageNumber);
    case report::cOptionPrintOnLastPage:
      return boolean(aOptions.FPrintOnLastPage);
    case report::cOptionDisplayTitelblatt:
      return boolean(aOptions.FDisplayTitelblatt);
    case report::cOptionPaperSize:
      // Stored first and tested afterwards; that is harmless because ReadOptions owns the struct
      // as a local and a throw discards it.
      longInt(aOptions.FPaperSize);
      if (aOptions.FPaperSize != report::rpsA4 && aOptions.FPaperSize != report::rpsLetter)
        Fail("Unknown paper size");
      return;
    default:
      return;  // options of later versions are no damage
  }
}

// In a field object the property with ID -1 marks the type, and every other property is a record
// whose ID is the record number. Records may have gaps: a missing one gets no entry in FRecords.
TPrintField ReadField(const TUniversalObject& aObject, const std::string& aSubReport) {
  TPrintField field;
  field.FName = aObject.Name();
  const std::string owner = "field " + field.FName + " of " + aSubReport;
  const TPropertyObject_Short* marker = aObject.SearchShortPropertyByID(-1);
  if (marker == nullptr) Fail("The " + owner + " has no type");
  // Only the marker's kind counts, its value is not read: an image makes a picture field, any
  // other kind a text field.
  field.FIsPicture = marker->PropertyKind() == TPropertyKind::pkImage;
  for (int i = 0; i < ValueCount(aObject); ++i) {
    const TPropertyObject_Short& value = ValueAt(aObject, i);
    if (value.ID() == -1) continue;
    // Accepts 0 to 19999, which also keeps FRecordCount, the highest number plus one, at 20000 or
    // less.
    if (value.ID() < 0 || value.ID() >= cMaxRecords) Fail("The " + owner + " has a record out of range");
    TPrintValue read = ReadValue(value, owner);
    if (read.IsPicture() != field.FIsPicture)
      Fail("A record of the " + owner + " is not of the field's type");
    field.FRecords[value.ID()] = std::move(read);
  }
  return field;
}

// Pairs key n with value n by ID, not by position, so the stored order does not matter. With equal
// counts, every ID from 0 to count - 1 must exist on both sides: keys 0, 1 and 3 fail at n = 2.
void ReadStatics(const TUniversalObject& aKeys, const TUniversalObject& aValues,
                 TPrintSubReport& aSubReport) {
  const int count = ValueCount(aKeys);
  if (count != ValueCount(aValues) || count > cMaxStaticValues)
    Fail("The static values of " + aSubReport.FName + " do not match their keys");
  for (int n = 0; n < count; ++n) {
    const TPropertyObject_Short* key = aKeys.SearchShortPropertyByID(n);
    const TPropertyObject_Short* value = aValues.SearchShortPropertyByID(n);
    if (key == nullptr || value == nullptr || key->PropertyKind() != TPropertyKind::pkText)
      Fail("Static value " + std::to_string(n) + " of " + aSubReport.FName + " is missing");
    // Repeated keys are all kept, in ID order; TPrintSubReport::Static depends on this order to
    // pick the last one.
    aSubReport.FStatics.emplace_back(static_cast<const TPr_Text_Short&>(*key).Value_Text(),
                                     ReadValue(*value, aSubReport.FName));
  }
}

TPrintSubReport ReadSubReport(const TUniversalObject& aObject) {
  TPrintSubReport subReport;
  subReport.FName = aObject.Name();
  if (!IsKnownSubReport(subReport.FName)) Fail("Unknown sub-report \"" + subReport.FName + "\"");
  const TUniversalObject* keys = nullptr;
  const TUniversalObject* values = nullptr;
  // A second StaticKeys or StaticValues object matches no branch, as its negative ID can never
  // equal the field count, and so ends in Fail.
  for (int i = 0; i < ChildCount(aObject); ++i) {
    const TUniversalObject& child = Child(aObject, i);
    if (child.ID() == -1 && child.Name() == "StaticKeys" && keys == nullptr) {
      keys = &child;
    } else if (child.ID() == -2 && child.Name() == "StaticValues" && values == nullptr) {
      values = &child;
    } else if (child.ID() == static_cast<std::int32_t>(subReport.FFields.size()) && ChildCount(child) == 0 &&
               subReport.FFields.size() < cMaxFields) {
      // Field IDs must run 0, 1, 2 without a gap: after two fields only ID 2 is accepted. The two
      // static objects may stand anywhere between them.
      subReport.FFields.push_back(ReadField(child, subReport.FName));
    } else {
      Fail("Unexpected object \"" + child.Name() + "\" in " + subReport.FName);
    }
  }
  if ((keys == nullptr) != (values == nullptr))
    Fail("The static values of " + subReport.FName + " are incomplete");
  // Read after the loop because the values may come before their keys. Having neither is valid and
  // leaves FStatics empty.
  if (keys != nullptr) ReadStatics(*keys, *values, subReport);
  // The map is sorted, so its last entry has the highest number: records 0 and 4 give a count of
  // 5. Without any records the count stays 0.
  for (const TPrintField& field : subReport.FFields)
    if (!field.FRecords.empty())
      subReport.FRecordCount = std::max(subReport.FRecordCount, field.FRecords.rbegin()->first + 1);
  return subReport;
}

// A module holds exactly one sub-report.
TPrintSubReport ReadModule(const TUniversalObject& aModule) {
  if (ChildCount(aModule) != 1 || ValueCount(aModule) != 0)
    Fail("The module \"" + aModule.Name() + "\" does not hold exactly one sub-report");
  return ReadSubReport(Child(aModule, 0));
}

// A module with one ordinary sub-report has the same shape, so only the child's name tells the two
// apart.
bool IsContainer(const TUniversalObject& aObject) {
  return ChildCount(aObject) == 1 && Child(aObject, 0).Name() == "SubReport_Container";
}

TPrintBlock ReadContainer(const TUniversalObject& aContainer) {
  TPrintBlock block{true, {}};
  const TUniversalObject& inner = Child(aContainer, 0);
  for (int i = 0; i < ChildCount(inner); ++i) {
    const TUniversalObject& module = Child(inner, i);
    // Tested before ReadModule, which would otherwise report the inner container as an unknown
    // sub-report.
    if (IsContainer(module)) Fail("A container inside a container");
    block.FSubReports.push_back(ReadModule(module));
  }
  return block;
}

}  // namespace

std::string TStaticModule::Text(const std::string& aName) const {
  const TPrintValue* value = Find(aName);
  return value != nullptr ? value->FText : std::string();
}

// The first match wins. The pointer leads into FComponents and holds only as long as that vector
// is unchanged.
const TPrintValue* TStaticModule::Find(const std::string& aName) const {
  for (const auto& [name, value] : FComponents)
    if (name == aName) return &value;
  return nullptr;
}

std::string TPrintSubReport::StaticText(const std::string& aName) const {
  const TPrintValue* value = Static(aName);
  return value != nullptr ? value->FText : std::string();
}

// Runs through the whole list on purpose: with "A" = "1" followed by "A" = "2" the result is "2",
// where TStaticModule::Find would stop at the first.
const TPrintValue* TPrintSubReport::Static(const std::string& aName) const {
  const TPrintValue* found = nullptr;
  for (const auto& [name, value] : FStatics)
    if (name == aName) found = &value;  // a later value of the same name replaces the earlier
  return found;
}

// Only the first field of that name is consulted; if it lacks the record, the search ends with
// nullptr.
const TPrintValue* TPrintSubReport::Value(const std::string& aFieldName, int aRecord) const {
  for (const TPrintField& field : FFields) {
    if (field.FName != aFieldName) continue;
    const auto it = field.FRecords.find(aRecord);
    return it != field.FRecords.end() ? &it->second : nullptr;
  }
  return nullptr;
}

// A missing value, a picture and an empty text all give an empty string; use Value where the
// difference matters.
std::string TPrintSubReport::Text(const std::string& aFieldName, int aRecord) const {
  const TPrintValue* value = Value(aFieldName, aRecord);
  return value != nullptr ? value->FText : std::string();
}

bool IsKnownSubReport(const std::string& aName) {
  return std::find(cSubReports.begin(), cSubReports.end(), aName) != cSubReports.end();
}

// An option list without any values is valid and gives the defaults.
TPrintOptions ReadOptions(std::span<const std::uint8_t> aStream) {
  TUniversalList tree;
  Load(aStream, "options", tree);
  if (tree.Count() != 1 || tree.Get(0)->Name() != "OptionsData")
    Fail("The options tree holds no option list");
  TPrintOptions options;
  const TUniversalObject& object = *tree.Get(0);
  for (int i = 0; i < ValueCount(object); ++i) ReadOption(ValueAt(object, i), options);
  return options;
}

std::vector<TStaticModule> ReadStaticValues(std::span<const std::uint8_t> aStream) {
  TUniversalList tree;
  Load(aStream, "static values", tree);
  std::vector<TStaticModule> modules;
  for (int m = 0; m < tree.Count(); ++m) {
    const TUniversalObject& object = *tree.Get(m);
    if (object.Name() != "Master") Fail("Unknown module \"" + object.Name() + "\"");
    TStaticModule module{object.Name(), {}};
    for (int c = 0; c < ChildCount(object); ++c) {
      const TUniversalObject& component = Child(object, c);
      const TPropertyObject_Short* value = component.SearchShortPropertyByID(1);
      // A component carries its value under ID 1 and nothing else, neither further properties nor
      // children.
      if (value == nullptr || ValueCount(component) != 1 || ChildCount(component) != 0)
        Fail("The component \"" + component.Name() + "\" holds no single value");
      module.FComponents.emplace_back(component.Name(), ReadValue(*value, component.Name()));
    }
    modules.push_back(std::move(module));
  }
  return modules;
}

std::vector<TPrintBlock> ReadPipelines(std::span<const std::uint8_t> aStream) {
  TUniversalList tree;
  Load(aStream, "pipelines", tree);
  std::vector<TPrintBlock> blocks;
  std::size_t subReports = 0;
  for (int i = 0; i < tree.Count(); ++i) {
    const TUniversalObject& object = *tree.Get(i);
    blocks.push_back(IsContainer(object) ? ReadContainer(object) : TPrintBlock{false, {ReadModule(object)}});
    subReports += blocks.back().FSubReports.size();
    // The count runs across all blocks, contained or single, and is checked after each top-level
    // object: 20000 pass, 20001 fail.
    if (subReports > cMaxSubReports) Fail("The pipelines hold too many sub-reports");
  }
  return blocks;
}

// Later calls return at once, so the first sink stays in place. The store and LastStoreMessage
// share this one object.
void InstallPrintTreeMessageSink() {
  if (Sink()) return;
  Sink() = std::make_shared<TLastMessageSink>();
  UniListSettings().FShowErrors = true;
  SetUniListDialogs(Sink());
}

// Reading does not clear the message, so it says something about a load only right after that load
// failed.
std::string LastStoreMessage() {
  return Sink() ? Sink()->Last() : std::string();
}

}  // namespace print
