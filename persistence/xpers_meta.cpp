// Meta entries of the calculation-document persistence: copied from the attributes of a class or member
// into the node it is written to.
#include "persistence/xpers.h"

namespace persistence::xPers {

void TPersist::TUtils::AddMetaInfoFromAttributes(const TAttributes* aSource, TPersistValue* aTarget) {
  // Most members and classes carry no attributes at all.
  if (!aSource || aSource->empty() || !aTarget) return;
  for (const PersistMeta* meta : FindAttributes<PersistMeta>(*aSource))
    aTarget->Meta_Add(meta->Key(), meta->Value());
}

void TPersistValue_Object::AddMetaInfoFromAttributes(TInstance aInstance) {
  if (aInstance) TPersist::TUtils::AddMetaInfoFromAttributes(&aInstance.Class->Attributes(), this);
}

void TPersistValue_Array::AddMetaInfoFromAttributes(TInstance aInstance) {
  if (aInstance) TPersist::TUtils::AddMetaInfoFromAttributes(&aInstance.Class->Attributes(), this);
}

}  // namespace persistence::xPers
