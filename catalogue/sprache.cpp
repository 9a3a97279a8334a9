/*
 * Copies languages and language families, keeps a language and its country in step, and searches
 * or sorts language lists. SetLand updates both sides of the link, the language's own pointer and
 * the country's list. The list queries return new lists or a single pointer and are const.
 */
#include "catalogue/sprache.h"

#include "catalogue/land.h"
#include "catalogue/text_compare.h"

namespace catalogue {

void TSprachFamilie::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* familie = dynamic_cast<const TSprachFamilie*>(&source)) {
    FISO2Code = familie->FISO2Code;
    FISO3Code = familie->FISO3Code;
    FName = familie->FName;
  }
}

void TSprache::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* sprache = dynamic_cast<const TSprache*>(&source)) {
    FLCID = sprache->FLCID;
    FSprachfamilie = sprache->FSprachfamilie;
    FLand = sprache->FLand;
    FSubTyp = sprache->FSubTyp;
    FName = sprache->FName;
    FNameTranslated = sprache->FNameTranslated;
    FANSICodepage = sprache->FANSICodepage;
    FOEMCodepage = sprache->FOEMCodepage;
    FSprachDllName = sprache->FSprachDllName;
  }
}

void TSprache::SetLand(TLand* value) {
  // Also covers null to null; past this line at least one of the two countries exists.
  if (value == FLand) return;
  if (FLand != nullptr) FLand->RemoveSprache(this);
  if (value != nullptr) value->AddSprache(this);
  // Set last, so Land() still returns the old country while both country lists are updated.
  FLand = value;
}

std::shared_ptr<ISprachList> TSprachList::GetByLand(const TLand* land) const {
  // Compares pointers, so nullptr selects the languages without a country.
  return Filter<TSprachList>([land](const TSprache* item) { return item->Land() == land; });
}

TSprache* TSprachList::GetByLCID(std::int32_t lcid) const {
  return FirstOrDefault([lcid](const TSprache* item) { return item->LCID() == lcid; });
}

std::shared_ptr<ISprachList> TSprachList::GetBySprachDllName(std::string_view name) const {
  return Filter<TSprachList>([name](const TSprache* item) { return item->SprachDllName() == name; });
}

std::shared_ptr<ISprachList> TSprachList::GetBySprachfamilie(const TSprachFamilie* familie) const {
  return Filter<TSprachList>([familie](const TSprache* item) { return item->Sprachfamilie() == familie; });
}

std::shared_ptr<ISprachList> TSprachList::SortByNameTranslated() const {
  return Sorted<TSprachList>([](const TSprache* a, const TSprache* b) {
    // Strictly less, as a sort requires: names differing only in ASCII case count as equal.
    return CompareText(a->NameTranslated(), b->NameTranslated()) < 0;
  });
}

}  // namespace catalogue
