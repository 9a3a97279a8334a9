#include "catalogue/product_lists.h"

#include "catalogue/bild.h"

namespace catalogue {

// --- pictures -------------------------------------------------------------------------------

std::shared_ptr<IBildList> TBildList::GetByTyp(const TBildTypeSet& aBildTypes) const {
  return Filter<TBildList>([&](const TBild* bild) { return aBildTypes.Contains(bild->BildTyp()); });
}

std::shared_ptr<IBildList> TBildList::GetByTyp(TBildType aBildType) const { return GetByTyp(TBildTypeSet{aBildType}); }

TBild* TBildList::GetBildByMaterial(TMaterialType aMaterial) const {
  return FirstOrDefault([&](const TBild* bild) { return bild->Material() == aMaterial; });
}

}  // namespace catalogue
