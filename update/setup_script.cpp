#include "update/setup_script.h"

#include <algorithm>
#include <mutex>

#include "update/update_types.h"

namespace update {

namespace {

char LowerAscii(char aChar) {
  return aChar >= 'A' && aChar <= 'Z' ? static_cast<char>(aChar - 'A' + 'a') : aChar;
}

// Case-insensitive for ASCII letters; <0, 0 or >0.
int CompareText(std::string_view aLeft, std::string_view aRight) {
  const std::size_t common = std::min(aLeft.size(), aRight.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto l = static_cast<unsigned char>(LowerAscii(aLeft[i]));
    const auto r = static_cast<unsigned char>(LowerAscii(aRight[i]));
    if (l != r) return l < r ? -1 : 1;
  }
  return aLeft.size() == aRight.size() ? 0 : aLeft.size() < aRight.size() ? -1 : 1;
}

int CompareEntries(const TStructInfoItem& aLeft, const TStructInfoItem& aRight) {
  if (aLeft.IsMain() && aRight.IsMain())
    return CompareText(static_cast<const TMainStructInfoItem&>(aLeft).SpecialDir,
                       static_cast<const TMainStructInfoItem&>(aRight).SpecialDir);
  if (aLeft.IsDirectory() != aRight.IsDirectory()) return aLeft.IsDirectory() ? -1 : 1;
  return CompareText(aLeft.Name, aRight.Name);
}

// Cleans one entry; false when nothing of it is left to keep.
bool CleanEntry(TStructInfoItem& aEntry) {
  if (aEntry.IsDirectory()) {
    aEntry.SetFileInfo(nullptr);
    if (aEntry.Dir() != nullptr) {
      aEntry.Dir()->Items.CleanRedundantObjects();
      if (aEntry.Dir()->Items.Count() == 0) aEntry.SetDir(nullptr);
    }
  } else {
    aEntry.SetDir(nullptr);
    TFile* file = aEntry.FileInfo();
    if (file != nullptr && file->OSDep && !file->OSDep->Win9x && !file->OSDep->WinNT) file->OSDep.reset();
  }
  if (aEntry.Inst() != nullptr && aEntry.Inst()->SourceFile.empty() && aEntry.Inst()->TargetPath.empty())
    aEntry.SetInst(nullptr);
  if (aEntry.ExecModule() != nullptr && aEntry.ExecModule()->Items.empty()) aEntry.SetExecModule(nullptr);
  return aEntry.DeleteMe || aEntry.FileInfo() != nullptr || aEntry.Dir() != nullptr ||
         aEntry.Inst() != nullptr || aEntry.ExecModule() != nullptr;
}

void CheckNames(const TStructInfoCollection& aItems) {
  for (std::size_t i = 0; i < aItems.Count(); ++i) {
    const TStructInfoItem& entry = aItems.GetItem(i);
    if (!IsSafeEntryName(entry.Name))
      throw ESetupScriptError("Unsafe entry name \"" + entry.Name + "\" in setup script");
    if (entry.FileInfo() != nullptr && !entry.FileInfo()->PName.empty() &&
        !IsSafeEntryName(entry.FileInfo()->PName))
      throw ESetupScriptError("Unsafe packed file name \"" + entry.FileInfo()->PName + "\" in setup script");
    if (entry.IsMain() && !IsSpecialDirToken(static_cast<const TMainStructInfoItem&>(entry).SpecialDir))
      throw ESetupScriptError("Unknown special folder \"" +
                              static_cast<const TMainStructInfoItem&>(entry).SpecialDir +
                              "\" in setup script");
    if (entry.Dir() != nullptr) CheckNames(entry.Dir()->Items);
  }
}

}  // namespace

TStructInfoItem::TStructInfoItem() {
  SetFileInfo(std::make_unique<TFile>());
  SetDir(std::make_unique<TDir>());
  SetInst(std::make_unique<TInst>());
  SetExecModule(std::make_unique<TExecModule>());
}

void TStructInfoItem::SetFileInfo(std::unique_ptr<TFile> aPart) {
  if (aPart) aPart->FParent = this;
  FFileInfo = std::move(aPart);
}

void TStructInfoItem::SetDir(std::unique_ptr<TDir> aPart) {
  if (aPart) aPart->FParent = this;
  FDir = std::move(aPart);
}

void TStructInfoItem::SetInst(std::unique_ptr<TInst> aPart) {
  if (aPart) aPart->FParent = this;
  FInst = std::move(aPart);
}

void TStructInfoItem::SetExecModule(std::unique_ptr<TExecModule> aPart) {
  if (aPart) aPart->FParent = this;
  FExecModule = std::move(aPart);
}

std::unique_ptr<TStructInfoItem> TStructInfoCollection::NewItem() const {
  return std::make_unique<TStructInfoItem>();
}

std::unique_ptr<TStructInfoItem> TMainStructInfoCollection::NewItem() const {
  return std::make_unique<TMainStructInfoItem>();
}

TStructInfoItem& TStructInfoCollection::Add() {
  return Insert(FItems.size());
}

TStructInfoItem& TStructInfoCollection::Insert(std::size_t aIndex) {
  auto item = NewItem();
  TStructInfoItem& added = *item;
  FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(std::min(aIndex, FItems.size())),
                std::move(item));
  return added;
}

void TStructInfoCollection::Delete(std::size_t aIndex) {
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(aIndex));
}

