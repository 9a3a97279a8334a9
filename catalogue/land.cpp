#include "catalogue/land.h"

#include <string_view>

#include "catalogue/text_compare.h"

namespace catalogue {
namespace {

std::unique_ptr<TCatalogueImage> CopyImage(const TCatalogueImage* image) {
  if (image == nullptr) return nullptr;
  const auto& data = image->Data();
  return TCatalogueImage::FromBlob(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

}  // namespace

TLand::TLand()
    : FSprachen(std::make_shared<TSprachList>()), FSprachFamilien(std::make_shared<TSprachFamilieList>()) {}

TLand::~TLand() = default;

void TLand::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  const auto* land = dynamic_cast<const TLand*>(&source);
  if (land == nullptr || land == this) return;
  FISONumber = land->FISONumber;
  FName = land->FName;
  FNameTranslated = land->FNameTranslated;
  FEinheit = land->FEinheit;
  FISO2Code = land->FISO2Code;
  FISO3Code = land->FISO3Code;
  FFlagge16 = CopyImage(land->FFlagge16.get());
  FFlagge32 = CopyImage(land->FFlagge32.get());
  FSprachen->Clear();
  FSprachen->AddRange(land->FSprachen->Items());
  FSprachFamilien->Clear();
  FSprachFamilien->AddRange(land->FSprachFamilien->Items());
  FStandardSprache = land->FStandardSprache;
}

const std::string& TLand::NameTranslated() const {
  if (FNameTranslated.empty()) {
    std::string name = AsciiLowerCase(FName);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - ('a' - 'A'));
    FNameTranslated = std::move(name);
  }
  return FNameTranslated;
}

void TLand::AddSprache(TSprache* sprache) {
  if (sprache != nullptr) FSprachen->Add(sprache);
}

void TLand::AddSprachFamilie(TSprachFamilie* familie) {
  if (familie != nullptr) FSprachFamilien->Add(familie);
}

void TLand::RemoveSprache(const TSprache* sprache) {
  FSprachen->Remove(sprache);
}

void TLand::RemoveSprachfamilie(const TSprachFamilie* familie) {
  FSprachFamilien->Remove(familie);
}

void TLand::Clear() {
  FName.clear();
  FISONumber = 0;
  FISO2Code.clear();
  FISO3Code.clear();
  FFlagge16.reset();
  FFlagge32.reset();
  FSprachen->Clear();
  FSprachFamilien->Clear();
  FStandardSprache = nullptr;
}

TLand* TLandList::GetByISO2Code(std::string_view code) const {
  const std::string wanted = AsciiLowerCase(code);
  return FirstOrDefault([&wanted](const TLand* item) { return AsciiLowerCase(item->ISO2Code()) == wanted; });
}

TLand* TLandList::GetByISO3Code(std::string_view code) const {
  const std::string wanted = AsciiLowerCase(code);
  return FirstOrDefault([&wanted](const TLand* item) { return AsciiLowerCase(item->ISO3Code()) == wanted; });
}

TLand* TLandList::GetByISONumber(std::int32_t number) const {
  return FirstOrDefault([number](const TLand* item) { return item->ISONumber() == number; });
}

std::shared_ptr<ILandList> TLandList::SortByName() const {
  return Sorted<TLandList>(
      [](const TLand* a, const TLand* b) { return CompareText(a->Name(), b->Name()) < 0; });
}

std::shared_ptr<ILandList> TLandList::SortByNameTranslated() const {
  return Sorted<TLandList>([](const TLand* a, const TLand* b) {
    return CompareText(a->NameTranslated(), b->NameTranslated()) < 0;
  });
}

}  // namespace catalogue
