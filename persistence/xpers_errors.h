// Exceptions of the calculation-document persistence. All derive from EPersistError, which is one of
// the module's EPersistenceError family (as the project-file framework's errors are); the walk raises
// the diagnostic ones only under the options that ask for them, the parser error only from the
// readers that must fail on invalid text, and EColorError whatever the options.
#pragma once

#include <stdexcept>
#include <string>

#include "persistence/persistence_error.h"

namespace persistence::xPers {

class EPersistError : public EPersistenceError {
 public:
  using EPersistenceError::EPersistenceError;
};

#define DV_XPERS_ERROR(Name)            \
  class Name : public EPersistError {   \
   public:                              \
    using EPersistError::EPersistError; \
  };

DV_XPERS_ERROR(EUnhandledFieldOrPropType)
DV_XPERS_ERROR(ETypeNotFound)
DV_XPERS_ERROR(EListTypeError)
DV_XPERS_ERROR(EInfiniteLoop)
DV_XPERS_ERROR(ENoDefaultConstructor)
DV_XPERS_ERROR(ESuspiciousConstructorChain)
DV_XPERS_ERROR(ENoInterfaceInterceptor)
DV_XPERS_ERROR(EMissingDataForFieldOrProp)
DV_XPERS_ERROR(EUnusedData)
// A value that cannot be converted (raised under the conversion diagnostics, and for a malformed GUID).
DV_XPERS_ERROR(EConvertError)
// "Ungültiger Farb-String": a colour text of the wrong form.
DV_XPERS_ERROR(EColorError)
// Invalid JSON text given to a reader that reports it by raising.
DV_XPERS_ERROR(EJsonParserError)
// A document whose text is JSON but whose content cannot be read as it stands (a checked load: a value
// of the wrong kind, an unknown or duplicated key, a number where a name belongs); the message names
// the key path.
DV_XPERS_ERROR(EDocumentContentError)

#undef DV_XPERS_ERROR

}  // namespace persistence::xPers