void TStructInfoCollection::Sort(bool aRecursive) {
  std::stable_sort(FItems.begin(), FItems.end(),
                   [](const auto& aLeft, const auto& aRight) { return CompareEntries(*aLeft, *aRight) < 0; });
  if (!aRecursive) return;
  for (const auto& item : FItems)
    if (item->Dir() != nullptr) item->Dir()->Items.Sort(true);
}

int TStructInfoCollection::CountOfAllObjects() const {
  int count = 0;
  for (const auto& item : FItems)
    count += item->Dir() != nullptr ? item->Dir()->Items.CountOfAllObjects() : item->IsDirectory() ? 0 : 1;
  return count;
}

void TStructInfoCollection::DeleteInstInformations() {
  for (const auto& item : FItems) {
    item->SetInst(nullptr);
    if (item->Dir() != nullptr) item->Dir()->Items.DeleteInstInformations();
  }
}

void TStructInfoCollection::CleanRedundantObjects() {
  for (std::size_t i = FItems.size(); i-- > 0;)
    if (!CleanEntry(*FItems[i])) Delete(i);
}

std::pair<std::size_t, bool> TStructInfoCollection::Find(
    const std::function<int(const TStructInfoItem&)>& aCompare) const {
  std::size_t low = 0;
  std::size_t high = FItems.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = aCompare(*FItems[middle]);
    if (order == 0) return {middle, true};
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return {low, false};
}

// Well-formed UTF-8 (shortest forms, no surrogates): a name that is not would change when written
// back and read again.
static bool IsUtf8(std::string_view aText) {
  for (std::size_t i = 0; i < aText.size();) {
    const auto lead = static_cast<unsigned char>(aText[i]);
    const std::size_t extra = lead < 0x80                    ? 0
                              : lead >= 0xC2 && lead <= 0xDF ? 1
                              : lead >= 0xE0 && lead <= 0xEF ? 2
                              : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                             : 4;
    if (extra == 4 || i + extra >= aText.size() + (extra == 0 ? 1 : 0)) return false;
    char32_t value = lead & (0x7F >> extra);
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(aText[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

bool IsSafeEntryName(std::string_view aName) {
  if (aName.empty() || aName.size() > 255 || aName == "." || aName == ".." || !IsUtf8(aName)) return false;
  return std::none_of(aName.begin(), aName.end(), [](char c) {
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

bool IsSpecialDirToken(std::string_view aToken) {
  static constexpr std::string_view tokens[] = {"[WinDir]", "[WinSysDir]", "[CommonFilesDir]",
                                                "[ProgramsDir]", "[FenwaDir]"};
  return std::any_of(std::begin(tokens), std::end(tokens),
                     [&](std::string_view aKnown) { return CompareText(aKnown, aToken) == 0; });
}

void CheckScriptNames(const TMainStructInfoCollection& aScript) {
  CheckNames(aScript);
}

void ReplacePlaceholder(TExecModuleItem& aAction, std::string_view aPlaceholder, std::string_view aValue) {
  if (aPlaceholder.empty()) return;
  for (std::string& param : aAction.Param) {
    std::string result;
    std::size_t i = 0;
    while (i < param.size()) {
      if (CompareText(std::string_view(param).substr(i, aPlaceholder.size()), aPlaceholder) == 0) {
        result += aValue;
        i += aPlaceholder.size();
      } else {
        result += param[i++];
      }
    }
    param = std::move(result);
  }
}

int TKvCount::FilesDone() const {
  std::shared_lock lock(FLock);
  return FFilesDone;
}

int TKvCount::FilesTotal() const {
  std::shared_lock lock(FLock);
  return FFilesTotal;
}

void TKvCount::SetFilesDone(int aValue) {
  std::unique_lock lock(FLock);
  FFilesDone = aValue;
}

void TKvCount::SetFilesTotal(int aValue) {
  std::unique_lock lock(FLock);
  FFilesTotal = aValue;
}

void TKvCount::IncFilesDone() {
  std::unique_lock lock(FLock);
  ++FFilesDone;
}

void TKvCount::IncFilesTotal() {
  std::unique_lock lock(FLock);
  ++FFilesTotal;
}

void TKvCount::DecFilesDone() {
  std::unique_lock lock(FLock);
  --FFilesDone;
}

void TKvCount::DecFilesTotal() {
  std::unique_lock lock(FLock);
  --FFilesTotal;
}

void TKvCount::Reset() {
  std::unique_lock lock(FLock);
  FFilesDone = 0;
  FFilesTotal = 0;
}

TKvDeleteMeItem& TKvDeleteMeList::NewItem(const std::string& aPath, TKvDeleteMeItemType aType) {
  const std::string path = LongPathName(aPath);
  for (const auto& item : FItems)
    if (item->Typ == aType && CompareText(item->Path, path) == 0) return *item;
  FItems.push_back(std::make_unique<TKvDeleteMeItem>(TKvDeleteMeItem{path, aType}));
  return *FItems.back();
}

TKvProgramItem& TKvProgramCollection::Add() {
  FItems.push_back(std::make_unique<TKvProgramItem>());
  return *FItems.back();
}

bool TKvProgramCollection::Contains(std::string_view aName) const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [&](const auto& aItem) { return CompareText(aItem->DisplayName(), aName) == 0; });
}

}  // namespace update
