#include "catalogue/einheit.h"

namespace catalogue {

void TEinheit::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* einheit = dynamic_cast<const TEinheit*>(&source)) {
    FName = einheit->FName;
    FValue = einheit->FValue;
  }
}

TEinheit* TEinheitList::GetByTyp(TEinheitenType value) const {
  return FirstOrDefault([value](const TEinheit* item) { return item->Value() == value; });
}

}  // namespace catalogue
